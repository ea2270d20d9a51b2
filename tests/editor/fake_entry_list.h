#pragma once

#include "editor/entrycommands.h"

#include <QString>

namespace qor::test {

// A list of rows that, like the real one, raises the selection change only when the selection moves
// to another row within the list.
class FakeList : public EntryListView
{
public:
    EntryCommands *commands = nullptr;
    int rows = 0;
    int selected = -1;
    int shown = 0;
    int wordFocused = 0;
    int hitField = -1, hitStart = -1, hitLength = -1;
    QString sortStatus, caption;

    void SetRowCount(int r) override
    {
        rows = r;
        if (selected >= rows)
            selected = -1;
    }
    int SelectedRow() const override { return selected; }
    void SelectRow(int row) override
    {
        if (row < 0 || row >= rows || row == selected)
            return;
        selected = row;
        commands->RowChanged(row);
    }
    void RepaintRow(int) override {}
    void RepaintList() override {}
    void ShowEntry() override { ++shown; }
    void FocusWord() override { ++wordFocused; }
    void SelectInField(int field, int start, int length) override
    {
        hitField = field;
        hitStart = start;
        hitLength = length;
    }
    void SetSortStatus(const QString &text) override { sortStatus = text; }
    void SetCaption(const QString &text) override { caption = text; }
    void SetBusyCursor(bool) override {}
};

} // namespace qor::test

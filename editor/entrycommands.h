#pragma once

#include "coursedata/bibliothek.h"

#include <QString>

// What the entry commands need of the window: the list's rows, the record panel, the status panel
// and the caption. Selecting a row raises the list's selection change, which the window passes
// back to EntryCommands::RowChanged, as a click on the row would.
class EntryListView
{
public:
    virtual ~EntryListView() = default;
    virtual void SetRowCount(int rows) = 0;
    virtual int SelectedRow() const = 0;
    virtual void SelectRow(int row) = 0;
    virtual void RepaintRow(int row) = 0;
    virtual void RepaintList() = 0;
    // Fills the record panel from the current entry.
    virtual void ShowEntry() = 0;
    virtual void FocusWord() = 0;
    // Field 0 word, 1 and 2 meanings, 3 and 4 contexts: focus it and select the text from start on.
    virtual void SelectInField(int field, int start, int length) = 0;
    virtual void SetSortStatus(const QString &text) = 0;
    virtual void SetCaption(const QString &text) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    // The current entry changed while the preview may be up: it follows or hides. Nothing until the
    // preview exists.
    virtual void EntryChanged() {}
};

// The rules for moving between the library's entries and for the commands on the library's order,
// apart from any widget: the list always has one row per entry, the trailing empty one included,
// and row i shows entry i. An incomplete entry followed by complete ones cannot be left through
// the list, so it never becomes a gap that no save or sort accepts.
class EntryCommands
{
public:
    EntryCommands(TBibliothek &library, EntryListView &view);

    int LastNode = -1; // the list row last made current
    TSearchResult Search;

    // The row count follows the library.
    void RefreshList();
    void ShowFirst();
    void GoToEntry(int Index);
    // The list's selection moved to the row; false when the current entry may not be left and the
    // selection went back.
    bool RowChanged(int Row);
    // "<" and PageUp: the row above.
    void goLeft();
    // ">", PageDown and Enter in the last context field: the row below; on the last row a new empty
    // entry once the last one is complete. False with "Ende der Bibliothek erreicht!".
    bool goRight();

    void DelVocX();
    // False when the library refuses (the current entry or the one before it is incomplete).
    bool EinVorX();
    void EinNachX();
    // Foreign entries first, then German ones, each group in alphabetical order. False when an
    // incomplete entry in the middle forbids it.
    bool SortX();
    void MixX();
    void TurnX();
    void TurnXAb();
    // Answers the number of entries removed.
    int DoublesX();

    // The search dialog's OK: a new search from the start.
    void StartSearch(const QString &Text, bool CaseSensitive);
    // The next hit after the last one; false with "Suche blieb erfolglos!".
    bool WSuchen();
    // The go-to dialog's OK: an entry number from 1, or the beginning of a word. False when
    // nothing fits.
    bool GoToText(const QString &Text);

private:
    TBibliothek &m_lib;
    EntryListView &m_view;
};

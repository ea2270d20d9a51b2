#pragma once

#include "platform/printtarget.h"

#include <QList>
#include <QStringList>

namespace qor::test {

// A printer that records what is drawn instead of printing: one entry per call, with the font in
// force for text. Text is as wide as half its height per character (bold a fifth more), so
// positions that depend on widths can be checked exactly. The page is A4 in landscape unless a test
// sets another size. Installs itself for its lifetime.
class RecordingPrinter : public PrintTarget
{
public:
    enum class Op { Begin, NewPage, End, Text, Line, Frame };
    struct Entry
    {
        explicit Entry(Op o, int a = 0, int b = 0, int c = 0, int d = 0, QString t = {}, PrintFont f = {})
            : op(o), x1(a), y1(b), x2(c), y2(d), text(std::move(t)), font(std::move(f))
        {
        }
        Op op;
        int x1, y1, x2, y2; // Text: x1, y1; Line and Frame: both corners
        QString text;       // Text: the text; Begin: the title
        PrintFont font;     // Text
    };

    RecordingPrinter() { setPrinter(this); }
    ~RecordingPrinter() override { setPrinter(nullptr); }

    // The answer of the next set-up dialogs (default: OK); counts the calls.
    bool setupAnswer = true;
    int setupCalls = 0;
    // Throws from beginDocument as a printer that is not ready does.
    bool failToBegin = false;
    int width = 2970, height = 2100; // landscape
    PrintOrientation orientation = PrintOrientation::Portrait;

    bool setupDialog() override
    {
        ++setupCalls;
        return setupAnswer;
    }
    void setOrientation(PrintOrientation o) override { orientation = o; }
    int pageWidth() override { return orientation == PrintOrientation::Landscape ? width : height; }
    int pageHeight() override { return orientation == PrintOrientation::Landscape ? height : width; }
    void beginDocument(const QString &title) override;
    void newPage() override { entries.append(Entry(Op::NewPage)); }
    void endDocument() override { entries.append(Entry(Op::End)); }
    void setFont(const PrintFont &f) override { font = f; }
    int textWidth(const QString &text) override
    {
        return int(text.size()) * font.height / 2 * (font.bold ? 6 : 5) / 5;
    }
    void textOut(int x, int y, const QString &text) override
    {
        entries.append(Entry(Op::Text, x, y, 0, 0, text, font));
    }
    void line(int x1, int y1, int x2, int y2) override { entries.append(Entry(Op::Line, x1, y1, x2, y2)); }
    void frameRect(int left, int top, int right, int bottom) override
    {
        entries.append(Entry(Op::Frame, left, top, right, bottom));
    }

    // The entries of one kind, in order.
    QList<Entry> of(Op op) const;
    // The first text entry with that text; fails the test when there is none.
    Entry text(const QString &text) const;
    // The texts drawn, in order.
    QStringList texts() const;
    // The number of pages the documents had.
    int pages() const;

    QList<Entry> entries;
    PrintFont font;
};

} // namespace qor::test

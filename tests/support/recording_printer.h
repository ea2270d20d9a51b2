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
    enum class Op { Begin, NewPage, End, Text, Line, Frame, Fill, Clip, NoClip };
    struct Entry
    {
        explicit Entry(Op o, int a = 0, int b = 0, int c = 0, int d = 0, QString t = {}, PrintFont f = {})
            : op(o), x1(a), y1(b), x2(c), y2(d), text(std::move(t)), font(std::move(f))
        {
        }
        Op op;
        int x1, y1, x2, y2; // Text: x1, y1; Line, Frame, Fill and Clip: both corners
        QString text;       // Text: the text; Begin: the title
        PrintFont font;     // Text
        QColor color;       // Text: the text colour; Fill: the fill; Line and Frame: the pen's
        PrintPen pen;       // Line and Frame
        bool fullPage = false;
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
    // The sheet around the printable area; the printable area's corner on it; dots per inch.
    int paperMarginX = 0, paperMarginY = 0;
    int dpi = 600;

    bool setupDialog() override
    {
        ++setupCalls;
        return setupAnswer;
    }
    void setOrientation(PrintOrientation o) override { orientation = o; }
    int pageWidth() override { return orientation == PrintOrientation::Landscape ? width : height; }
    int pageHeight() override { return orientation == PrintOrientation::Landscape ? height : width; }
    int paperWidth() override { return pageWidth() + 2 * paperMarginX; }
    int paperHeight() override { return pageHeight() + 2 * paperMarginY; }
    int printableLeft() override { return paperMarginX; }
    int printableTop() override { return paperMarginY; }
    int resolution() override { return dpi; }
    void beginDocument(const QString &title) override;
    void newPage() override { entries.append(Entry(Op::NewPage)); }
    void endDocument() override { entries.append(Entry(Op::End)); }
    void setFont(const PrintFont &f) override { font = f; }
    void setFullPage(bool on) override { fullPage = on; }
    void setTextColor(const QColor &c) override { textColor = c; }
    void setPen(const PrintPen &p) override { pen = p; }
    int textWidth(const QString &text) override
    {
        return int(text.size()) * font.height / 2 * (font.bold ? 6 : 5) / 5;
    }
    void textOut(int x, int y, const QString &text) override
    {
        add(Entry(Op::Text, x, y, 0, 0, text, font), textColor);
    }
    void line(int x1, int y1, int x2, int y2) override { add(Entry(Op::Line, x1, y1, x2, y2), pen.color); }
    void frameRect(int left, int top, int right, int bottom) override
    {
        add(Entry(Op::Frame, left, top, right, bottom), pen.color);
    }
    void fillRect(int left, int top, int right, int bottom, const QColor &c) override
    {
        add(Entry(Op::Fill, left, top, right, bottom), c);
    }
    void setClip(int left, int top, int right, int bottom) override
    {
        add(Entry(Op::Clip, left, top, right, bottom), QColor());
    }
    void clearClip() override { add(Entry(Op::NoClip), QColor()); }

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
    QColor textColor = Qt::black;
    PrintPen pen;
    bool fullPage = false;

private:
    void add(Entry e, const QColor &c)
    {
        e.color = c;
        e.pen = pen;
        e.fullPage = fullPage;
        entries.append(std::move(e));
    }
};

} // namespace qor::test

#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QImage;
class TBibliothek;

namespace qor {
class PrintTarget;
}

// One text of a card as the template places it; lengths in tenths of a millimetre inside the card.
struct TTextElement
{
    QString Name;
    int FontHeight = 40;
    QString FontName;  // empty: the font in effect
    quint32 Color = 0; // 0x00BBGGRR
    bool Bold = false, Italic = false, Underline = false;
    int X = 20, Y = 20;
    int W = 0;    // 0: up to 2 mm before the card's right edge
    int H = 0;    // 0: one line
    QString Text; // the placeholder
    bool Back = false;
};

// Index cards of library entries: the template (page and card geometry, the texts with their fonts),
// the grid of cards on the sheet, and the drawing of the fronts and the mirrored backs. Lengths are
// tenths of a millimetre from the paper's top left corner.
class TDocument
{
public:
    explicit TDocument(const TBibliothek &library);

    int CardsAcross = 0; // 0: as many as fit
    int CardsDown = 0;
    QString TemplateName;
    int FirstPage = -1;
    int LastPage = -1; // -1: to the last page
    int MaxPage = 0;
    bool CutLines = true;
    bool AllPages = false;
    QString StandardFont = QStringLiteral("Arial");
    int OffsetX = 0, OffsetY = 0; // the printable area's corner on the paper
    int PrintableWidth = 0, PrintableHeight = 0;
    int PaperWidth = 0, PaperHeight = 0;
    QList<TTextElement> Elements;
    QList<int> Selection; // library indexes, one card each
    QString Title;
    int BackOffset = 0;
    int PageHeight = 0, PageWidth = 0; // 0: the printer's paper
    int CardWidth = 0, CardHeight = 0; // 0: derived from the counts
    int LeftMargin = 0, TopMargin = 0; // 0: the grid centred

    // The printer's paper and printable area.
    void ReadPrinterMetrics(qor::PrintTarget &target);
    // ProgramDir + "Editor\Karteikarten.txt" when UseDefault and it exists, else the file the user
    // chooses; false when nothing was loaded.
    bool LoadTemplate(bool UseDefault);
    // Reads a template file; a file that cannot be read is told and leaves no elements.
    void LoadTemplateFile(const QString &fileName);
    // The template's lines in place of the elements; page and card sizes of an earlier template
    // stay unless these lines set them.
    void ReadTemplate(const QStringList &lines);

    // Completes the grid for the printable area: counts and sizes that are not set are derived,
    // too many cards for the width or height are told (once for each template) and lowered. A
    // margin that is not set centres the grid on the sheet.
    void Layout();
    // The sheet the cards are placed on and turned over with: the printer's paper, or the
    // template's PW and PH while no printer has told its paper.
    int SheetWidth() const { return PaperWidth > 0 ? PaperWidth : PageWidth; }
    int SheetHeight() const { return PaperHeight > 0 ? PaperHeight : PageHeight; }
    void NormalizePages();
    void SetRange(int First, int Last);
    int PageCount();

    // Where card k of its page lies: the front, or the back where the sheet turned over about its
    // upright middle brings it behind the front, moved by BackOffset.
    QRect CardRect(int k, bool Front) const;
    // An element's box on card k.
    QRect ElementRect(const TTextElement &e, int k, bool Front) const;
    QString PlaceholderText(const QString &Text, int Card) const;

    // The grid's dashed lines, on the back mirrored as the cards are.
    void DrawCutLines(qor::PrintTarget &target, bool Front) const;
    void DrawPage(qor::PrintTarget &target, int Page, bool Front) const;
    void DrawWrapped(qor::PrintTarget &target, const QRect &rect, const QString &text, int fontHeight) const;
    // Prints the fronts or the backs of the pages asked for, as one document named after the side.
    void Print(qor::PrintTarget &target, bool Front);
    // The name of the document of one side: "Karteikarten Vorderseiten" or "Karteikarten
    // Rückseiten", after the library's name when it has one; a PDF file takes it too.
    QString DocumentTitle(bool Front) const;
    // The first page as the screen shows it at its nominal scale, cut lines always drawn.
    void Preview(QImage &image, bool Front);

    // The entries of the checked word classes (bit n: class n) and, when filtered, with a score
    // in From..To.
    void Select(unsigned wordClasses, bool scoreFilter, int From, int To);

private:
    int cardsPerPage() const;
    // Counts and sizes of one direction of the grid (across: a row, else a column); Told: that
    // direction was told about already.
    void layoutAxis(bool across, int &count, int &size, int &margin, int printable, int sheet, bool &told);

    const TBibliothek &m_lib;
    // Layout told that the cards do not fit across or down the template read last.
    bool m_toldAcross = false, m_toldDown = false;
};

namespace qor {
// 0x00BBGGRR from "#RRGGBB"; 0 (black) for anything else.
quint32 HexToColor(const QString &text);
// A template length: millimetres, or tenths after "!"; 0 when it is no number.
int templateLength(const QString &text);
// What the layout tells when the cards asked for (across: in a row, else in a column) do not fit the
// printable length: how many do fit instead, or, when not even one does, the card's size against
// the page's (lengths in tenths of a millimetre).
QString cardsDoNotFitText(bool across, int asked, int fitting, int cardSize, int printable);
} // namespace qor

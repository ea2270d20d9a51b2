#include "editor/cardprinting.h"

#include "coursedata/bibliothek.h"
#include "coursedata/folders.h"
#include "coursedata/texthelpers.h"
#include "editor/printwrap.h"
#include "engine/baseservices.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/printtarget.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

#include <QImage>
#include <QLocale>
#include <algorithm>
#include <array>
#include <utility>

using namespace qor;

namespace qor {

quint32 HexToColor(const QString &text)
{
    if (!text.startsWith(u'#'))
        return 0;
    bool ok = false;
    const quint32 rgb = text.mid(1).toUInt(&ok, 16);
    return ok ? quint32(FlipRedBlue(int(rgb))) & 0xFFFFFF : 0;
}

int templateLength(const QString &text)
{
    bool ok = false;
    if (text.startsWith(u'!')) {
        const int tenths = text.mid(1).toInt(&ok);
        return ok ? tenths : 0;
    }
    const int millimetres = text.toInt(&ok);
    return ok ? millimetres * 10 : 0;
}

QString cardsDoNotFitText(bool across, int asked, int fitting, int cardSize, int printable)
{
    const QString way = across ? QStringLiteral("nebeneinander") : QStringLiteral("untereinander");
    if (fitting >= 1)
        return QStringLiteral("%1 Karten passen nicht %2 auf die Seite, nur %3!")
            .arg(QString::number(asked), way,
                 fitting == 1 ? QStringLiteral("eine") : QString::number(fitting));
    // Not even one card fits: its size against the page's is what the template has to change.
    const auto mm = [](int tenths) { return QLocale(QLocale::German).toString(tenths / 10.0, 'g', 6); };
    const QString why =
        QStringLiteral("%1 ist %2 mm %3, bedruckbar sind nur %4 mm!")
            .arg(asked == 1 ? QStringLiteral("sie") : QStringLiteral("eine Karte"), mm(cardSize),
                 across ? QStringLiteral("breit") : QStringLiteral("hoch"), mm(printable));
    if (asked == 1)
        return QStringLiteral("1 Karte passt nicht auf die Seite: ") + why;
    return QStringLiteral("%1 Karten passen nicht %2 auf die Seite, nicht einmal eine: ")
               .arg(QString::number(asked), way) +
           why;
}

} // namespace qor

namespace {

QString fontOrArial(const QString &name)
{
    return FontAvailable(name) ? name : QStringLiteral("Arial");
}

QColor colourOf(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Another document may not start while one is being printed: the page loop lets events run.
bool printing = false;

} // namespace

TDocument::TDocument(const TBibliothek &library) : m_lib(library) {}

void TDocument::ReadPrinterMetrics(PrintTarget &target)
{
    PrintableWidth = target.pageWidth();
    PrintableHeight = target.pageHeight();
    OffsetX = target.printableLeft();
    OffsetY = target.printableTop();
    PaperWidth = target.paperWidth();
    PaperHeight = target.paperHeight();
}

bool TDocument::LoadTemplate(bool UseDefault)
{
    const QString folder = ProgramDir + QStringLiteral(u"Editor\\");
    QString file = folder + QStringLiteral("Karteikarten.txt");
    if (!UseDefault || !path::fileExists(file)) {
        FileDialogOptions options;
        options.title = QStringLiteral(u"Vorlage für Karteikarten öffnen");
        options.filter = QStringLiteral(u"Vorlagen für Karteikarten (*.txt)|*.TXT");
        options.initialFolder = folder;
        options.defaultExtension = QStringLiteral("txt");
        const QStringList chosen = ui().openFiles(options);
        if (chosen.isEmpty())
            return false;
        file = chosen.first();
        if (!path::fileExists(file)) {
            ShowMessageBox(
                QStringLiteral("Datei ") + path::display(file) + QStringLiteral(" existiert nicht!"), 16);
            return false;
        }
    }
    LoadTemplateFile(file);
    return true;
}

void TDocument::LoadTemplateFile(const QString &fileName)
{
    TemplateName = path::fileNameOf(fileName);
    QStringList lines;
    try {
        lines = textLines(fromCp1252(files::read(fileName)));
    } catch (const Error &) {
        ShowMessageBox(QStringLiteral("Datei konnte nicht geöffnet werden!"), 16);
    }
    ReadTemplate(lines);
}

void TDocument::ReadTemplate(const QStringList &lines)
{
    static const std::array<std::pair<QLatin1String, int TDocument::*>, 6> pageKeys = {{
        {QLatin1String("PW"), &TDocument::PageWidth},
        {QLatin1String("PH"), &TDocument::PageHeight},
        {QLatin1String("LM"), &TDocument::LeftMargin},
        {QLatin1String("TM"), &TDocument::TopMargin},
        {QLatin1String("CW"), &TDocument::CardWidth},
        {QLatin1String("CH"), &TDocument::CardHeight},
    }};
    static const std::array<std::pair<QLatin1String, int TTextElement::*>, 5> elementKeys = {{
        {QLatin1String("X"), &TTextElement::X},
        {QLatin1String("Y"), &TTextElement::Y},
        {QLatin1String("W"), &TTextElement::W},
        {QLatin1String("H"), &TTextElement::H},
        {QLatin1String("FH"), &TTextElement::FontHeight},
    }};
    Elements.clear();
    m_toldAcross = m_toldDown = false;
    LeftMargin = TopMargin = CardsAcross = CardsDown = 0;
    TTextElement *e = nullptr;
    for (const QString &line : lines) {
        if (line.startsWith(u'/'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        const QString name = eq < 0 ? QString() : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        if (const auto page = std::find_if(pageKeys.begin(), pageKeys.end(),
                                           [&](const auto &k) { return name == k.first; });
            page != pageKeys.end()) {
            this->*page->second = templateLength(value);
            continue;
        }
        if (name == QLatin1String("CX")) {
            CardsAcross = templateLength(value) / 10;
        } else if (name == QLatin1String("CY")) {
            CardsDown = templateLength(value) / 10;
        } else if (name == QLatin1String("SF")) {
            StandardFont = fontOrArial(value);
        } else if (name == QLatin1String("ID")) {
            TTextElement next;
            next.Name = value;
            // Without FH an element keeps the height of the one before it.
            if (!Elements.isEmpty())
                next.FontHeight = Elements.last().FontHeight;
            Elements.append(next);
            e = &Elements.last();
        } else if (!e) {
            continue; // element keys before the first element belong to none
        } else if (const auto key = std::find_if(elementKeys.begin(), elementKeys.end(),
                                                 [&](const auto &k) { return name == k.first; });
                   key != elementKeys.end()) {
            e->*key->second = templateLength(value);
        } else if (line == QLatin1String("BACK")) {
            e->Back = true;
        } else if (name == QLatin1String("TEXT")) {
            e->Text = value;
        } else if (name == QLatin1String("FN")) {
            e->FontName = fontOrArial(value);
        } else if (name == QLatin1String("COL")) {
            e->Color = HexToColor(value);
        } else if (name == QLatin1String("FS")) {
            e->Bold = e->Bold || value.contains(u'B');
            e->Italic = e->Italic || value.contains(u'I');
            e->Underline = e->Underline || value.contains(u'U');
        }
    }
    NormalizePages();
}

// One direction of the grid: the count and size completed for the printable length, the margin
// centring the grid on the sheet when it is not set.
void TDocument::layoutAxis(bool across, int &count, int &size, int &margin, int printable, int sheet,
                           bool &told)
{
    if (count <= 0 && size <= 0)
        count = 1;
    else if (count <= 0)
        count = printable / size;
    count = std::max(count, 1);
    if (size <= 0)
        size = std::max(printable / count, 1);
    if (count * size > printable) {
        // A card larger than the page stays so when the count is down to one: told at every
        // layout, each repaint of the preview would ask again, and closing the box repaints.
        if (!told)
            ShowMessageBox(cardsDoNotFitText(across, count, printable / size, size, printable), 16);
        told = true;
        while (count > 1 && count * size > printable)
            --count;
    }
    if (margin <= 0)
        margin = (sheet - count * size) / 2;
}

void TDocument::Layout()
{
    // A template without a sheet size is laid out on the printer's paper.
    if (PageWidth <= 0)
        PageWidth = PaperWidth;
    if (PageHeight <= 0)
        PageHeight = PaperHeight;
    // The grid is centred on the paper that is printed on: an upright template's sheet on landscape
    // paper would put its lower rows off the paper.
    layoutAxis(true, CardsAcross, CardWidth, LeftMargin, PrintableWidth, SheetWidth(), m_toldAcross);
    layoutAxis(false, CardsDown, CardHeight, TopMargin, PrintableHeight, SheetHeight(), m_toldDown);
}

void TDocument::NormalizePages()
{
    // The counts stay as the template set them: one that is not set is derived by the layout.
    const int P = cardsPerPage();
    const int N = int(Selection.size());
    MaxPage = N / P;
    if (N % P == 0 && MaxPage >= 1)
        --MaxPage;
    if (LastPage != -1 && LastPage < FirstPage)
        std::swap(FirstPage, LastPage);
    if (FirstPage < 0 || FirstPage > MaxPage)
        FirstPage = 0;
    if (LastPage < -1 || LastPage > MaxPage)
        LastPage = -1;
    if (FirstPage == 0 && LastPage == -1)
        AllPages = true;
}

void TDocument::SetRange(int First, int Last)
{
    FirstPage = First;
    LastPage = Last;
    NormalizePages();
}

int TDocument::cardsPerPage() const
{
    return std::max(1, CardsAcross) * std::max(1, CardsDown);
}

int TDocument::PageCount()
{
    NormalizePages();
    return MaxPage + 1;
}

QRect TDocument::CardRect(int k, bool Front) const
{
    const int P = std::max(1, CardsAcross * CardsDown);
    const int c = k % std::max(1, CardsAcross);
    const int r = (k % P) / std::max(1, CardsAcross);
    const int frontLeft = LeftMargin + c * CardWidth;
    // The person turns the printed sheet over about its upright middle: the back of a card lies as far
    // from the right edge as its front from the left. Mirroring the columns inside the grid does the
    // same only while the grid is centred on the sheet.
    const int left = Front ? frontLeft : SheetWidth() - frontLeft - CardWidth + BackOffset;
    return QRect(left, TopMargin + r * CardHeight, CardWidth, CardHeight);
}

QRect TDocument::ElementRect(const TTextElement &e, int k, bool Front) const
{
    const QRect card = CardRect(k, Front);
    // The width follows the card's final size, not the one the template had read so far.
    const int width = e.W > 0 ? e.W : CardWidth - e.X - 20;
    const int height = e.H > 0 ? e.H : CardHeight - e.Y - 10;
    return QRect(card.left() + e.X, card.top() + e.Y, std::max(width, 0), std::max(height, 0));
}

QString TDocument::PlaceholderText(const QString &Text, int Card) const
{
    if (Card < 0 || Card >= Selection.size())
        return QString();
    const int n = Selection[Card];
    if (n < 0 || n >= m_lib.Items.size())
        return QString();
    const TVokabel &v = m_lib.Items[n];
    const QString key = Text.toUpper();
    if (key == QLatin1String("$VOKABEL"))
        return m_lib.GetVokabelText(n);
    if (key == QLatin1String("$BEDEUTUNGEN"))
        return m_lib.GetBedeutungen(n);
    if (key == QLatin1String("$WORTART"))
        return v.Wortart < WortartKurz.size() ? WortartKurz[v.Wortart] : QString();
    if (key == QLatin1String("$BUCHSTABE"))
        return v.Deutsch ? QStringLiteral("D") : QStringLiteral("F");
    if (key == QLatin1String("$KONTEXTE"))
        return v.Kontext[1].isEmpty() ? v.Kontext[0] : v.Kontext[0] + u'\n' + v.Kontext[1];
    if (key == QLatin1String("$TITEL"))
        return Title;
    return QString();
}

void TDocument::DrawCutLines(PrintTarget &target, bool Front) const
{
    target.setPen(PrintPen{QColor(102, 102, 102), true});
    // On the back the grid lies where the turned-over sheet brings it behind the front's (the
    // same place while the grid is centred); the back offset does not move it.
    const int left = Front ? LeftMargin : SheetWidth() - LeftMargin - CardsAcross * CardWidth;
    const int right = left + CardsAcross * CardWidth;
    const int bottom = TopMargin + CardsDown * CardHeight;
    for (int i = 0; i <= CardsDown; ++i)
        target.line(left, TopMargin + i * CardHeight, right, TopMargin + i * CardHeight);
    for (int j = 0; j <= CardsAcross; ++j)
        target.line(left + j * CardWidth, TopMargin, left + j * CardWidth, bottom);
    target.setPen(PrintPen{});
}

void TDocument::DrawWrapped(PrintTarget &target, const QRect &rect, const QString &text, int fontHeight) const
{
    QStringList lines;
    // Every paragraph on lines of its own; an empty one (a missing first context) takes none.
    for (const QString &paragraph : text.split(u'\n')) {
        if (paragraph.isEmpty())
            continue;
        lines += wrapPrinterText(target, paragraph, rect.width());
    }
    const int lineHeight = std::max(1, fontHeight * 120 / 100);
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    for (int i = 0; i < lines.size(); ++i) {
        const int top = rect.top() + i * lineHeight;
        if (i > 0 && top + lineHeight > bottom)
            break;
        target.setClip(rect.left(), top, right, top + lineHeight);
        target.textOut(rect.left(), top, lines[i]);
    }
    target.clearClip();
}

void TDocument::DrawPage(PrintTarget &target, int Page, bool Front) const
{
    const int P = cardsPerPage();
    const int first = Page * P;
    const int end = std::min(int(Selection.size()), first + P);
    PrintFont font{StandardFont, 40};
    for (const TTextElement &e : Elements) {
        if (e.Back == Front)
            continue;
        if (!e.FontName.isEmpty())
            font.family = e.FontName;
        font.height = e.FontHeight;
        font.bold = e.Bold;
        font.italic = e.Italic;
        font.underline = e.Underline;
        target.setFont(font);
        target.setTextColor(colourOf(e.Color));
        for (int k = first; k < end; ++k) {
            const QRect r = ElementRect(e, k, Front);
            const QString text = PlaceholderText(e.Text, k);
            if (text.isEmpty())
                continue;
            if (e.H > 0) {
                DrawWrapped(target, r, text, e.FontHeight);
            } else {
                target.setClip(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
                target.textOut(r.left(), r.top(), text);
                target.clearClip();
            }
        }
    }
    target.setTextColor(Qt::black);
}

void TDocument::Print(PrintTarget &target, bool Front)
{
    if (printing)
        return;
    printing = true;
    struct Done
    {
        ~Done() { printing = false; }
    } done;
    ReadPrinterMetrics(target);
    Layout();
    NormalizePages();
    const int from = AllPages ? 0 : FirstPage;
    const int to = AllPages || LastPage == -1 ? MaxPage : LastPage;
    target.beginDocument(DocumentTitle(Front));
    for (int page = from; page <= to; ++page) {
        if (page > from)
            target.newPage();
        // Cards are placed on the sheet, not inside the printer's margins.
        target.setFullPage(true);
        if (CutLines)
            DrawCutLines(target, Front);
        DrawPage(target, page, Front);
    }
    target.endDocument();
}

QString TDocument::DocumentTitle(bool Front) const
{
    // Fronts and backs are two documents that go to the printer one after the other, or become two
    // PDF files side by side: their names tell them apart.
    const QString side =
        Front ? QStringLiteral("Karteikarten Vorderseiten") : QStringLiteral(u"Karteikarten Rückseiten");
    const QString file = path::fileNameOf(m_lib.FileName);
    const QString library = file.chopped(path::extensionOf(file).size());
    return library.isEmpty() ? side : library + QStringLiteral(" - ") + side;
}

void TDocument::Preview(QImage &image, bool Front)
{
    Layout();
    NormalizePages();
    ImagePrinter screen(image, kScreenDpi / 254.0, SheetWidth(), SheetHeight());
    screen.beginDocument(QString());
    DrawCutLines(screen, Front);
    DrawPage(screen, 0, Front);
    screen.endDocument();
}

void TDocument::Select(unsigned wordClasses, bool scoreFilter, int From, int To)
{
    Selection.clear();
    const int count = m_lib.VocCount(false);
    for (int i = 0; i < count; ++i) {
        const TVokabel &v = m_lib.Items[i];
        if (v.Wortart >= 8 || !(wordClasses & (1u << v.Wortart)))
            continue;
        if (scoreFilter && (v.Score < From || v.Score > To))
            continue;
        Selection.append(i);
    }
}

/*
 * Prints the library in two stages: first the texts of all entries are wrapped and each block's
 * height is fixed, then pages are filled with as many whole blocks as fit. Coordinates are tenths
 * of a millimetre. Wrapping and width measurements use the target's current font, so the font must
 * be set before each of them and match the one used for printing. Within a page the bands are
 * painted first, then the text in one pass per font.
 */
#include "editor/listprinting.h"

#include "coursedata/bibliothek.h"
#include "editor/printwrap.h"
#include "engine/baseservices.h"
#include "platform/printtarget.h"
#include "platform/winpath.h"

#include <QList>
#include <algorithm>
#include <vector>

namespace qor {

namespace {

// The word-class abbreviations; adverbs and prepositions have none.
const std::array<QString, 8> ListWordClass = {QStringLiteral("N."),
                                              QStringLiteral("V."),
                                              QStringLiteral("Adj."),
                                              QStringLiteral("kl. W."),
                                              QStringLiteral("Rw. m. V."),
                                              QStringLiteral("Rw. o. V."),
                                              QString(),
                                              QString()};

constexpr int WordX = 290, ContextX = 340, MeaningX = 1250, NumberRight = 250;
// Words end at 290 + 860 = 1150 and contexts at 340 + 810 = 1150, which leaves 100 before the
// meanings at 1250.
constexpr int WordWidth = 860, ContextWidth = 810;
constexpr int AbbreviationLimit = 1200; // the meaning column's left edge, less a gap

// Lines beyond N are dropped, which is what keeps a block within ListMaxBlockLines. A word wrapped
// to 4 lines prints its first 3.
template<size_t N> int copyLines(const QStringList &lines, std::array<QString, N> &target)
{
    const int n = int(std::min<qsizetype>(lines.size(), qsizetype(N)));
    for (size_t i = 0; i < N; ++i)
        target[i] = int(i) < n ? lines[int(i)] : QString();
    return n;
}

int lineTop(int line)
{
    return ListFirstLine + ListLineHeight * line;
}

PrintFont listFont(bool bold, bool italic)
{
    return PrintFont{QStringLiteral("Arial"), 33, bold, italic};
}

} // namespace

int listLinesPerPage(int printableHeight)
{
    // 210 is the 160 above the first line and 50 kept free below. A height of 2970 gives 2760 / 44
    // = 62 lines, rounded down.
    return (printableHeight - 210) / ListLineHeight;
}

void PrintList(const TBibliothek &library, PrintTarget &target)
{
    const int count = library.VocCount(false);
    if (count == 0) {
        ShowMessageBox(QStringLiteral("Welche Vokabeln soll ich drucken?!"), 16);
        return;
    }
    const int PW = target.pageWidth();
    const int PH = target.pageHeight();
    const int linesPerPage = listLinesPerPage(PH);
    // A page that cannot hold the largest block would never finish the job.
    if (linesPerPage < ListMaxBlockLines) {
        ShowMessageBox(QStringLiteral("Das Papier ist zu kurz für die Liste: es braucht mindestens %1 mm "
                                      "bedruckbare Höhe.")
                           .arg((210 + ListMaxBlockLines * ListLineHeight + 9) / 10),
                       16);
        return;
    }
    // Above 300 the header is white on black and alternate entries get a grey band; otherwise the
    // header is a frame and there are no bands.
    const bool highResolution = target.resolution() > 300;
    const QString fileName = path::fileNameOf(library.FileName);

    target.beginDocument(fileName.isEmpty() ? QStringLiteral("Bibliothek") : fileName);
    QList<TPrintVoc> blocks(count);
    // Words and meanings are printed bold, so they are wrapped in bold. Contexts follow in a
    // second loop with the regular font.
    target.setFont(listFont(true, false));
    for (int i = 0; i < count; ++i) {
        TPrintVoc &b = blocks[i];
        b.WordLines = copyLines(wrapPrinterText(target, library.Items[i].Vokabel, WordWidth), b.Words);
        // The meaning column runs from 1250 to 100 before the page width, hence PW - 1350.
        b.MeaningLines = copyLines(wrapPrinterText(target, library.GetBedeutungen(i), PW - 1350), b.Meanings);
    }
    target.setFont(listFont(false, false));
    for (int i = 0; i < count; ++i) {
        TPrintVoc &b = blocks[i];
        const TVokabel &v = library.Items[i];
        if (!v.Kontext[0].isEmpty())
            b.ContextLines1 = copyLines(wrapPrinterText(target, v.Kontext[0], ContextWidth), b.Context1);
        if (!v.Kontext[1].isEmpty())
            b.ContextLines2 = copyLines(wrapPrinterText(target, v.Kontext[1], ContextWidth), b.Context2);
        // Word and contexts are stacked on the left with the meanings beside them, so the taller
        // side counts. One word line, 2 + 1 context lines and 5 meaning lines take 5 lines.
        b.LineCount = std::max(b.WordLines + b.ContextLines1 + b.ContextLines2, b.MeaningLines);
    }

    int next = 0;
    // Each page takes at least one block, since no block exceeds 13 lines and shorter pages were
    // refused above; that is what ends the loop.
    for (int page = 1; next < count; ++page) {
        if (page > 1)
            target.newPage();
        // The header band with the file name and the page number.
        const QColor headerText = highResolution ? QColor(Qt::white) : QColor(Qt::black);
        if (highResolution)
            target.fillRect(20, 20, PW - 20, 120, Qt::black);
        else
            target.frameRect(20, 20, PW - 20, 120);
        target.setTextColor(headerText);
        target.setFont(listFont(true, false));
        // Centred by the measured width, so the bold font has to be set first. A library without a
        // file name leaves the middle of the header empty.
        target.textOut((PW - target.textWidth(fileName)) / 2, 55, fileName);
        target.setFont(listFont(false, true));
        const QString pageText = QStringLiteral("S. ") + QString::number(page);
        target.textOut(PW - 100 - target.textWidth(pageText), 55, pageText);
        target.setTextColor(Qt::black);

        const int first = next;
        int offset = 0;
        // With 62 lines a page, a block of 5 at offset 58 would need 63 and moves whole to the
        // next page.
        while (next < count && offset + blocks[next].LineCount <= linesPerPage) {
            blocks[next].FirstLine = offset;
            offset += blocks[next].LineCount;
            ++next;
        }
        if (highResolution)
            for (int i = first; i < next; ++i)
                if (i % 2 == 0)
                    target.fillRect(270, lineTop(blocks[i].FirstLine), PW - 20,
                                    lineTop(blocks[i].FirstLine + blocks[i].LineCount),
                                    QColor(238, 238, 238));

        // Indexed from the page's first entry; an end of -1 marks an entry without a printed word
        // line.
        std::vector<int> wordEndX(next - first, -1), wordEndY(next - first, 0);
        target.setFont(listFont(true, false));
        for (int i = first; i < next; ++i) {
            const TPrintVoc &b = blocks[i];
            for (int j = 0; j < b.WordLines && !b.Words[j].isEmpty(); ++j) {
                target.textOut(WordX, lineTop(b.FirstLine + j), b.Words[j]);
                // Overwritten for each line, so the last one counts and the word class lands
                // behind it. It is measured here because the word's bold font is still set.
                wordEndX[i - first] = WordX + target.textWidth(b.Words[j]);
                wordEndY[i - first] = lineTop(b.FirstLine + j);
            }
            for (int j = 0; j < b.MeaningLines && !b.Meanings[j].isEmpty(); ++j)
                target.textOut(MeaningX, lineTop(b.FirstLine + j), b.Meanings[j]);
        }
        target.setFont(listFont(false, true));
        for (int i = first; i < next; ++i) {
            const quint8 wordClass = library.Items[i].Wortart;
            const QString abbreviation =
                wordClass < ListWordClass.size() ? ListWordClass[wordClass] : QString();
            // No word line, no place after it; and never into the meaning column.
            const int x = wordEndX[i - first] + 30;
            // A word ending at 500 puts the abbreviation at 530. One ending at 1150 puts it at
            // 1180, where a width of 20 or more no longer fits.
            if (abbreviation.isEmpty() || wordEndX[i - first] < 0 ||
                x + target.textWidth(abbreviation) >= AbbreviationLimit)
                continue;
            target.textOut(x, wordEndY[i - first], abbreviation);
        }
        target.setFont(listFont(false, false));
        for (int i = first; i < next; ++i) {
            const TPrintVoc &b = blocks[i];
            const QString number = QString::number(i + 1);
            target.textOut(NumberRight - target.textWidth(number), lineTop(b.FirstLine), number);
            // Both contexts share this counter, so the second starts right below the first, or
            // right below the word when there is no first.
            int line = b.FirstLine + b.WordLines;
            for (int j = 0; j < b.ContextLines1 && !b.Context1[j].isEmpty(); ++j)
                target.textOut(ContextX, lineTop(line++), b.Context1[j]);
            for (int j = 0; j < b.ContextLines2 && !b.Context2[j].isEmpty(); ++j)
                target.textOut(ContextX, lineTop(line++), b.Context2[j]);
        }
    }
    target.endDocument();
}

} // namespace qor

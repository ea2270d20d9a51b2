#include "editor/editorlayout.h"

#include <algorithm>
#include <array>

namespace qor {
namespace {

QRect box(int left, int top, int width, int height)
{
    return QRect(left, top, std::max(0, width), std::max(0, height));
}

// Centred vertically on a row that starts at top and is height high.
int centredOn(int top, int height, int ownHeight)
{
    return top + (height - ownHeight) / 2;
}

} // namespace

WindowLayout windowLayout(const WindowLayoutInput &in)
{
    const int W = in.clientWidth;
    const int H = in.clientHeight;
    const int FH = in.outerHeight;
    WindowLayout out;

    out.sizeClass = FH < 534 ? 0 : FH < 701 ? 1 : 2;
    // Beyond 800 pixels the rows grow once more, for the large font.
    out.rowHeight = FH < 501 ? 20 : FH < 601 ? 22 : FH < 801 ? 25 : 28;

    const int sH = in.statusBarVisible ? in.statusBarHeight : 0;
    out.statusBar = box(0, H - in.statusBarHeight, W, in.statusBarHeight);
    const int bars = in.menuBarHeight + in.toolBarHeight;
    out.leftWidth = W <= 800 ? W / 2 : (W - 800) / 3 + 400;
    out.bottomHeight = H > 534 ? (H - 534) / 4 + 120 : 120;
    const int leftW = out.leftWidth;
    const int bottomH = out.bottomHeight;

    out.list = box(0, bars, leftW, H - bars - sH - (in.infoPanelVisible ? bottomH : 0));
    out.dictionaryPanel = box(leftW, H - sH - bottomH, W - leftW, bottomH);
    out.recordPanel = box(leftW, bars, W - leftW, H - bars - bottomH - sH);
    out.infoPanel = box(0, H - sH - bottomH, leftW, bottomH);
    return out;
}

int windowSizeItem(QSize outer)
{
    static const std::array<QSize, 3> sizes = {QSize(640, 480), QSize(800, 600), QSize(1024, 768)};
    for (int i = 0; i < int(sizes.size()); ++i)
        if (outer == sizes[i])
            return i;
    return -1;
}

QSize windowSizeOfCaption(QString caption)
{
    if (caption.startsWith(u'&'))
        caption.remove(0, 1);
    const qsizetype x = caption.indexOf(QStringLiteral(" x "));
    if (x < 0)
        return QSize();
    bool okWidth = false, okHeight = false;
    const int width = caption.left(x).toInt(&okWidth);
    const int height = caption.mid(x + 3, 4).trimmed().toInt(&okHeight);
    return okWidth && okHeight ? QSize(width, height) : QSize();
}

RecordPanelLayout recordPanelLayout(const RecordPanelInput &in)
{
    const int PW = in.width;
    const int PH = in.height;
    const int lh = in.lineHeight;
    // A one-line field as high as its line: the text height alone would cut the descenders off.
    const int fh = std::max(lh, in.fieldHeight);
    const QSize cb = in.checkBox.expandedTo(LeastCheckBox);
    const int cbH = cb.height();
    RecordPanelLayout out;

    out.secondContext = PH >= SecondContextMinHeight;
    // Word, difficulty and word class, first meaning, second meaning, first context, second context.
    const int contextRow = 2 * lh + 24 + cbH + 3;
    std::array<int, 6> rows = {fh, in.listHeight, fh + 2, 3 * lh + 2, contextRow, contextRow};
    const int count = out.secondContext ? 6 : 5;
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += rows[i];
    // The free height is spread evenly above, between and below the rows.
    const int gap = (PH - sum) / (count + 1);
    std::array<int, 6> t{};
    int above = 0;
    for (int i = 0; i < 6; ++i) {
        t[i] = gap * (i + 1) + above;
        above += rows[i];
    }

    const int fw = PW - 60 - in.flagButton.width() - 10;
    out.flagRow0 = QRect(QPoint(30, centredOn(t[0], rows[0], in.flagButton.height())), in.flagButton);
    out.flagRow2 = QRect(QPoint(30, centredOn(t[2], rows[2], in.flagButton.height())), in.flagButton);
    out.word = box(PW - 30 - fw, t[0], fw - 16, rows[0]);
    out.play = QRect(QPoint(PW - 42, centredOn(t[0], rows[0], in.playButton.height())), in.playButton);

    // Each list at least as wide as its longest item; the difficulty list gives way first when the
    // two would meet.
    const int cw = std::min(150, fw * 9 / 20);
    const int ww = std::max(cw, in.wordClassWidth);
    int dw = std::max(cw, in.difficultyWidth);
    if (dw + ListGap + ww > fw)
        dw = std::max(in.difficultyWidth, fw - ListGap - ww);
    out.difficulty = box(PW - 30 - fw, t[1], dw, in.listHeight);
    out.wordClass = box(PW - 30 - ww, t[1], ww, in.listHeight);
    out.meaning0 = box(PW - 30 - fw, t[2], fw, fh);
    out.meaning1 = box(PW - 30 - fw, t[3], fw, rows[3]);

    for (int k = 0; k < 2; ++k) {
        const int top = t[4 + k];
        out.contextLabel[k] = QPoint(30, top + 2);
        out.contextCheckBox[k] = box(PW - 30 - cb.width(), top, cb.width(), cbH);
        out.context[k] = box(30, top + cbH + 3, PW - 60, contextRow - cbH - 3);
    }
    return out;
}

DictionaryPanelLayout dictionaryPanelLayout(const DictionaryPanelInput &in)
{
    const int PW = in.width;
    const int PH = in.height;
    const int lh = in.lineHeight;
    const int fh = std::max(lh, in.fieldHeight);
    const int aw = PW - 75;
    const int bw = DictionaryButtonWidth;
    DictionaryPanelLayout out;

    // The word takes two thirds, unless the word class needs more than the last third.
    const int wordClassWidth = std::min(std::max(aw - 2 * aw / 3, in.wordClassWidth), aw);
    out.word = box(30, 10, aw - wordClassWidth, fh);
    out.wordClass =
        box(out.word.width() + 45, centredOn(10, fh, in.listHeight), aw - out.word.width(), in.listHeight);
    out.meanings = box(30, PH / 2 - lh, aw + 15, 2 * lh + 2);

    const int top = PH - 35;
    out.first = QRect(30, top, bw, bw);
    out.previous = QRect(30 + bw, top, bw, bw);
    out.direction = box(30 + 2 * bw, top, PW - 60 - 6 * bw, bw);
    out.next = QRect(PW - 30 - 4 * bw, top, bw, bw);
    out.last = QRect(PW - 30 - 3 * bw, top, bw, bw);
    out.add = QRect(PW - 30 - 2 * bw, top, bw, bw);
    out.remove = QRect(PW - 30 - bw, top, bw, bw);
    out.shortDirectionCaption = in.directionTextWidth > out.direction.width() - 10;
    return out;
}

} // namespace qor

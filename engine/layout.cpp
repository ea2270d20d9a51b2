// The layout stage: the parsed runs are copied, measured, grouped, broken into lines inside the
// available width (or a box's width) and placed; the page's link areas are registered on the way.
#include "engine/layout.h"

#include "engine/font.h"
#include "engine/geometrybounds.h"
#include "engine/pagedocument.h"
#include "engine/pageexercises.h"

#include <climits>
#include <cmath>

namespace {

// Rectangles stay within this, so that their edges (corner plus size) are numbers.
constexpr qint64 kMaxPageCoordinate = qint64(1) << 29;

int clampToInt(qint64 v)
{
    return int(qBound(qint64(INT_MIN), v, qint64(INT_MAX)));
}

bool isAnswerRun(const TXText &r)
{
    return r.Format.ExerciseIndex >= 0 && r.Format.ExerciseIndex <= 254;
}

bool isHoleRun(const TXText &r)
{
    return r.Format.ExerciseIndex > 254;
}

// The text of a gap, a hole or a word that may wrap: empty and a lone blank do not count.
bool hasWord(const TXText &r)
{
    const qsizetype n = r.Text.size();
    return n > 1 || (n == 1 && r.Text.front() != u' ');
}

FontTextMetrics &screenMetrics()
{
    static FontTextMetrics metrics;
    return metrics;
}

class Layouter
{
public:
    Layouter(PageDocument &page, TextMetrics &metrics)
        : m_page(page), m_runs(page.LaidOut), m_metrics(metrics), m_available(page.AvailableWidth())
    {
    }

    void run()
    {
        // Copied into the storage of the last layout's runs: a page laid out again allocates
        // nothing here. Emptied first, as copying a run is cheaper than assigning one over another.
        m_runs.Clear();
        m_runs = m_page.Runs;
        m_page.LineStarts.clear();
        measureAndGroup();
        breakLines();
    }

private:
    void measure(TXText &r)
    {
        tHTML_format &f = r.Format;
        if (r.Kind == rkCheckBox) {
            r.Height = r.Ascent = f.CheckSize;
            r.Descent = 0;
            r.Width = clampToInt(qint64(f.CheckSize) + f.CheckGap);
            f.Flash = false;
            return;
        }
        if (f.PictureIndex >= 0 && f.PictureIndex < m_page.Pictures.Count()) {
            const QImage &bitmap = m_page.Pictures[f.PictureIndex].Bitmap;
            r.Height = ScaledPictureSize(bitmap.height(), f.Scale);
            r.Width = ScaledPictureSize(bitmap.width(), f.Scale);
            if (f.Base != 0)
                r.Ascent = f.Base;
            else if (f.ImgAlign == 4)
                r.Ascent = r.Height / 2;
            else if (f.ImgAlign == 6)
                r.Ascent = r.Height * 2 / 3;
            else
                r.Ascent = r.Height;
            r.Descent = r.Height - r.Ascent;
            return;
        }
        TextExtent e;
        if (f.Pre) {
            e = MeasureText(r.Text, int(r.Text.size()), m_metrics, f.Font);
        } else {
            e = r.Kind == rkBlank ? measureBlank(r.Text, f.Font, f.Tracking)
                                  : m_metrics.Measure(r.Text, f.Font, f.Tracking);
            if (isHoleRun(r) && hasWord(r) && m_page.Exercises) {
                e.Width = m_page.Exercises->DragBlockWidth();
            } else if (isAnswerRun(r) && hasWord(r)) {
                // Room for a few more letters than the answer, so the field does not give it away.
                const int w = e.Width + m_metrics.Measure(QStringLiteral("abc"), f.Font, f.Tracking).Width;
                e.Width = w + w / 10 + 8;
            }
        }
        r.Width = e.Width;
        r.Height = e.Height;
        r.Ascent = e.Ascent;
        r.Descent = e.Descent;
    }

    // Blanks make up half the runs of a page of text and share one string: the extent of the blank
    // before serves while its font and tracking are the same (a text's extent depends on nothing
    // else). The texts are held, so that equal characters mean equal texts.
    TextExtent measureBlank(const QString &text, const FontPart &font, int tracking)
    {
        KnownExtent &k = m_blank;
        if (!k.Valid || text.constData() != k.Text.constData() || text.size() != k.Text.size() ||
            font.Name.constData() != k.FontName.constData() || font.Name.size() != k.FontName.size() ||
            font.Size != k.Size || font.Style != k.Style || tracking != k.Tracking) {
            k.Extent = m_metrics.Measure(text, font, tracking);
            k.Text = text;
            k.FontName = font.Name;
            k.Size = font.Size;
            k.Style = font.Style;
            k.Tracking = tracking;
            k.Valid = true;
        }
        return k.Extent;
    }

    // A word made of several runs (a bold part, a link inside it) wraps as one.
    // Measured and grouped in one pass: a long page's runs do not fit in the caches, and each pass
    // over them costs a trip through memory.
    void measureAndGroup()
    {
        int start = -1;
        qint64 sum = 0;
        for (int i = 0; i < m_runs.Count(); ++i) {
            TXText &r = m_runs[i];
            measure(r);
            r.GroupWidth = 0;
            if (r.Kind == rkText) {
                if (start < 0) {
                    start = i;
                    sum = 0;
                }
                sum += r.Width;
            } else {
                if (start >= 0)
                    m_runs[start].GroupWidth = clampToInt(sum);
                start = -1;
            }
        }
    }

    void takeHeight(const TXText &r)
    {
        m_lineHeight = MaxInteger(m_lineHeight, r.Height);
        m_lineAscent = MaxInteger(m_lineAscent, r.Ascent);
        m_lineDescent = MaxInteger(m_lineDescent, r.Descent);
    }

    void loseBlockAlignment(int i)
    {
        if (i >= 0 && i < m_runs.Count() && m_runs[i].Format.Align == 3)
            m_runs[i].Format.Align = 0;
    }

    void breakLines()
    {
        m_y = m_page.LayoutTop;
        m_savedY = m_y;
        m_pageHeight = m_page.LayoutTop;
        const int count = m_runs.Count();
        for (int i = 0; i < count; ++i) {
            TXText &r = m_runs[i];
            tHTML_format &f = r.Format;
            if (f.BoxWidth == -1)
                f.BoxWidth = m_available;
            if (r.Kind == rkLineBreak || r.Kind == rkParagraph) {
                loseBlockAlignment(i - 1);
                endLine(i);
                m_xTab = 0;
                continue;
            }
            if (r.Kind == rkBox) {
                if (i > 0) {
                    loseBlockAlignment(i - 1);
                    endLine(i);
                }
                m_xTab = 0;
                continue;
            }
            if (r.Kind == rkText && f.XPos != 0 && f.Align == 3) {
                // X with "!": a second column on the line before's baseline.
                loseBlockAlignment(i - 1);
                f.BoxTop = -2;
                endLine(i);
            }
            if (r.Kind == rkPicture) {
                m_lineSpace = LineSpacingOf(f.LineSpace);
                m_lineWidth += r.Width;
                if (f.ImgAlign != 6)
                    takeHeight(r);
                m_lineWidth += m_pendingBlank;
                m_pendingBlank = 0;
                continue;
            }
            if (f.Pre && (r.Kind == rkText || r.Kind == rkBlank)) {
                m_lineSpace = LineSpacingOf(f.LineSpace);
                takeHeight(r);
                m_lineWidth += r.Width;
                continue;
            }
            m_lineSpace = LineSpacingOf(f.LineSpace);
            const qint64 g = MaxInteger(r.GroupWidth, r.Width);
            if (hasWord(r) && f.XPos != 0 && m_lineWidth > XPositionValue(f.XPos, f.BoxWidth)) {
                // The text before has passed the position (a headword longer than its column): the
                // run goes to its position on the next line, where the lines after it hang too.
                endLine(i);
                m_pendingBlank = 0;
            }
            if (hasWord(r) && f.BoxWidth < g + m_xTab + m_lineWidth + m_pendingBlank) {
                endLine(i);
                m_pendingBlank = 0;
            }
            qint64 start = m_lineWidth;
            if (f.XPos != 0) {
                // Placed at the position or after what stands before it, whichever is further: the
                // blank before it is taken into that.
                start = qMax<qint64>(XPositionValue(f.XPos, f.BoxWidth), m_lineWidth + m_pendingBlank);
                m_lineWidth = start;
                m_pendingBlank = 0;
            }
            if (r.Kind == rkBlank) {
                m_pendingBlank = r.Width;
            } else {
                m_lineWidth = start + m_pendingBlank + r.Width;
                m_pendingBlank = 0;
            }
            takeHeight(r);
        }
        if (count > 0) {
            loseBlockAlignment(count - 1);
            if (m_lineFirst < count)
                endLine(count);
        }
        m_page.PageHeight = clampToInt(m_pageHeight);
    }

    // Ends the line from its first run up to the run before Current (the run that ended it, or the
    // end of the list) and places its runs.
    void endLine(int current)
    {
        const int first = m_lineFirst;
        const int last = current - 1;
        // An empty line (a word too wide for any line wraps before itself) has no first run.
        TXText *firstRun = first <= last ? &m_runs[first] : nullptr;
        m_page.LineStarts.push_back(first);

        if (firstRun && firstRun->Kind == rkBox) {
            const int top = firstRun->Format.BoxTop;
            if (top == -2)
                m_y = m_savedY;
            else if (top == -1)
                m_savedY = m_y;
            else
                m_y = top;
        }
        if (m_lineSpace < 0) {
            const qint64 above = -qint64(m_lineSpace) * 2 / 3;
            m_y += above;
            m_lineAscent = MaxInteger(m_lineAscent, clampToInt(above));
        } else {
            m_y += m_lineAscent;
        }
        if (firstRun && firstRun->Format.BoxTop == -2)
            m_y = m_savedY;
        else
            m_savedY = m_y;
        const int baseline = clampToInt(m_y);
        m_pageHeight = qMax(m_pageHeight, m_y);

        const bool onlyBreak =
            first == last && (m_runs[first].Kind == rkLineBreak || m_runs[first].Kind == rkParagraph);
        if (firstRun && !onlyBreak)
            placeLine(first, last, baseline);
        if (onlyBreak) {
            m_y += m_lastLineHeight;
            m_savedY += m_lastLineAscent;
        }

        m_y += m_lineSpace < 0 ? -qint64(m_lineSpace) / 3 : qint64(m_lineSpace) + m_lineDescent;
        if (current < m_runs.Count() && m_runs[current].Kind == rkParagraph) {
            m_xTab = 0;
            m_y += m_lineHeight > 0 ? m_lineHeight : m_lastLineHeight;
            m_pageHeight = qMax(m_pageHeight, m_y);
        }
        if (m_lineHeight > 0)
            m_lastLineHeight = m_lineHeight;
        if (m_lineAscent > 0)
            m_lastLineAscent = m_lineAscent;
        m_lineWidth = 0;
        m_lineHeight = m_lineAscent = m_lineDescent = 0;
        m_lineFirst = current;
    }

    void placeLine(int first, int last, int baseline)
    {
        qint64 x = m_runs[first].Format.BoxLeft;
        TXText &lastRun = m_runs[last];
        if (lastRun.Kind == rkBlank)
            lastRun.Text.clear(); // a trailing blank is not drawn
        const qint64 boxWidth = lastRun.Format.BoxWidth;
        qint64 extra = 0;
        int blanks = 0;
        switch (lastRun.Format.Align) {
        case 1:
            x += (boxWidth - m_lineWidth) / 2;
            break;
        case 2:
            x += boxWidth - m_lineWidth;
            break;
        case 3:
            extra = boxWidth - m_lineWidth - m_xTab;
            for (int k = first + 1; k < last; ++k)
                blanks += m_runs[k].Kind == rkBlank ? 1 : 0;
            break;
        default:
            break;
        }
        for (int k = first; k <= last; ++k) {
            TXText &r = m_runs[k];
            const tHTML_format &f = r.Format;
            if (f.XPos != 0) {
                m_xTab = XPositionValue(f.XPos, f.BoxWidth);
                x = qMax(x, qint64(m_xTab) + f.BoxLeft);
            } else if (k == first && m_xTab != 0) {
                x = qint64(m_xTab) + f.BoxLeft; // a hanging indent until BR, P or a box
            }
            r.X = clampToInt(x);
            r.Y = baseline;
            if (r.Kind == rkPicture && f.ImgAlign == 3 && f.Base != 0)
                r.Ascent = m_lineAscent;
            registerArea(k);
            x += r.Width;
            if (blanks > 0 && r.Kind == rkBlank && k > first && k < last && f.XPos == 0) {
                const qint64 share = extra / blanks;
                x += share;
                extra -= share;
                --blanks;
            }
            if (r.Kind == rkText && f.BoxIndex >= 0 && f.BoxIndex < m_page.Boxes.Count()) {
                TBox &box = m_page.Boxes[f.BoxIndex];
                if (box.AutoHeight)
                    box.Height = clampToInt(m_y - box.Top + 4);
            }
        }
    }

    void registerArea(int k)
    {
        TXText &r = m_runs[k];
        const tHTML_format &f = r.Format;
        tNamed_rectangle_list &links = m_page.Links;
        const bool picture =
            r.Kind == rkPicture && f.PictureIndex >= 0 && f.PictureIndex < m_page.Pictures.Count();
        if (picture && !f.MapName.isEmpty()) {
            // A map's areas are links of their own: the picture needs no link around it.
            const int map = m_page.Maps.IndexOf(f.MapName);
            if (map >= 0) {
                registerMapAreas(r, m_page.Maps[map], k);
                return;
            }
        }
        if (f.LinkIndex < 0)
            return;
        const QRect rect = RunRect(r);
        if (isAnswerRun(r) && hasWord(r)) {
            if (m_page.Exercises) {
                FontPart font = f.Font;
                font.Color = 0;
                m_page.Exercises->PlaceAnswerField(f.ExerciseIndex, rect, k, font);
            }
            return;
        }
        if (isHoleRun(r) && hasWord(r)) {
            if (m_page.Exercises)
                m_page.Exercises->PlaceDragHole(f.ExerciseIndex - 255, rect, k, r.Text);
            return;
        }
        if (!picture) {
            if (f.Flash)
                links.AddAreaWithImages(f.LinkIndex, k, rect);
            else
                links.AddArea(f.LinkIndex, k, rect);
            return;
        }
        if (f.HoverPicture == -1) {
            links.AddArea(f.LinkIndex, k, pictureRect(r));
            return;
        }
        const int area = links.AddAreaWithImages(f.LinkIndex, k, pictureRect(r));
        if (f.HoverPicture >= 0 && f.HoverPicture < m_page.Pictures.Count()) {
            const QSize size(r.Width, r.Height);
            tNamedArea &a = links.Areas[size_t(area)];
            a.Hover = scaledTo(m_page.Pictures[f.HoverPicture].Bitmap, size);
            a.Normal = scaledTo(m_page.Pictures[f.PictureIndex].Bitmap, size);
        }
    }

    // Pictures aligned left, centre or right are drawn from the box's left edge, not where the line
    // put them: their areas start there, and the alignment after the layout moves the centred and
    // right-aligned ones to the picture.
    static QRect pictureRect(const TXText &r)
    {
        const int left = r.Format.ImgAlign <= 2 ? r.Format.BoxLeft : r.X;
        return PageRect(left, qint64(r.Y) - r.Ascent, r.Width, qint64(r.Ascent) + r.Descent);
    }

    static QImage scaledTo(const QImage &image, const QSize &size)
    {
        if (image.size() == size || size.isEmpty())
            return image.copy();
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    void registerMapAreas(const TXText &r, const tMap &map, int k)
    {
        const tHTML_format &f = r.Format;
        const QRect placed = pictureRect(r);
        const bool hover = f.HoverPicture != -1;
        const bool hoverBitmap = f.HoverPicture >= 0 && f.HoverPicture < m_page.Pictures.Count();
        tNamed_rectangle_list &links = m_page.Links;
        for (const tArea &a : map.Areas) {
            // Map coordinates come from markup: the sums are taken wide.
            const QRect part = PageRect(a.Left, a.Top, qint64(a.Right) - a.Left, qint64(a.Bottom) - a.Top);
            const QRect rect = PageRect(qint64(placed.left()) + a.Left, qint64(placed.top()) + a.Top,
                                        part.width(), part.height());
            const int name = links.AddName(a.Href);
            if (!hover) {
                links.AddArea(name, k, rect);
                continue;
            }
            const int area = links.AddAreaWithImages(name, k, rect);
            if (hoverBitmap) {
                // Only what lies on the pictures: an area past their edges has nothing more to show.
                const QImage &picture = m_page.Pictures[f.PictureIndex].Bitmap;
                const QImage &hoverPicture = m_page.Pictures[f.HoverPicture].Bitmap;
                tNamedArea &n = links.Areas[size_t(area)];
                n.Hover = hoverPicture.copy(part.intersected(hoverPicture.rect()));
                n.Normal = picture.copy(part.intersected(picture.rect()));
            }
        }
    }

    struct KnownExtent
    {
        bool Valid = false;
        QString Text;
        QString FontName;
        int Size = 0;
        quint8 Style = 0;
        int Tracking = 0;
        TextExtent Extent;
    };

    PageDocument &m_page;
    tFormatted_text_list &m_runs;
    TextMetrics &m_metrics;
    const int m_available;

    qint64 m_y = 0;
    qint64 m_savedY = 0;
    qint64 m_pageHeight = 0;
    int m_lineFirst = 0;
    qint64 m_lineWidth = 0;
    int m_lineHeight = 0;
    int m_lineAscent = 0;
    int m_lineDescent = 0;
    qint64 m_pendingBlank = 0;
    int m_xTab = 0;
    int m_lineSpace = 1;
    int m_lastLineHeight = 0;
    int m_lastLineAscent = 0;
    KnownExtent m_blank;
};

} // namespace

int XPositionValue(int Value, int Width)
{
    const qint64 v = Value;
    const qint64 w = Width;
    if (v >= 101 && v <= 109)
        return clampToInt(w * (v - 100) / 10);
    if (v > 0)
        return clampToInt(v * w / 100);
    return clampToInt(-v);
}

// SCALE enlarges a picture up to the image bound at most: markup must not make a picture of
// gigabytes.
int ScaledPictureSize(int Size, int Scale)
{
    const double scaled = double(Size) * Scale / 100.0;
    return int(qBound(0.0, std::round(scaled), double(qMax(Size, qor::geometry::imageSideBound()))));
}

QRect PageRect(qint64 Left, qint64 Top, qint64 Width, qint64 Height)
{
    auto c = [](qint64 v) { return int(qBound(-kMaxPageCoordinate, v, kMaxPageCoordinate)); };
    return QRect(c(Left), c(Top), c(Width), c(Height));
}

QRect RunRect(const TXText &Run)
{
    return PageRect(Run.X, qint64(Run.Y) - Run.Ascent, Run.Width, qint64(Run.Ascent) + Run.Descent);
}

int PageDocument::AvailableWidth() const
{
    return Width - kScrollBarWidth - 16;
}

void PageDocument::LayoutPage()
{
    m_firstRunArea = int(Links.Areas.size());
    Layouter(*this, Metrics ? *Metrics : screenMetrics()).run();
    // Rendering asks for the area of every run it draws: a scan of all areas each time would grow
    // with the square of the page.
    m_runAreas.assign(size_t(LaidOut.Count()), -1);
    for (size_t i = size_t(m_firstRunArea); i < Links.Areas.size(); ++i) {
        const int k = Links.Areas[i].Key;
        if (k >= 0 && k < LaidOut.Count() && m_runAreas[size_t(k)] < 0)
            m_runAreas[size_t(k)] = int(i);
    }
}

int PageDocument::RunArea(int Run) const
{
    if (Run < 0 || size_t(Run) >= m_runAreas.size())
        return -1;
    const int area = m_runAreas[size_t(Run)];
    return area >= 0 && size_t(area) < Links.Areas.size() && Links.Areas[size_t(area)].Key == Run ? area : -1;
}

void PageDocument::DropRunAreas()
{
    if (m_firstRunArea < 0)
        return; // nothing laid out yet: every area is a tag's
    const size_t first = size_t(qMin(m_firstRunArea, int(Links.Areas.size())));
    Links.Areas.erase(Links.Areas.begin() + qsizetype(first), Links.Areas.end());
    m_runAreas.clear();
    Links.HighlightStart = -1;
    Links.HighlightEnd = -1;
}

void PageDocument::FixShapeHeights()
{
    // The last run of every box in one pass, not one scan of the page per box; in storage kept
    // across builds.
    std::vector<int> &lastRun = m_boxLastRun;
    lastRun.assign(size_t(Boxes.Count()), -1);
    for (int k = 0; k < LaidOut.Count(); ++k) {
        const int b = LaidOut[k].Format.BoxIndex;
        if (b >= 0 && b < Boxes.Count())
            lastRun[size_t(b)] = k;
    }
    for (int b = 0; b < Boxes.Count(); ++b) {
        const int k = lastRun[size_t(b)];
        if (Boxes[b].Height == kNoValue && k >= 0)
            Boxes[b].Height = LaidOut[k].Y - Boxes[b].Top;
    }
}

void PageDocument::AlignPictureLinks()
{
    for (size_t i = size_t(qMax(0, m_firstRunArea)); i < Links.Areas.size(); ++i) {
        const int k = Links.Areas[i].Key;
        if (k < 0 || k >= LaidOut.Count())
            continue;
        TXText &r = LaidOut[k];
        if (r.Kind != rkPicture || r.Format.PictureIndex < 0 || r.Format.PictureIndex >= Pictures.Count())
            continue;
        if (r.Format.BoxWidth == -1)
            r.Format.BoxWidth = AvailableWidth();
        const int w = ScaledPictureSize(Pictures[r.Format.PictureIndex].Bitmap.width(), r.Format.Scale);
        if (r.Format.ImgAlign == 1)
            Links.ShiftArea(int(i), (r.Format.BoxWidth - w) / 2);
        else if (r.Format.ImgAlign == 2)
            Links.ShiftArea(int(i), r.Format.BoxWidth - w);
    }
}

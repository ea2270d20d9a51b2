// Shapes: BOX (rectangles, rounded and 3D boxes, linked boxes with hover colours, mosaics) and
// ELLIPSE. Each appends a record to the page's shape list and a box run; text after a BOX flows
// inside it.
#include "engine/pagedocument.h"
#include "engine/pagehost.h"

#include <climits>
#include <optional>

namespace {

constexpr int kWhite = 0xFFFFFF;

// Narrows a 64-bit result to the nearest int. Callers must widen before they add or subtract,
// because a sum formed in int would have overflowed before it got here.
int clampToInt(qint64 Value)
{
    return int(qBound(qint64(INT_MIN), Value, qint64(INT_MAX)));
}

// The shape's rectangle on the page; sizes from markup are taken as they come, but never negative
// and never past the coordinate range.
QRect rectOf(const TBox &Box)
{
    // A negative size counts as 0, which gives an empty rectangle at the box's corner.
    const int width = qMax(0, Box.Width);
    const int height = qMax(0, Box.Height);
    const int right = clampToInt(qint64(Box.Left) + width);
    const int bottom = clampToInt(qint64(Box.Top) + height);
    // QRect's two-point form includes its second corner, hence the 1 taken off: Left 10 and Width
    // 100 give an edge at 110 and a last column of 109. The subtraction is also done in 64 bits,
    // since the edge may already sit at INT_MIN.
    return QRect(QPoint(Box.Left, Box.Top),
                 QPoint(clampToInt(qint64(right) - 1), clampToInt(qint64(bottom) - 1)));
}

// The values are the 1-based positions of the names in TagBox's kAttributes, which is how
// ReadAttributes reports them. Names and values must stay in the same order; inserting one in only
// one of the two lists shifts the meaning of all that follow.
enum BoxAttribute {
    kCoords = 1,
    kAlign,
    kShape,
    kOffset,
    kColor,
    kBColor,
    kBWidth,
    kRadius,
    kDir,
    kLomo,
    kZone2,
    kSpeed,
    kTop,
    kDest,
    kAlpha,
    kMode,
    kHref,
    kOnColor,
    kOffColor,
    kOnCol2,
    kOffCol2,
    kYO,
    kSpecial,
    kReturn,
};

// BOX HREF: an alias stays a name; a variable gives its value (the written text when it is empty).
QString boxTarget(PageDocument &Page, const QString &Target)
{
    // The result is not looked at again: a variable whose value begins with "!" or "$" yields that
    // text as it stands. For "!" the whole target, mark included, goes to PageNumberTarget.
    if (Target.startsWith(u'#') && Page.Aliases)
        return Target;
    if (Target.startsWith(u'$')) {
        const QString value = Page.GetVariable(Target.mid(1));
        return value.isEmpty() ? Target : value;
    }
    if (Target.startsWith(u'!'))
        return Page.PageNumberTarget(Target);
    return Target;
}

// LOMO values beginning with "?" are the host's to answer.
QString lomoPictures(PageDocument &Page, const QString &Value)
{
    if (!Value.startsWith(u'?'))
        return Value;
    QString code = Value.mid(1);
    // An empty answer means no mosaic, since TagBox calls addMosaic only for a list with something
    // in it.
    if (!Page.Host || !Page.Host->hasSpecialCode())
        return {};
    // The string goes in as the code without its "?" and is read back as the host's answer, a list
    // of names like one written in the markup.
    Page.Host->specialCode(code);
    return code;
}

// Adds pictures and zones to the page's one mosaic. A second BOX with LOMO extends the mosaic of
// the first instead of replacing it, and its Speed becomes the interval for both.
void addMosaic(PageDocument &Page, const TBox &Box, const QString &Folder, const QString &Names,
               const std::optional<std::array<int, 4>> &Zone2, int Speed)
{
    if (!Page.Lomo)
        Page.Lomo = std::make_unique<TLomoBox>();
    for (const QString &name : Names.split(u'|', Qt::SkipEmptyParts)) {
        // Folder and name are joined without a separator, so DIR has to bring its own: "pics/"
        // with "a.jpg|b.jpg" loads pics/a.jpg and pics/b.jpg. A picture that fails to load is left
        // out and the others still count.
        const int index = Page.Pictures.Load(Page.ResolvePath(Folder + name));
        if (index >= 0)
            Page.Lomo->AddPicture(Page.Pictures[index].Bitmap);
    }
    // With no picture at all the mosaic is dropped again, so a Page.Lomo left by this function has
    // at least one picture.
    if (Page.Lomo->PictureCount() == 0) {
        Page.Lomo.reset();
        return;
    }
    // Needs the complete set of pictures, so it comes after the loop.
    Page.Lomo->ComputeTileSize();
    Page.Lomo->AddZone(Box.Left, Box.Top, Box.Width, Box.Height);
    if (Zone2)
        Page.Lomo->AddZone((*Zone2)[0], (*Zone2)[1], (*Zone2)[2], (*Zone2)[3]);
    Page.Lomo->Interval = Speed;
}

} // namespace

// Collects the attributes into a local box and acts on the whole only after the last one is read.
// Alignment, overlay need, DestArea, SpecialRect, ReturnTarget and the text column are exceptions:
// they go to the format or page during reading. Without COORDS the tag leaves no box, link or run.
void TagBox(TagCall &Call)
{
    tHTML_format &f = Call.Format;
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    std::optional<TBox> box; // COORDS makes it; the attributes before it change nothing
    QString target;
    QString folder;
    QString lomo;
    std::optional<std::array<int, 4>> zone2;
    int speed = 0;
    static const AttributeTable kAttributes = {
        "COORDS", "ALIGN",   "SHAPE",    "OFFSET", "COLOR",   "BCOLOR", "BWIDTH",  "RADIUS",
        "DIR",    "LOMO",    "ZONE2",    "SPEED",  "TOP",     "DEST",   "ALPHA",   "MODE",
        "HREF",   "ONCOLOR", "OFFCOLOR", "ONCOL2", "OFFCOL2", "YO",     "SPECIAL", "RETURN"};
    ReadAttributes(p, kAttributes, [&](int attribute) {
        // Every value is read, so that the attributes after it are found.
        switch (attribute) {
        case kCoords: {
            const std::array<int, 4> c = page.CoordsReader(p.ReadValueView());
            // A repeated COORDS starts from a fresh TBox, so shape, colours and border read so far
            // are lost, while alignment, link target and the mosaic's values stay.
            TBox b;
            b.Left = c[0];
            b.Top = c[1];
            b.Width = c[2];
            b.AutoHeight = c[3] == PageDocument::kNoValue;
            // The 20 is a provisional height for a box without one. DEST, SPECIAL, the link area
            // and the mosaic zone are all computed in this tag and therefore use it.
            b.Height = b.AutoHeight ? 20 : c[3];
            box = b;
            // The column is set in the running format and not reset at the end of the tag; this is
            // what keeps the following text within the box's width.
            f.BoxLeft = b.Left;
            f.BoxWidth = b.Width;
            return;
        }
        case kAlign: {
            const QString a = UpperCase(p.ReadValue());
            // The format's own alignment changes, so it holds for the text after the tag. The
            // numbers are those of the CENTER, RIGHT and BLOCK tags; an unknown word gives 0,
            // left.
            if (box)
                f.Align = a == QLatin1String("LEFT") || a == QLatin1String("L")     ? 0
                          : a == QLatin1String("CENTER") || a == QLatin1String("M") ? 1
                          : a == QLatin1String("RIGHT") || a == QLatin1String("R")  ? 2
                          : a == QLatin1String("B")                                 ? 3
                                                                                    : 0;
            return;
        }
        case kShape: {
            const QString s = UpperCase(p.ReadValue());
            if (!box)
                return;
            if (s == QLatin1String("ROUNDRECT"))
                box->Shape = 1;
            else if (s == QLatin1String("ELLIPSE"))
                box->Shape = 2;
            else if (s == QLatin1String("RANDOM"))
                box->Shape = 3;
            else if (s == QLatin1String("3D"))
                box->Shape = 4;
            return;
        }
        case kOffset: {
            const int n = p.ReadInt(-500, 500, 0);
            if (box)
                box->Offset = n;
            return;
        }
        case kColor: {
            const int colour = page.ReadColour(p);
            if (box) {
                box->FillColor = colour;
                box->Filled = true;
            }
            return;
        }
        case kBColor: {
            const int colour = page.ReadColour(p);
            if (box)
                box->BorderColor = colour;
            return;
        }
        case kBWidth: {
            const int n = p.ReadInt(0, 500, 0);
            if (box)
                box->BorderWidth = n;
            return;
        }
        case kRadius: {
            const int n = p.ReadInt(0, 10000, 30);
            if (!box)
                return;
            box->Radius = n;
            // A radius turns a plain box into a rounded one, even a radius of 0, but leaves a
            // shape chosen earlier: SHAPE=3D followed by RADIUS stays 4.
            if (box->Shape == 0)
                box->Shape = 1;
            if (n != 0)
                page.NeedsOverlay = true;
            return;
        }
        case kDir: {
            const QString value = p.ReadQuoted();
            if (box)
                folder = value;
            return;
        }
        case kLomo: {
            const QString value = p.ReadQuoted();
            // The list is only kept here. DIR, ZONE2 and SPEED may come later in the tag, so the
            // pictures are loaded after all attributes are read.
            if (box)
                lomo = lomoPictures(page, value);
            return;
        }
        case kZone2: {
            const QStringView value = p.ReadValueView();
            if (box)
                zone2 = page.CoordsReader(value);
            return;
        }
        case kSpeed: {
            const int n = p.ReadInt(0, 60000, 500);
            if (box)
                speed = n;
            return;
        }
        case kTop:
            if (box)
                box->OnTop = true;
            return;
        case kDest:
            if (box)
                page.DestArea = rectOf(*box);
            return;
        case kAlpha: {
            const int n = p.ReadInt(0, 255, 255);
            if (!box)
                return;
            box->Alpha = n;
            if (n < 255)
                page.NeedsOverlay = true;
            return;
        }
        case kMode: {
            const int n = p.ReadInt(0, 255, 255);
            if (!box)
                return;
            box->Mode = n;
            if (n != 0)
                page.NeedsOverlay = true;
            return;
        }
        case kHref: {
            const QString value = p.ReadQuoted();
            // Resolved while the tag is read, so a variable counts with the value it has at this
            // moment.
            if (box)
                target = boxTarget(page, value);
            return;
        }
        // The conditional chain selects one of four fields and the assignment writes to it.
        // ONCOLOR decides whether the link gets hover images; OFFCOLOR has its effect on fill and
        // text only together with it.
        case kOnColor:
        case kOffColor:
        case kOnCol2:
        case kOffCol2: {
            const int colour = page.ReadColour(p);
            if (!box)
                return;
            (attribute == kOnColor    ? box->OnColor
             : attribute == kOffColor ? box->OffColor
             : attribute == kOnCol2   ? box->OnColor2
                                      : box->OffColor2) = colour;
            return;
        }
        case kYO: {
            const int n = p.ReadInt(0, 100, 0);
            if (box)
                box->TextOffset = n;
            return;
        }
        case kSpecial:
            if (box)
                page.SpecialRect = rectOf(*box);
            return;
        case kReturn:
            // Takes the target read so far, so RETURN works only after HREF.
            if (box && !target.isEmpty())
                page.ReturnTarget = target;
            return;
        }
    });
    if (!box)
        return;

    const QRect rect = rectOf(*box);
    if (!target.isEmpty()) {
        const int name = page.Links.AddName(target);
        // -1 stands for no hover colour: the link is then a plain area over the full rectangle,
        // border included.
        if (box->OnColor == -1) {
            page.Links.AddArea(name, -1, rect);
        } else {
            // A box with hover colours: rendering paints its two images from the colours; with an
            // off colour it is drawn black under white text.
            if (box->OffColor != -1) {
                box->Filled = true;
                box->FillColor = 0;
                // Saved so that a /FONT after the box brings back the text colour replaced by
                // white here; it restores size, colour and name from this slot.
                page.Slots.Font = f.Font;
                f.Font.Color = kWhite;
            }
            // Widths and places come from the page: shrink without overflowing.
            const qint64 inset = (qint64(box->BorderWidth) + 1) / 2;
            // Each side moves in by half the border, rounded up: a border of 5 gives an inset of
            // 3, so edges 10 and 109 become 13 and 106.
            const QRect inner(QPoint(clampToInt(rect.left() + inset), clampToInt(rect.top() + inset)),
                              QPoint(clampToInt(rect.right() - inset), clampToInt(rect.bottom() - inset)));
            box->LinkIndex = page.Links.AddAreaWithImages(name, -1, inner);
        }
    }
    if (!lomo.isEmpty())
        addMosaic(page, *box, folder, lomo, zone2, speed);
    // Tested on the finished box, because colour and border may follow the shape in the tag and
    // the hover branch above may have just filled it.
    if ((box->Shape == 1 || box->Shape == 2) && (box->Filled || box->BorderWidth > 0))
        page.NeedsOverlay = true;

    // The index stays in the format, which ties the runs that follow to this box. BoxTop is meant
    // for the box run alone: Top 50 with YO 10 starts it at 60, and the -1 afterwards keeps later
    // runs from starting there again.
    f.BoxIndex = page.Boxes.Add(*box);
    f.BoxTop = clampToInt(qint64(box->Top) + box->TextOffset);
    page.Runs.AddRun(f, rkBox);
    f.BoxTop = -1;
}

// Works like TagBox with four attributes, but leaves BoxLeft and BoxWidth alone, so the text keeps
// the column it had.
void TagEllipse(TagCall &Call)
{
    tHTML_format &f = Call.Format;
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    std::optional<TBox> ellipse;
    int centreY = 0;
    // The case numbers below are the 1-based positions in this table.
    static const AttributeTable kAttributes = {"COORDS", "COLOR", "BCOLOR", "BWIDTH"};
    ReadAttributes(p, kAttributes, [&](int attribute) {
        switch (attribute) {
        case 1: {
            // Centre, width and height. Without a size the centre stands for the edge: layout gives an
            // ellipse without a height the height of the text after it.
            const std::array<int, 4> c = page.CoordsReader(p.ReadValueView());
            TBox e;
            e.Width = c[2];
            e.Height = c[3];
            // A centre of 100 and a width of 40 give a left edge of 80. Width and height are
            // tested separately, so either may be missing without the other.
            e.Left = e.Width == PageDocument::kNoValue ? c[0] : clampToInt(qint64(c[0]) - e.Width / 2);
            e.Top = e.Height == PageDocument::kNoValue ? c[1] : clampToInt(qint64(c[1]) - e.Height / 2);
            e.Shape = 2;
            e.Radius = 0;
            e.AutoHeight = false;
            ellipse = e;
            // Kept apart because Top may already be moved up by half the height, while the run is
            // to start at the centre.
            centreY = c[1];
            return;
        }
        case 2: {
            const int colour = page.ReadColour(p);
            if (ellipse) {
                ellipse->FillColor = colour;
                ellipse->Filled = true;
            }
            return;
        }
        case 3: {
            const int colour = page.ReadColour(p);
            if (ellipse)
                ellipse->BorderColor = colour;
            return;
        }
        case 4: {
            const int n = p.ReadInt(0, 500, 0);
            if (ellipse)
                ellipse->BorderWidth = n;
            return;
        }
        }
    });
    if (!ellipse)
        return;
    // Asked for even without fill or border, unlike in TagBox.
    page.NeedsOverlay = true;
    f.BoxIndex = page.Boxes.Add(*ellipse);
    f.BoxTop = centreY;
    page.Runs.AddRun(f, rkBox);
    f.BoxTop = -1;
}

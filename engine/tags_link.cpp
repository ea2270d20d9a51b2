// Links (A, /A, ONCLICK) and image maps (MAP, AREA). A link string is registered in the page's link
// list and the runs up to /A carry its index; layout gives them their areas.
#include "engine/pagedocument.h"
#include "platform/winpath.h"

namespace {

enum LinkAttribute { kHref = 1, kReturn, kGap, kHot, kDrag, kFocus, kKey, kNoBorder };

// Targets that FollowLink reads as commands, not as files: the command and popup characters, web
// addresses, exercise sets and the end of the program. Resolved into the page folder they would no
// longer be recognised.
bool isFileTarget(const QString &Target)
{
    if (Target.isEmpty())
        return false;
    static const QString kCommandStarts = QStringLiteral("§%+-?@");
    if (kCommandStarts.contains(Target[0]))
        return false;
    const QStringView target(Target);
    if (target.left(5) == QLatin1String("http:") || target == QLatin1String("END") ||
        target.left(2).compare(QLatin1String("ex"), Qt::CaseInsensitive) == 0)
        return false;
    // "left°right": two targets, one per mouse button, each read when it is followed.
    return !Target.contains(QStringLiteral("°"));
}

// HREF: the link's target; false when the link points at the page shown (no link, and the tag's
// other attributes are not read).
bool readHref(TagCall &Call, QString &Target)
{
    tHTML_format &f = Call.Format;
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    page.Slots.Link = f.Font;
    f.Focus = false;

    QString target = p.ReadQuoted();
    const qsizetype at = target.indexOf(u'@');
    const bool hasHint = at >= 0;
    const QString hint = hasHint ? target.mid(at + 1) : QString();
    if (hasHint)
        target.truncate(at);
    if (target.startsWith(u'*')) {
        f.Focus = true;
        target.remove(0, 1);
    }
    if (target.startsWith(u'#') && page.Aliases) {
        // The alias stays a name, resolved when the link is followed; a "*" value is taken now.
        const QString value = page.Aliases->Value(target);
        if (value.startsWith(u'*')) {
            f.Focus = true;
            target = value.mid(1);
        }
    } else if (target.startsWith(u'$')) {
        target = page.GetVariable(target.mid(1));
    } else if (target.startsWith(u'!')) {
        target = page.PageNumberTarget(target);
    } else if (isFileTarget(target)) {
        target = page.ResolvePath(target);
        const qsizetype folder = page.XPath.size();
        if (QStringView(target).left(folder) == page.XPath && QStringView(target).mid(folder) == page.XFile)
            return false;
    }

    // FLASH anywhere further on: the link highlights in that colour and is not underlined.
    p.NonStrict();
    if (p.ScanUntil(QStringLiteral("FLASH"))) {
        f.Font.FlashColor = page.ReadColour(p);
        f.Flash = true;
    } else {
        p.ErrorOccurred();
        f.Flash = f.Font.FlashColor != -1;
    }

    if (hasHint)
        target += u'@' + hint;
    if (!target.isEmpty()) {
        if (target.startsWith(u'@')) {
            // A hint without a target: "%" stands for no target.
            f.Font.Popup = true;
            f.LinkIndex = page.Links.AddName(u'%' + target);
        } else {
            f.LinkIndex = page.Links.AddName(target);
            f.Font.Color = f.Font.LinkColor != -1 ? f.Font.LinkColor : kPageLinkColor;
            if (!f.Flash)
                f.Font.Style |= fsUnderline;
        }
    }
    page.LinkKind = 0;
    Target = target;
    return true;
}

} // namespace

void TagA(TagCall &Call)
{
    tHTML_format &f = Call.Format;
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    QString target;    // the link this tag made; RETURN and KEY follow it
    int gapField = -1; // the typed-answer field this tag's GAP made
    static const AttributeTable kAttributes = {"HREF", "RETURN", "GAP", "HOT",
                                               "DRAG", "FOCUS",  "KEY", "NOBORDER"};
    ReadAttributes(p, kAttributes, [&](int attribute) {
        switch (attribute) {
        case kHref:
            return readHref(Call, target);
        case kReturn:
            if (!target.isEmpty())
                page.ReturnTarget = target;
            return true;
        case kGap:
            return ReadGap(Call, gapField);
        case kDrag:
            ReadDragHole(Call);
            return true;
        case kHot: {
            page.Slots.Link = f.Font;
            const QString text = p.ReadQuoted();
            if (!text.isEmpty()) {
                f.Font.Popup = true;
                f.LinkIndex = page.Links.AddName(u'@' + text);
            }
            page.LinkKind = 0;
            return true;
        }
        case kFocus:
            f.Focus = true;
            return true;
        case kKey: {
            const QString key = p.ReadValue();
            if (!target.isEmpty()) {
                if (!page.Keys)
                    page.Keys = std::make_unique<TXAliasList>();
                page.Keys->SetValue(key == QLatin1String("ESC") ? QString(QChar(27)) : UpperCase(key),
                                    target);
            }
            return true;
        }
        case kNoBorder:
            RemoveGapBorder(Call, gapField);
            return true;
        }
        return false;
    });
}

void TagEndA(TagCall &Call)
{
    tHTML_format &f = Call.Format;
    f.LinkIndex = -1;
    f.ExerciseIndex = -1;
    f.Font.Color = Call.Page.Slots.Link.Color;
    f.Font.Style = Call.Page.Slots.Link.Style;
    f.Font.Popup = false;
}

void TagOnClick(TagCall &Call)
{
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    p.Expect(QStringLiteral("HREF")); // without it the tag is dropped
    page.ClickTarget = p.ReadQuoted();
    p.NonStrict();
    if (p.ScanUntil(QStringLiteral("RETURN")) && page.ReturnTarget.isEmpty())
        page.ReturnTarget = page.ClickTarget;
}

void TagMap(TagCall &Call)
{
    TParser &p = Call.Parser;
    p.NonStrict();
    p.Expect(QStringLiteral("NAME"));
    p.Expect(QStringLiteral("="));
    p.Expect(QStringLiteral("\""));
    QString name;
    if (!p.ErrorOccurred())
        name = p.ScanUntil(QStringLiteral("\"")) ? p.Token() : p.Rest();
    // A map whose name could not be read is still a map: its areas do not go to the one before.
    Call.Page.Maps.Add(name);
}

void TagArea(TagCall &Call)
{
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    p.NonStrict();
    p.Expect(QStringLiteral("SHAPE"));
    if (p.ReadValueView().compare(QLatin1String("RECT"), Qt::CaseInsensitive) != 0)
        return;
    p.Expect(QStringLiteral("COORDS"));
    const std::array<int, 4> c = page.CoordsReader(p.ReadQuotedView());
    p.ScanUntil(QStringLiteral("HREF"));
    const QString href = p.ReadQuoted();
    if (page.Maps.IsEmpty())
        return;
    // The third and fourth numbers are the right and bottom edges, as in HTML.
    page.Maps.Last().Areas.push_back(tArea{0, href, c[0], c[1], c[2], c[3]});
}

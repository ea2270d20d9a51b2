// Tags that change the text format: style bits, alignment, fonts, headings, X positions and named
// styles. They work on the tag format only (and on the page's save slots and style list).
#include "engine/baseservices.h"
#include "engine/font.h"
#include "engine/layout.h"
#include "engine/pagedocument.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/uiservices.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;
constexpr int kNoNumber = INT_MIN;
const QString kCourierNew = QStringLiteral("Courier New");

QString fontName(const QString &Name)
{
    return Name.left(kMaxFontNameLength);
}

// Every FONT FACE of every page asks for the same few faces, and folding the letter case of a name
// and of its substitute cost a fifth of reading a small page: the answers are kept by name (the
// installed fonts do not change while the program runs). The kept name, when the face is
// installed, is the one the format shares; none otherwise.
const QString *installedFace(QStringView Name)
{
    struct Answer
    {
        QString Name;
        bool Installed;
    };
    constexpr size_t kMaxAnswers = 256;
    // Few faces: compared in order, without making a key of the name.
    thread_local std::vector<Answer> answers;
    static const bool registered = (ClearWithApplication([] { answers.clear(); }), true);
    Q_UNUSED(registered);
    auto it = std::find_if(answers.begin(), answers.end(), [&](const Answer &a) { return a.Name == Name; });
    if (it == answers.end()) {
        if (answers.size() >= kMaxAnswers) // markup may name any number of faces
            answers.clear();
        const QString name = Name.toString();
        answers.push_back({name, qor::FontAvailable(name)});
        it = answers.end() - 1;
    }
    return it->Installed ? &it->Name : nullptr;
}

} // namespace

void TagBold(TagCall &Call)
{
    Call.Format.Font.Style |= fsBold;
}

void TagEndBold(TagCall &Call)
{
    Call.Format.Font.Style &= ~fsBold;
}

void TagItalic(TagCall &Call)
{
    Call.Format.Font.Style |= fsItalic;
}

void TagEndItalic(TagCall &Call)
{
    Call.Format.Font.Style &= ~fsItalic;
}

void TagUnderline(TagCall &Call)
{
    Call.Format.Font.Style |= fsUnderline;
}

void TagEndUnderline(TagCall &Call)
{
    Call.Format.Font.Style &= ~fsUnderline;
}

void TagEmphasis(TagCall &Call)
{
    Call.Page.Slots.Emphasis = Call.Format.Font;
    Call.Format.Font.Style |= fsItalic | fsBold;
}

void TagEndEmphasis(TagCall &Call)
{
    // Bits, not the slot: a B inside EM ends with it.
    Call.Format.Font.Style &= ~(fsItalic | fsBold);
}

void TagInverse(TagCall &Call)
{
    FontPart &font = Call.Format.Font;
    // The colour markers stand for page colours; swapped into the background they would no longer
    // be resolved, and text in the page's colour would come out unchanged on an opaque background.
    if (font.Color == kPageTextColor)
        font.Color = Call.Page.ColorTXT;
    else if (font.Color == kPageLinkColor)
        font.Color = Call.Page.LinkColor;
    // Text in its own background colour: white text gets black, black text white.
    if (font.Color == font.BkColor) {
        if (font.Color == kWhite)
            font.BkColor = kBlack;
        else if (font.Color == kBlack)
            font.BkColor = kWhite;
    }
    std::swap(font.Color, font.BkColor);
    font.Transparent = false;
}

void TagEndInverse(TagCall &Call)
{
    std::swap(Call.Format.Font.Color, Call.Format.Font.BkColor);
    Call.Format.Font.Transparent = true;
}

void TagClear(TagCall &Call)
{
    Call.Format.Font.Transparent = true;
}

void TagCenter(TagCall &Call)
{
    Call.Format.Align = 1;
}

void TagEndCenter(TagCall &Call)
{
    Call.Format.Align = 0;
}

void TagRight(TagCall &Call)
{
    Call.Format.Align = 2;
}

void TagBlock(TagCall &Call)
{
    Call.Format.Align = 3;
}

void TagTypewriter(TagCall &Call)
{
    FontPart &font = Call.Format.Font;
    Call.Page.Slots.Typewriter = font;
    font.Name = kCourierNew;
    font.Size -= 1;
}

void TagEndTypewriter(TagCall &Call)
{
    FontPart &font = Call.Format.Font;
    font.Size += 1;
    font.Name = fontName(Call.Page.Slots.Typewriter.Name);
}

void TagPre(TagCall &Call)
{
    FontPart &font = Call.Format.Font;
    Call.Page.Slots.Pre = font;
    font.Name = kCourierNew;
    font.Size = 2;
    Call.Format.Pre = true;
}

void TagEndPre(TagCall &Call)
{
    FontPart &font = Call.Format.Font;
    font.Name = Call.Page.Slots.Pre.Name;
    font.Size = Call.Page.Slots.Pre.Size;
    Call.Format.Pre = false;
}

void TagWordGroup(TagCall &Call)
{
    Call.Format.WordGroup = qor::random(100);
}

void TagEndWordGroup(TagCall &Call)
{
    Call.Format.WordGroup = -1;
}

void TagHeading(TagCall &Call)
{
    // H1 to H6 only; HR, HEAD and the like reach this handler through the prefix and do nothing.
    if (Call.Name.size() != 2 || Call.Argument[0] < u'1' || Call.Argument[0] > u'6')
        return;
    FontPart &font = Call.Format.Font;
    Call.Page.Slots.Heading = font;
    font.Size = 7 - (Call.Argument[0].unicode() - u'0');
    font.Style |= fsBold;
}

void TagEndHeading(TagCall &Call)
{
    if (Call.Name.size() != 3 || Call.Argument[0] < u'1' || Call.Argument[0] > u'6')
        return;
    Call.Format.Font.Size = Call.Page.Slots.Heading.Size;
    Call.Format.Font.Style = Call.Page.Slots.Heading.Style;
}

void TagXPosition(TagCall &Call)
{
    QString number = Call.Argument;
    if (number.isEmpty())
        return;
    const QChar first = number[0];
    if (!(first == u'!' || first == u'-' || (first >= u'0' && first <= u'9')))
        return; // XSTYLE and other names beginning with X
    const bool column = first == u'!';
    if (column)
        number.remove(0, 1);
    int value = 0;
    // Not a number (X-, X!): the page cannot be built.
    if (!ParseInteger(number, value))
        throw qor::FormatError(QStringLiteral("\"%1\" ist keine gültige Zahl.").arg(number));
    // A single digit stands for tenths of the width.
    if (number.size() == 1 && value >= 1 && value <= 9)
        value += 100;
    Call.XPosition = value;
    // With "!" the line ends and the text goes on at the same height (a second column).
    Call.Format.Align = column ? 3 : 0;
}

void TagFont(TagCall &Call)
{
    tHTML_format &f = Call.Format;
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    FontPart atStart = f.Font;
    int lineSpaceBefore = f.LineSpace;
    int trackingBefore = f.Tracking;
    // LINESPACE and TRACKING of this tag, for a style it defines.
    std::optional<int> lineSpace;
    std::optional<int> tracking;
    // /FONT returns to the format before this tag: the slot takes the font part before its first
    // change, not before each one.
    bool saved = false;
    auto changing = [&] {
        if (!saved)
            page.Slots.Font = f.Font;
        saved = true;
    };

    static const AttributeTable kAttributes = {"SIZE",     "COLOR",  "FACE",  "LINESPACE", "ID",
                                               "TRACKING", "BCOLOR", "FLASH", "LINK",      "CHARSET"};
    ReadAttributes(p, kAttributes, [&](int attribute) {
        switch (attribute) {
        case 1: {
            const int size = p.ReadInt(0, 720, 3);
            changing();
            f.Font.Size = size;
            break;
        }
        case 2: {
            const int colour = page.ReadColour(p);
            changing();
            f.Font.Color = colour;
            break;
        }
        case 3: {
            // The first of the listed faces that is installed.
            const QStringView faces = p.ReadQuotedView();
            for (qsizetype start = 0; start <= faces.size();) {
                qsizetype comma = faces.indexOf(u',', start);
                if (comma < 0)
                    comma = faces.size();
                const QStringView name = TrimBlanks(faces.mid(start, comma - start));
                if (const QString *face = name.isEmpty() ? nullptr : installedFace(name)) {
                    changing();
                    f.Font.Name = fontName(*face);
                    break;
                }
                start = comma + 1;
            }
            break;
        }
        case 4: {
            const int n = p.ReadInt(-500, 500, kNoNumber);
            if (n == kNoNumber)
                break;
            f.LineSpace = n == 0 ? 0 : n + 2000;
            lineSpace = n;
            break;
        }
        case 5: {
            // Attributes before ID define the style; the text keeps its format.
            const QString name = p.ReadValue();
            TXStyle style;
            style.Name = name;
            style.Font = f.Font;
            style.LineSpace = lineSpace ? *lineSpace : LineSpacingOf(f.LineSpace);
            style.Tracking = tracking ? *tracking : f.Tracking;
            page.Styles.Add(style);
            if (lineSpace)
                f.LineSpace = lineSpaceBefore;
            if (tracking)
                f.Tracking = trackingBefore;
            f.Font = atStart;
            lineSpace.reset();
            tracking.reset();
            break;
        }
        case 6: {
            const int n = p.ReadInt(-500, 500, kNoNumber);
            if (n == kNoNumber)
                break;
            f.Tracking = n;
            tracking = n;
            break;
        }
        case 7: {
            const QStringView value = p.ReadValueView();
            changing();
            if (value.compare(QLatin1String("OFF"), Qt::CaseInsensitive) == 0) {
                f.Font.Transparent = true;
            } else {
                f.Font.BkColor = page.ColourReader(value);
                f.Font.Transparent = false;
            }
            break;
        }
        case 8: {
            const int colour = page.ReadColour(p);
            changing();
            f.Font.FlashColor = colour;
            break;
        }
        case 9: {
            const int colour = page.ReadColour(p);
            changing();
            f.Font.LinkColor = colour;
            break;
        }
        case 10: {
            const quint8 charset = PageDocument::CharsetFromName(UpperCase(p.ReadValue()));
            changing();
            f.Font.Charset = charset;
            break;
        }
        }
    });
}

void TagEndFont(TagCall &Call)
{
    const FontPart &saved = Call.Page.Slots.Font;
    FontPart &font = Call.Format.Font;
    font.Size = saved.Size;
    font.Color = saved.Color;
    font.Name = fontName(saved.Name);
}

void TagApplyStyle(TagCall &Call)
{
    tHTML_format &f = Call.Format;
    const TXStyle *style = Call.Page.Styles.Find(Call.Argument);
    if (!style) {
        ShowMessageBox(QStringLiteral("KEIN + gefunden! ") + Call.Name, qor::MB_ICONINFORMATION);
        return;
    }
    f.Tracking = style->Tracking;
    const bool keepBackground = style->Font.Transparent && !f.Font.Transparent;
    const int background = f.Font.BkColor;
    f.Font = style->Font;
    if (keepBackground)
        f.Font.BkColor = background;
    // A line spacing set by FONT LINESPACE (stored above 1000) stays.
    if (f.LineSpace < 1000)
        f.LineSpace = style->LineSpace;
}

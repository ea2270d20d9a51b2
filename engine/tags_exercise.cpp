// Exercise tags: the gaps and holes of A (TagA reads them here), KLOTZ, SATZ, MULTIPLE, CHECKBOX,
// INPUT, EDIT, BUTTON and RECORDER. They fill the page's exercise lists and make the widgets through
// the host's factory; how the exercises behave is ExerciseLists'.
#include "engine/colorbutton.h"
#include "engine/exerciselists.h"
#include "engine/font.h"
#include "engine/layout.h"
#include "engine/pagedocument.h"
#include "engine/render.h"
#include "engine/xrecorder.h"
#include "platform/clock.h"

#include <QFontMetrics>
#include <climits>

namespace {

// The page must already hold its exercise lists when one of these tags is handled: the pointer is
// followed without a check.
ExerciseLists &listsOf(PageDocument &Page)
{
    return *Page.OwnExercises;
}

// Sums of markup coordinates are made in 64 bits and cut back here: 2147483000 + 1000 becomes
// 2147483647, where int arithmetic would overflow.
int clamped(qint64 v)
{
    return int(qBound(qint64(INT_MIN), v, qint64(INT_MAX)));
}

// A coordinate item that was missing counts as nothing.
int sizeOf(int Value)
{
    // A negative size becomes 0 as well, so width and height reach the rectangle as 0 or more.
    return Value == PageDocument::kNoValue ? 0 : qMax(0, Value);
}

// Markup may put the corner anywhere in the int range: the right and bottom edges must stay numbers.
QRect boundsOf(const std::array<int, 4> &c)
{
    return PageRect(c[0], c[1], sizeOf(c[2]), sizeOf(c[3]));
}

// A field's number, or a conversion error that ends the page build.
int numberOf(const QString &Text)
{
    int value = 0;
    if (!ParseInteger(Text, value))
        throw qor::FormatError(QStringLiteral("\"%1\" ist keine gültige Zahl.").arg(Text));
    return value;
}

// The page's own metrics come first. The fallback is built on the first call that gets here and
// then shared, so the returned reference outlives the call.
TextMetrics &metricsOf(PageDocument &Page)
{
    static FontTextMetrics screen;
    return Page.Metrics ? *Page.Metrics : screen;
}

// One of the typed-answer fields with a place in the text may stand for a drag hole's index: 255
// and more are holes.
constexpr int kMaxAnswerFields = 255;

} // namespace

// --- A: GAP and DRAG ----------------------------------------------------------------------------

bool ReadGap(TagCall &Call, int &Field)
{
    // LSG is required and HELP may be missing; both are read from the tag's own parser, the
    // remaining attributes on copies of it. On a false answer neither the page nor the format has
    // been changed and Field still holds the caller's value.
    tHTML_format &f = Call.Format;
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    ExerciseLists &lists = listsOf(page);
    p.NonStrict();
    p.Expect(QStringLiteral("LSG"));
    // The limit keeps a gap's index below 255, where the holes begin. Fields made by EDIT stand in
    // the same list and use up numbers too.
    if (p.ErrorOccurred() || lists.Tipp.Count() >= kMaxAnswerFields)
        return false;
    const QString answers = p.ReadQuoted();
    p.Expect(QStringLiteral("HELP"));
    const QString help = p.ErrorOccurred() ? QString() : p.ReadQuoted();
    // The hint and the reaction may stand anywhere further on.
    auto later = [&p](const char *Keyword, QString &Value) {
        // The search runs on a copy, so p stays where it is and TIP and REACTION may come in
        // either order. A missing keyword leaves Value as it was, hence an empty reaction.
        TParser rest(p);
        rest.NonStrict();
        if (!rest.ScanUntil(QString::fromLatin1(Keyword)))
            return false;
        Value = rest.ReadQuoted();
        return true;
    };
    QString tip;
    QString reaction;
    // Whether TIP was found decides on the standard hint, not whether its text is empty: an empty
    // TIP gives an empty hint.
    const bool hasTip = later("TIP", tip);
    later("REACTION", reaction);
    TParser rest(p);
    rest.NonStrict();
    const bool noBorder = rest.ScanUntil(QStringLiteral("NOBORDER"));

    // The font has to be saved before the next line changes its colour; /A takes colour and style
    // back from this slot.
    page.Slots.Link = f.Font;
    f.Font.Color = page.GapColor;
    f.LinkIndex = page.Links.AddName(QString());
    page.LinkKind = 2;
    Field = lists.AddAnswerField(true);
    TXRichEdit &edit = lists.Field(Field);
    // The answers are parted at a semicolon with a space after it: "a; b" gives two answers, "a;b"
    // is one. EDIT parts its list at the semicolon alone.
    edit.SetLsg(answers.split(QStringLiteral("; ")));
    edit.SetHilfe(help);
    edit.Hint = hasTip ? tip : QStringLiteral("Hilfe mit F12!");
    edit.ShowHint = true;
    edit.Command = reaction;
    if (noBorder)
        edit.Border = false;
    // The text that follows carries the field's index in its format, which ties the gap to its
    // place in the text. EDIT leaves this out, since its field gets its place from COORDS.
    f.ExerciseIndex = Field;
    return true;
}

void ReadDragHole(TagCall &Call)
{
    tHTML_format &f = Call.Format;
    PageDocument &page = Call.Page;
    // Saved although the font stays as it is: /A restores from this slot and would otherwise bring
    // back the colour and style of an earlier link.
    page.Slots.Link = f.Font;
    f.LinkIndex = page.Links.AddName(QString());
    page.LinkKind = 2;
    // Hole 0 is stored as 255 and hole 3 as 258, so one number tells holes from answer fields,
    // which lie below 255. Code that reads the index has to subtract 255 again.
    f.ExerciseIndex = 255 + listsOf(page).Drag.AddHole();
}

void RemoveGapBorder(TagCall &Call, int Field)
{
    ExerciseLists &lists = listsOf(Call.Page);
    // A Field outside the list is ignored, so the call does nothing when no gap was made and the
    // index is still, say, -1.
    if (Field >= 0 && Field < lists.Tipp.Count())
        lists.Field(Field).Border = false;
}

// --- KLOTZ and SATZ ------------------------------------------------------------------------------

void TagKlotz(TagCall &Call)
{
    // The values go straight into the page's drag list, so an attribute that is left out keeps
    // what is there. NR and WIDTH both set the block width; the one handled last wins.
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    tDragAufgabenListe &drag = listsOf(page).Drag;
    ReadAttributes(p, {"FALSCH", "Y", "NR", "LEFT", "RIGHT", "WIDTH", "COORDS"}, [&](int attribute) {
        switch (attribute) {
        case 1:
            // Empty parts are passed over: "a//b/" makes the two blocks a and b.
            for (const QString &part : p.ReadQuoted().split(u'/'))
                if (!part.isEmpty())
                    drag.AddBlock(part, -1);
            break;
        case 2:
            page.DragAreaTop = p.ReadInt(0, 1000, 350);
            break;
        case 3: {
            const int columns = p.ReadInt(0, 100, 4);
            // For 4, 5 and 6 columns the block width follows from the count, so that a row's
            // blocks take 480, 500 and 480 pixels together. With another count the width stays as
            // it was.
            drag.Columns = columns;
            if (columns == 4)
                drag.BlockWidth = 120;
            else if (columns == 5)
                drag.BlockWidth = 100;
            else if (columns == 6)
                drag.BlockWidth = 80;
            break;
        }
        case 4:
            drag.Left = p.ReadInt(0, 1000, 80);
            break;
        case 5:
            // The fallback uses Left as it is at this moment: 800 - 80 = 720 on a page 800 wide. A
            // LEFT handled afterwards does not change it; the same goes for WIDTH.
            drag.Right = p.ReadInt(0, 1000, page.Width - drag.Left);
            break;
        case 6:
            drag.BlockWidth = p.ReadInt(0, 1000, page.Width - drag.Left);
            break;
        case 7: {
            const std::array<int, 4> c = page.CoordsReader(p.ReadValueView());
            drag.Left = c[0];
            page.DragAreaTop = c[1];
            // COORDS gives a width, but Right is an edge: left 80 and width 480 make 560. The
            // fourth number, the height, is not used.
            drag.Right = clamped(qint64(c[0]) + c[2]);
            break;
        }
        }
    });
}

void TagSatz(TagCall &Call)
{
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    // Sentence parts are drawn in this font.
    page.Slots.Emphasis = Call.Format.Font;
    QString parts;
    std::array<int, 4> c = {0, 0, 0, 0};
    ReadAttributes(p, {"TEILE", "COORDS"}, [&](int attribute) {
        if (attribute == 1)
            parts = p.ReadQuoted();
        else
            c = page.CoordsReader(p.ReadValueView());
    });
    // A sentence needs parts and a left edge above 0. Without COORDS the edge stays 0, so nothing
    // is added.
    if (!parts.isEmpty() && c[0] > 0)
        listsOf(page).Satzbau.AddSentence(TRect::FromSize(c[0], c[1], sizeOf(c[2]), sizeOf(c[3])), parts);
}

// --- MULTIPLE ------------------------------------------------------------------------------------

void TagMultiple(TagCall &Call)
{
    // Builds no widgets: the grid is written as markup of boxes and links and handed back in
    // Generated, which is parsed right after the tag. Choices, right answer and reaction are kept
    // on the page, so that a later build showing the solution can use them again.
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    std::array<int, 4> c = {0, 0, 0, 0};
    int rows = 1;    // N: cells stacked in a column
    int columns = 1; // M
    ReadAttributes(p, {"COORDS", "DIM", "COLOR", "TXT", "REACTION"}, [&](int attribute) {
        switch (attribute) {
        case 1:
            c = page.CoordsReader(p.ReadValueView());
            return true;
        case 2: {
            const QString value = p.ReadValue();
            const qsizetype comma = value.indexOf(u',');
            rows = numberOf(comma < 0 ? value : value.left(comma));
            columns = numberOf(comma < 0 ? QString() : value.mid(comma + 1));
            return true;
        }
        case 3:
            // The value is read and dropped so that the parser gets past it.
            p.ReadValue();
            return true;
        case 4: {
            // The solution shown keeps the choices and their order.
            if (page.MultipleAnswerShown)
                return false;
            page.MultipleChoices = p.ReadQuoted().split(u'|');
            // The choice written first is the right one, so it has to be noted before the shuffle.
            // Splitting yields at least one part, even for an empty text, so first() has an
            // element and n is at least 1.
            page.MultipleRight = page.MultipleChoices.first();
            const int n = int(page.MultipleChoices.size());
            // The shuffle makes 4 to 15 random swaps. Both positions may be the same, which leaves
            // the order as it is.
            const int exchanges = qor::random(12) + 4;
            for (int k = 0; k < exchanges; ++k)
                page.MultipleChoices.swapItemsAt(qor::random(n), qor::random(n));
            return true;
        }
        case 5:
            page.MultipleReaction = p.ReadValue();
            return true;
        }
        return false;
    });

    // Markup decides the grid: it stays a grid a page can show.
    rows = qBound(0, rows, 100);
    columns = qBound(0, columns, 100);
    // After the bounds the product is at most 100 * 100 and cannot overflow; the cut to 1000
    // limits the markup generated. With 0 rows there are no cells, so the divisions by rows in the
    // loop are not reached.
    const int cells = qMin(rows * columns, 1000);
    const qint64 x0 = c[0], y0 = c[1], w = c[2], h = c[3];
    const QStringList &choices = page.MultipleChoices;
    QString markup;
    for (int i = 0; i < cells; ++i) {
        // Cells fill column by column: with 2 rows, i = 3 is column 1, row 1, so a cell 100 wide
        // starts at x0 + 100. The steps are computed in 64 bits and then clamped.
        const int x = clamped(x0 + qint64(i / rows) * w);
        const int y = clamped(y0 + qint64(i % rows) * h);
        markup += QStringLiteral("<box coords=%1,%2,%3,%4 align=m>").arg(x).arg(y).arg(c[2]).arg(c[3]);
        // Cells beyond the last choice stay empty boxes; choices beyond the last cell are not
        // shown.
        if (i >= choices.size())
            continue;
        const QString &choice = choices[i];
        // The comparison is by text, since the shuffle has moved the positions. A second choice
        // with the same text counts as right too.
        const bool right = choice == page.MultipleRight;
        const QString cell = QString::number(i + 1);
        if (!page.MultipleAnswerShown) {
            // The link holds "+" for the right choice and the text in brackets for a wrong one,
            // then the cell number counted from 1, which is also the key. A wrong "cat" in the
            // second cell ends in -[cat]@2.
            const QString answer = right ? QStringLiteral("+") : QStringLiteral("-[") + choice + u']';
            markup += QStringLiteral("<a href=\"§mchx") + answer + u'@' + cell + QStringLiteral("\" key=") +
                      cell + u'>' + choice + QStringLiteral("</a>");
        } else if (!right) {
            markup += QStringLiteral("<st>") + choice + QStringLiteral("</st>");
        } else {
            // A magenta frame around the right choice, where the layout puts it: centred in the
            // cell on the cell's first line. The choices are laid out in the format of the tag.
            markup += QStringLiteral("<u>") + choice + QStringLiteral("</u>");
            const TextExtent text = metricsOf(page).Measure(choice, Call.Format.Font, Call.Format.Tracking);
            constexpr int margin = 4;
            // In a cell at x = 100 and 200 wide, a text 60 wide starts at 170; the frame starts at
            // 166 and is 68 wide, 4 more on either side. Above and below it adds 2 each.
            const qint64 left = x + (w - text.Width) / 2 - margin;
            markup += QStringLiteral("<box coords=%1,%2,%3,%4 bcolor=#ff00ff bwidth=2>")
                          .arg(clamped(left))
                          .arg(clamped(qint64(y) - margin / 2))
                          .arg(clamped(qint64(text.Width) + 2 * margin))
                          .arg(clamped(qint64(text.Height) + margin));
        }
    }
    Call.Generated = markup;
}

// --- CHECKBOX and INPUT --------------------------------------------------------------------------

void TagCheckBox(TagCall &Call)
{
    tHTML_format &f = Call.Format;
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    QString name;
    bool checked = false;
    ReadAttributes(p, {"COORDS", "FLASH", "NAME", "CHECKED"}, [&](int attribute) {
        switch (attribute) {
        case 1: {
            // Here COORDS is no position: the first number is the side of the square box, the
            // second the gap. Each is held between 0 and 1000, and without COORDS the format's
            // present values are used.
            const std::array<int, 4> c = page.CoordsReader(p.ReadValueView());
            f.CheckSize = qMin(sizeOf(c[0]), 1000);
            f.CheckGap = qMin(sizeOf(c[1]), 1000);
            break;
        }
        case 2:
            f.Font.FlashColor = page.ReadColour(p);
            break;
        case 3:
            name = p.ReadQuoted();
            break;
        case 4:
            checked = true;
            break;
        }
    });
    if (!page.CheckBoxes)
        page.CheckBoxes = std::make_unique<TCheckBoxList>();
    TCheckBox box;
    box.Name = name;
    box.Width = box.Height = f.CheckSize;
    // The box starts checked by the attribute or when the page already has its name as a
    // condition, which keeps the state when the page is built again.
    box.Checked = checked || page.IsCondition(name);
    // The box's index, link and colour must be in the format before AddRun, which makes the run
    // from it.
    f.CheckBoxIndex = page.CheckBoxes->Add(box);
    f.Flash = false;
    // Clicking the box follows "+name": it toggles and tells the host.
    f.LinkIndex = page.Links.AddName(u'+' + name);
    f.Font.Color = kPageLinkColor;
    page.Runs.AddRun(f, rkCheckBox);
    // The link ends with the box's own run, so that the text after it is not clickable as part of
    // the box.
    f.LinkIndex = -1;
}

void TagInput(TagCall &Call)
{
    tHTML_format &f = Call.Format;
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    ExerciseLists &lists = listsOf(page);
    page.Slots.Link = f.Font;
    // The field is created first, then its settings are gathered in InputState, and ApplyInput
    // hands them over once all attributes are read. A setting changed after that call would need
    // another one.
    lists.CreateInput();
    InputSettings &s = lists.InputState;
    s.Font = FontOf(f.Font);
    s.FontColor = BGRFromColor(PageColor(page, f.Font.Color));
    s.ShowHint = true;
    bool hasValue = false;
    ReadAttributes(p, {"COORDS", "NAME", "VALUE", "COLOR", "NOBORDER", "PASSWORD", "MAXL", "UPPER", "LOWER"},
                   [&](int attribute) {
                       switch (attribute) {
                       case 1: {
                           const std::array<int, 4> c = page.CoordsReader(p.ReadValueView());
                           // The height comes from the current font, measured on a sample with
                           // tall letters and descenders; the height given in COORDS is ignored.
                           const int height =
                               metricsOf(page).Measure(QStringLiteral("AgjPq"), f.Font, 0).Height;
                           s.Rect = PageRect(c[0], c[1], sizeOf(c[2]), height);
                           break;
                       }
                       case 2:
                           page.InputName = p.ReadQuoted();
                           break;
                       case 3: {
                           const QString value = p.ReadQuoted();
                           hasValue = true;
                           // The value is stored under the name known by now, so NAME has to be
                           // handled before VALUE. An empty VALUE does not overwrite the variable,
                           // and the field shows what it holds.
                           if (!value.isEmpty())
                               page.SetVariable(page.InputName, value);
                           s.Text = page.GetVariable(page.InputName);
                           break;
                       }
                       case 4:
                           s.Color = page.ReadColour(p);
                           break;
                       case 5:
                           s.Border = false;
                           break;
                       case 6:
                           s.Password = true;
                           break;
                       case 7:
                           s.MaxLength = p.ReadInt(0, 200, 0);
                           break;
                       case 8:
                           s.CharCase = InputSettings::Upper;
                           break;
                       case 9:
                           s.CharCase = InputSettings::Lower;
                           break;
                       }
                   });
    // Without VALUE the field shows what the variable holds (coming back to a page keeps the text).
    if (!hasValue)
        s.Text = page.GetVariable(page.InputName);
    lists.ApplyInput();
}

// --- EDIT and BUTTON -----------------------------------------------------------------------------

void TagEdit(TagCall &Call)
{
    tHTML_format &f = Call.Format;
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    ExerciseLists &lists = listsOf(page);
    // Saved before the gap colour is set, for /A to restore.
    page.Slots.Link = f.Font;
    f.Font.Color = page.GapColor;
    f.LinkIndex = page.Links.AddName(QString());
    page.LinkKind = 2; // the format stays a link's until /A
    const int index = lists.AddAnswerField(false);
    TXRichEdit &edit = lists.Field(index);
    // The field writes in its own copy of the font with colour 0, while the format keeps the gap
    // colour.
    FontPart font = f.Font;
    font.Color = 0;
    edit.Font = FieldFont(font);
    edit.FontColor = 0;
    // Measured on the field's own font, since COORDS below compares the field's height with it.
    const int textHeight = QFontMetrics(edit.Font).height();
    edit.Centered = true;
    edit.ShowHint = true;
    ReadAttributes(p, {"COORDS", "LSG", "HELP", "TIP", "REACTION", "COLOR", "NOBORDER", "INIT"},
                   [&](int attribute) {
                       switch (attribute) {
                       case 1: {
                           // With a text height of 20, a field 30 high gets a margin of 5 and one
                           // 40 high a margin of 10. A field 41 high gets none and is treated as
                           // having room for several lines.
                           const QRect bounds = boundsOf(page.CoordsReader(p.ReadValueView()));
                           // A field up to twice the text's height has the text in its middle.
                           if (bounds.height() > textHeight && bounds.height() <= 2 * textHeight)
                               edit.SetMargin((bounds.height() - textHeight) / 2);
                           edit.SetBounds(bounds);
                           // Marks the field as having a position; without COORDS the flag is not
                           // set here.
                           lists.Tipp.Fields[size_t(index)].Placed = true;
                           break;
                       }
                       case 2: {
                           QStringList answers;
                           SplitList(page.QuotedVariableReader(p), answers, QStringLiteral(";"));
                           edit.SetLsg(answers);
                           break;
                       }
                       case 3:
                           edit.SetHilfe(page.QuotedVariableReader(p));
                           break;
                       case 4:
                           edit.Hint = page.QuotedVariableReader(p);
                           break;
                       case 5:
                           edit.Command = p.ReadQuoted();
                           break;
                       case 6:
                           edit.Color = page.ReadColour(p);
                           break;
                       case 7:
                           edit.Border = false;
                           break;
                       case 8:
                           edit.SetText(page.QuotedVariableReader(p));
                           break;
                       }
                   });
}

void TagButton(TagCall &Call)
{
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    tButtonListe &buttons = listsOf(page).Buttons;
    const int index = buttons.AddButton(page.Host);
    // The reference points into the button list, so no button may be added while it is in use.
    tPageButton &b = buttons.Buttons[size_t(index)];
    b.Color = ColorButtonModel::kButtonFace;
    // The attributes are first gathered in the list's entry, so their order does not matter to the
    // widget, which gets them together further down.
    ReadAttributes(p, {"COORDS", "CAPTION", "HREF", "COLOR", "FLASH", "3D"}, [&](int attribute) {
        switch (attribute) {
        case 1:
            b.Rect = boundsOf(page.CoordsReader(p.ReadValueView()));
            break;
        case 2:
            b.Caption = p.ReadQuoted();
            break;
        case 3:
            b.Befehl = p.ReadQuoted();
            break;
        case 4:
            b.Color = page.ReadColour(p);
            break;
        case 5:
            b.FlashColor = page.ReadColour(p);
            break;
        case 6:
            b.MouseOver = true;
            break;
        }
    });
    // Without a widget the entry stays in the list with its attributes, and there is nothing to
    // set or place.
    if (!b.Widget)
        return;
    // Caption, command and colours reach just this kind of widget. Another kind made by the host
    // is still placed below, but gets none of them.
    if (auto *widget = dynamic_cast<ColorButtonPageWidget *>(b.Widget.get()); widget && widget->Button()) {
        tXColorButton *button = widget->Button();
        button->SetCaption(b.Caption);
        button->Befehl = b.Befehl;
        button->SetColor(b.Color);
        button->FlashColor = b.FlashColor;
        button->MouseOver = b.MouseOver;
        button->MouseOver3D = b.MouseOver;
    }
    b.Widget->place(b.Rect);
}

// --- RECORDER ------------------------------------------------------------------------------------

void TagRecorder(TagCall &Call)
{
    PageDocument &page = Call.Page;
    TParser &p = Call.Parser;
    ExerciseLists &lists = listsOf(page);
    bool available = false;
    // The result may be null even when recorders are available. The attributes are then still read
    // and the link areas made, which is why each use of the pointer is checked.
    TXRecorder *recorder = lists.MakeRecorder(available);
    if (!available)
        return; // a program without a recorder does not know the tag
    QRect recRect;
    QRect playRect;
    auto button = [&](const QString &Link, QRect &Rect) {
        // The same rectangle serves as clickable link area and, through SetRects, as the
        // recorder's button, so the two coincide.
        Rect = boundsOf(page.CoordsReader(p.ReadValueView()));
        page.Links.AddArea(page.Links.AddName(Link), -1, Rect);
    };
    ReadAttributes(p, {"C-REC", "C-PLAY", "PICTURES", "COLOR", "MAX"}, [&](int attribute) {
        switch (attribute) {
        case 1:
            button(QStringLiteral("§rec@REC"), recRect);
            break;
        case 2:
            button(QStringLiteral("§play@PLAY"), playRect);
            break;
        case 3: {
            const QString folder = page.XPath + p.ReadQuoted();
            if (recorder)
                recorder->SetFolder(folder);
            break;
        }
        case 4: {
            // Read before the check for a recorder, so that the parser gets past the value in
            // either case. Folder and seconds follow the same order.
            const int colour = page.ReadColour(p);
            if (recorder)
                recorder->SetColor(ColorFromBGR(colour));
            break;
        }
        case 5: {
            const int seconds = p.ReadInt(2, 20, 4);
            if (recorder)
                recorder->SetMaxSeconds(seconds);
            break;
        }
        }
    });
    // Both rectangles are passed on together after the loop; a button whose attribute is missing
    // has an empty one.
    if (recorder)
        recorder->SetRects(recRect, playRect);
    lists.RecorderShown = true;
}

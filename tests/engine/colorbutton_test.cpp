/*
 * Drives a button first as a bare model, through direct mouse and setter calls, and then as a Qt
 * widget, through events sent to it. The model tests use a recording host where they need to count
 * what the button asks for, and no host where the painted image or a returned value is enough.
 * Painted results are read back as red, green, blue triples, while the colour setters take an
 * integer with red in its lowest byte, so small helpers convert between the two forms. The cases
 * stand in tables whose names go into the failure text. In some tables each row gets a fresh
 * button, in others one button passes through all rows, and there the order of the rows matters.
 */
#include "engine/colorbutton.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Rgb = std::array<int, 3>;

// Notes what the button asks of its surroundings. Invalidate and Refresh share one counter, so a
// test sees that a repaint was wanted but not in which of the two ways. Where a host is used it is
// declared before the button that points to it, and so outlives it.
class RecordingHost : public ColorButtonHost
{
public:
    void Invalidate() override { ++repaints; }
    void Refresh() override { ++repaints; }
    void SetButtonSize(int Width, int Height) override { size = QSize(Width, Height); }
    // The tests take one call of this as one run of the layout, so the counter goes up even when
    // the value is the same as before.
    void SetOpaque(bool Value) override
    {
        opaque = Value;
        ++layouts;
    }
    void ProcessMessages() override
    {
        // Without a hook there is nothing to run, and calling an empty std::function would throw.
        if (onProcess)
            onProcess();
    }

    int repaints = 0;
    int layouts = 0;
    QSize size;
    bool opaque = false;
    // Runs in the middle of a click, when the button lets waiting messages through. A test uses it
    // to log the order of things or to free the button at that moment.
    std::function<void()> onProcess;
};

// RGB888 has no alpha and is the format in which the button keeps its pictures, so a colour filled
// in here can be compared exactly after painting.
QImage solid(int Width, int Height, Rgb Colour)
{
    QImage image(Width, Height, QImage::Format_RGB888);
    image.fill(QColor(Colour[0], Colour[1], Colour[2]));
    return image;
}

// Left half black, right half white.
QImage halves(int Width, int Height)
{
    QImage image = solid(Width, Height, {255, 255, 255});
    // The image starts out white, so only the left columns are written. Width / 2 rounds down: 60
    // columns give black from 0 to 29 and white from 30 to 59.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width / 2; ++x)
            image.setPixelColor(x, y, Qt::black);
    return image;
}

// Works for every image format and drops the alpha. The position has to lie inside the image:
// outside it pixelColor returns an invalid colour, which reads as black.
Rgb at(const QImage &Image, int X, int Y)
{
    const QColor c = Image.pixelColor(X, Y);
    return {c.red(), c.green(), c.blue()};
}

// Packs a triple into the form the setters take, with red lowest: kFace, {0x33, 0x66, 0x99},
// becomes 0x996633.
int bgr(Rgb Colour)
{
    return Colour[0] | Colour[1] << 8 | Colour[2] << 16;
}

// Compares channel by channel with the bound included: at a tolerance of 3, 252 passes for 255 and
// 251 does not. One channel too far off is enough to fail.
bool near(Rgb A, Rgb B, int Tolerance = 3)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(A[c] - B[c]) > Tolerance)
            return false;
    return true;
}

// Pixels of the caption area that are clearly of the colour.
int pixelsOf(const QImage &Image, Rgb Colour)
{
    // Each match adds 1, since the bool counts as a number. The wide tolerance of 60 also takes in
    // the blended pixels at the edges of letters: for pure red, {255, 60, 60} is the last shade
    // along that line to count.
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            n += near(at(Image, x, y), Colour, 60);
    return n;
}

// Three different channels, so that red and blue exchanged anywhere on the way to the image would
// show.
const Rgb kFace{0x33, 0x66, 0x99};
const Rgb kWhite{255, 255, 255};
const Rgb kGrey{128, 128, 128};
// The face of a button that was given no colour; the tests below that never call SetColor expect
// it around their pictures.
const Rgb kSilver{192, 192, 192};
const Rgb kBlack{0, 0, 0};

} // namespace

TEST(ColorButton, SwapRedBlue)
{
    struct Case
    {
        // The last two rows fix what happens above the three colour bytes: a 0x01 in the fourth
        // byte stays there, and in a negative value the top byte 0x80 stays 0x80, with no sign
        // bits spreading into the bytes below.
        const char *name;
        int value;
        int swapped;
    } cases[] = {
        {"bytes 33 22 11 read 11 22 33", 0x112233, 0x332211},
        {"red", 0x0000FF, 0xFF0000},
        {"black", 0, 0},
        {"white", 0xFFFFFF, 0xFFFFFF},
        {"a fourth byte stays where it is", 0x01112233, 0x01332211},
        {"a negative value", int(0x80112233u), int(0x80332211u)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SwapRedBlue(c.value), c.swapped) << c.name;
        // The swap is its own inverse, which lets one function serve both directions.
        EXPECT_EQ(SwapRedBlue(SwapRedBlue(c.value)), c.value) << c.name << ": twice";
    }
    // Color and RGB are two readings of one stored value, so setting either must show in the other
    // with its outer bytes exchanged.
    ColorButtonModel button;
    button.SetColor(0x112233);
    EXPECT_EQ(button.RGB(), 0x332211);
    button.SetRGB(0xFF0000);
    EXPECT_EQ(button.Color(), 0x0000FF);
}

// A 105 by 105 button: hovering excludes the right and bottom edges, a release includes them.
TEST(ColorButton, MouseRules)
{
    RecordingHost host;
    ColorButtonModel button(&host);
    int clicks = 0;
    // The handler gets the button itself as the sender, so one handler could serve several
    // buttons.
    button.OnClick = [&](ColorButtonModel *Sender) {
        EXPECT_EQ(Sender, &button);
        ++clicks;
    };
    // clang-format off
    struct Step
    {
        // All steps act on one button, so each starts in the state the step before left behind.
        // The clicks are a running total, the repaints belong to the single step. A row added or
        // moved therefore changes what the rows after it must expect.
        const char *name;
        std::function<void()> action;
        bool inside;
        bool pressed;
        int clicks;
        int repaints; // since the step before
    } steps[] = {
        {"moving in", [&] { button.MouseMove(50, 50); }, true, false, 0, 1},
        {"moving within", [&] { button.MouseMove(60, 70); }, true, false, 0, 0},
        {"onto the right edge is outside", [&] { button.MouseMove(105, 50); }, false, false, 0, 1},
        {"onto the bottom edge is outside", [&] { button.MouseMove(50, 105); }, false, false, 0, 0},
        {"the last pixel is inside", [&] { button.MouseMove(104, 104); }, true, false, 0, 1},
        {"the right button does not press", [&] { button.MouseDown(Qt::RightButton, 10, 10); }, true, false,
         0, 0},
        {"the left button presses", [&] { button.MouseDown(Qt::LeftButton, 10, 10); }, true, true, 0, 1},
        {"a release on the right edge clicks", [&] { button.MouseUp(Qt::LeftButton, 105, 50); }, true, false,
         1, 1},
        {"a release one pixel beyond does not",
         [&] {
             // The release is judged by its own coordinates: 105 still counts for a width of 105,
             // 106 does not. The press and the release repaint once each, which makes 2.
             // MouseInside stays true, since in these steps only a move or a leave changes it.
             button.MouseDown(Qt::LeftButton, 10, 10);
             button.MouseUp(Qt::LeftButton, 106, 50);
         },
         true, false, 1, 2},
        {"nor one above",
         [&] {
             // The same rule at the top, where -1 is the first row outside. The step after this
             // pair releases without a press of its own and still clicks: it is the release that
             // makes the click, and Pressed plays no part in it.
             button.MouseDown(Qt::LeftButton, 10, 10);
             button.MouseUp(Qt::LeftButton, 50, -1);
         },
         true, false, 1, 2},
        {"a release on the bottom right corner clicks", [&] { button.MouseUp(Qt::LeftButton, 105, 105); },
         true, false, 2, 1},
        {"leaving without hover reaction clears the flag quietly", [&] { button.MouseLeave(); }, false, false,
         2, 0},
        {"with MouseOver, leaving repaints",
         [&] {
             // Setting the field repaints nothing by itself. The move in and the leave cost one
             // repaint each, whereas the step before left without any because MouseOver was off.
             button.MouseOver = true;
             button.MouseMove(5, 5);
             button.MouseLeave();
         },
         false, false, 2, 2},
    };
    // clang-format on
    for (const Step &s : steps) {
        // Taken anew for each step, so that the repaints of earlier steps stay out of the
        // difference.
        const int before = host.repaints;
        s.action();
        EXPECT_EQ(button.MouseInside(), s.inside) << s.name;
        EXPECT_EQ(button.Pressed(), s.pressed) << s.name;
        EXPECT_EQ(clicks, s.clicks) << s.name;
        EXPECT_EQ(host.repaints - before, s.repaints) << s.name;
    }
}

TEST(ColorButton, ToggleAndActions)
{
    RecordingHost host;
    ColorButtonModel button(&host);
    QStringList events;
    button.OnTurnOn = [&](ColorButtonModel *) { events << QStringLiteral("on"); };
    button.OnTurnOff = [&](ColorButtonModel *) { events << QStringLiteral("off"); };
    button.OnClick = [&](ColorButtonModel *) { events << QStringLiteral("click"); };
    // The messages get an entry in the same log as the handlers, so one comparison checks both
    // which of them ran and in what order.
    host.onProcess = [&] { events << QStringLiteral("messages"); };

    // Not a toggle: IsOn does not move.
    button.SetIsOn(true);
    EXPECT_FALSE(button.IsOn());
    // A release alone is enough for a click. The messages go first, so the click handler runs in
    // the state they left.
    button.MouseUp(Qt::LeftButton, 5, 5);
    EXPECT_FALSE(button.IsOn());
    EXPECT_EQ(events, QStringList({"messages", "click"}));

    events.clear();
    // From here three releases make the log: "on", "messages", "click" for the first, only
    // "messages" for the one outside, and "off", "messages", "click" for the third. The turn is
    // reported before the messages are processed, and a release outside still processes them.
    button.OnOff = true;
    button.MouseUp(Qt::LeftButton, 5, 5);
    button.MouseUp(Qt::LeftButton, 200, 5); // outside: no change, no click
    button.MouseUp(Qt::LeftButton, 5, 5);
    EXPECT_FALSE(button.IsOn());
    EXPECT_EQ(events, QStringList({"on", "messages", "click", "messages", "off", "messages", "click"}));

    // Read after the releases, because turning on and off there may have run the layout as well.
    // Now that OnOff is set, SetIsOn takes effect.
    const int layouts = host.layouts;
    button.SetIsOn(true);
    EXPECT_TRUE(button.IsOn());
    EXPECT_EQ(host.layouts, layouts + 1) << "IsOn refreshes the layout";

    // A linked action runs instead of OnClick.
    events.clear();
    QAction action;
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    // OnClick is still set, yet the log below holds no "click": the action takes its place. The
    // messages are processed before the action just as they are before a handler.
    button.Action = &action;
    // Off again, so that the release brings no "on" or "off" into the log.
    button.OnOff = false;
    button.MouseUp(Qt::LeftButton, 5, 5);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(events, QStringList({"messages"}));
}

// A click's handlers, or the messages processed before the click, may free the button (a page that
// loads another page frees its buttons); nothing of the button is touched afterwards.
TEST(ColorButton, FreedDuringItsOwnClick)
{
    struct Case
    {
        const char *name;
        bool toggle;
        int freedAt; // 0 OnTurnOn, 1 while processing messages, 2 OnClick
        // The expected log ends with the event that frees the button. Anything the button still
        // did afterwards would add an entry.
        QStringList events;
    } cases[] = {
        {"by OnTurnOn", true, 0, {"on"}},
        {"while messages are processed", false, 1, {"messages"}},
        {"by OnClick", false, 2, {"messages", "click"}},
    };
    for (const Case &c : cases) {
        RecordingHost host;
        auto *button = new ColorButtonModel(&host);
        button->OnOff = c.toggle;
        QStringList events;
        // The delete must stay the last statement. OnTurnOn and OnClick hold copies of this lambda
        // inside the button, so its captures may be gone as soon as the button is.
        auto event = [&](const char *name, int step) {
            events << QString::fromLatin1(name);
            if (step == c.freedAt)
                delete button;
        };
        button->OnTurnOn = [&, event](ColorButtonModel *) { event("on", 0); };
        button->OnClick = [&, event](ColorButtonModel *) { event("click", 2); };
        host.onProcess = [&, event] { event("messages", 1); };
        // Each row frees the button exactly once during this call, so the test must neither use
        // nor delete it afterwards.
        button->MouseUp(Qt::LeftButton, 1, 1);
        EXPECT_EQ(events, c.events) << c.name;
    }
}

TEST(ColorButton, SettersRepaintOnChange)
{
    RecordingHost host;
    ColorButtonModel button(&host);
    struct Case
    {
        const char *name;
        std::function<void()> set;
        // The second call passes the value that is already set, and the setter is then expected to
        // do nothing. SetHintergrund is the exception: it takes an image and repaints without
        // comparing. A first call counts 1 only because its value differs from the one the button
        // has at that point.
        int first, second; // repaints of the first and second call
        int layouts;       // layout runs of the first call
    } cases[] = {
        {"Mode", [&] { button.SetMode(tmBlack); }, 1, 0, 0},
        {"Radius", [&] { button.SetRadius(7); }, 1, 0, 0},
        {"Abstand", [&] { button.SetAbstand(3); }, 1, 0, 0},
        {"DDD", [&] { button.SetDDD(true); }, 1, 0, 0},
        {"Caption", [&] { button.SetCaption(QStringLiteral("Suchen")); }, 1, 0, 0},
        {"Color", [&] { button.SetColor(0x123456); }, 1, 0, 0},
        {"Hintergrund repaints every time", [&] { button.SetHintergrund(solid(2, 2, kWhite)); }, 1, 1, 0},
        {"AutoSize lays out", [&] { button.SetAutoSize(true); }, 1, 0, 1},
        {"Center lays out", [&] { button.SetCenter(true); }, 1, 0, 1},
        {"Stretch lays out", [&] { button.SetStretch(true); }, 1, 0, 1},
    };
    for (const Case &c : cases) {
        int before = host.repaints;
        const int layouts = host.layouts;
        c.set();
        EXPECT_EQ(host.repaints - before, c.first) << c.name;
        EXPECT_EQ(host.layouts - layouts, c.layouts) << c.name;
        // A new starting point, so that the second difference does not include the repaint of the
        // first call.
        before = host.repaints;
        c.set();
        EXPECT_EQ(host.repaints - before, c.second) << c.name << ": the same value again";
    }
}

TEST(ColorButton, PicturesAndLayout)
{
    // clang-format off
    struct Case
    {
        const char *name;
        QImage picture;
        bool icon;
        bool autoSize;
        QSize size;
        // A button is opaque when its bitmap covers it whole: 40 by 30 covers a button sized to it
        // but not one of 105 by 105, and 200 by 120 covers that one on both sides. An icon never
        // makes it opaque, whatever its size.
        bool opaque;
        // Setting a picture that is no icon turns the caption off, even when the picture is empty.
        bool showCaption;
    } cases[] = {
        {"a bitmap sizes an AutoSize button", solid(40, 30, kWhite), false, true, {40, 30}, true, false},
        {"a bitmap smaller than the button", solid(40, 30, kWhite), false, false, {105, 105}, false, false},
        {"a bitmap larger than the button", solid(200, 120, kWhite), false, false, {105, 105}, true, false},
        {"an icon keeps the caption and is never opaque",
         solid(200, 200, kWhite), true, true, {200, 200}, false, true},
        {"an empty picture leaves the size", QImage(), false, true, {105, 105}, false, false},
    };
    // clang-format on
    for (const Case &c : cases) {
        RecordingHost host;
        ColorButtonModel button(&host);
        // Set before the picture, so that it is SetPicture1 that has to fit the size.
        button.SetAutoSize(c.autoSize);
        button.SetPicture1(c.picture, c.icon);
        EXPECT_EQ(QSize(button.Width(), button.Height()), c.size) << c.name;
        EXPECT_EQ(button.Opaque(), c.opaque) << c.name;
        EXPECT_EQ(host.opaque, c.opaque) << c.name;
        EXPECT_EQ(button.ShowCaption, c.showCaption) << c.name;
        // Only the rows in which the picture changes the size look at what the host was told; the
        // recorded size starts out as an invalid QSize.
        if (c.autoSize && c.size != QSize(105, 105)) {
            EXPECT_EQ(host.size, c.size) << c.name;
        }
    }
    ColorButtonModel button;
    // A source with an alpha channel, to see that SetPicture1 converts what it stores.
    QImage argb(4, 4, QImage::Format_ARGB32);
    argb.fill(Qt::red);
    button.SetPicture1(argb);
    EXPECT_EQ(button.Picture1().format(), QImage::Format_RGB888) << "kept in 24 bits";
}

TEST(ColorButton, FaceAndFrames)
{
    struct Probe
    {
        QPoint at;
        Rgb colour;
    };
    // clang-format off
    struct Case
    {
        const char *name;
        Rgb color;
        bool ddd;
        bool pressed;
        bool mouseOver;
        bool mouseOver3D;
        bool enabled;
        // Colours are compared exactly. The 3D frame is two pixels deep, so (0, 0) and (1, 1)
        // belong to it, while the hover frame is one pixel deep and leaves (1, 1) to the face. A
        // grey face gets a black shadow and a white face a silver light, because the usual grey or
        // white would vanish on them.
        std::vector<Probe> probes;
    } cases[] = {
        {"a plain face, its edge in the face colour",
         kFace, false, false, false, false, true, {{{0, 0}, kFace}, {{104, 104}, kFace}, {{50, 50}, kFace}}},
        {"3D up: light top left, shadow bottom right",
         kFace, true, false, false, false, true,
         {{{0, 0}, kWhite}, {{1, 1}, kWhite}, {{104, 104}, kGrey}, {{103, 103}, kGrey}, {{50, 50}, kFace}}},
        {"3D pressed: the other way round",
         kFace, true, true, false, false, true,
         {{{0, 0}, kGrey}, {{1, 1}, kGrey}, {{104, 104}, kWhite}, {{103, 103}, kWhite}}},
        {"3D on grey: white and black",
         kGrey, true, false, false, false, true, {{{0, 0}, kWhite}, {{104, 104}, kBlack}}},
        {"3D on white: silver light",
         kWhite, true, false, false, false, true, {{{0, 0}, kSilver}, {{104, 104}, kGrey}}},
        {"the hover frame",
         kFace, false, false, true, true, true,
         {{{0, 0}, kWhite}, {{50, 0}, kWhite}, {{104, 104}, kGrey}, {{104, 50}, kGrey}, {{1, 1}, kFace}}},
        {"the hover frame pressed",
         kFace, false, true, true, true, true,
         {{{0, 50}, kGrey}, {{50, 0}, kGrey}, {{104, 50}, kWhite}, {{50, 104}, kWhite}}},
        {"no hover frame without MouseOver", kFace, false, false, false, true, true, {{{0, 0}, kFace}}},
        {"no hover frame while disabled", kFace, false, false, true, true, false, {{{0, 0}, kFace}}},
    };
    // clang-format on
    for (const Case &c : cases) {
        ColorButtonModel button;
        button.SetColor(bgr(c.color));
        button.SetDDD(c.ddd);
        button.MouseOver = c.mouseOver;
        button.MouseOver3D = c.mouseOver3D;
        button.EnabledChanged(c.enabled);
        // The mouse is inside in every row, so a missing hover frame comes from MouseOver or from
        // being disabled and not from the position.
        button.MouseMove(60, 60);
        if (c.pressed)
            button.MouseDown(Qt::LeftButton, 60, 60);
        const QImage face = button.Paint();
        // An image of another size would make the probes below meaningless, so the test ends here.
        ASSERT_EQ(face.size(), QSize(105, 105)) << c.name;
        for (const Probe &p : c.probes)
            EXPECT_EQ(at(face, p.at.x(), p.at.y()), p.colour)
                << c.name << " at " << p.at.x() << "," << p.at.y();
    }
    ColorButtonModel hidden;
    hidden.VisibleChanged(false);
    EXPECT_TRUE(hidden.Paint().isNull()) << "nothing is drawn while invisible";
}

// The face copied from an image whose pixels tell their position: pressed, the copy moves one pixel.
TEST(ColorButton, BackgroundImage)
{
    // Red holds the column and green the row. Both stay below 105 and fit into a channel, so a
    // painted pixel tells exactly which image pixel it came from.
    QImage image(105, 105, QImage::Format_RGB888);
    for (int y = 0; y < 105; ++y)
        for (int x = 0; x < 105; ++x)
            image.setPixelColor(x, y, QColor(x, y, 0));
    struct Case
    {
        const char *name;
        bool ddd;
        bool pressed;
        // Read at (50, 50). With the frame of two pixels, the face starts at (2, 2): raised, it
        // begins with image pixel (3, 3), which gives 50 - 2 + 3 = 51, and pressed with (2, 2),
        // which gives 50.
        Rgb middle;
        Rgb edge; // at (1, 1)
    } cases[] = {
        {"3D up: the face shows the image from (3, 3)", true, false, {51, 51, 0}, {255, 255, 255}},
        {"3D pressed: from (2, 2)", true, true, {50, 50, 0}, {128, 128, 128}},
        {"pressed without 3D: the image as it is", false, true, {50, 50, 0}, {1, 1, 0}},
    };
    for (const Case &c : cases) {
        ColorButtonModel button;
        button.Image = image;
        button.SetDDD(c.ddd);
        // Moves in before the press, so that the button counts as pressed with the mouse inside
        // it.
        button.MouseMove(10, 10);
        if (c.pressed)
            button.MouseDown(Qt::LeftButton, 10, 10);
        const QImage face = button.Paint();
        EXPECT_EQ(at(face, 50, 50), c.middle) << c.name;
        EXPECT_EQ(at(face, 1, 1), c.edge) << c.name;
    }
}

TEST(ColorButton, CaptionColours)
{
    // No flash colour is set in this test: red is the one a new button has.
    const Rgb red{255, 0, 0};
    struct Case
    {
        const char *name;
        bool mouseOver;
        bool inside;
        bool enabled;
        bool redCaption;
    } cases[] = {
        {"hovered: the flash colour", true, true, true, true},
        {"MouseOver but outside: the font colour", true, false, true, false},
        {"inside without MouseOver: the font colour", false, true, true, false},
        {"disabled: the font colour", true, true, false, false},
    };
    for (const Case &c : cases) {
        ColorButtonModel button;
        // White is far from both red and black in at least one channel, so the face itself adds
        // nothing to either count.
        button.SetColor(bgr(kWhite));
        QFont font = button.Font();
        // Large and bold, so that the strokes hold enough pixels of the full colour. The shapes of
        // the letters depend on the installed fonts, which is why pixels are counted and no single
        // one is probed.
        font.setPixelSize(20);
        font.setBold(true);
        button.SetFont(font);
        button.SetCaption(QStringLiteral("Weiter"));
        button.MouseOver = c.mouseOver;
        button.EnabledChanged(c.enabled);
        if (c.inside)
            button.MouseMove(50, 50);
        const QImage face = button.Paint();
        EXPECT_EQ(pixelsOf(face, red) > 10, c.redCaption) << c.name;
        // Both colours are checked, so a caption that is missing or drawn in both colours fails as
        // well.
        EXPECT_EQ(pixelsOf(face, kBlack) > 10, !c.redCaption) << c.name;
    }
}

TEST(ColorButton, PictureAndCaptionPlaces)
{
    ColorButtonModel button;
    button.SetPicture1(solid(40, 30, kBlack));
    EXPECT_EQ(button.PictureRect(), QRect(0, 0, 40, 30)) << "at the top left";
    button.SetStretch(true);
    EXPECT_EQ(button.PictureRect(), QRect(0, 0, 105, 105)) << "stretched";
    button.SetStretch(false);
    button.SetCenter(true);
    // (105 - 40) / 2 = 32 and (105 - 30) / 2 = 37, both rounded down.
    EXPECT_EQ(button.PictureRect(), QRect(32, 37, 40, 30)) << "centred, no caption";

    // SetPicture1 turned the caption off, so it has to be switched on again after it.
    button.ShowCaption = true;
    button.SetCaption(QStringLiteral("Abc"));
    button.SetAbstand(6);
    const QRect picture = button.PictureRect();
    const QPoint caption = button.CaptionPos();
    EXPECT_EQ(picture.left(), 32);
    EXPECT_EQ(caption.y(), picture.top() + 30 + 6) << "the caption below, Abstand between";
    // The exact place depends on the height of the text, so the test asks only that the picture
    // moved up from 37 to make room.
    EXPECT_LT(picture.top(), 37) << "the pair is centred";

    button.MouseMove(50, 50);
    button.MouseDown(Qt::LeftButton, 50, 50);
    EXPECT_EQ(button.PictureRect(), picture.translated(1, 1)) << "pressed inside";
    EXPECT_EQ(button.CaptionPos(), caption + QPoint(1, 1));
    // Still pressed, but the shift by one pixel needs the mouse inside as well, so picture and
    // caption go back.
    button.MouseMove(200, 50);
    EXPECT_EQ(button.PictureRect(), picture) << "pressed, the mouse outside";
}

TEST(ColorButton, WhichPictureShows)
{
    const Rgb one{255, 0, 0};
    const Rgb two{0, 0, 255};
    struct Case
    {
        const char *name;
        bool second;
        bool onOff, isOn, mouseOver, inside, pressed, enabled;
        // Read at (20, 20), inside the 40 by 40 Picture1 but beyond the 10 by 10 of Picture2. Blue
        // there means that Picture2 is drawn into the rectangle of Picture1 and not in its own
        // size.
        Rgb shown;
    } cases[] = {
        {"only Picture1", false, false, false, false, false, false, true, one},
        {"Picture1 while not hovered", true, false, false, true, false, false, true, one},
        {"Picture2 while hovered", true, false, false, true, true, false, true, two},
        {"Picture2 while pressed", true, false, false, false, false, true, true, two},
        {"inside without MouseOver", true, false, false, false, true, false, true, one},
        {"a toggle that is on", true, true, true, false, false, false, true, two},
        {"a toggle that is off, even hovered", true, true, false, true, true, false, true, one},
        {"none while disabled", true, false, false, true, true, false, false, kSilver},
    };
    for (const Case &c : cases) {
        ColorButtonModel button;
        button.SetPicture1(solid(40, 40, one));
        if (c.second)
            button.SetPicture2(solid(10, 10, two));
        button.OnOff = c.onOff;
        // Has to follow OnOff, because a button that is no toggle ignores SetIsOn.
        button.SetIsOn(c.isOn);
        button.MouseOver = c.mouseOver;
        button.EnabledChanged(c.enabled);
        if (c.inside)
            button.MouseMove(20, 20);
        // A row may press without having moved in, which shows that Picture2 follows the press
        // alone.
        if (c.pressed)
            button.MouseDown(Qt::LeftButton, 20, 20);
        const QImage face = button.Paint();
        EXPECT_EQ(at(face, 20, 20), c.shown) << c.name;
        EXPECT_EQ(at(face, 80, 80), kSilver) << c.name << ": the face";
    }
}

// A picture dark on the left and bright on the right: tmColor tints the dark half, tmColor2 the
// bright one, toward the flash colour while hovered or pressed and the caption colour otherwise. When
// the caption colour is the flash colour, the mode turns so that hovering still shows.
TEST(ColorButton, TintedPicture)
{
    const Rgb red{255, 0, 0};
    const Rgb blue{0, 0, 255};
    enum Half { Dark, Bright };
    // clang-format off
    struct Case
    {
        const char *name;
        TTransitionMode mode;
        Rgb fontColour;
        bool mouseOver, inside, pressed;
        // The half that must take on the colour; the other one must show the plain face. With
        // tmColor that is the dark half and with tmColor2 the bright one, and the hovered rows
        // exchange the two because there the caption colour equals the red flash colour.
        Half tinted;
        Rgb toward;
    } cases[] = {
        {"color at rest: the dark half toward the caption colour", tmColor, blue, true, false, false, Dark,
         blue},
        {"color hovered: the caption turns red, so the mode turns", tmColor, blue, true, true, false, Bright,
         red},
        {"color pressed without MouseOver: the flash colour", tmColor, blue, false, true, true, Dark, red},
        {"color2 at rest", tmColor2, blue, false, false, false, Bright, blue},
        {"color2 with a red caption at rest keeps its mode", tmColor2, red, false, false, false, Bright, red},
        {"color2 with a red caption hovered turns", tmColor2, red, true, true, false, Dark, red},
        {"color with a red caption at rest keeps its mode", tmColor, red, false, false, false, Dark, red},
    };
    // clang-format on
    for (const Case &c : cases) {
        ColorButtonModel button;
        button.SetPicture1(halves(60, 40));
        button.SetMode(c.mode);
        button.SetFontColor(bgr(c.fontColour));
        button.MouseOver = c.mouseOver;
        if (c.inside)
            button.MouseMove(30, 20);
        if (c.pressed)
            button.MouseDown(Qt::LeftButton, 30, 20);
        const QImage face = button.Paint();
        // Columns 10 and 50 lie well inside the halves, which meet at column 30.
        const Rgb dark = at(face, 10, 20);
        const Rgb bright = at(face, 50, 20);
        // Mixing colours may round, so the tinted half has a small tolerance, while the untouched
        // half must be the face colour exactly.
        EXPECT_TRUE(near(c.tinted == Dark ? dark : bright, c.toward)) << c.name;
        EXPECT_EQ(c.tinted == Dark ? bright : dark, kSilver) << c.name << ": the other half";
    }
}

TEST(ColorButton, RoundedPicture)
{
    ColorButtonModel button;
    button.SetPicture1(solid(60, 60, kBlack));
    // Half the side of the picture: the corner at (0, 0) is cut away and the middle stays.
    button.SetRadius(30);
    const QImage face = button.Paint();
    EXPECT_EQ(at(face, 30, 30), kBlack);
    EXPECT_EQ(at(face, 0, 0), kSilver) << "outside the rounded corner";
    EXPECT_EQ(at(face, 80, 80), kSilver);

    // The radius is still set here, so the black corner shows that an icon passes the rounding by.
    button.SetPicture1(solid(60, 60, kBlack), true);
    EXPECT_EQ(at(button.Paint(), 0, 0), kBlack) << "an icon is stretched, not rounded";
}

// --- the widget ----------------------------------------------------------------------------------

namespace {

// sendEvent delivers at once, so the handlers have run when this returns and no event loop is
// needed. The press names the button among those held down, the release no longer does.
void click(QWidget &Widget, QPoint At, Qt::MouseButton Button = Qt::LeftButton)
{
    QMouseEvent press(QEvent::MouseButtonPress, At, Widget.mapToGlobal(At), Button, Button, Qt::NoModifier);
    QCoreApplication::sendEvent(&Widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, At, Widget.mapToGlobal(At), Button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&Widget, &release);
}

} // namespace

TEST(ColorButtonWidget, EventsReachTheButton)
{
    QWidget dialog;
    auto *button = new tXColorButton(&dialog);
    button->setGeometry(10, 10, 80, 30);
    // Qt holds back the resize event of a hidden widget until it is shown, so the model's size is
    // compared after this.
    dialog.show();
    EXPECT_EQ(QSize(button->Width(), button->Height()), QSize(80, 30));

    ColorButtonModel *sender = nullptr;
    button->OnClick = [&](ColorButtonModel *Sender) { sender = Sender; };
    // The last pixel inside a widget of 80 by 30.
    click(*button, QPoint(79, 29));
    // The sender is the model part of the widget, whose address may differ from that of the widget
    // itself, hence the cast.
    EXPECT_EQ(sender, static_cast<ColorButtonModel *>(button));

    button->setEnabled(false);
    EXPECT_FALSE(button->Enabled());
    sender = nullptr;
    // Qt itself withholds mouse events from a disabled widget, so the click ends before the
    // button's own rules.
    click(*button, QPoint(5, 5));
    EXPECT_EQ(sender, nullptr) << "a disabled button gets no mouse input";
    button->setEnabled(true);

    // Set on the parent only; the button gets it through the inheritance of fonts in Qt and has to
    // pass it on to its model.
    QFont font = dialog.font();
    font.setPixelSize(31);
    dialog.setFont(font);
    EXPECT_EQ(button->Font().pixelSize(), 31) << "the font follows the parent's";

    button->SetColor(bgr(kFace));
    // Renders the widget into an image, so the paint event is checked without reading the screen.
    const QImage shown = button->grab().toImage();
    EXPECT_EQ(at(shown, 40, 5), kFace);
}

TEST(ColorButtonWidget, OnAPage)
{
    QWidget page;
    page.show();
    {
        ColorButtonPageWidget widget(&page);
        tXColorButton *button = widget.Button();
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(widget.isShown()) << "created hidden";
        widget.place(QRect(20, 30, 90, 25));
        EXPECT_EQ(button->geometry(), QRect(20, 30, 90, 25));
        // The model takes on the new size while the widget is still hidden.
        EXPECT_EQ(QSize(button->Width(), button->Height()), QSize(90, 25));
        widget.setShown(true);
        EXPECT_TRUE(widget.isShown());
        EXPECT_FALSE(widget.takeFocus());
    }
    // The inner block has ended and with it the page widget, whose button is deleted later. No
    // event loop runs here, so the pending deletions are carried out by hand before the children
    // are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.findChildren<tXColorButton *>().isEmpty()) << "freed with the page widget";

    // The page frees its buttons when a click loads another page: the button's own click.
    auto widget = std::make_unique<ColorButtonPageWidget>(&page);
    widget->place(QRect(0, 0, 50, 20));
    widget->setShown(true);
    bool clicked = false;
    widget->Button()->OnClick = [&](ColorButtonModel *) {
        clicked = true;
        // This happens while the button's own release event is being delivered. The button has to
        // survive until that returns, which is why its deletion is deferred.
        widget.reset();
    };
    click(*widget->Button(), QPoint(10, 10));
    EXPECT_TRUE(clicked);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.findChildren<tXColorButton *>().isEmpty());

    // A page destroyed first takes its buttons with it.
    auto other = std::make_unique<QWidget>();
    ColorButtonPageWidget orphan(other.get());
    other.reset();
    // The page owned the button as its child. The page widget notices the loss, and the calls
    // below have to cope with having no button.
    EXPECT_EQ(orphan.Button(), nullptr);
    orphan.place(QRect(0, 0, 5, 5));
    EXPECT_FALSE(orphan.isShown());
}

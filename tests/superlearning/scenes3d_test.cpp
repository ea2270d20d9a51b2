// The 3D scenes without GL: the time lines of word and meaning with their recordings, the colour
// bands, and the outline font's characters, widths and triangles.
#include "engine/sampleplayer.h"
#include "superlearning/anim.h"
#include "superlearning/basesuper3d.h"
#include "superlearning/cgfont3d.h"
#include "superlearning/super3d.h"
#include "tests/superlearning/presentation_fixture.h"
#include "tests/superlearning/scripted_supply.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRawFont>
#include <cmath>

using namespace qor;
using namespace qor::test;

namespace {

// Milliseconds counted from the tick given to Start, in the order SetTimeLine takes them: begin
// and length of the fade-in, the moment the recording is due, begin and length of the fade-out,
// and the end. The phases they lead to are 3 waiting, 0 fading in, 1 shown, 2 fading out and 4
// finished or not started.
struct TimeLine
{
    float in, inLength, speak, out, outLength, end;
};
// The word fades in over 0..2000 and out over 6500..8500. The meaning begins to fade out at 8500,
// just when the word is gone, and both time lines share the end at 12000.
constexpr TimeLine Super3DWord{0, 2000, 2100, 6500, 2000, 12000};
constexpr TimeLine Super3DMeaning{2000, 2000, 4100, 8500, 2000, 12000};
// The fade-out at 9999 lies beyond the end at 9000, so phase 2 is never reached here. Speech at
// 3500 falls inside the fade-in, which lasts until 5000.
constexpr TimeLine HighwayWord{1000, 4000, 3500, 9999, 0, 9000};

// All six values are floats, so two of them swapped here would still compile; the order has to
// follow SetTimeLine's parameters.
void setTimeLine(TAnim &anim, const TimeLine &t)
{
    anim.SetTimeLine(t.in, t.inLength, t.speak, t.out, t.outLength, t.end);
}

// A scene without GL: nothing drawn, only the word supply and the time lines.
class NoSurface : public Scene3DHost
{
public:
    void ShowFrame() override {}
    void ProcessMessages() override {}
    void SetCaption(const QString &) override {}
    void HideCursor(bool) override {}
};

// Makes UpdateTexts public, so that a test can run one step of the word supply and the time lines
// by itself, without a painted frame. The time lines are set in the constructor, before Begin.
class TextsOnly : public TBaseSuper3D
{
public:
    explicit TextsOnly(Scene3DHost &Owner) : TBaseSuper3D(Owner)
    {
        setTimeLine(Anim1, Super3DWord);
        setTimeLine(Anim2, Super3DMeaning);
    }
    using TBaseSuper3D::UpdateTexts;

protected:
    void SetupScene() override {}
    void Render() override { UpdateTexts(); }
};

// The area the front face covers, counted positive for triangles facing the viewer.
double frontArea(const GlyphMesh &mesh)
{
    double area = 0;
    // The front face comes first in Vertices, three vertices to a triangle; back and sides follow
    // and are left out of the sum.
    for (int t = 0; t < mesh.FrontTriangles; ++t) {
        const QVector3D p = mesh.Vertices[t * 3], q = mesh.Vertices[t * 3 + 1], r = mesh.Vertices[t * 3 + 2];
        // Half the cross product's z is the signed area: (0,0), (1,0), (0,1) gives 0.5, the same
        // corners in reverse order give -0.5. A triangle turned the wrong way therefore lowers the
        // sum.
        area += QVector3D::crossProduct(q - p, r - p).z() / 2;
    }
    return area;
}

} // namespace

// Each row puts one TAnim on a time line and looks at it d milliseconds after Start. The rows sit
// on both sides of the limits: a fade still counts at its last millisecond (8500 is phase 2 with
// progress 1) and the next phase begins one later (8501 is phase 4).
TEST(Anim3D, PhasesAndProgressFollowTheClock)
{
    struct Case
    {
        const char *name;
        TimeLine timeLine;
        int d;
        int phase;
        // Compared in the two fading phases only; in the other rows the 0 is a filler.
        float progress;
    } cases[] = {
        {"super3d word: fading in at once", Super3DWord, 0, 0, 0},
        {"super3d word: half faded in", Super3DWord, 1000, 0, 0.5f},
        {"super3d word: shown", Super3DWord, 2001, 1, 0},
        {"super3d word: fade-out begins", Super3DWord, 6500, 2, 0},
        {"super3d word: half faded out", Super3DWord, 7500, 2, 0.5f},
        {"super3d word: faded out", Super3DWord, 8500, 2, 1},
        {"super3d word: finished after its fade-out", Super3DWord, 8501, 4, 0},
        {"super3d meaning: waits for its fade-in", Super3DMeaning, 1999, 3, 0},
        {"super3d meaning: a quarter faded in", Super3DMeaning, 2500, 0, 0.25f},
        {"highway word: waits", HighwayWord, 999, 3, 0},
        {"highway word: half way", HighwayWord, 3000, 0, 0.5f},
        {"highway word: shown until the end", HighwayWord, 9000, 1, 0},
        {"highway word: straight from shown to finished", HighwayWord, 9001, 4, 0},
        {"a fade of length 0 is complete at once", {0, 0, 0, 100, 0, 1000}, 100, 2, 1},
        {"a fade-in of length 0 is complete at once", {100, 0, 0, 500, 100, 1000}, 100, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TAnim anim;
        setTimeLine(anim, c.timeLine);
        anim.Update(5000);
        EXPECT_EQ(anim.Phase, 4) << "not started";
        // The start lies 256 ms before the 32-bit wrap. With d = 1000 the clock reads 744, and
        // only the unsigned difference 744 - 0xFFFFFF00 gives the 1000 back; a plain "now is later
        // than start" would fail.
        anim.Start(0xFFFFFF00u); // the clock wraps during the time line
        anim.Update(0xFFFFFF00u + quint32(c.d));
        EXPECT_EQ(anim.Phase, c.phase);
        if (c.phase == 0 || c.phase == 2) {
            EXPECT_FLOAT_EQ(anim.Progress, c.progress);
        }
        // In the rows with a fade of length 0 a bare division would be 0 / 0. Progress must be a
        // number in every phase.
        EXPECT_FALSE(std::isnan(anim.Progress));
    }
}

// Adds nothing to the fixture but a suite name. The recording has its default 400 ms, short enough
// to end well before the meaning's turn at 4100.
class Scene3DSpeechTest : public PresentationTest
{
};

// Two animations share the one global player, which is busy with the word's recording when the
// meaning starts. The loop plays 6 seconds in steps of 10 ms and counts how often the player goes
// from silent to playing.
TEST_F(Scene3DSpeechTest, EachRecordingIsSpokenOnceAtItsTimeAndTheMeaningsWaitsForTheWord)
{
    TAnim word, meaning;
    setTimeLine(word, Super3DWord);
    setTimeLine(meaning, Super3DMeaning);
    word.SetRecording(recording);
    meaning.SetRecording(recording);
    const quint32 start = clock.milliseconds();
    word.Start(start);
    meaning.Start(start);
    EXPECT_TRUE(player.Prepared()) << "the word's recording is prepared at the start";

    int wordStarts = 0, meaningStarts = 0;
    bool wasPlaying = false;
    for (int d = 0; d <= 6000; d += 10) {
        word.Update(start + quint32(d));
        meaning.Update(start + quint32(d));
        // Only the change from silent to playing counts, not each step of a playing sound. 4100 is
        // the meaning's speak time, so a start before it belongs to the word.
        if (player.Playing() && !wasPlaying)
            (d < 4100 ? wordStarts : meaningStarts) += 1;
        wasPlaying = player.Playing();
        // The moment itself is still too early: at 2100 nothing plays yet, and the next step at
        // 2110 is the first one past it.
        if (d == 2100) {
            EXPECT_FALSE(player.Playing()) << "not before its time";
        }
        if (d == 2110) {
            EXPECT_TRUE(player.Playing()) << "the word at 2100 ms";
        }
        // The sound card moves on after the updates, and Poll lets the player take note of it.
        // Without the two the word's recording would never end and the meaning's would never get
        // its turn.
        device.advance(10);
        player.Poll();
    }
    EXPECT_EQ(wordStarts, 1);
    EXPECT_EQ(meaningStarts, 1) << "the meaning's, prepared after the word's had played";
    EXPECT_TRUE(word.Recording.isEmpty());
    EXPECT_TRUE(meaning.Recording.isEmpty());
}

TEST_F(Scene3DSpeechTest, AStoppedSceneDropsWhatItPrepared)
{
    // The meaning has no recording, so whatever the player holds afterwards is the word's.
    ScriptedSupply supply({{QStringLiteral("chat"), QStringLiteral("Katze"), recording}});
    NoSurface surface;
    TextsOnly scene(surface);
    scene.Begin();
    scene.PaintFrame(); // inactive without GL: nothing happens
    scene.UpdateTexts();
    EXPECT_EQ(scene.Anim1.Text, QStringLiteral("chat"));
    EXPECT_EQ(scene.Anim2.Text, QStringLiteral("Katze"));
    EXPECT_TRUE(player.Prepared());
    // The clock has not moved since the pair was taken, so the recording is prepared but not yet
    // due. Ending the scene at this point must release it.
    scene.Stop();
    scene.Finish();
    EXPECT_FALSE(player.Prepared()) << "the player would otherwise stay busy for good";
    EXPECT_EQ(player.BusyCount(), 0);
}

TEST_F(Scene3DSpeechTest, WithoutAdmittedWordsTheSceneEnds)
{
    ScriptedSupply none({});
    NoSurface surface;
    TextsOnly scene(surface);
    scene.Begin();
    scene.UpdateTexts();
    EXPECT_TRUE(scene.StopRequested) << "the scene ends instead of asking again every frame";
    EXPECT_EQ(scene.Anim1.Phase, 4);
    EXPECT_TRUE(scene.Anim1.Text.isEmpty());
}

// The supply gives a meaning while Alternate is true. The scene has to put the switch back before
// it asks for its first item, or Anim1 would show a meaning and every later pair would be crossed
// as well.
TEST_F(Scene3DSpeechTest, APairBeginsWithAWordWhateverAnEarlierPresentationLeft)
{
    ScriptedSupply supply({{QStringLiteral("chat"), QStringLiteral("Katze"), {}},
                           {QStringLiteral("chien"), QStringLiteral("Hund"), {}}});
    SuperOptions->Alternate = true;
    NoSurface surface;
    TextsOnly scene(surface);
    scene.Begin();
    scene.UpdateTexts();
    EXPECT_EQ(scene.Anim1.Text, QStringLiteral("chat"));
    // Both finish at 12000 ms; the next pair starts on one clock value.
    clock.advance(12001);
    // At 12001 ms both animations are past their end, so this update fetches the next word and
    // meaning together.
    scene.UpdateTexts();
    EXPECT_EQ(scene.Anim1.Text, QStringLiteral("chien"));
    EXPECT_EQ(scene.Anim2.Text, QStringLiteral("Hund"));
    // The meaning's offsets count from the same moment as the word's. At offset 0 the word is
    // already fading in (phase 0), while the meaning waits for its 2000 ms (phase 3).
    EXPECT_EQ(scene.Anim1.StartTick, scene.Anim2.StartTick);
    EXPECT_EQ(scene.Anim1.Phase, 0);
    EXPECT_EQ(scene.Anim2.Phase, 3);
}

TEST(Super3DBandsTest, StartAsShadesOfTheBackgroundInsideTheirRanges)
{
    struct Case
    {
        const char *name;
        int colour;
    } cases[] = {
        {"black: channels 0..20", 0x000000},
        {"white: channels 235..255", 0xFFFFFF},
        {"a blue", 0x204080},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fixed seed makes the same bands in every run; the checks below are ranges, so they do
        // not depend on the numbers drawn.
        SeededRandom random(17);
        Super3DBands bands;
        bands.Init(c.colour);
        float previousAlpha = -1;
        bool alphasDiffer = false;
        for (const Band &b : bands.Bands) {
            // The colour is 0xRRGGBB: 0x204080 splits into 32, 64 and 128.
            const int channels[] = {(c.colour >> 16) & 0xFF, (c.colour >> 8) & 0xFF, c.colour & 0xFF};
            const float got[] = {b.Red, b.Green, b.Blue};
            for (int i = 0; i < 3; ++i) {
                // The bands hold channels as 0..1. Rounding instead of cutting keeps a value such
                // as 19.9999 from being read as 19.
                const int value = int(std::lround(got[i] * 255));
                EXPECT_LE(std::abs(value - channels[i]), 20);
                EXPECT_TRUE(value >= 0 && value <= 255);
            }
            EXPECT_GE(b.Alpha, 0.1f - 1e-6f);
            EXPECT_LE(b.Alpha, 1.0f + 1e-6f);
            // Half of the band's full height, which thus runs from 4 to 16.
            const float height = (b.Upper - b.Lower) / 2;
            EXPECT_GE(height, 2);
            EXPECT_LE(height, 8);
            const float centre = (b.Upper + b.Lower) / 2;
            EXPECT_GE(centre, -35);
            EXPECT_LE(centre, 34);
            EXPECT_FLOAT_EQ(b.Left, -50);
            EXPECT_FLOAT_EQ(b.Right, 50);
            // Depth follows opacity: alpha 0.5 lies at -101, alpha 1 at -102, so the denser a
            // band, the farther back it is.
            EXPECT_FLOAT_EQ(b.Z, -100 - 2 * b.Alpha);
            EXPECT_GE(b.Speed, 0);
            EXPECT_LE(b.Speed, 2);
            // The start value -1 keeps the first band from being compared with nothing.
            alphasDiffer = alphasDiffer || (previousAlpha >= 0 && b.Alpha != previousAlpha);
            previousAlpha = b.Alpha;
        }
        EXPECT_TRUE(alphasDiffer) << "random bands, not one band eight times";
    }
}

TEST(Super3DBandsTest, MoveByTheTimeSinceTheLastUpdateAndTurnAtTheEdges)
{
    SeededRandom random(5);
    Super3DBands bands;
    bands.Init(0x336699);
    Band &down = bands.Bands[0];
    // The fields run red, green, blue, alpha, left, lower, right, upper, z, up, speed. This band
    // spans -33..-30 and sinks by 2 units a second; the next two rise by 1.
    down = {0, 0, 0, 0.5f, -50, -33, 50, -30, -101, false, 2};
    Band &up = bands.Bands[1];
    up = {0, 0, 0, 0.5f, -50, 30, 50, 34, -101, true, 1};
    Band &still = bands.Bands[2];
    still = {0, 0, 0, 0.5f, -50, 0, 50, 4, -101, true, 1};

    bands.Update(10000);
    EXPECT_FLOAT_EQ(down.Lower, -33) << "the first update does not move";
    bands.Update(11500); // 1.5 s
    // 1.5 s at speed 2 is 3 units: -33 becomes -36. The rising bands gain 1.5, from 34 to 35.5 and
    // from 4 to 5.5, and only the first of them crosses 35.
    EXPECT_FLOAT_EQ(down.Lower, -36);
    EXPECT_TRUE(down.Up) << "turned below -35";
    EXPECT_GE(down.Z, -101.9f - 1e-4f);
    EXPECT_LE(down.Z, -99.9f + 1e-4f);
    EXPECT_FLOAT_EQ(up.Upper, 35.5f);
    EXPECT_FALSE(up.Up) << "turned above 35";
    EXPECT_FLOAT_EQ(still.Upper, 5.5f);
    EXPECT_TRUE(still.Up);

    // Hidden for a minute: the next update jumps, and the band drifts back.
    bands.Update(71500);
    EXPECT_FALSE(still.Up) << "jumped beyond 35 and turned";
    const float jumped = still.Upper;
    bands.Update(72500);
    // One second at speed 1, downwards this time. The band is still far above the edge, yet it
    // must keep sinking and not turn again on each update.
    EXPECT_FLOAT_EQ(still.Upper, jumped - 1);
}

// FontListCodes turns a text into Windows-1252 bytes, one for each character the font has a list
// for, and leaves out the rest without a substitute. The result can therefore be shorter than the
// text.
TEST(OutlineFont, KeepsOnlyCharactersWithAList)
{
    struct Case
    {
        const char *name;
        QString text;
        QByteArray codes;
    } cases[] = {
        {"plain and accented letters", QStringLiteral(u"élève"), QByteArray("\xE9l\xE8ve")},
        {"Windows-1252 beyond Latin-1", QStringLiteral(u"œuvre €"), QByteArray("\x9Cuvre \x80")},
        {"controls, DEL and ÿ (255) have none", QStringLiteral(u"a\tb\x7F\x81ÿc"), QByteArray("abc")},
        {"characters outside the code page", QStringLiteral(u"Ωa→b😀"), QByteArray("ab")},
        {"nothing", QString(), QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FontListCodes(c.text), c.codes);
    }
}

TEST(OutlineFont, MeasuresTextsByTheCellIncrements)
{
    TCGFont3D font(QStringLiteral("Arial"), 0, 0.0001f, 0.4f);
    EXPECT_FALSE(font.Family().isEmpty());
    // Metrics begins at the blank, code 32, so 'A' (65) is entry 33. The same offset holds
    // wherever the table is read.
    const float a = font.Metrics['A' - 32].CellIncX;
    const float i = font.Metrics['i' - 32].CellIncX;
    EXPECT_GT(a, 0.3f);
    EXPECT_LT(a, 1.0f);
    EXPECT_LT(i, a);
    font.SetText(QStringLiteral(u"AiA\u2192"));
    EXPECT_FLOAT_EQ(font.TextWidth(), 2 * a + i) << "a character without a list counts nothing";
    font.SetText(QString());
    EXPECT_FLOAT_EQ(font.TextWidth(), 0);

    // Zeroed first, so only the two entries set below can add to the width: 0.5 + 0.25 + 0.5 =
    // 1.25.
    std::array<GlyphMetrics, 256> metrics{};
    metrics['x' - 32].CellIncX = 0.5f;
    metrics[' ' - 32].CellIncX = 0.25f;
    EXPECT_FLOAT_EQ(CodesWidth(metrics, "x x"), 1.25f);
}

TEST(OutlineFont, MissingFontsFallBackToAnInstalledOne)
{
    QFont application = QGuiApplication::font();
    application.setPixelSize(128);
    // QRawFont names the font really loaded, whereas QFont would only repeat the family that was
    // asked for.
    const QString applicationFamily = QRawFont::fromFont(application).familyName();
    ASSERT_FALSE(applicationFamily.isEmpty());
    for (const char *name : {"No Such Font 3D", ""}) {
        SCOPED_TRACE(name);
        TCGFont3D font(QString::fromLatin1(name), 0, 0.0001f, 0.4f);
        EXPECT_EQ(font.Family(), applicationFamily) << "not what the font matcher finds for an unknown name";
        EXPECT_GT(font.Glyph('W').FrontTriangles, 0);
        EXPECT_GT(font.Metrics['W' - 32].CellIncX, 0);
    }
}

TEST(OutlineFont, GlyphsTessellateIntoTrianglesFacingOutwards)
{
    TCGFont3D font(QStringLiteral("Arial"), 0, 0.0001f, 0.4f);
    const GlyphMesh &a = font.Glyph('A');
    ASSERT_GT(a.FrontTriangles, 2);
    ASSERT_EQ(a.Vertices.size() % 3, 0);
    // The back face has as many triangles as the front, so anything beyond twice that number must
    // be the sides.
    EXPECT_GT(a.Vertices.size() / 3, 2 * a.FrontTriangles) << "back face and sides of the extrusion";
    double area = 0;
    // Each triangle is checked by itself as well as summed, because in a sum alone one reversed
    // triangle could hide behind the others.
    for (int t = 0; t < a.FrontTriangles; ++t) {
        const QVector3D p = a.Vertices[t * 3], q = a.Vertices[t * 3 + 1], r = a.Vertices[t * 3 + 2];
        const QVector3D normal = QVector3D::crossProduct(q - p, r - p);
        EXPECT_GT(normal.z(), 0) << "counter-clockwise seen from the front";
        area += normal.z() / 2;
        for (const QVector3D &v : {p, q, r}) {
            // In em units with y upwards from the baseline; "A" has no descender, and the small
            // margin allows for overshoot.
            EXPECT_GE(v.y(), -0.05f);
            EXPECT_LE(v.y(), 1.0f);
        }
    }
    // "A" in em units: somewhat under half of its box is ink, the counter is a hole.
    const GlyphMetrics &m = font.Metrics['A' - 32];
    EXPECT_GT(area, 0.2 * m.BlackBoxX * m.BlackBoxY);
    EXPECT_LT(area, 0.7 * m.BlackBoxX * m.BlackBoxY);
    EXPECT_TRUE(font.Glyph(' ').Vertices.isEmpty());

    // Curves are flattened finely even in em units: a disc keeps its area within half a percent.
    QPainterPath disc;
    disc.addEllipse(QPointF(0.5, 0.5), 0.5, 0.5);
    // Depth 0 gives a flat mesh. The disc's area is pi/4, about 0.785; cut down to its inscribed
    // square it would be just 0.5, so coarse flattening shows at once.
    const GlyphMesh round = TessellateGlyph(disc, 0);
    EXPECT_NEAR(frontArea(round), M_PI / 4, 0.005 * M_PI / 4);

    // A square with a square hole, by either fill rule: the hole stays empty.
    const auto square = [](QPainterPath &path, double from, double to, bool reversed) {
        const QPointF corners[] = {{from, from}, {to, from}, {to, to}, {from, to}};
        path.moveTo(corners[0]);
        // Both directions start at corner 0. Forward visits 1, 2, 3 and reversed visits 3, 2, 1.
        for (int i = 1; i < 4; ++i)
            path.lineTo(corners[reversed ? 4 - i : i]);
        path.closeSubpath();
    };
    for (const Qt::FillRule rule : {Qt::WindingFill, Qt::OddEvenFill}) {
        SCOPED_TRACE(rule == Qt::WindingFill ? "winding, the hole reversed" : "odd-even");
        QPainterPath ring;
        ring.setFillRule(rule);
        square(ring, 0, 1, false);
        // By the winding rule the hole must run against the outer square, so that the turns add up
        // to 0. By odd-even two crossings are enough, and the direction does not matter.
        square(ring, 0.25, 0.75, rule == Qt::WindingFill);
        const GlyphMesh flat = TessellateGlyph(ring, 0);
        // The unit square less a hole of 0.5 x 0.5: 1 - 0.25.
        EXPECT_NEAR(frontArea(flat), 0.75, 1e-4);
        EXPECT_EQ(flat.Vertices.size(), flat.FrontTriangles * 3) << "flat: the front face only";
    }
}

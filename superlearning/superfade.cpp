/*
 * Presents words and meanings on the image Screen, either as a banner that fades through colours
 * (mode 1) or as single letters scattered over the window (other modes). FormResize makes the
 * images, FormShow starts the timer, and each tick enters Super, which advances Step and runs one
 * step of the mode. The steps handle events while they wait, so Super can be entered again in the
 * middle of one; Ready is false for that time and turns such ticks away. A stop sets
 * StopRequested: the running step returns early and a later tick closes the form.
 */
#include "superlearning/superfade.h"

#include "platform/clock.h"
#include "superlearning/superoptions.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace qor {

// Set by the first step; until then ShutDown and the key handlers ignore requests to stop.
bool FadeStarted = false;
TSuperFade *ActiveSuperFade = nullptr;

namespace {

// Screen points map to pixels as on a 96 dpi display, whatever the platform reports.
constexpr int DotsPerMeter96Dpi = 3780;

const QString TimesFamily = QStringLiteral("Times New Roman");
const QString ArialFamily = QStringLiteral("Arial");

int bgr(int r, int g, int b)
{
    return r | g << 8 | b << 16;
}

int channel(int colour, int shift)
{
    return colour >> shift & 0xFF;
}

QColor toQColor(int colour)
{
    return QColor(channel(colour, 0), channel(colour, 8), channel(colour, 16));
}

int lightColour()
{
    // Each channel is 128 to 255 and in darkColour 0 to 127, so such a text is lighter than its
    // background in every channel. Separate variables fix the order of the random calls, which C++
    // leaves open for function arguments.
    const int r = 128 + random(128);
    const int g = 128 + random(128);
    const int b = 128 + random(128);
    return bgr(r, g, b);
}

int darkColour()
{
    const int r = random(128);
    const int g = random(128);
    const int b = random(128);
    return bgr(r, g, b);
}

int greyColour()
{
    const int v = random(128);
    return bgr(v, v, v);
}

// The colour t/255 of the way from one colour to another, channel by channel.
int blendColour(int from, int to, int t)
{
    int result = 0;
    for (int shift : {0, 8, 16}) {
        // At t = 51, a fifth of the way, a channel going from 200 to 100 becomes 200 - 20 = 180.
        // With t from 0 to 255 the result stays between both ends and cannot spill into the next
        // channel.
        const int c = channel(from, shift);
        result |= (c + MulDiv(channel(to, shift) - c, t, 255)) << shift;
    }
    return result;
}

bool chance(int percent)
{
    return random(100) < percent;
}

QImage blankImage(int width, int height, int colour)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(DotsPerMeter96Dpi);
    image.setDotsPerMeterY(DotsPerMeter96Dpi);
    image.fill(toQColor(colour));
    return image;
}

} // namespace

TSuperFade::TSuperFade(int Mode, SuperFadeHost &Host, int ColourDepth)
    : Mode(Mode), ColourDepth(ColourDepth), m_host(Host)
{
    FadeStarted = false;
    if (Mode == 1) {
        CurrentText = CurrentBack = 0;
    } else if (SuperOptions) {
        CurrentBack = SuperOptions->TarvikBGRColor;
        CurrentText = SuperOptions->TarvikTXTColor;
    }
    if (SuperOptions) {
        NoBackground = SuperOptions->OhneHintergrund;
        BlackWhite = SuperOptions->SchwarzWeiss;
    }
    randomize();
}

TSuperFade::~TSuperFade()
{
    if (ActiveSuperFade == this)
        ActiveSuperFade = nullptr;
}

void TSuperFade::FormResize(int Width, int Height)
{
    // Mode 2 writes on the form's own colour, mode 1 on black.
    Screen = blankImage(Width, Height, Mode == 1 ? 0 : CurrentBack);
    if (Mode == 1)
        resizeBanner();
}

void TSuperFade::resizeBanner()
{
    // A screen 960 pixels high gives a banner of 240 and a font of 30 points; the lower limit of 1
    // keeps a tiny window from asking for size 0.
    const int height = Screen.height() / 4;
    Banner = blankImage(Screen.width(), height, 0);
    BannerFont.setPointSize(std::max(1, height / 8));
}

void TSuperFade::FormShow()
{
    // Super counts up before it runs a step, so the first tick gets step 0.
    Step = -1;
    Wait = 0;
    if (Mode != 1) {
        Faktor = SuperOptions ? SuperOptions->Faktor : 100;
        Madness = SuperOptions ? SuperOptions->Madness : 9;
    }
    Ready = true;
    StopRequested = false;
    if (Mode == 1)
        BannerFont.setFamily(SuperOptions ? SuperOptions->Schrift : ArialFamily);
    m_host.EnableTimer(true);
    BeginPresentationItems();
}

void TSuperFade::Super()
{
    if (!Ready)
        return;
    // Tested only when Ready, so the form is not closed under a step still on the call stack.
    if (StopRequested) {
        m_host.EnableTimer(false);
        closeForm();
        return;
    }
    if (Wait > 0) {
        Wait -= TimerInterval;
        if (Wait > 0)
            return;
    }
    ++Step;
    FadeStarted = true;
    if (Mode == 1)
        KlassikStep();
    else
        AbgedrehtStep();
}

void TSuperFade::closeForm()
{
    // A recording prepared for a text that never completed would keep the player busy for good.
    m_speech.Drop();
    m_closing = true;
    m_host.CloseForm();
}

bool TSuperFade::nextItem()
{
    if (NextPresentationItem(Text, Recording))
        return true;
    StopRequested = true;
    return false;
}

int TSuperFade::klassikFaktor() const
{
    return SuperOptions ? SuperOptions->KlassikFaktor : 100;
}

bool TSuperFade::waitPumping(int Milliseconds)
{
    return PresentationWait(Milliseconds, StopRequested, [this] { m_host.ProcessMessages(); });
}

void TSuperFade::KlassikStep()
{
    if (StopRequested)
        return;
    // Steps 0 to 2 show the word in three colour pairs, 3 fades it out, 4 and 5 show the meaning
    // and 6 fades to black. Step 7 does nothing and the next tick sets Step to -1, so the
    // following one starts a new pair at 0.
    switch (Step) {
    case 0:
        if (!nextItem())
            return;
        Text = QStringLiteral("{ ") + Text + QStringLiteral(" }");
        m_speech.Prepare(Recording);
        // Chosen once for each pair, so the meaning appears at the word's height. With a screen of
        // 960 and a banner of 240 it is 0 to 719, which keeps the banner inside.
        BannerTop = random(Screen.height() - Banner.height());
        Fade(0, FadeMilliseconds);
        break;
    case 1:
        Fade(0, FadeMilliseconds);
        // The word is heard after its second fade, the meaning after its first. Events were
        // handled during the fade, so a stop may have come meanwhile.
        m_speech.StartUnlessStopped(StopRequested);
        break;
    case 2:
        Fade(0, FadeMilliseconds);
        break;
    case 3:
        Fade(2, FadeMilliseconds);
        break;
    case 4:
        if (!nextItem())
            return;
        m_speech.Prepare(Recording);
        Fade(0, FadeMilliseconds);
        m_speech.StartUnlessStopped(StopRequested);
        break;
    case 5:
        Fade(0, FadeMilliseconds);
        break;
    case 6:
        Fade(3, FadeMilliseconds);
        break;
    case 7:
        break;
    default:
        Step = -1;
        break;
    }
}

void TSuperFade::AbgedrehtStep()
{
    if (StopRequested)
        return;
    const int F = Faktor;
    switch (Step) {
    case 0:
        if (!nextItem())
            return;
        Text = QStringLiteral("{ ") + Text + QStringLiteral(" }");
        m_speech.Prepare(Recording);
        DrawLetters();
        if (!m_speech.StartUnlessStopped(StopRequested))
            return;
        // With F = 100 a word of six letters has size 10 with its braces and waits 1000 + 4 * 100
        // = 1400.
        Wait = 10 * F;
        if (Text.size() > 6)
            Wait += (int(Text.size()) - 6) * F;
        break;
    case 1:
        Text.clear();
        DrawLetters();
        Wait = 8 * F;
        break;
    case 2:
        if (!nextItem())
            return;
        m_speech.Prepare(Recording);
        DrawLetters();
        if (!m_speech.StartUnlessStopped(StopRequested))
            return;
        Wait = 10 * F + int(Text.size()) * F;
        break;
    case 3:
        Text.clear();
        DrawLetters();
        Wait = 14 * F;
        break;
    default:
        Step = -1;
        break;
    }
}

void TSuperFade::Fade(int Kind, int Milliseconds)
{
    // A larger factor shortens the fade: 200 halves it.
    const int Duration = MulDiv(Milliseconds, 100, klassikFaktor());
    Ready = false;

    auto background = [this] {
        if (NoBackground)
            return 0;
        return BlackWhite ? greyColour() : darkColour();
    };
    // Kind 0 fades to a fresh colour pair, 1 and 2 let the text sink into a new background, and
    // other kinds go to black.
    switch (Kind) {
    case 0:
        TargetText = BlackWhite ? 0xFFFFFF : lightColour();
        TargetBack = background();
        break;
    case 1:
    case 2:
        TargetBack = background();
        TargetText = TargetBack;
        break;
    default:
        TargetText = TargetBack = 0;
        break;
    }

    const quint32 T0 = timeGetTime();
    while (!StopRequested) {
        const quint32 frameStart = timeGetTime();
        // Unsigned difference: the millisecond counter may wrap during a fade.
        const quint32 elapsed = frameStart - T0;
        if (Duration <= 0 || elapsed >= quint32(Duration))
            break;
        const int t = MulDiv(255, int(elapsed), Duration);
        DrawnText = blendColour(CurrentText, TargetText, t);
        DrawnBack = blendColour(CurrentBack, TargetBack, t);
        PaintBanner();
        if (StopRequested)
            break;
        m_host.ProcessMessages();
        if (Banner.isNull())
            break;
        // The time the frame took is taken off the wait, so the pace depends less on how long
        // painting lasts.
        const int spent = int(timeGetTime() - frameStart);
        waitPumping(FrameMilliseconds - spent);
    }
    CurrentText = TargetText;
    CurrentBack = TargetBack;
    Ready = true;
}

void TSuperFade::PaintBanner()
{
    if (StopRequested || Banner.isNull())
        return;
    {
        QPainter banner(&Banner);
        if (!banner.isActive()) {
            StopRequested = true;
            return;
        }
        banner.fillRect(Banner.rect(), toQColor(DrawnBack));
        banner.setFont(BannerFont);
        banner.setPen(toQColor(DrawnText));
        banner.setBrush(Qt::NoBrush);
        banner.drawText(Banner.rect(), Qt::AlignCenter | Qt::TextSingleLine, Text);
    }
    {
        QPainter screen(&Screen);
        if (!screen.isActive()) {
            StopRequested = true;
            return;
        }
        screen.drawImage(0, BannerTop, Banner);
    }
    m_host.Repaint();
    m_host.ProcessMessages();
}

void TSuperFade::DrawLetters()
{
    Ready = false;
    Letters.clear();
    const int H = Screen.height();
    const int W = Screen.width();
    // M sets how wild the text gets. At 1 the letters follow each other evenly; from 2 on families
    // and small gaps vary, from 3 wider gaps come in, from 4 sizes, from 5 heights, from 6 letters
    // may overlap, from 9 bold and italic appear, and from 10 random capitals.
    const int M = Madness;
    const int MaxSize = H / 8;
    const int MinSize = H / 32;
    const int MidSize = H / 24;

    if (Screen.isNull()) {
        Ready = true;
        return;
    }
    if (Text.isEmpty()) {
        Screen.fill(toQColor(CurrentBack));
        m_host.Repaint();
        Ready = true;
        return;
    }

    QString text = Text;
    if (M > 9) {
        for (QChar &c : text)
            if (chance(6))
                c = c.toUpper();
    }

    auto randomFamily = [] { return random(2) == 0 ? TimesFamily : ArialFamily; };
    auto randomSize = [&] {
        // Two nested random calls favour small sizes. For H = 768 the range is 24 to 94 points
        // with M >= 4 and 24 to 30 below that.
        const int A = M >= 4 ? MaxSize : MidSize;
        return MinSize + random(random(A - MinSize));
    };
    QFont font;
    font.setFamily(randomFamily());
    int Size = randomSize();
    // A tiny window gives size 0, which no font takes.
    font.setPointSize(std::max(1, Size));
    auto metrics = [&] { return QFontMetrics(font, &Screen); };

    const int w = metrics().horizontalAdvance(text);
    int X;
    if (w < W) {
        // With W = 1000 and w = 300, X falls below 400. Once w reaches half the width the
        // difference is no longer positive, and a start near the left edge is drawn.
        X = W - 2 * w;
        if (X <= 0)
            X = random(200);
        X = random(X);
    } else {
        X = random(W / 2);
    }
    int Y = random(H / 2);

    const int n = int(text.size());
    for (int p = 0; p < n; ++p) {
        const QChar c = text[p];
        const QFontMetrics written = metrics();
        {
            // The painter ends with this block, since a resize handled in waitPumping may replace
            // Screen.
            QPainter screen(&Screen);
            if (!screen.isActive()) {
                StopRequested = true;
                Ready = true;
                return;
            }
            screen.setFont(font);
            screen.setPen(toQColor(CurrentText));
            screen.setBrush(Qt::NoBrush);
            screen.drawText(X, Y + written.ascent(), QString(c));
        }
        Letters.append({c, X, Y, font.family(), font.pointSize(), font.bold(), font.italic()});
        m_host.Repaint();

        waitPumping(SuperOptions ? SuperOptions->TextDelay : 80);
        if (StopRequested) {
            Ready = true;
            return;
        }

        const int charWidth = written.horizontalAdvance(c);
        const int charHeight = written.height();
        X += charWidth;
        if (M != 1) {
            int extra = 0;
            if (M >= 3) {
                extra = random(random(4 * charWidth));
                if (chance(60))
                    extra += random(6);
            }
            if (chance(80))
                extra += 2;
            if (M > 4 && c == u' ')
                X += 5;
            if (M > 5 && random(5) == 0)
                X -= random(charWidth) / 3;
            else
                X += extra;
        }

        if (M > 8) {
            if (chance(5)) {
                font.setBold(true);
            } else {
                font.setBold(false);
                font.setItalic(chance(5));
            }
        }

        if (M > 3) {
            // A large letter is rolled again at once, while smaller sizes change rarely and mostly
            // by a little.
            if (Size > MidSize) {
                Size = randomSize();
            } else if (chance(10)) {
                const int S = M > 6 ? 2 * Size : Size;
                const int d = random(random(random(S)));
                Size = random(2) == 0 ? Size + d : Size - d;
                if (Size <= MinSize)
                    Size = randomSize();
            }
        }
        if (M > 1 && chance(20))
            font.setFamily(randomFamily());
        if (std::max(1, Size) != font.pointSize())
            font.setPointSize(std::max(1, Size));

        const bool hasNext = p + 1 < n;
        const int nextWidth = hasNext ? metrics().horizontalAdvance(text[p + 1]) : 0;
        if (hasNext && X >= W - 2 * nextWidth) {
            // X goes back by a random part of up to half the width instead of to the left edge, so
            // the lines stay ragged.
            X -= random(random(W / 2));
            if (X >= W - 2 * nextWidth)
                X -= 50;
            if (X < 0)
                X = random(100);
            Y += charHeight + random(30) - random(10);
        } else if (M > 4) {
            const int h = M > 7 ? 2 * charHeight : charHeight;
            int j = random(random(h));
            // At M = 5 the shift is dropped in 59 of 100 cases, at M = 9 in 19.
            if (random(100) > (M - 1) * 10)
                j = 0;
            if (M > 8 && chance(5))
                j += charHeight;
            if (random(3) == 0)
                Y -= j;
            else
                Y += j;
        }

        if (hasNext) {
            if (Y < 10)
                Y = 10 + random(40);
            // Checked last, so in a very low window the bottom limit wins over the top one.
            if (Y > H - 10 - charHeight)
                Y = H - 10 - charHeight - random(30);
        }
    }
    Ready = true;
}

void TSuperFade::ShutDown()
{
    if (FadeStarted)
        StopRequested = true;
}

void TSuperFade::FormKeyDown(int &Key)
{
    // The host looks at the key first; one that is 0 afterwards does not stop the presentation.
    m_host.HandleHotKeys(Key);
    if (Key != 0 && FadeStarted)
        StopRequested = true;
}

void TSuperFade::FormKeyPress()
{
    if (FadeStarted)
        StopRequested = true;
}

bool TSuperFade::WMSysCommand(int Command) const
{
    return Command == SC_SCREENSAVE;
}

} // namespace qor

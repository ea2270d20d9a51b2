/*
 * Runs a picture show with words and meanings written over it. The constructor reads the settings
 * and lists the files; ComposePictures must follow, as it fills Frames and creates Strip; Run then
 * repeats Frame until StopRequested is set. A frame paints the picture into Strip, writes the text
 * over it and copies the strip into Target for the host. The clock times pictures and standing
 * text, while scrolling text climbs one pixel per frame. Stop can arrive through ProcessMessages
 * even during loading, and a lack of further items ends the show too.
 */
#include "superlearning/techno.h"

#include "coursedata/texthelpers.h"
#include "engine/baseservices.h"
#include "engine/piclist.h"
#include "engine/sampleplayer.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/winpath.h"
#include "superlearning/superoptions.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace qor {

namespace {

// Must be lower case, as ComposePictures compares it with the lowered file name in order to leave
// this file out of the show.
const QString PreviewPicture = QStringLiteral("vorschau.jpg");
const QString FallbackFamily = QStringLiteral("Verdana");

// Progress bar of the loading page, right and bottom exclusive.
constexpr int BarLeft = 250;
constexpr int BarTop = 230;
constexpr int BarRight = 518;
constexpr int BarBottom = 250;
constexpr int BarWidth = BarRight - BarLeft;
constexpr int SmallestPoints = 2;

// Takes 0xRRGGBB: 0x336699 gives red 51, green 102, blue 153.
QColor fromRgb(int colour)
{
    return QColor(colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
}

QColor grey(int value)
{
    return QColor(value, value, value);
}

// A stored mode outside the known range becomes tmNormal instead of being cast to a value the
// enumeration does not have.
TTransitionMode transitionMode(int Mode)
{
    return Mode >= tmNormal && Mode <= tmColor2 ? TTransitionMode(Mode) : tmNormal;
}

} // namespace

TTechnoStyle::TTechnoStyle(TechnoHost &Host, const QImage &Canvas) : m_host(Host)
{
    SetTarget(Canvas);
    QString photoDir;
    int transparency = 0;
    int speed = 0;
    if (SuperOptions) {
        Rand = SuperOptions->TechnoRand;
        BackColour = SuperOptions->TechnoBGRColor;
        TextColour = SuperOptions->TechnoTextColor;
        // Unlike the two colours above, the tint is kept with red and blue exchanged, the order in
        // which it goes to SetXColor.
        Tint = FlipRedBlue(SuperOptions->TechnoBMPColor);
        transparency = SuperOptions->TechnoTransparenz;
        Scrolling = SuperOptions->TechnoScrolling;
        Fading = SuperOptions->TechnoFading;
        speed = SuperOptions->TechnoSpeed;
        FrameDelay = SuperOptions->TechnoFrameDelay;
        TextDelay = SuperOptions->TechnoTextDelay;
        Mode = SuperOptions->TechnoMode;
        photoDir = SuperOptions->TechnoPhotoDir;
        FontFamily = SuperOptions->TechnoSchrift;
    }
    // Percent of transparency to opacity: 0 gives 255, 40 gives 60 * 255 / 100 = 153, 100 gives 0.
    Alpha = (100 - transparency) * 255 / 100;
    if (Alpha == 0)
        Fading = false;
    // Zero or less slows the fade by waiting between steps: 0 waits 40 ms, -2 waits 120 ms. Above
    // zero there is no wait and the fade takes fewer steps: 5 with Alpha 255 gives a FadeLength of
    // 51.
    if (speed <= 0) {
        FadeSteps = 1;
        StepDelay = 40 - 40 * speed;
    } else {
        FadeSteps = speed;
        StepDelay = 0;
    }
    if (!photoDir.isEmpty())
        FindFiles(photoDir, &Files, QStringLiteral(".jpg"), QStringLiteral(".bmp"));
    PictureClock = TextClock = 0;
    // More steps than opacity levels would give a fade of length 0, a division by zero each frame.
    FadeLength = std::max(1, Alpha / FadeSteps);
    // A fade that counts as finished makes the first pictureStep choose a picture. Likewise TextY,
    // far above the strip, makes the first scrolling frame fetch its texts.
    FadePos = FadeLength;
    TextY = -1000;
    Meaning.clear();
    StopRequested = false;
}

TTechnoStyle::~TTechnoStyle() = default;

QFont TTechnoStyle::TextFont(int Points) const
{
    QString family = FontFamily;
    if (family.isEmpty() || !FontAvailable(family))
        family = FontAvailable(FallbackFamily) ? FallbackFamily : QString();
    return pointFont(family, Points);
}

// Both margins must be at least 20: a text 760 pixels wide leaves (800 - 760) / 2 = 20 and keeps
// its size, one of 761 leaves 19 after integer division and drops from 36 to 34 points.
int TTechnoStyle::FittingPoints(const QString &Text) const
{
    int points = FontPoints;
    // Never below the smallest size: a text that fits nowhere would shrink for ever.
    while (points > SmallestPoints &&
           (StripWidth - QFontMetrics(TextFont(points)).horizontalAdvance(Text)) / 2 < TextMargin)
        points -= 2;
    return points;
}

void TTechnoStyle::ComposePictures()
{
    if (Files.isEmpty())
        return;
    LineGap = 0;
    // A Rand of 20 leaves 534 - 40 = 494 rows. The lower limit of 1 keeps the bitmaps valid when
    // the margin takes up the whole height.
    const int height = std::max(1, ScreenHeight - 2 * Rand);
    QImage work(StripWidth, height, QImage::Format_RGB888);
    work.fill(Qt::black);
    {
        QPainter canvas(&Target);
        canvas.setPen(grey(ProgressGrey));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(BarLeft, BarTop, BarWidth - 1, BarBottom - BarTop - 1);
    }
    m_host.ShowTarget(Target);
    const int n = int(Files.size());
    for (int i = 0; i < n && !StopRequested; ++i) {
        const QString &file = Files[i];
        if (path::fileNameOf(file).toLower() == PreviewPicture)
            continue;
        const QImage picture = ReadPicture(file);
        if (!picture.isNull()) {
            {
                // The work bitmap keeps what larger pictures left around a smaller one.
                QPainter painter(&work);
                // Larger pictures get a negative offset and are cropped evenly: a width of 1000
                // starts at -100.
                painter.drawImage((StripWidth - picture.width()) / 2, (height - picture.height()) / 2,
                                  picture);
            }
            // Blends the picture over the background colour with opacity, tint and mode once per
            // file, so that the show itself has only finished frames to draw.
            auto frame = std::make_unique<TXBitmap>(StripWidth, height);
            frame->FillColor(BackColour, true);
            frame->SetXAlpha(Alpha);
            frame->SetXColor(Tint);
            frame->BlendDraw(0, 0, transitionMode(Mode), work);
            Frames.Add(std::move(frame));
        }
        {
            QPainter canvas(&Target);
            // QRect takes inclusive corners, hence the -1. With four files the bar's right edge
            // goes from 316 after the first to 517 after the last.
            canvas.fillRect(
                QRect(QPoint(BarLeft, BarTop), QPoint(BarLeft + (i + 1) * BarWidth / n - 1, BarBottom - 1)),
                grey(ProgressGrey));
        }
        m_host.ShowTarget(Target);
        // The loading page's box runs the stop command; it is heard while the pictures load.
        m_host.ProcessMessages();
    }
    // No file could be read: Strip stays unset, and Run and Frame return on the same test.
    if (Frames.Count() == 0)
        return;
    Blend.SetSize(StripWidth, height);
    Strip = QImage(StripWidth, height, QImage::Format_RGB32);
    Strip.fill(Qt::black);
}

void TTechnoStyle::Run()
{
    // A stop asked for while the pictures loaded is kept: the loading page's box is a way out.
    if (Frames.Count() == 0 || StopRequested)
        return;
    StartShow();
    while (!StopRequested) {
        Frame();
        m_host.ProcessMessages();
    }
    // Undoes what StartShow and the frames began: a recording still waiting is dropped and the
    // cursor returns. The early return above needs none of this, as the cursor is not hidden yet.
    m_speech.Drop();
    WordRecording.clear();
    MeaningRecording.clear();
    m_host.HideCursor(false);
}

void TTechnoStyle::StartShow()
{
    const quint32 now = timeGetTime();
    FadeClock = now;
    m_host.HideCursor(true);
    BeginPresentationItems();
    Blend.SetXColor(Tint);
    // The transparency setting did its work in the composition; the fade between pictures is opaque.
    Alpha = 255;
}

void TTechnoStyle::choosePicture()
{
    Previous = Current;
    // With one picture there is no other to choose.
    if (Frames.Count() < 2)
        return;
    // Ends only because there are at least two pictures; with exactly two they alternate.
    do
        Current = random(Frames.Count());
    while (Current == Previous);
}

void TTechnoStyle::nextItem(QString &Text, QString &Recording)
{
    // Without an admitted entry the show would write nothing for ever: it ends instead.
    if (!NextPresentationItem(Text, Recording))
        StopRequested = true;
}

// Measured at the full FontPoints even if the text is written smaller, so line distances do not
// vary with its length.
int TTechnoStyle::textHeight(const QString &Text) const
{
    return Text.isEmpty() ? 0 : QFontMetrics(TextFont(FontPoints)).height();
}

void TTechnoStyle::writeCentred(QPainter &Painter, const QString &Text, int Y) const
{
    const QFont font = TextFont(FittingPoints(Text));
    const QFontMetrics metrics(font);
    Painter.setFont(font);
    // Y is the top of the line, but drawText expects the baseline, hence the added ascent.
    Painter.drawText((StripWidth - metrics.horizontalAdvance(Text)) / 2, Y + metrics.ascent(), Text);
}

void TTechnoStyle::pictureStep(quint32 Now)
{
    if (Fading) {
        if (FadePos >= FadeLength) {
            FadePos = 0;
            choosePicture();
        }
        // After StartShow Alpha is 255, so the previous picture is drawn opaque and the current
        // one over it with rising opacity: at step 10 of 51 it has 255 * 10 / 51 = 50.
        Blend.SetXAlpha(Alpha > 254 ? 255 : Alpha - Alpha * FadePos / FadeLength);
        Blend.BlendDraw(0, 0, tmNormal, Frames[Previous]);
        Blend.SetXAlpha(Alpha * FadePos / FadeLength);
        Blend.BlendDraw(0, 0, tmNormal, Frames[Current]);
        QPainter(&Strip).drawImage(0, 0, Blend.Image());
        // The unsigned difference stays right when the millisecond clock wraps to 0: from
        // 0xFFFFFFF0 to 0x10 is 32.
        if (Now - FadeClock >= quint32(StepDelay)) {
            ++FadePos;
            FadeClock = Now;
        }
    } else {
        if (Now - PictureClock > quint32(FrameDelay)) {
            choosePicture();
            PictureClock = Now;
        }
        QPainter(&Strip).drawImage(0, 0, Frames[Current].Image());
    }
}

void TTechnoStyle::textStep(quint32 Now)
{
    if (Scrolling) {
        // Word, gap and meaning have all left the strip at the top; the next pair starts just
        // below its bottom edge.
        if (TextY <= -(textHeight(Word) + LineGap + textHeight(Meaning))) {
            nextItem(Word, WordRecording);
            if (!WordRecording.isEmpty())
                m_speech.Prepare(WordRecording);
            nextItem(Meaning, MeaningRecording);
            if (WordRecording.isEmpty() && !MeaningRecording.isEmpty())
                m_speech.Prepare(MeaningRecording);
            TextY = StripHeight();
        }
    } else if (Now - TextClock >= quint32(TextDelay)) {
        if (!Word.isEmpty()) {
            Word.clear();
            m_host.ProcessMessages();
            // Setting the clock back by half the delay shortens the blank phase: with 4000 ms a
            // text stands for 4 seconds and the strip stays empty for 2.
            TextClock = Now - quint32(TextDelay / 2);
        } else {
            // Standing texts all pass through Word one at a time; Meaning stays empty in this
            // mode.
            nextItem(Word, WordRecording);
            TextY = (StripHeight() - textHeight(Word)) / 2;
            if (SamplePlayer && !WordRecording.isEmpty())
                SamplePlayer->Play(WordRecording, true);
            TextClock = Now;
        }
    }
    QPainter painter(&Strip);
    painter.setPen(fromRgb(TextColour));
    painter.setBrush(Qt::NoBrush);
    writeCentred(painter, Word, TextY);
    if (!Meaning.isEmpty()) {
        if (LineGap == 0)
            LineGap = QFontMetrics(TextFont(FontPoints)).height() + TextMargin;
        writeCentred(painter, Meaning, TextY + LineGap);
    }
}

void TTechnoStyle::showStrip()
{
    // Leaves Rand free above and below: with 20 the strip covers rows 39 to 532 of an area that
    // runs from 19 to 552.
    QPainter(&Target).drawImage(0, Rand + StripTop, Strip);
    m_host.ShowTarget(Target);
}

void TTechnoStyle::Frame()
{
    if (Frames.Count() == 0)
        return;
    pictureStep(timeGetTime());
    textStep(timeGetTime());
    m_host.ProcessMessages();
    // No frame counter is written: it is a developer's figure in the learner's picture.
    showStrip();
    if (Scrolling) {
        --TextY;
        // Speech starts once the text's top reaches the middle of the strip. The meaning stands
        // LineGap lower, so its turn comes when TextY is that much smaller. Clearing the
        // recording's name marks it as started, otherwise each following frame would start it
        // again.
        if (!WordRecording.isEmpty() && TextY <= StripHeight() / 2) {
            m_speech.Start();
            WordRecording.clear();
            return;
        }
        if (!MeaningRecording.isEmpty() && TextY <= StripHeight() / 2 - LineGap) {
            m_speech.Start();
            MeaningRecording.clear();
        }
    }
    ++TotalFrames;
    m_host.ProcessMessages();
}

} // namespace qor

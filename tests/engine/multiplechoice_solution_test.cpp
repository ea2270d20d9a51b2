// The solution a multiple-choice question of an exercise set shows after a wrong answer, on the
// course's own lesson questions: the frame the page draws stands around the right choice where the
// layout put it.
#include "engine/pagedocument.h"
#include "engine/xpage.h"
#include "platform/winpath.h"
#include "tests/support/fake_clock.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace qor;

namespace {

QString lessonFolder()
{
    return path::withTrailingBackslash(path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR"))) +
           QStringLiteral("hqor\\lektionen\\");
}

// Where the page wrote the right choice: its underlined words.
QRect rightChoiceText(const PageDocument &page)
{
    QRect text;
    for (const TXText &r : page.LaidOut)
        if (r.Kind == rkText && (r.Format.Font.Style & fsUnderline) && page.MultipleRight.contains(r.Text))
            text |= QRect(r.X, r.Y - r.Ascent, r.Width, r.Ascent + r.Descent);
    return text;
}

QRect magentaPixels(const QImage &buffer)
{
    QRect found;
    for (int y = 0; y < buffer.height(); ++y)
        for (int x = 0; x < buffer.width(); ++x)
            if ((buffer.pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                found |= QRect(x, y, 1, 1);
    return found;
}

} // namespace

TEST(MultipleChoiceSolution, TheFrameStandsAroundTheRightChoiceOfTheLessonQuestions)
{
    // Each seed picks another item of the lesson's set; those with choices come in narrow and wide
    // cells, with choices of one word and of several. Picking reseeds the generator from the clock,
    // so the clock is the test's too, at another time for each seed.
    int questions = 0;
    for (quint32 seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        test::FakeClock clock(1000 + seed * 7919);
        test::SeededRandom random(seed);
        TXPage page;
        page.resize(800, 572);
        page.SetXPath(lessonFolder());
        page.FollowLink(QStringLiteral("ex pick=1 file=zahlen.qor"), {});
        const QStringList choices = page.Page().MultipleChoices;
        if (choices.isEmpty())
            continue; // a gap to type
        ASSERT_GE(choices.size(), 2);
        ++questions;
        const QString right = page.Page().MultipleRight;
        const QString wrong = choices[0] == right ? choices[1] : choices[0];
        SCOPED_TRACE(right.toStdString());

        // No praise or pity animation: the solution stays as the page draws it.
        PageExercises *own = page.Page().Exercises;
        page.Page().Exercises = nullptr;
        page.FollowLink(QStringLiteral(u"§mchx-[") + wrong + u']', {});
        page.Page().Exercises = own;
        ASSERT_TRUE(page.Page().MultipleAnswerShown);

        const QRect text = rightChoiceText(page.Page());
        ASSERT_FALSE(text.isEmpty());
        const QRect frame = magentaPixels(page.Buffer());
        ASSERT_FALSE(frame.isEmpty()) << "the solution is framed";
        EXPECT_TRUE(frame.contains(text.adjusted(-1, 0, 1, 0)))
            << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
            << ", text " << text.x() << "," << text.y() << " " << text.width() << "x" << text.height();
        EXPECT_LE(frame.width(), text.width() + 14) << "close around the choice";
        EXPECT_LE(frame.height(), text.height() + 10);
        // Centred on the choice, as the choice is centred in its cell.
        EXPECT_LE(std::abs(frame.center().x() - text.center().x()), 2);
    }
    EXPECT_GE(questions, 10);
}

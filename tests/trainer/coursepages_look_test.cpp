// How the assembled course's pages look where the markup alone decides it: the faces of their text
// styles, the feedback square of Free Fall and the axes and legend of the statistics charts. Each
// page is shown by the page control as the trainer shows it, with the variables and pictures the
// trainer gives it.
#include "engine/xpage.h"
#include "platform/winpath.h"
#include "tests/engine/page_support.h"
#include "tests/trainer/user_fixture.h"
#include "trainer/pagecodes.h"

#include <QDirIterator>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

QString pageFolder()
{
    return path::withTrailingBackslash(path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR"))) +
           QStringLiteral("hqor\\");
}

// A page control of the main form's size on the course's page folder.
struct CoursePage
{
    CoursePage()
    {
        page.resize(800, 572);
        page.SetXPath(pageFolder());
    }
    void show(const QString &name, const QList<QPair<QString, QString>> &variables = {})
    {
        for (const auto &[variable, value] : variables)
            page.SetVariable(variable, value);
        page.SetXFile(name);
    }
    QRgb pixel(int x, int y) const { return page.Buffer().pixel(x, y) & 0xFFFFFF; }
    QStringList words() const { return textRuns(page.Page()); }

    TXPage page;
};

} // namespace

// A style switches the font in the middle of a text: one defined before any face is named would
// switch to the engine's default serif face.
TEST(CoursePagesLook, EveryTextStyleNamesTheFaceOfItsPage)
{
    SettingsFixture f;
    const QString folder = path::toNative(pageFolder());
    QDirIterator it(folder, {QStringLiteral("*.htx")}, QDir::Files, QDirIterator::Subdirectories);
    int styles = 0;
    while (it.hasNext()) {
        const QString file = it.next();
        const QString name = path::fromNative(file).mid(pageFolder().size());
        SCOPED_TRACE(name.toStdString());
        CoursePage p;
        p.show(name);
        const TXStyleList &list = p.page.Page().Styles;
        for (int i = 0; i < list.Count(); ++i) {
            SCOPED_TRACE(list[i].Name.toStdString());
            EXPECT_NE(list[i].Font.Name, FontPart().Name);
            ++styles;
        }
    }
    EXPECT_GE(styles, 10) << "the answer pages, the dictionary, the verb table and Free Fall have styles";
}

// Between two guesses the game sets no feedback colour ("cc" white, no picture): the square that
// shows green or red feedback is then not there at all.
TEST(CoursePagesLook, FreeFallShowsItsFeedbackSquareOnlyWithFeedback)
{
    SettingsFixture f;
    const QRgb background = 0x10264f;
    const QRect square(470, 340, 80, 80);
    struct Case
    {
        const char *name;
        QString colour, comment;
        std::function<bool(QColor)> inTheMiddle; // the colour left of the picture, in the square
    };
    const Case cases[] = {
        {"no feedback", "#ffffff", "", [&](QColor c) { return (c.rgb() & 0xFFFFFF) == background; }},
        {"a letter found", "#009900", "<img src=\"p1x.bmp\" color=#ffffff>",
         [](QColor c) { return c.green() > c.red() + 80 && c.green() > c.blue() + 80; }},
        {"a letter missed", "#ff0000", "<img src=\"n1x.bmp\" color=#ffffff>",
         [](QColor c) { return c.red() > c.green() + 80 && c.red() > c.blue() + 80; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CoursePage p;
        p.show(QStringLiteral("freefall\\hm.htx"), {{"bedeutung", "Katze"},
                                                    {"FreeFall", "c___"},
                                                    {"chars", "A B"},
                                                    {"bild", "<img src=\"s8.bmp\">"},
                                                    {"level", "6"},
                                                    {"score", "0"},
                                                    {"timer", "3"},
                                                    {"cc", c.colour},
                                                    {"comment", c.comment}});
        EXPECT_TRUE(c.inTheMiddle(QColor(p.pixel(square.left() + 5, square.center().y()))));
        if (c.comment.isEmpty()) {
            for (int y = square.top(); y <= square.bottom(); ++y)
                for (int x = square.left(); x <= square.right(); ++x)
                    ASSERT_EQ(p.pixel(x, y), background) << x << "," << y;
        }
    }
}

// Each chart stands on a y axis at its left and an x axis along its bottom with the scores -100,
// 0 and +100 under it, and the legend says what red, grey and the bars mean.
TEST(CoursePagesLook, StatisticsChartsStandOnAxesWithALegend)
{
    UserFixture f;
    f.writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:|!00:00:00|<0le|K|e|chat|Kv|m|>0eau|K|e|"));
    TXUserBase &users = f.makeUserBase();
    users.LogIn(QStringLiteral("Anna"), QString());
    users.ComputeStatistics();
    CoursePage p;
    p.page.OnSpecialCode = [](TXPage *, QString &code) { AnswerSpecialCode(code, nullptr); };
    p.page.OnPictureRequest = [](TXPage *, const QString &code, QImage &bmp) { DrawUserPicture(code, bmp); };
    p.show(QStringLiteral("statistik.htx"));

    const QRgb red = 0xFF0000, black = 0x000000, white = 0xFFFFFF;
    const QPoint charts[] = {{60, 148}, {440, 148}, {60, 320}, {440, 320}};
    for (const QPoint &at : charts) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(at.x()).arg(at.y()).toStdString());
        EXPECT_EQ(p.pixel(at.x(), at.y()), red) << "the chart's top left corner";
        EXPECT_EQ(p.pixel(at.x() - 1, at.y() + 60), black) << "the y axis beside it";
        EXPECT_EQ(p.pixel(at.x() + 160, at.y() + 120), black) << "the x axis under it";
        EXPECT_EQ(p.pixel(at.x() + 160, at.y() - 1), white) << "nothing above it";
    }
    const QStringList words = p.words();
    EXPECT_EQ(words.count(QStringLiteral("-100")), 4);
    EXPECT_EQ(words.count(QStringLiteral("+100")), 4);
    for (const char *legend : {"übst", "kannst", "Waagerecht"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(legend))) << legend;
    EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
}

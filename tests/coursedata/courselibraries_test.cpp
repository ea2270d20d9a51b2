// The demo course's libraries, as the build assembles them into the course folder.
#include "coursedata/voclib.h"
#include "platform/winpath.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(CourseLibraries, ReadCompletelyWithAGapInEveryContext)
{
    const QString folder = qor::path::fromNative(QStringLiteral(QOR_COURSE_DIR)) +
                           QStringLiteral("\\Vokabeln (F)\\Grundwortschatz\\");
    int libraries = 0;
    for (const qor::path::Entry &e : qor::path::list(folder)) {
        if (qor::path::extensionOf(e.name) != QLatin1String(".asc"))
            continue;
        SCOPED_TRACE(e.name.toStdString());
        ++libraries;
        TVocLib lib;
        const int count = lib.LoadFromFile(folder + e.name, true);
        EXPECT_GE(count, 30);
        EXPECT_LE(count, 60);
        EXPECT_EQ(lib.VocCount(false), count) << "no incomplete entry";
        EXPECT_FALSE(lib.Comments.isEmpty());
        for (int i = 0; i < count; ++i) {
            const TVokabel &v = lib.Items[i];
            EXPECT_LT(v.Wortart, 8);
            for (const QString &k : v.Kontext) {
                if (k.isEmpty())
                    continue;
                const qsizetype open = k.indexOf(u'['), close = k.lastIndexOf(u']');
                EXPECT_TRUE(open > 0 || (open == 0 && close > 1)) << k.toStdString();
                EXPECT_GT(close, open + 1) << k.toStdString();
            }
        }
    }
    EXPECT_GE(libraries, 3);
}

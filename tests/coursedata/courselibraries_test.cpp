// The demo course's libraries, as the build assembles them into the course folder.
#include "coursedata/meaningforms.h"
#include "coursedata/voclib.h"
#include "platform/winpath.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>

TEST(CourseLibraries, ReadCompletelyWithAGapInEveryContext)
{
    const QString folder = qor::path::fromNative(QStringLiteral(QOR_COURSE_DIR)) +
                           QStringLiteral("\\Vokabeln (F)\\Grundwortschatz\\");
    int libraries = 0, entries = 0;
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
        entries += count;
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
    // The course's themes and their words, so that a lost file shows.
    EXPECT_GE(libraries, 21);
    EXPECT_GE(entries, 1260);
}

// The rules of content/README for what a learner meets: a cloze of a French-first entry shows its
// German meaning (the show-meaning flag of every context with a gap is on) and its gap does not
// open the sentence (the answer would need a capital that neither the word nor the hint shows),
// German-first entries have no context (their first meaning, the tip of a cloze, is the French
// answer), and a German noun is accepted with and without its article.
TEST(CourseLibraries, FollowTheRulesForLearners)
{
    const QString folder = qor::path::fromNative(QStringLiteral(QOR_COURSE_DIR)) +
                           QStringLiteral("\\Vokabeln (F)\\Grundwortschatz\\");
    for (const qor::path::Entry &e : qor::path::list(folder)) {
        if (qor::path::extensionOf(e.name) != QLatin1String(".asc"))
            continue;
        TVocLib lib;
        const int count = lib.LoadFromFile(folder + e.name, true);
        for (int i = 0; i < count; ++i) {
            const TVokabel &v = lib.Items[i];
            SCOPED_TRACE((e.name + QStringLiteral(": ") + v.Vokabel).toStdString());
            for (int k = 0; k < 2; ++k) {
                int start = 0, end = 0;
                if (v.Deutsch) {
                    EXPECT_TRUE(v.Kontext[k].isEmpty());
                    EXPECT_FALSE(v.BedeutungAnzeigen[k]);
                } else {
                    const bool gap = FindContextGap(v.Kontext[k], start, end);
                    EXPECT_EQ(v.BedeutungAnzeigen[k], gap) << k;
                    EXPECT_FALSE(v.Kontext[k].startsWith(u'[')) << v.Kontext[k].toStdString();
                    // Nor does it open a reply ("Merci ! – [De rien].") with a capital the word lacks.
                    if (gap && v.Kontext[k][start].isUpper()) {
                        QStringList words;
                        AddMeaningForms(v.Vokabel, words);
                        const QChar capital = v.Kontext[k][start];
                        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [capital](const QString &w) {
                            return w.startsWith(capital);
                        })) << v.Kontext[k].toStdString();
                    }
                }
            }
            if (v.Deutsch || v.Wortart != 0)
                continue;
            QStringList forms;
            AddMeaningForms(v.Bedeutung[0], forms);
            const auto withArticle = [](const QString &form) {
                return form.startsWith(QLatin1String("der ")) || form.startsWith(QLatin1String("die ")) ||
                       form.startsWith(QLatin1String("das "));
            };
            EXPECT_TRUE(std::any_of(forms.begin(), forms.end(), withArticle)) << "with its article";
            EXPECT_FALSE(std::all_of(forms.begin(), forms.end(), withArticle)) << "and without";
        }
    }
}

// The demo course's libraries, as the build assembles them into the course folder.
#include "coursedata/bibliothek.h"
#include "coursedata/meaningforms.h"
#include "coursedata/meanings.h"
#include "coursedata/texthelpers.h"
#include "coursedata/voclib.h"
#include "platform/winpath.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct Library
{
    QString name;
    QList<TVokabel> entries;
};

QString libraryFolder()
{
    return qor::path::fromNative(QStringLiteral(QOR_COURSE_DIR)) +
           QStringLiteral("\\Vokabeln (F)\\Grundwortschatz\\");
}

QList<Library> courseLibraries()
{
    QList<Library> libraries;
    const QString folder = libraryFolder();
    for (const qor::path::Entry &e : qor::path::list(folder)) {
        if (qor::path::extensionOf(e.name) != QLatin1String(".asc"))
            continue;
        TVocLib lib;
        const int count = std::max(lib.LoadFromFile(folder + e.name, true), 0);
        libraries.append({e.name, lib.Items.first(count)});
    }
    return libraries;
}

// The meanings of both meaning fields, one by one.
QStringList meaningItems(const TVokabel &v)
{
    QStringList items;
    for (const QString &meaning : v.Bedeutung)
        if (!meaning.isEmpty())
            SplitMeaningList(meaning, items);
    items.removeAll(QString());
    return items;
}

// A list of faults, one a line, for a failure message.
std::string lines(const QStringList &faults)
{
    return faults.join(u'\n').toStdString();
}

QString describe(const Library &library, const TVokabel &v)
{
    return v.Vokabel + QStringLiteral(" (") + library.name + u')';
}

// A German text as a learner tells it from another: "(der) See" is "der see" and differs from
// "die see", and a note in parentheses ("vor (zeitlich)") keeps it apart from the bare word.
QString germanKey(const QString &text)
{
    static const QRegularExpression article(QStringLiteral("^\\((der|die|das|der/die)\\) "));
    QString t = text.simplified();
    if (const QRegularExpressionMatch m = article.match(t); m.hasMatch())
        t = m.captured(1) + u' ' + t.mid(m.capturedLength());
    return t.toLower();
}

// A French word as a learner tells it from another: without its article and gender mark but with
// the gender they show ("(le) verre" and "verre (m)" are one word, "(le) tour" and "(la) tour" are
// two), an adjective by its first form ("bon, bonne"), "(se) laver" as "se laver".
QString frenchKey(const QString &text)
{
    static const QRegularExpression mark(QStringLiteral(" \\((m|f|mf|mpl|fpl)\\)$"));
    static const QRegularExpression article(QStringLiteral("^(?:\\((le|la|les|l')\\) ?|(le|la|les) |(l'))"));
    QString t = text.simplified();
    QString gender;
    if (const QRegularExpressionMatch m = mark.match(t); m.hasMatch()) {
        gender = m.captured(1);
        t.chop(m.capturedLength());
    }
    if (const QRegularExpressionMatch m = article.match(t); m.hasMatch()) {
        const QString a = m.captured(1) + m.captured(2) + m.captured(3);
        t = t.mid(m.capturedLength());
        if (gender.isEmpty())
            gender = a == QLatin1String("le")    ? QStringLiteral("m")
                     : a == QLatin1String("la")  ? QStringLiteral("f")
                     : a == QLatin1String("les") ? QStringLiteral("pl")
                                                 : QStringLiteral("?");
    }
    t = t.section(QStringLiteral(", "), 0, 0).remove(u'(').remove(u')');
    return t.toLower() + u'|' + gender;
}

// What one entry says about the two languages, as keys.
struct Senses
{
    QSet<QString> german;   // the German texts it pairs with its French
    QSet<QString> french;   // the French words it accepts or asks
    QSet<QString> shown;    // what a multiple-choice task shows of it as a choice (its first meaning)
    QSet<QString> accepted; // what its own task accepts as the answer
};

Senses sensesOf(const TVokabel &v)
{
    Senses s;
    const auto keyOfAnswer = v.Deutsch ? frenchKey : germanKey;
    for (const QString &item : meaningItems(v))
        s.accepted.insert(keyOfAnswer(item));
    QStringList first;
    SplitMeaningList(v.Bedeutung[0], first);
    for (const QString &item : std::as_const(first))
        if (!item.isEmpty())
            s.shown.insert(keyOfAnswer(item));
    if (v.Deutsch) {
        s.german.insert(germanKey(v.Vokabel));
        s.french = s.accepted;
    } else {
        s.german = s.accepted;
        s.french.insert(frenchKey(v.Vokabel));
    }
    return s;
}

// The characters a learner types on a German keyboard, with F1 for the French accents.
bool typable(QChar c)
{
    if (c.unicode() >= 32 && c.unicode() < 127)
        return true;
    if (QStringLiteral(u"äöüÄÖÜß").contains(c))
        return true;
    return std::any_of(AccentGroups.begin(), AccentGroups.end(),
                       [c](const QString &group) { return group.contains(c); });
}

bool startsWithArticle(const QString &form)
{
    static const QRegularExpression article(QStringLiteral("^(le |la |les |l')"));
    return article.match(form).hasMatch();
}

// "le" or "la" before a vowel, where French elides: "le hiver" is never French, "l'hiver" is.
bool missesElision(const QString &form)
{
    static const QRegularExpression elision(QStringLiteral(u"^(le|la) [aeiouâàéèêëîïôöûùüœ]"),
                                            QRegularExpression::CaseInsensitiveOption);
    return elision.match(form).hasMatch();
}

// The French side of a noun tells its gender: by its article ("(le) pain", "(la) maison") or by a
// gender mark ("(l')eau (f)", "(les) gants (mpl)", "élève (mf)").
bool showsGender(const QString &french)
{
    static const QRegularExpression article(QStringLiteral("^(\\((le|la|le/la)\\) |le |la |un |une )"));
    static const QRegularExpression mark(QStringLiteral(" \\((m|f|mf|mpl|fpl)\\)$"));
    const QString t = StripComments(french);
    return article.match(t).hasMatch() || mark.match(t).hasMatch();
}

} // namespace

TEST(CourseLibraries, ReadCompletelyWithAGapInEveryContext)
{
    const QString folder = libraryFolder();
    int libraries = 0, frenchFirst = 0, contexts = 0;
    for (const qor::path::Entry &e : qor::path::list(folder)) {
        if (qor::path::extensionOf(e.name) != QLatin1String(".asc"))
            continue;
        SCOPED_TRACE(e.name.toStdString());
        ++libraries;
        TVocLib lib;
        const int count = lib.LoadFromFile(folder + e.name, true);
        EXPECT_GE(count, 60);
        EXPECT_LE(count, 100);
        EXPECT_EQ(lib.VocCount(false), count) << "no incomplete entry";
        EXPECT_FALSE(lib.Comments.isEmpty());
        for (int i = 0; i < count; ++i) {
            const TVokabel &v = lib.Items[i];
            EXPECT_LT(v.Wortart, 8);
            frenchFirst += v.Deutsch ? 0 : 1;
            for (const QString &k : v.Kontext) {
                if (k.isEmpty())
                    continue;
                ++contexts;
                const qsizetype open = k.indexOf(u'['), close = k.lastIndexOf(u']');
                EXPECT_TRUE(open > 0 || (open == 0 && close > 1)) << k.toStdString();
                EXPECT_GT(close, open + 1) << k.toStdString();
            }
        }
    }
    // The course's themes, their French words and the sentences that show them in use, so that a
    // lost file or a lost entry shows.
    EXPECT_GE(libraries, 21);
    EXPECT_GE(frenchFirst, 1180);
    EXPECT_GE(contexts, 1224);
}

// The rules of content/README for what a learner meets: a cloze of a French-first entry shows its
// German meaning (the show-meaning flag of every context with a gap is on) and its gap does not
// open the sentence (the answer would need a capital that neither the word nor the hint shows),
// German-first entries have no context (their first meaning, the tip of a cloze, is the French
// answer), and a German noun is accepted with and without its article.
TEST(CourseLibraries, FollowTheRulesForLearners)
{
    for (const Library &library : courseLibraries()) {
        for (const TVokabel &v : library.entries) {
            SCOPED_TRACE(describe(library, v).toStdString());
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

// "Sprache" admits entries by their first side: "Deutsch - Französisch" asks only German-first
// entries, and "Beides" asks them as often as they are there. Every theme offers its core words
// both ways.
TEST(CourseLibraries, AskAGoodShareFromGermanToFrench)
{
    int entries = 0, germanFirst = 0;
    for (const Library &library : courseLibraries()) {
        SCOPED_TRACE(library.name.toStdString());
        const auto german = std::count_if(library.entries.begin(), library.entries.end(),
                                          [](const TVokabel &v) { return v.Deutsch; });
        EXPECT_GE(german * 3, library.entries.size());
        entries += int(library.entries.size());
        germanFirst += int(german);
    }
    ASSERT_GT(entries, 0);
    EXPECT_GE(germanFirst * 100, entries * 40) << germanFirst << " of " << entries << " entries";
}

// A French noun shows whether it is masculine or feminine, on either side of its entry: "(l')eau"
// and "(les) gants" do not, "(l')eau (f)" and "(les) gants (mpl)" do. A German-first noun's answer
// is accepted with its article and without it, elided where French elides.
TEST(CourseLibraries, ShowTheGenderOfEveryNoun)
{
    QStringList hidden, untypedArticle;
    int nouns = 0;
    for (const Library &library : courseLibraries()) {
        for (const TVokabel &v : library.entries) {
            if (v.Wortart != 0)
                continue;
            const QStringList french = v.Deutsch ? meaningItems(v) : QStringList{v.Vokabel};
            for (const QString &word : french) {
                ++nouns;
                if (!showsGender(word))
                    hidden.append(word + QStringLiteral(" (") + library.name + u')');
                if (!v.Deutsch)
                    continue;
                QStringList forms;
                AddMeaningForms(word, forms);
                const bool with = std::any_of(forms.begin(), forms.end(), startsWithArticle);
                const bool without = !std::all_of(forms.begin(), forms.end(), startsWithArticle);
                if (!with || !without || std::any_of(forms.begin(), forms.end(), missesElision))
                    untypedArticle.append(word + QStringLiteral(": ") + forms.join(QStringLiteral(" | ")));
            }
        }
    }
    EXPECT_GE(nouns, 1140);
    EXPECT_TRUE(hidden.isEmpty()) << lines(hidden);
    EXPECT_TRUE(untypedArticle.isEmpty()) << lines(untypedArticle);
}

// Every answer the trainer expects can be typed: a German-first entry's French, a French-first
// entry's German and the words of its gaps, each in every accepted form, in characters of a German
// keyboard and the accents F1 gives. A French answer holds no "?" or "!": French puts a blank before
// them and a learner may not, and an exact comparison cannot accept both without a second meaning
// that only repeats the first.
TEST(CourseLibraries, AcceptOnlyAnswersALearnerCanType)
{
    QStringList faults;
    for (const Library &library : courseLibraries()) {
        for (const TVokabel &v : library.entries) {
            QStringList forms;
            AddMeaningForms(v.Bedeutung[0], forms);
            AddMeaningForms(v.Bedeutung[1], forms);
            for (const QString &sentence : v.Kontext) {
                int start = 0, end = 0;
                if (FindContextGap(sentence, start, end) && start > 0)
                    AddMeaningForms(sentence.mid(start, end - start - 1).replace(u'*', v.Vokabel), forms);
            }
            if (forms.isEmpty() || forms.first().isEmpty())
                faults.append(describe(library, v) + QStringLiteral(": no answer"));
            for (const QString &form : std::as_const(forms)) {
                if (!std::all_of(form.begin(), form.end(), typable))
                    faults.append(describe(library, v) + QStringLiteral(": ") + form);
                if (v.Deutsch && (form.contains(u'?') || form.contains(u'!')))
                    faults.append(describe(library, v) + QStringLiteral(": ") + form);
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << lines(faults);
}

// With all libraries selected, a question must have one right answer. Within a word class (the task
// page names it, and multiple-choice alternatives come from it):
// - a German text belongs to one French word: "vor" for avant and for devant leaves a learner asked
//   "vor" two answers; "vor (zeitlich)" and "vor (räumlich)" tell them apart. A German-first entry
//   and the French-first entry of the same word share their German, and so they agree.
// - no choice of a multiple-choice task is another answer to the question: the first meaning of one
//   entry is not among the accepted meanings of another of the same side. Choices whose word or first
//   meaning are the same text are never offered together (VokabelClash), so they do not count.
TEST(CourseLibraries, GiveEveryQuestionOneRightAnswer)
{
    struct Entry
    {
        const Library *library;
        const TVokabel *v;
        Senses senses;
    };
    const QList<Library> libraries = courseLibraries();
    QList<Entry> entries;
    for (const Library &library : libraries)
        for (const TVokabel &v : library.entries)
            entries.append({&library, &v, sensesOf(v)});

    QStringList doubles;
    const auto report = [&](const QString &what, const Entry &a, const Entry &b) {
        doubles.append(QStringLiteral("%1 (%2): %3 / %4")
                           .arg(what, WortartKurz[a.v->Wortart], describe(*a.library, *a.v),
                                describe(*b.library, *b.v)));
    };
    QHash<QString, QList<int>> byGerman;
    for (int i = 0; i < entries.size(); ++i)
        for (const QString &german : std::as_const(entries[i].senses.german))
            byGerman[QString::number(entries[i].v->Wortart) + u'|' + german].append(i);
    for (auto it = byGerman.cbegin(); it != byGerman.cend(); ++it)
        for (qsizetype i = 0; i < it->size(); ++i)
            for (qsizetype j = i + 1; j < it->size(); ++j) {
                const Entry &a = entries[(*it)[i]], &b = entries[(*it)[j]];
                if (!a.senses.french.intersects(b.senses.french))
                    report(it.key().section(u'|', 1), a, b);
            }
    for (const Entry &a : std::as_const(entries))
        for (const Entry &b : std::as_const(entries))
            if (&a != &b && a.v->Deutsch == b.v->Deutsch && a.v->Wortart == b.v->Wortart &&
                !VokabelClash(*a.v, *b.v) && b.senses.shown.intersects(a.senses.accepted))
                report(QStringLiteral("choice ") + b.v->Bedeutung[0], a, b);
    EXPECT_TRUE(doubles.isEmpty()) << lines(doubles);
}

// The demo course's libraries, as the build assembles them into the course folder.
#include "coursedata/bibliothek.h"
#include "coursedata/labtopics.h"
#include "coursedata/meaningforms.h"
#include "coursedata/meanings.h"
#include "coursedata/res.h"
#include "coursedata/texthelpers.h"
#include "coursedata/voclib.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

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

// The lines of a source file of the course's resources, one by one, as the programs' resource
// reader hands them out; the file's last line break ends its last line.
std::function<bool(QString &)> sourceLines(const QString &name)
{
    auto lines = std::make_shared<QStringList>(
        QString::fromUtf8(qor::files::read(qEnvironmentVariable("QOR_TEST_SOURCE_DIR") +
                                           QStringLiteral("/content/resources/") + name))
            .remove(u'\r')
            .split(u'\n'));
    if (!lines->isEmpty() && lines->last().isEmpty())
        lines->removeLast();
    auto next = std::make_shared<qsizetype>(0);
    return [lines, next](QString &line) {
        if (*next >= lines->size())
            return false;
        line = (*lines)[(*next)++];
        return true;
    };
}

// The built-in word list (resource 2): it offers multiple-choice alternatives, and its pairs are
// what learners commonly answer.
Library builtInWordList()
{
    const TRes res(sourceLines(QStringLiteral("wordlist.txt")));
    return {QStringLiteral("Wortliste"), QList<TVokabel>(res.Items.begin(), res.Items.begin() + res.Count)};
}

// The lab's sentences (resource 1), both accepted spellings of each.
QStringList labSentences()
{
    QStringList sentences;
    for (const TThema &topic : qor::readLabTopics(sourceLines(QStringLiteral("lab.txt"))))
        for (const TSatz &s : topic.Saetze)
            sentences << s.Franzoesisch << s.Alternative;
    return sentences;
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

// A German text as a learner reads it in a question: its words with the article it shows, and apart
// from them what its notes in parentheses or square brackets add ("(die) Tasche (zum Tragen)" is
// "die tasche" noted "zum tragen", "(bei jemandem) anrufen" is "anrufen" noted "bei jemandem").
struct GermanReading
{
    QString words;
    QString note;
};

GermanReading readGerman(const QString &text)
{
    static const QRegularExpression article(QStringLiteral("^\\(?(der|die|das|der/die)\\)? "));
    static const QRegularExpression note(QStringLiteral("[(\\[]([^()\\[\\]]*)[)\\]]"));
    QString t = text.simplified();
    QString words;
    if (const QRegularExpressionMatch m = article.match(t); m.hasMatch()) {
        words = m.captured(1) + u' ';
        t = t.mid(m.capturedLength());
    }
    QStringList notes;
    for (const QRegularExpressionMatch &m : note.globalMatch(t))
        notes.append(m.captured(1).simplified());
    words += QString(t).remove(note);
    return {words.simplified().toLower(), notes.join(u'|').toLower()};
}

// The French a learner types for an entry's French word: every form it accepts, and an adjective's
// forms one by one ("bon, bonne").
QStringList typedForms(const QString &french)
{
    QStringList forms;
    AddMeaningForms(french, forms);
    for (const QString &item : french.split(QStringLiteral(", ")))
        AddMeaningForms(item, forms);
    return forms;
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

// With all libraries selected, a question must have one right answer:
// - a German text belongs to one French word, whatever the word classes: "vor" for avant and for
//   devant leaves a learner asked "vor" two answers; "vor (zeitlich)" and "vor (räumlich)" tell them
//   apart. A task names its word class only in a small grey label that a learner reads past, so
//   "gut" for bon and for bien needs notes as well. A German-first entry and the French-first entry
//   of the same word share their German, and so they agree.
// - within a word class (multiple-choice alternatives come from it), no choice of a multiple-choice
//   task is another answer to the question: the first meaning of one entry, of the libraries or the
//   word list, is not among the accepted meanings of another of the same side. Choices whose word or
//   first meaning are the same text are never offered together (VokabelClash), so they do not count.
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
    // Alternatives come from the word list too where the selected libraries have fewer than five
    // others of the kind: so it may be for a library selected alone.
    const Library wordList = builtInWordList();
    QList<Entry> wordListChoices;
    for (const TVokabel &v : wordList.entries)
        wordListChoices.append({&wordList, &v, sensesOf(v)});
    QHash<QString, int> kinds;
    const auto kindIn = [](const Entry &e) {
        return e.library->name + QStringLiteral("|%1|%2").arg(e.v->Wortart).arg(e.v->Deutsch);
    };
    for (const Entry &e : std::as_const(entries))
        ++kinds[kindIn(e)];

    QStringList doubles;
    const auto report = [&](const QString &what, const Entry &a, const Entry &b) {
        doubles.append(QStringLiteral("%1 (%2): %3 / %4")
                           .arg(what, WortartKurz[a.v->Wortart], describe(*a.library, *a.v),
                                describe(*b.library, *b.v)));
    };
    QHash<QString, QList<int>> byGerman;
    for (int i = 0; i < entries.size(); ++i)
        for (const QString &german : std::as_const(entries[i].senses.german))
            byGerman[german].append(i);
    for (auto it = byGerman.cbegin(); it != byGerman.cend(); ++it)
        for (qsizetype i = 0; i < it->size(); ++i)
            for (qsizetype j = i + 1; j < it->size(); ++j) {
                const Entry &a = entries[(*it)[i]], &b = entries[(*it)[j]];
                if (!a.senses.french.intersects(b.senses.french))
                    report(it.key(), a, b);
            }
    const auto offered = [&](const Entry &a, const Entry &b) {
        if (a.v != b.v && a.v->Deutsch == b.v->Deutsch && a.v->Wortart == b.v->Wortart &&
            !VokabelClash(*a.v, *b.v) && b.senses.shown.intersects(a.senses.accepted))
            report(QStringLiteral("choice ") + b.v->Bedeutung[0], a, b);
    };
    for (const Entry &a : std::as_const(entries)) {
        for (const Entry &b : std::as_const(entries))
            offered(a, b);
        if (kinds[kindIn(a)] <= 5)
            for (const Entry &b : std::as_const(wordListChoices))
                offered(a, b);
    }
    EXPECT_TRUE(doubles.isEmpty()) << lines(doubles);
}

// A German-first question accepts the French that learners commonly give for its German: where
// another entry (of any library or of the word list, of any word class) pairs the same German with
// another French word, the question accepts that word too, or a note tells the two apart ("(die)
// Tasche (zum Tragen)" for sac, "(die) Tasche (an der Kleidung)" for poche). A note on the other
// entry alone does not: asked "(das) Zimmer", a learner answers chambre, which "(das) Zimmer (im
// Hotel)" gives.
TEST(CourseLibraries, AcceptTheAnswersLearnersGiveToAGermanQuestion)
{
    struct Pairing
    {
        const Library *library;
        const TVokabel *v;
        GermanReading german;
        QString shown;  // the German as the entry shows it
        QString french; // the French word it pairs with it
    };
    QList<Library> sources = courseLibraries();
    sources.append(builtInWordList());
    QList<Pairing> pairings;
    for (const Library &library : std::as_const(sources))
        for (const TVokabel &v : library.entries) {
            if (v.Deutsch) {
                pairings.append({&library, &v, readGerman(v.Vokabel), v.Vokabel, v.Bedeutung[0]});
                continue;
            }
            for (const QString &german : meaningItems(v))
                pairings.append({&library, &v, readGerman(german), german, v.Vokabel});
        }

    QStringList refused;
    QSet<QString> told; // a question and a French word it refuses, once
    int questions = 0;
    for (const Library &library : std::as_const(sources)) {
        if (&library == &sources.last())
            continue; // the word list is never asked
        for (const TVokabel &q : library.entries) {
            if (!q.Deutsch)
                continue;
            ++questions;
            const GermanReading asked = readGerman(q.Vokabel);
            QStringList accepted;
            AddMeaningForms(q.Bedeutung[0], accepted);
            AddMeaningForms(q.Bedeutung[1], accepted);
            for (const Pairing &p : std::as_const(pairings)) {
                if (p.v == &q || p.german.words != asked.words ||
                    !(asked.note.isEmpty() || asked.note == p.german.note))
                    continue;
                const QStringList given = typedForms(p.french);
                const QString question = describe(library, q);
                if (std::none_of(given.begin(), given.end(),
                                 [&](const QString &form) { return accepted.contains(form); }) &&
                    !told.contains(question + u'|' + p.french)) {
                    told.insert(question + u'|' + p.french);
                    refused.append(QStringLiteral("%1 refuses %2, which %3 gives for %4")
                                       .arg(question, p.french, p.library->name, p.shown));
                }
            }
        }
    }
    EXPECT_GE(questions, 800);
    EXPECT_TRUE(refused.isEmpty()) << refused.size() << " refused answers:\n" << lines(refused);
}

// The lab and the libraries' sentences spell a French compound noun as the libraries and the word
// list do: a learner who met "(le) petit-déjeuner" in a library and types it in the lab's dictation
// must not be told that "le petit déjeuner" was meant.
TEST(CourseLibraries, TheLabAndTheSentencesSpellCompoundsAsTheLibrariesDo)
{
    QList<Library> sources = courseLibraries();
    sources.append(builtInWordList());
    QSet<QString> compounds;
    QStringList texts = labSentences();
    ASSERT_GE(texts.size(), 1000);
    for (const Library &library : std::as_const(sources))
        for (const TVokabel &v : library.entries) {
            if (v.Wortart == 0)
                for (const QString &french : v.Deutsch ? meaningItems(v) : QStringList{v.Vokabel})
                    if (const QString word = frenchKey(StripComments(french)).section(u'|', 0, 0);
                        word.contains(u'-'))
                        compounds.insert(word);
            if (!v.Deutsch)
                for (const QString &sentence : v.Kontext)
                    texts.append(QString(sentence).remove(u'[').remove(u']'));
        }
    EXPECT_GE(compounds.size(), 20);
    QStringList faults;
    for (const QString &compound : std::as_const(compounds)) {
        const QRegularExpression spaced(
            QStringLiteral("\\b") + QRegularExpression::escape(QString(compound).replace(u'-', u' ')) +
                QStringLiteral("\\b"),
            QRegularExpression::CaseInsensitiveOption);
        for (const QString &text : std::as_const(texts))
            if (text.contains(spaced))
                faults.append(compound + QStringLiteral(": ") + text);
    }
    EXPECT_TRUE(faults.isEmpty()) << lines(faults);
}

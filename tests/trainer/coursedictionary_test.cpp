// The course's dictionary as the build ships it (f_d.qor and d_f.qor in the course folder), read as
// the course's authors, a learner and a teacher read it: the libraries' words lead their entries,
// no meaning is borrowed from an idiom, the common meaning comes first, nothing is there twice, and
// a teacher's list of common words (coursedictionary_teacher.txt) shows a right first meaning.
#include "coursedata/lookupkey.h"
#include "coursedata/meanings.h"
#include "coursedata/voclib.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "tests/support/scripted_ui.h"
#include "trainer/common/builtinwordlist.h"
#include "trainer/trainerdatabase.h"

#include <QRegularExpression>
#include <cstdio>
#include <gtest/gtest.h>

using namespace qor;

namespace {

QString courseFolder()
{
    return path::withTrailingBackslash(path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR")));
}

QStringList meaningsOf(const QString &list)
{
    QStringList items;
    if (!list.isEmpty())
        SplitMeaningList(list, items);
    items.removeAll(QString());
    return items;
}

QStringList meaningsOf(const TVokabel &v)
{
    return meaningsOf(v.Bedeutung[0]) + meaningsOf(v.Bedeutung[1]);
}

// The gender a course word shows by its mark or its article; empty when neither says it.
QString genderOf(const QString &word)
{
    static const QRegularExpression mark(QStringLiteral("\\s\\((m|f|mf|mpl|fpl)\\)$"));
    if (const QRegularExpressionMatch m = mark.match(word.trimmed()); m.hasMatch())
        return m.captured(1);
    const QString w = word.trimmed().toLower();
    if (w.startsWith(QLatin1String("(le) ")) || w.startsWith(QLatin1String("le ")))
        return QStringLiteral("m");
    if (w.startsWith(QLatin1String("(la) ")) || w.startsWith(QLatin1String("la ")))
        return QStringLiteral("f");
    return QString();
}

bool hasGenderMark(const QString &word)
{
    return !genderOf(word).isEmpty() && word.trimmed().endsWith(u')');
}

// A comma of the course's own goes into square brackets in the dictionary, where the editor's
// meaning check accepts it ("Sehr gut, danke" is "Sehr gut[,] danke"): compared as the course writes it.
QString asWritten(const QString &meaning)
{
    return QString(meaning).replace(QStringLiteral("[,]"), QStringLiteral(","));
}

struct Library
{
    QString name;
    QList<TVokabel> entries;
};

// The libraries of the course folder, in the order of their names.
QList<Library> shippedLibraries()
{
    const QString folder = courseFolder() + QStringLiteral("Vokabeln (F)\\Grundwortschatz\\");
    QList<Library> out;
    for (const path::Entry &e : path::list(folder)) {
        if (path::extensionOf(e.name) != QLatin1String(".asc"))
            continue;
        TVocLib lib;
        lib.LoadFromFile(folder + e.name, true);
        out.append({e.name, lib.Items.mid(0, lib.VocCount(false))});
    }
    return out;
}

// Both halves of the shipped dictionary, with the entries of each word (by the editor's key).
struct ShippedDictionary
{
    ShippedDictionary()
    {
        db.Direction = 1;
        db.LoadFromFile(courseFolder() + QStringLiteral("d_f.qor"));
        db.Direction = 0;
        db.LoadFromFile(courseFolder() + QStringLiteral("f_d.qor"));
        for (int d : {0, 1})
            for (const auto &e : db.Entries[size_t(d)])
                byKey[size_t(d)][FoldedLookupKey(e->Vokabel)].append(e.get());
    }

    // The entry of a course word: its key and class, and the gender its article or mark gives.
    const TXDBEintrag *entryOf(int d, const QString &word, int type) const
    {
        const QString gender = d == 0 && type == 1 ? genderOf(word) : QString();
        const TXDBEintrag *unmarked = nullptr;
        for (const TXDBEintrag *e : byKey[size_t(d)].value(FoldedLookupKey(word))) {
            if (e->Wortart != type)
                continue;
            if (gender.isEmpty() || e->Vokabel.endsWith(QStringLiteral(" (") + gender + u')'))
                return e;
            if (!hasGenderMark(e->Vokabel) && !unmarked)
                unmarked = e;
        }
        return unmarked;
    }

    bool holds(int d, const QString &word, const QString &meaning) const
    {
        const QString k = FoldedLookupKey(meaning);
        for (const TXDBEintrag *e : byKey[size_t(d)].value(FoldedLookupKey(word)))
            for (const QString &m : meaningsOf(e->Bedeutung))
                if (FoldedLookupKey(asWritten(m)) == k)
                    return true;
        return false;
    }

    // The entries of a written word in a direction, as the page shows them.
    QList<const TXDBEintrag *> written(int d, const QString &word) const
    {
        QList<const TXDBEintrag *> out;
        for (const TXDBEintrag *e : byKey[size_t(d)].value(FoldedLookupKey(word)))
            if (e->Vokabel == word)
                out.append(e);
        return out;
    }

    test::ScriptedUi ui;
    TTrainerDatabase db;
    std::array<QHash<QString, QList<const TXDBEintrag *>>, 2> byKey;
};

QString shown(const TXDBEintrag *e)
{
    return e ? e->Vokabel + QStringLiteral(" = ") + e->Bedeutung : QStringLiteral("(kein Eintrag)");
}

} // namespace

// Every entry of the libraries is an entry of its direction, of its class and gender, with the
// library's meanings as written (a comma of their own in square brackets), in the library's order
// and before anything the free source adds (an entry two libraries share has the first library's
// meanings, then the second's).
TEST(CourseDictionary, LibraryEntriesLeadTheirDictionaryEntries)
{
    ShippedDictionary dict;
    ASSERT_TRUE(dict.ui.messages().isEmpty()) << dict.ui.messageTexts().join(u'\n').toStdString();
    const QList<Library> libraries = shippedLibraries();
    ASSERT_GE(libraries.size(), 21);

    QHash<const TXDBEintrag *, QStringList> ownMeanings; // what the libraries give each entry, in order
    int entries = 0, leading = 0, leadingByKey = 0;
    QStringList faults;
    for (const Library &lib : libraries) {
        for (const TVokabel &v : lib.entries) {
            ++entries;
            const int d = v.Deutsch ? 1 : 0;
            const TXDBEintrag *e = dict.entryOf(d, v.Vokabel, v.Wortart + 1);
            if (!e) {
                faults << lib.name + QStringLiteral(": ") + v.Vokabel + QStringLiteral(" fehlt");
                continue;
            }
            QStringList &own = ownMeanings[e];
            for (const QString &m : meaningsOf(v))
                if (!own.contains(m))
                    own.append(m);
            const QString first = asWritten(meaningsOf(e->Bedeutung).value(0));
            leading += first == meaningsOf(v).value(0);
            leadingByKey += SameLookupKey(first, meaningsOf(v).value(0));
        }
    }
    for (auto it = ownMeanings.cbegin(); it != ownMeanings.cend(); ++it) {
        QStringList meanings = meaningsOf(it.key()->Bedeutung);
        for (QString &m : meanings)
            m = asWritten(m);
        if (meanings.mid(0, it.value().size()) != it.value())
            faults << shown(it.key()) + QStringLiteral("   (die Bibliotheken: ") +
                          it.value().join(QStringLiteral("; ")) + u')';
    }
    std::printf("library entries whose own first meaning leads their dictionary entry: %d of %d as written, "
                "%d by the editor's key\n",
                leading, entries, leadingByKey);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " Fehler:\n" << faults.join(u'\n').toStdString();
}

// And the other way: every meaning of a library entry finds the entry's word in the other
// direction, whatever class the meaning has there.
TEST(CourseDictionary, EveryMeaningOfALibraryEntryFindsItsWordTheOtherWay)
{
    ShippedDictionary dict;
    QStringList faults;
    for (const Library &lib : shippedLibraries())
        for (const TVokabel &v : lib.entries)
            for (const QString &m : meaningsOf(v))
                if (!dict.holds(v.Deutsch ? 0 : 1, m, v.Vokabel))
                    faults << lib.name + QStringLiteral(": ") + m + QStringLiteral(" -> ") + v.Vokabel;
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " Fehler:\n" << faults.join(u'\n').toStdString();
}

// A translation the source gives an idiom or a phrase is no meaning of a single word in it, and no
// single word has a phrase class that the course does not give it.
TEST(CourseDictionary, NoMeaningIsBorrowedFromAPhrase)
{
    ShippedDictionary dict;
    struct Case
    {
        int direction;
        const char *word;
        const char *meaning;
    };
    const Case borrowed[] = {
        {0, "bon", "wie Titte mit Ei schmecken"},
        {0, "aller", "jemanden bringen keine zehn Pferde irgendwohin"},
        {0, "abaisser", "Rad fahren"},
        {0, "accoucher", "die Katze aus dem Sack lassen"},
        {0, "mettre", "einig"},
        {0, "eau (f)", "Meeressaum"},
        {1, "Wasser", "eau plate"},
    };
    for (const Case &c : borrowed) {
        SCOPED_TRACE(c.word);
        for (const TXDBEintrag *e : dict.written(c.direction, QString::fromUtf8(c.word))) {
            EXPECT_FALSE(meaningsOf(e->Bedeutung).contains(QString::fromUtf8(c.meaning)))
                << shown(e).toStdString();
        }
    }
    EXPECT_TRUE(dict.written(0, QStringLiteral("mettre")).size() == 1 &&
                dict.written(0, QStringLiteral("mettre")).first()->Wortart == 2)
        << "mettre is a verb only";

    // The course's own phrases: a library or the built-in word list may class a single word so.
    QSet<QString> coursePhrases[2];
    QList<TVokabel> own;
    for (const Library &lib : shippedLibraries())
        own += lib.entries;
    const std::unique_ptr<TRes> wordList = readBuiltInWordList();
    own += QList<TVokabel>(wordList->Items.begin(), wordList->Items.begin() + wordList->Count);
    for (const TVokabel &v : own)
        if (v.Wortart == 4 || v.Wortart == 5)
            coursePhrases[v.Deutsch ? 1 : 0].insert(FoldedLookupKey(v.Vokabel));
    for (int d : {0, 1}) {
        int singleWords = 0;
        QStringList faults;
        for (const auto &e : dict.db.Entries[size_t(d)]) {
            QString written = e->Vokabel;
            if (hasGenderMark(written))
                written = written.left(written.lastIndexOf(QStringLiteral(" (")));
            if ((e->Wortart != 5 && e->Wortart != 6) || written.contains(u' '))
                continue;
            ++singleWords;
            if (!coursePhrases[d].contains(FoldedLookupKey(e->Vokabel)))
                faults << shown(e.get());
        }
        std::printf("%s: %d single words with a phrase class, %d of them not the course's\n",
                    d ? "German-French" : "French-German", singleWords, int(faults.size()));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

// The common meaning comes first: a word's own meaning before the colloquial, crude or figurative
// one the source lists first, and a sense the source calls colloquial, vulgar, pejorative,
// figurative or dated never leads where the entry has another.
TEST(CourseDictionary, TheCommonMeaningLeads)
{
    ShippedDictionary dict;
    struct Case
    {
        int direction;
        const char *word;
        QStringList first;
        QStringList absent;
    };
    const Case cases[] = {
        {0, "tante (f)", {QStringLiteral("Tante")}, {}},
        {1, "sterben", {QStringLiteral("mourir")}, {}},
        {1, "Wein", {QStringLiteral("vin")}, {}},
        {0,
         "poulet (m)",
         {QStringLiteral("Hähnchen"), QStringLiteral("Huhn")},
         {QStringLiteral("Liebesbrief")}},
        {0, "année (f)", {QStringLiteral("Jahr")}, {QStringLiteral("-er")}},
        {0,
         "mettre",
         {QStringLiteral("anziehen"), QStringLiteral("legen"), QStringLiteral("stellen"),
          QStringLiteral("setzen")},
         {QStringLiteral("anfangen"), QStringLiteral("beginnen")}},
        {1,
         "Haus",
         {QStringLiteral("maison")},
         {QStringLiteral("gars"), QStringLiteral("type"), QStringLiteral("zig"), QStringLiteral("coquille")}},
        {1, "Wasser", {QStringLiteral("eau")}, {}},
        {0, "eau (f)", {QStringLiteral("Wasser")}, {}},
    };
    for (const Case &c : cases) {
        const QList<const TXDBEintrag *> entries = dict.written(c.direction, QString::fromUtf8(c.word));
        ASSERT_FALSE(entries.isEmpty()) << c.word;
        const QStringList meanings = meaningsOf(entries.first()->Bedeutung);
        EXPECT_TRUE(std::any_of(c.first.begin(), c.first.end(), [&](const QString &f) {
            return SameLookupKey(f, meanings.value(0));
        })) << shown(entries.first()).toStdString();
        for (const QString &a : c.absent)
            for (const QString &m : meanings)
                EXPECT_NE(FoldedLookupKey(m), FoldedLookupKey(a)) << shown(entries.first()).toStdString();
    }

    static const QRegularExpression note(QStringLiteral("\\((ugs|vulg|abw|fig)\\.\\)$|\\(veraltet\\)$"));
    for (int d : {0, 1}) {
        int noted = 0;
        QStringList faults;
        for (const auto &e : dict.db.Entries[size_t(d)]) {
            const QStringList meanings = meaningsOf(e->Bedeutung);
            const auto marked = std::count_if(meanings.begin(), meanings.end(),
                                              [](const QString &m) { return note.match(m).hasMatch(); });
            noted += int(marked);
            if (marked > 0 && marked < meanings.size() && note.match(meanings.first()).hasMatch())
                faults << shown(e.get());
        }
        std::printf("%s: %d meanings with a note of their register\n", d ? "German-French" : "French-German",
                    noted);
        EXPECT_GT(noted, 100) << "the notes the source gives are kept";
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

// A slang, crude or pejorative sense the source gives a common word without its register carries
// the course's note and comes after the entry's first meaning.
TEST(CourseDictionary, ACommonWordsSlangSenseCarriesItsNote)
{
    ShippedDictionary dict;
    struct Case
    {
        int direction;
        const char *word, *meaning, *note;
    };
    const Case cases[] = {
        {0, "tante (f)", "Schwuchtel", "(abw.)"}, {0, "poulet (m)", "Bulle", "(ugs.)"},
        {0, "boire", "saufen", "(ugs.)"},         {0, "chatte (f)", "Fotze", "(vulg.)"},
        {0, "crever", "verrecken", "(vulg.)"},    {0, "se casser", "abhauen", "(ugs.)"},
        {1, "Bulle", "flic", "(ugs.)"},           {1, "Kohle", "fric (m)", "(ugs.)"},
        {1, "Wagen", "bagnole (f)", "(ugs.)"},    {1, "verstehen", "piger", "(ugs.)"},
        {1, "Schnecke", "nana (f)", "(ugs.)"},    {1, "Schwein", "salopard (m)", "(vulg.)"},
        {1, "Hintern", "cul (m)", "(vulg.)"},     {1, "Kerl", "mec (m)", "(ugs.)"},
        {0, "joueur (m)", "Zocker", "(ugs.)"},    {1, "Mist", "merde (f)", "(vulg.)"},
    };
    for (const Case &c : cases) {
        const QList<const TXDBEintrag *> entries = dict.written(c.direction, QString::fromUtf8(c.word));
        ASSERT_FALSE(entries.isEmpty()) << c.word;
        // Of the word's entries (a noun and a small word, say), the one whose meaning it is.
        const QString noted = QString::fromUtf8(c.meaning) + u' ' + QString::fromUtf8(c.note);
        qsizetype at = -1;
        QStringList seen;
        for (const TXDBEintrag *e : entries) {
            at = std::max(at, meaningsOf(e->Bedeutung).indexOf(noted));
            seen << shown(e);
        }
        EXPECT_GT(at, 0) << noted.toStdString() << " in " << seen.join(QStringLiteral(" / ")).toStdString();
    }
}

// No word twice in a class, no meaning twice in an entry, no comma outside square brackets, and a
// saying the source split at its comma is one meaning again.
TEST(CourseDictionary, NoDuplicatesAndNoSplitSayings)
{
    ShippedDictionary dict;
    for (int d : {0, 1}) {
        QStringList faults;
        QSet<QString> seen;
        for (const auto &e : dict.db.Entries[size_t(d)]) {
            if (seen.contains(e->Vokabel + u'|' + QString::number(e->Wortart)))
                faults << QStringLiteral("zweimal: ") + shown(e.get());
            seen.insert(e->Vokabel + u'|' + QString::number(e->Wortart));
            QSet<QString> keys;
            for (const QString &m : meaningsOf(e->Bedeutung)) {
                if (keys.contains(FoldedLookupKey(m)))
                    faults << QStringLiteral("Bedeutung zweimal: ") + shown(e.get());
                keys.insert(FoldedLookupKey(m));
                QString outside = m;
                outside.remove(QRegularExpression(QStringLiteral("\\[[^\\]]*\\]")));
                if (outside.contains(u','))
                    faults << QStringLiteral("Komma: ") + shown(e.get());
            }
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.mid(0, 20).join(u'\n').toStdString();
    }
    struct Case
    {
        int direction;
        const char *word;
        const char *meaning;
    };
    const Case sayings[] = {
        {0, "aussitôt dit, aussitôt fait", "gesagt[,] getan"},
        {1, "gesagt, getan", "aussitôt dit[,] aussitôt fait"},
        {0, "aide-toi, le ciel t’aidera", "hilf dir selbst[,] dann hilft dir Gott"},
        {0, "après l’effort, le réconfort", "erst die Last[,] dann die Rast"},
    };
    for (const Case &c : sayings) {
        const QList<const TXDBEintrag *> entries = dict.written(c.direction, QString::fromUtf8(c.word));
        ASSERT_EQ(entries.size(), 1) << c.word;
        EXPECT_EQ(entries.first()->Bedeutung, QString::fromUtf8(c.meaning));
    }
}

// A teacher's list of common words in both directions: the first meaning the dictionary page shows
// is one the teacher accepts for at least 97 % of the words of each direction (every word that
// misses is printed), and no meaning the teacher calls wrong is there at all.
TEST(CourseDictionary, ATeachersListOfCommonWordsShowsARightFirstMeaning)
{
    ShippedDictionary dict;
    QSet<const TXDBEintrag *> inDirection[2];
    for (int d : {0, 1})
        for (const auto &e : dict.db.Entries[size_t(d)])
            inDirection[d].insert(e.get());

    const QString list =
        QString::fromUtf8(files::readNative(qEnvironmentVariable("QOR_TEST_SOURCE_DIR") +
                                            QStringLiteral("/tests/trainer/coursedictionary_teacher.txt")));
    static const QRegularExpression line(
        QStringLiteral("^(.+?)(?:\\s+<([^>]+)>)?\\s+=\\s+(.+?)(?:\\s+;\\s+nie:\\s+(.+))?$"));
    static const QRegularExpression mark(QStringLiteral("\\s\\((m|f|mf|mpl|fpl)\\)$"));
    int direction = -1;
    int words[2] = {0, 0}, right[2] = {0, 0};
    QStringList misses, wrongMeanings;
    for (const QString &raw : list.split(u'\n')) {
        const QString text = raw.trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        if (text == u"[Französisch-Deutsch]" || text == u"[Deutsch-Französisch]") {
            direction = text == u"[Französisch-Deutsch]" ? 0 : 1;
            continue;
        }
        const QRegularExpressionMatch m = line.match(text);
        ASSERT_TRUE(m.hasMatch() && direction >= 0) << "unreadable line: " << text.toStdString();
        const QString word = m.captured(1);
        int type = 0;
        if (m.hasCaptured(2)) {
            type =
                int(std::find(WortartKurz.begin(), WortartKurz.end(), m.captured(2)) - WortartKurz.begin()) +
                1;
            ASSERT_LE(type, 8) << "no word class: " << text.toStdString();
        }
        const QString gender = mark.match(word).hasMatch() ? mark.match(word).captured(1) : QString();
        const QString typed = word.left(word.size() - (gender.isEmpty() ? 0 : gender.size() + 3));
        QSet<QString> accepted, wrong;
        for (const QString &a : m.captured(3).split(u'|'))
            accepted.insert(FoldedLookupKey(a));
        for (const QString &w : m.captured(4).split(u'|', Qt::SkipEmptyParts))
            wrong.insert(FoldedLookupKey(w));
        ++words[direction];

        // The page: the entries of the typed word itself lead the results.
        dict.db.SearchFor(typed, false);
        const TXDBEintrag *entry = nullptr, *unmarked = nullptr;
        for (const TXDBEintrag *e : std::as_const(dict.db.Results)) {
            const bool own = e->Vokabel.compare(typed, Qt::CaseInsensitive) == 0 ||
                             e->Vokabel.startsWith(typed + QStringLiteral(" ("), Qt::CaseInsensitive);
            if (!own || !inDirection[direction].contains(e) || (type && e->Wortart != type))
                continue;
            if (gender.isEmpty() || e->Vokabel.endsWith(QStringLiteral(" (") + gender + u')')) {
                entry = e;
                break;
            }
            if (!hasGenderMark(e->Vokabel) && !unmarked)
                unmarked = e;
        }
        if (!entry)
            entry = unmarked;
        if (!entry) {
            misses << word + QStringLiteral(": nicht gefunden");
            continue;
        }
        const QStringList meanings = meaningsOf(entry->Bedeutung);
        QStringList found;
        for (const TXDBEintrag *e : dict.written(direction, entry->Vokabel))
            for (const QString &x : meaningsOf(e->Bedeutung))
                if (wrong.contains(FoldedLookupKey(x)))
                    found << x;
        if (!found.isEmpty())
            wrongMeanings << word + QStringLiteral(": ") + shown(entry) + QStringLiteral("   falsch: ") +
                                 found.join(QStringLiteral(", "));
        if (accepted.contains(FoldedLookupKey(meanings.value(0))) && found.isEmpty())
            ++right[direction];
        else
            misses << word + QStringLiteral(": ") + shown(entry);
    }
    std::printf("teacher's list: %d of %d French-German and %d of %d German-French words right\n", right[0],
                words[0], right[1], words[1]);
    for (const QString &m : std::as_const(misses))
        std::printf("  %s\n", qPrintable(m));
    EXPECT_GE(words[0], 200);
    EXPECT_GE(words[1], 200);
    EXPECT_TRUE(wrongMeanings.isEmpty()) << wrongMeanings.join(u'\n').toStdString();
    for (int d : {0, 1})
        EXPECT_GE(right[d] * 100, words[d] * 97) << (d ? "German-French" : "French-German");
}

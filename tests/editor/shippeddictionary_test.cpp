// The editor's dictionary side on the course's own data: every shipped library looked up in the
// shipped dictionary as the editor looks an entry up, and the shipped dictionary passing the
// editor's own checks.
#include "coursedata/bibliothek.h"
#include "coursedata/lookupkey.h"
#include "coursedata/meanings.h"
#include "coursedata/wordgender.h"
#include "coursedata/xdatabase.h"
#include "editor/dictionarycommands.h"
#include "editor/librarychecks.h"
#include "platform/winpath.h"
#include "tests/support/scripted_ui.h"

#include <QMap>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

using namespace qor;

namespace {

QString courseFolder()
{
    return path::withTrailingBackslash(path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR")));
}

// Both halves of the shipped dictionary, loaded as the editor's start-up loads them.
void loadShippedDictionary(TXDatabase &db)
{
    db.Direction = 1;
    db.LoadFromFile(courseFolder() + QStringLiteral("d_f.qor"));
    db.Direction = 0;
    db.LoadFromFile(courseFolder() + QStringLiteral("f_d.qor"));
}

class NoWindow : public DictionaryLinkView
{
public:
    void ShowEntry() override {}
    void GoToEntry(int) override {}
};

// The window as the checks see it: going to an entry makes it current, as the list does.
class ListWindow : public DictionaryLinkView
{
public:
    explicit ListWindow(TBibliothek &library) : lib(library) {}
    void ShowEntry() override {}
    void GoToEntry(int index) override { lib.Current = index; }
    TBibliothek &lib;
};

// The shipped libraries, each as the editor opens it.
QList<std::pair<QString, std::shared_ptr<TBibliothek>>> shippedLibraries()
{
    const QString folder = courseFolder() + QStringLiteral("Vokabeln (F)\\Grundwortschatz\\");
    QList<std::pair<QString, std::shared_ptr<TBibliothek>>> out;
    for (const path::Entry &e : path::list(folder)) {
        if (path::extensionOf(e.name) != QLatin1String(".asc"))
            continue;
        auto lib = std::make_shared<TBibliothek>();
        lib->LoadFromFile(folder + e.name, true);
        out.append({e.name, lib});
    }
    return out;
}

QStringList meaningItems(const QString &meanings)
{
    QStringList items;
    SplitMeaningList(meanings, items);
    items.removeAll(QString());
    return items;
}

bool shareAMeaning(const QString &a, const QString &b)
{
    const QStringList second = meaningItems(b);
    for (const QString &m : meaningItems(a))
        if (std::any_of(second.begin(), second.end(), [&](const QString &n) { return SameLookupKey(m, n); }))
            return true;
    return false;
}

struct Share
{
    int entries = 0, byKey = 0, byClass = 0, found = 0, nouns = 0, nounsFound = 0;
    QStringList missed;
};

} // namespace

// The libraries write "(la) famille", "(der) Vater", "se lever", "beau, belle"; the dictionary
// "famille (f)", "Vater", "se lever", "beau". German-first entries are looked up in the German-French
// half. An entry counts as found when the look-up shows the same word, of no other gender, in the same
// word class with at least one of the entry's meanings: a homograph ("livre (f)" = "Pfund" for
// "(le) livre") or a word of another class is not the entry's. Counted per side, so that neither
// side's share hides behind the other's.
TEST(ShippedDictionary, FindsTheLibrariesWordsWithTheirClassAndAMeaning)
{
    test::ScriptedUi ui;
    TXDatabase db;
    loadShippedDictionary(db);
    ASSERT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(u'\n').toStdString();
    ASSERT_GT(db.Entries[0].size(), 1000u);
    ASSERT_GT(db.Entries[1].size(), 1000u);

    Share sides[2];
    const auto libraries = shippedLibraries();
    ASSERT_GE(libraries.size(), 21);
    for (const auto &[name, lib] : libraries) {
        NoWindow window;
        DictionaryCommands dict(*lib, db, window);
        for (int i = 0; i < lib->VocCount(false); ++i) {
            lib->Current = i;
            dict.LookUp();
            Share &s = sides[lib->GetDeutsch(-1) ? 1 : 0];
            const bool byKey = SameWordAndGender(db.GetVokabel(-1), lib->GetVokabel(-1));
            const bool byClass = byKey && db.GetWortart(-1) == lib->GetWortart(-1) + 1;
            const QString own = lib->GetBedeutung(-1, 0) + QStringLiteral("; ") + lib->GetBedeutung(-1, 1);
            const bool found = byClass && shareAMeaning(own, db.GetBedeutung(-1));
            const bool noun = lib->GetWortart(-1) == 0;
            ++s.entries;
            s.byKey += byKey;
            s.byClass += byClass;
            s.found += found;
            s.nouns += noun;
            s.nounsFound += found && noun;
            if (!found)
                s.missed << lib->GetVokabel(-1);
        }
    }
    std::printf("Both sides: %d of %d entries found with their class and a meaning (%d with their class, "
                "%d by word)\n",
                sides[0].found + sides[1].found, sides[0].entries + sides[1].entries,
                sides[0].byClass + sides[1].byClass, sides[0].byKey + sides[1].byKey);
    for (int side : {0, 1}) {
        const Share &s = sides[side];
        std::printf("%s: %d of %d entries found with their class and a meaning (%d with their class, %d by "
                    "word), %d of %d nouns\n",
                    side ? "German-first" : "French-first", s.found, s.entries, s.byClass, s.byKey,
                    s.nounsFound, s.nouns);
        SCOPED_TRACE(side ? "German-first entries" : "French-first entries");
        SCOPED_TRACE(("missed: " + s.missed.join(QStringLiteral(", "))).toStdString());
        ASSERT_GT(s.entries, 0);
        // Floors below what the dictionary imported from FreeDict alone gives (86 % of the French-first
        // and 88 % of the German-first entries, 93 % and 95 % of the nouns); one built with the
        // libraries' own words gives all of them. Below the floors the editor would show the author
        // another word, or a word without the entry's meaning, for every fifth entry.
        EXPECT_GE(s.found * 100, s.entries * 80);
        if (s.nouns > 0) {
            EXPECT_GE(s.nounsFound * 100, s.nouns * 90);
        }
    }
}

// "Kontrollieren" of the dictionary window: no broken square bracket, no comma outside one and no
// semicolon without its blank in either half, so the check finds only what an author broke.
TEST(ShippedDictionary, PassesTheMeaningCheck)
{
    test::ScriptedUi ui;
    TXDatabase db;
    loadShippedDictionary(db);
    for (int direction : {0, 1}) {
        SCOPED_TRACE(direction ? "German-French" : "French-German");
        db.Direction = direction;
        db.Current[size_t(direction)] = 0;
        QStringList faults;
        // Each fault stops the check at its entry; the next run starts after it.
        while (faults.size() < 10 && db.CheckMeanings()) {
            faults << db.GetVokabel(-1) + QStringLiteral(": ") + db.GetBedeutung(-1) + QStringLiteral(" (") +
                          ui.messageTexts().last() + u')';
            ++db.Current[size_t(direction)];
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

// "Kontexte abgleichen" (F2) over every shipped library, started again after each entry it stops at,
// as an author would go on: whatever the dictionary holds, every meaning the author wrote is still
// there afterwards, written as the author wrote it, and what it adds holds no meaning twice.
TEST(ShippedDictionary, AligningEveryLibraryLosesNoMeaningOfTheAuthor)
{
    test::ScriptedUi ui;
    TXDatabase db;
    loadShippedDictionary(db);
    const auto libraries = shippedLibraries();
    ASSERT_GE(libraries.size(), 21);
    int entries = 0, extended = 0, added = 0, runs = 0;
    QMap<QString, int> stops; // by the reason's first words
    for (const auto &[name, lib] : libraries) {
        SCOPED_TRACE(name.toStdString());
        QList<QStringList> before;
        for (int i = 0; i < lib->VocCount(false); ++i)
            before << meaningItems(lib->GetBedeutung(i, 0)) + meaningItems(lib->GetBedeutung(i, 1));
        ListWindow window(*lib);
        DictionaryCommands dict(*lib, db, window);
        LibraryChecks checks(dict);
        lib->Current = 0;
        while (lib->Current < lib->VocCount(false)) {
            ui.clear();
            checks.Kontexteabgleichen();
            ++runs;
            ASSERT_EQ(ui.messages().size(), 1) << "one message at each stop";
            const QString why = ui.messageTexts().first().section(u'\r', 1, 1);
            if (ui.messageTexts().first().contains(QStringLiteral("bis zur letzten Vokabel")))
                break;
            ++stops[why.section(u' ', 0, 3)];
            ++lib->Current;
        }
        for (int i = 0; i < lib->VocCount(false); ++i) {
            SCOPED_TRACE(lib->GetVokabel(i).toStdString());
            const QStringList after =
                meaningItems(lib->GetBedeutung(i, 0)) + meaningItems(lib->GetBedeutung(i, 1));
            for (const QString &m : before[i]) {
                if (m != QLatin1String("?")) {
                    EXPECT_TRUE(after.contains(m)) << "lost: " << m.toStdString();
                }
            }
            // Each meaning added is one the entry did not hold, in whatever form, and is added once.
            QSet<QString> keys;
            for (const QString &m : before[i])
                keys.insert(FoldedLookupKey(m));
            for (const QString &m : after) {
                if (before[i].contains(m))
                    continue;
                ++added;
                EXPECT_FALSE(keys.contains(FoldedLookupKey(m)))
                    << "a meaning twice: " << after.join(u'|').toStdString();
                keys.insert(FoldedLookupKey(m));
            }
            ++entries;
            extended += after.size() > before[i].size() ? 1 : 0;
        }
    }
    std::printf("Aligned %d entries in %d runs: %d took %d meanings from the dictionary; stops:\n", entries,
                runs, extended, added);
    for (auto it = stops.begin(); it != stops.end(); ++it)
        std::printf("  %4d  %s\n", it.value(), qUtf8Printable(it.key()));
}

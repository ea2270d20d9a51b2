// The editor's dictionary side on the course's own data: every shipped library looked up in the
// shipped dictionary as the editor looks an entry up, and the shipped dictionary passing the
// editor's own checks.
#include "coursedata/bibliothek.h"
#include "coursedata/lookupkey.h"
#include "coursedata/xdatabase.h"
#include "editor/dictionarycommands.h"
#include "platform/winpath.h"
#include "tests/support/scripted_ui.h"

#include <cstdio>
#include <gtest/gtest.h>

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

struct Share
{
    int entries = 0, found = 0, sameClass = 0, nouns = 0, nounsFound = 0;
    QStringList missed;
};

} // namespace

// The libraries write "(la) famille", "(der) Vater", "se lever", "beau, belle"; the dictionary
// "famille (f)", "Vater", "se lever", "beau". German-first entries are looked up in the German-French
// half. Counted per side, so that neither side's share hides behind the other's.
TEST(ShippedDictionary, FindsTheLibrariesWords)
{
    test::ScriptedUi ui;
    TXDatabase db;
    loadShippedDictionary(db);
    ASSERT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(u'\n').toStdString();
    ASSERT_GT(db.Entries[0].size(), 1000u);
    ASSERT_GT(db.Entries[1].size(), 1000u);

    const QString folder = courseFolder() + QStringLiteral("Vokabeln (F)\\Grundwortschatz\\");
    Share sides[2];
    int libraries = 0;
    for (const path::Entry &e : path::list(folder)) {
        if (path::extensionOf(e.name) != QLatin1String(".asc"))
            continue;
        ++libraries;
        TBibliothek lib;
        lib.LoadFromFile(folder + e.name, true);
        NoWindow window;
        DictionaryCommands dict(lib, db, window);
        for (int i = 0; i < lib.VocCount(false); ++i) {
            lib.Current = i;
            dict.LookUp();
            Share &s = sides[lib.GetDeutsch(-1) ? 1 : 0];
            const bool found = SameLookupKey(db.GetVokabel(-1), lib.GetVokabel(-1));
            const bool noun = lib.GetWortart(-1) == 0;
            ++s.entries;
            s.found += found;
            s.sameClass += found && db.GetWortart(-1) == lib.GetWortart(-1) + 1;
            s.nouns += noun;
            s.nounsFound += found && noun;
            if (!found)
                s.missed << lib.GetVokabel(-1);
        }
    }
    ASSERT_GE(libraries, 21);
    for (int side : {0, 1}) {
        const Share &s = sides[side];
        std::printf("%s: %d of %d entries found (%d of the same word class), %d of %d nouns\n",
                    side ? "German-first" : "French-first", s.found, s.entries, s.sameClass, s.nounsFound,
                    s.nouns);
        SCOPED_TRACE(side ? "German-first entries" : "French-first entries");
        SCOPED_TRACE(("missed: " + s.missed.join(QStringLiteral(", "))).toStdString());
        ASSERT_GT(s.entries, 0);
        EXPECT_GE(s.found * 100, s.entries * 90);
        if (s.nouns > 0) {
            EXPECT_GE(s.nounsFound * 100, s.nouns * 95);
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

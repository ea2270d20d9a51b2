// The main window's values under the per-user key's subkey "Editor" and the card offset "Versatz":
// defaults for what is missing or of the wrong type, bounds by the screen, and what is written back.
#include "editor/editorsettings.h"
#include "editor/scheme.h"
#include "tests/editor/editor_fixture.h"

using namespace qor;
using namespace qor::test;

// Each row has a fixture of its own, so whatever a row does not list is missing there and must
// come out as its default. The last row shows which bound wins when they clash: on 600 x 400 the
// upper bounds are 600 - 640 = -40 for X and 400 - 480 = -80 for Y, both below the lower bound of
// -1, and it is -40 and -80 that are expected.
TEST(EditorSettings, ReadTakesDefaultsAndBoundsByTheScreen)
{
    struct Case
    {
        const char *name;
        QStringList values; // "name=dword" or "name:string"
        QSize screen;
        int x, y, w, h;
        bool statusBar;
    };
    const Case cases[] = {
        {"a first start: 640 x 480, centred, status bar shown", {}, QSize(1024, 768), -1, -1, 640, 480, true},
        {"X -1 with Y 100: kept as they are", {"X=-1", "Y=100"}, QSize(1024, 768), -1, 100, 640, 480, true},
        {"a width beyond the screen: the screen's width",
         {"W=5000"},
         QSize(1024, 768),
         -1,
         -1,
         1024,
         480,
         true},
        {"a width below 640: 640", {"W=100"}, QSize(1024, 768), -1, -1, 640, 480, true},
        {"a height beyond the screen: the screen's height",
         {"H=900"},
         QSize(1024, 768),
         -1,
         -1,
         640,
         768,
         true},
        {"left and top at most the screen less 640 x 480",
         {"X=2000", "Y=2000"},
         QSize(1024, 768),
         384,
         288,
         640,
         480,
         true},
        {"left below -1: -1", {"X=-300"}, QSize(1024, 768), -1, -1, 640, 480, true},
        {"800 x 600 at 100, 50 as stored",
         {"X=100", "Y=50", "W=800", "H=600"},
         QSize(1024, 768),
         100,
         50,
         800,
         600,
         true},
        {"a value of the wrong type: its default",
         {"W:800", "Statusleiste:0"},
         QSize(1024, 768),
         -1,
         -1,
         640,
         480,
         true},
        {"status bar off", {"Statusleiste=0"}, QSize(1024, 768), -1, -1, 640, 480, false},
        {"a screen narrower than the window: the upper bound wins",
         {"X=10", "W=700"},
         QSize(600, 400),
         -40,
         -80,
         600,
         400,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        const QString key = EditorFixture::editorKey();
        for (const QString &value : c.values) {
            // The separator chooses the registry type. "W:800" therefore lands as a string under a
            // name that is read as a dword, which is how the wrong-type row is made. Dwords pass
            // through a signed int first, so "X=-300" is stored as 4294966996 and has to be read
            // as -300 before the bound of -1 can apply.
            if (value.contains(u'='))
                f.registry().writeDword(key, value.section(u'=', 0, 0),
                                        quint32(value.section(u'=', 1).toInt()));
            else
                f.registry().writeString(key, value.section(u':', 0, 0), value.section(u':', 1));
        }
        const EditorSettings s = readEditorSettings(key, c.screen);
        EXPECT_EQ(s.X, c.x);
        EXPECT_EQ(s.Y, c.y);
        EXPECT_EQ(s.W, c.w);
        EXPECT_EQ(s.H, c.h);
        EXPECT_EQ(s.StatusBar, c.statusBar);
    }
}

// Writes over a store that already holds a last library, then reads the same key back. The numbers
// lie inside the bounds that reading applies for 1024 x 768, such as X 12 against at most 1024 -
// 640 = 384; a value outside them would come back changed and could not be compared with what was
// written.
TEST(EditorSettings, WrittenValuesReadBackAndTheLastLibraryFollowsItsRule)
{
    struct Case
    {
        const char *name;
        QString lastLibrary; // written
        QString stored;      // "LetzteBibliothek" in the store afterwards
    };
    const Case cases[] = {
        {"a library: its name", QStringLiteral(u"C:\\Vokabeln\\Familie.asc"),
         QStringLiteral(u"C:\\Vokabeln\\Familie.asc")},
        {"a reopening that failed: written empty", QStringLiteral("-"), QString()},
        {"nothing: the stored name stays", QString(), QStringLiteral(u"C:\\alt.asc")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        const QString key = EditorFixture::editorKey(QStringLiteral("Anna"));
        // The earlier name is what separates "written empty" from "not written": the row with "-"
        // must wipe it, the row with an empty name must leave it. Without it both would read back
        // empty.
        f.registry().writeString(key, QStringLiteral("LetzteBibliothek"), QStringLiteral(u"C:\\alt.asc"));
        EditorSettings written;
        written.X = 12;
        written.Y = -1;
        written.W = 800;
        written.H = 600;
        written.StatusBar = false;
        written.SchemeName = QStringLiteral("blau");
        written.LibraryFolder = QStringLiteral(u"C:\\Vokabeln\\");
        written.LastFiles = {QStringLiteral(u"C:\\a.asc"), QStringLiteral(u"C:\\b.asc"), QString(),
                             QString()};
        written.LastLibrary = c.lastLibrary;
        // Ends the whole test on failure, because the comparisons below would then be made with a
        // key that was not fully written.
        ASSERT_TRUE(writeEditorSettings(key, written));

        const EditorSettings read = readEditorSettings(key, QSize(1024, 768));
        EXPECT_EQ(read.X, 12);
        EXPECT_EQ(read.Y, -1);
        EXPECT_EQ(read.W, 800);
        EXPECT_EQ(read.H, 600);
        EXPECT_FALSE(read.StatusBar);
        EXPECT_EQ(read.SchemeName, QStringLiteral("blau"));
        EXPECT_EQ(read.LibraryFolder, QStringLiteral(u"C:\\Vokabeln\\"));
        EXPECT_EQ(read.LastFiles, written.LastFiles);
        EXPECT_EQ(read.LastLibrary, c.stored);
        // Empty slots are written as empty strings, not left out.
        EXPECT_TRUE(f.registry().valueExists(key, QStringLiteral("3")));
    }
}

TEST(EditorSettings, SchemeAndLibraryFolderFallBack)
{
    EditorFixture f;
    // The expected fallback folder is the fixture's, so this global has to point there before the
    // first call.
    LibraryDir = f.libraryDir();
    f.tmp.write(QStringLiteral("prog/editor/blau.ed"), "FARBE0=#000000\r\n");
    f.tmp.makeFolder(QStringLiteral("prog/Listen"));
    struct Case
    {
        const char *name;
        QString stored;
        QString scheme;
        QString folder;
    };
    const Case cases[] = {
        {"empty values", QString(), DefaultSchemeName, f.libraryDir()},
        {"a scheme and a folder that exist", QStringLiteral("blau"), QStringLiteral("blau"),
         f.programDir() + QStringLiteral(u"Listen\\")},
        {"a scheme whose file was deleted, a file's name in the folder", QStringLiteral("rot"),
         DefaultSchemeName, f.programDir() + QStringLiteral(u"Listen\\")},
        {"a folder without its backslash: its parent", QStringLiteral("BLAU"), QStringLiteral("BLAU"),
         f.programDir()},
        {"a folder that is gone", QStringLiteral("rot"), DefaultSchemeName, f.libraryDir()},
    };
    // Runs parallel to the cases: entry i is the folder for row i, and the loop counts by the
    // cases, so a new row needs an entry here at the same place. What counts is the part up to the
    // last backslash: "Listen\Familie.asc" gives "Listen\", while plain "Listen" gives the folder
    // above it, although a folder of that name exists.
    const QString folders[] = {QString(), f.programDir() + QStringLiteral(u"Listen\\"),
                               f.programDir() + QStringLiteral(u"Listen\\Familie.asc"),
                               f.programDir() + QStringLiteral("Listen"),
                               f.programDir() + QStringLiteral(u"weg\\")};
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        // The stored spelling comes back as it is: "BLAU" is accepted for the file blau.ed and is
        // not turned into "blau".
        EXPECT_EQ(schemeNameToUse(c.stored), c.scheme);
        EXPECT_EQ(libraryFolderToUse(folders[i]), c.folder);
    }
}

TEST(EditorSettings, CardBackOffsetGoesThroughThePathWriter)
{
    struct Case
    {
        const char *name;
        int offset;
    };
    const Case cases[] = {{"back side to the left", -12}, {"none", 0}, {"the largest", 40}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        EXPECT_EQ(readCardBackOffset(), 0) << "missing: 0";
        CardBackOffset = c.offset;
        WritePathSettings(PathCardBackOffset);
        // Differs from the offsets in the table, so reading back the right number shows that it
        // came from the store and not from this variable. The last check needs it too: 99 is still
        // in the variable when the other flag is written, and writing the offset along with it
        // would replace the stored one.
        CardBackOffset = 99;
        EXPECT_EQ(readCardBackOffset(), c.offset);
        // The other flags leave it alone.
        WritePathSettings(PathOwnWaveDir);
        EXPECT_EQ(readCardBackOffset(), c.offset);
    }
}

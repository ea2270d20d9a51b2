/*
 * Checks how a stored reference or a vocabulary text leads to a recording on disk, using small
 * dummy files in a temporary folder. A text is looked up in two databases, the reference found
 * there starts with a folder alias, and the alias is resolved through global folder settings to a
 * path that must exist. Because folders and databases are globals, each test that needs them first
 * creates the fixture, which sets them up and clears them again, and then assigns the folders it
 * uses. The bracket removal is tested on plain strings without it.
 */
#include "coursedata/folders.h"
#include "coursedata/meanings.h"
#include "coursedata/xwavebase.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_folder.h"
#include "trainer/common/recordingpaths.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// The recording folders of one installation in a temporary folder, and both databases.
struct Recordings
{
    Recordings()
    {
        // Folder settings left by an earlier test would otherwise decide where an alias leads.
        ResetFolderGlobals();
        for (const char *f : {"course/chat.mp3", "course/lab/s1a.wav", "ext/lab/s2a.mp3", "sk/lab/s3a.mp3",
                              "own/moi.wav", "recht/loi.mp3", "sk/sk.mp3", "plain.wav"})
            tmp.write(QString::fromLatin1(f), "x");
        // The globals point at members of this object, so lookups are valid only while the fixture
        // lives.
        WaveBase = &base;
        WaveBase2 = &base2;
    }
    // The body runs before the members are destroyed, so the globals are cleared while both
    // databases still exist.
    ~Recordings()
    {
        WaveBase = nullptr;
        WaveBase2 = nullptr;
        ResetFolderGlobals();
    }
    test::TempFolder tmp;
    TXWaveBase base;
    TXWaveBase base2;
};

} // namespace

// Code 0 comes with a path, 4 and 5 with an empty one. A missing file gives 4, but an unset folder
// depends on the alias: XF and SX give 4, while XU, XX and XW give 5. With "-" as the folder, XR
// and XW count as configured and give 4.
TEST(ResolveWavePath, EachAliasWithAndWithoutItsFolder)
{
    Recordings r;
    // The trailing backslash is part of the folder value, so file names are appended to it
    // directly.
    const QString course = r.tmp.path(QStringLiteral("course\\"));
    struct Case
    {
        const char *name;
        // Points at the global this row sets, so one loop can serve all the aliases.
        QString *folder;
        QString value;
        QString stored;
        int code;
        QString path;
    } cases[] = {
        {"XF: found", &WaveDir, course, QStringLiteral("XF:\\chat.mp3"), 0, course + "chat.mp3"},
        {"XF: file missing", &WaveDir, course, QStringLiteral("XF:\\chien.mp3"), 4, QString()},
        {"XF: without its folder", &WaveDir, QString(), QStringLiteral("XF:\\chat.mp3"), 4, QString()},
        {"SK: found", &SkDir, r.tmp.path(QStringLiteral("sk\\")), QStringLiteral("SK:\\sk.mp3"), 0,
         r.tmp.path(QStringLiteral("sk\\sk.mp3"))},
        {"SX: without its folder", &SxDir, QString(), QStringLiteral("SX:\\sk.mp3"), 4, QString()},
        {"SX: found", &SxDir, r.tmp.path(QStringLiteral("sk\\")), QStringLiteral("SX:\\sk.mp3"), 0,
         r.tmp.path(QStringLiteral("sk\\sk.mp3"))},
        {"XX: found", &WaveExtDir, r.tmp.path(QStringLiteral("ext\\")), QStringLiteral("XX:\\lab\\s2a.mp3"),
         0, r.tmp.path(QStringLiteral("ext\\lab\\s2a.mp3"))},
        {"XU: found", &OwnWaveDir, r.tmp.path(QStringLiteral("own\\")), QStringLiteral("XU:\\moi.wav"), 0,
         r.tmp.path(QStringLiteral("own\\moi.wav"))},
        {"XU: without its folder", &OwnWaveDir, QString(), QStringLiteral("XU:\\moi.wav"), 5, QString()},
        {"XX: without its folder", &WaveExtDir, QString(), QStringLiteral("XX:\\a.mp3"), 5, QString()},
        {"XR: configured but missing", &RechtWaveDir, QStringLiteral("-"), QStringLiteral("XR:\\loi.mp3"), 4,
         QString()},
        {"XR: found", &RechtWaveDir, r.tmp.path(QStringLiteral("recht\\")), QStringLiteral("XR:\\loi.mp3"), 0,
         r.tmp.path(QStringLiteral("recht\\loi.mp3"))},
        {"XW: without its folder", &WirtschaftWaveDir, QString(), QStringLiteral("XW:\\x.mp3"), 5, QString()},
        {"XW: configured but missing", &WirtschaftWaveDir, QStringLiteral("-"), QStringLiteral("XW:\\x.mp3"),
         4, QString()},
        {"lower-case alias is no alias", &WaveDir, course, QStringLiteral("xf:\\chat.mp3"), 4, QString()},
        {"plain path", &WaveDir, course, r.tmp.path(QStringLiteral("plain.wav")), 0,
         r.tmp.path(QStringLiteral("plain.wav"))},
        {"empty", &WaveDir, course, QString(), 4, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the row's own folder as the only one set; without this, WaveDir from the first
        // rows would still be set in the SK rows. The row values were built beforehand and are not
        // affected.
        ResetFolderGlobals();
        *c.folder = c.value;
        // Neither start value is an expected result, so the call must write both outputs, and on
        // failure it must empty the path rather than leave "alt" in it.
        int code = -1;
        QString path = QStringLiteral("alt");
        ResolveWavePath(c.stored, code, path);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(path, c.path);
    }
}

TEST(FindMeaningRecording, WholeTextCommentsAndListItems)
{
    Recordings r;
    WaveDir = r.tmp.path(QStringLiteral("course\\"));
    r.base.Add(QStringLiteral("chat"), QStringLiteral("XF:\\chat.mp3"));
    r.base2.Add(QStringLiteral("matou"), QStringLiteral("XF:\\chat.mp3"));
    // The entry exists but its file does not, which separates a failed lookup from a failed
    // resolution.
    r.base2.Add(QStringLiteral("chien"), QStringLiteral("XF:\\fehlt.mp3"));
    const QString file = WaveDir + "chat.mp3";

    // FindRecording returns the stored reference with its alias, whereas FindMeaningRecording
    // below returns the resolved path.
    EXPECT_EQ(FindRecording(QStringLiteral("matou")), QStringLiteral("XF:\\chat.mp3"))
        << "the second database";
    EXPECT_EQ(FindMeaningRecording(QStringLiteral("chat")), file);
    // No entry contains the bracket, so the text must be found as "chat" once the note is gone.
    EXPECT_EQ(FindMeaningRecording(QStringLiteral("chat [familier]")), file);
    EXPECT_EQ(FindMeaningRecording(QStringLiteral("chien")), QString()) << "the file does not exist";
    // "loup" has no entry, so the search has to go on to the second item and drop its note as
    // well.
    EXPECT_EQ(FindMeaningRecording(QStringLiteral("loup; chat [animal]")), file);
    EXPECT_EQ(FindMeaningRecording(QStringLiteral("loup; ours")), QString());

    test::SeededRandom random(3);
    r.base.Add(QStringLiteral("minou"), QStringLiteral("XF:\\lab\\s1a.wav"));
    QSet<QString> seen;
    // Both items have a recording, so repeated calls must produce both paths. The set also catches
    // a stray result: a single empty string would be a third element and fail the comparison.
    for (int i = 0; i < 40; ++i)
        seen.insert(FindMeaningRecording(QStringLiteral("chat; minou [enfantin]")));
    EXPECT_EQ(seen, (QSet<QString>{file, WaveDir + "lab\\s1a.wav"})) << "either recording, at random";
}

// The alias does not fix the folder: an XF reference is found in the add-on folder and an XX one
// in SkDir, both with .wav replaced by .mp3. Only the "a" files exist here, yet normal speed
// expects names such as s1b.wav, so the result is no proof that the "b" file is there. If the "a"
// file is in none of the folders, the result is empty.
TEST(LabRecordingPath, FoldersExtensionsAndSpeed)
{
    Recordings r;
    WaveDir = r.tmp.path(QStringLiteral("course\\"));
    WaveExtDir = r.tmp.path(QStringLiteral("ext\\"));
    SkDir = r.tmp.path(QStringLiteral("sk\\"));
    struct Case
    {
        const char *name;
        QString reference;
        bool normal;
        QString result;
    } cases[] = {
        {"course recordings under their own extension", QStringLiteral("XF:\\lab\\s1a.wav"), false,
         WaveDir + "lab\\s1a.wav"},
        {"normal speed ends in b", QStringLiteral("XF:\\lab\\s1a.wav"), true, WaveDir + "lab\\s1b.wav"},
        {"add-on recordings as mp3", QStringLiteral("XF:\\lab\\s2a.wav"), false, WaveExtDir + "lab\\s2a.mp3"},
        {"F_SK as mp3", QStringLiteral("XX:\\lab\\s3a.wav"), true, SkDir + "lab\\s3b.mp3"},
        {"nowhere", QStringLiteral("XF:\\lab\\s9a.wav"), true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LabRecordingPath(c.reference, c.normal), c.result);
    }
}

// A removed note takes its neighbouring space along, so "a [x] b [y]" becomes "a b", and the ends
// are trimmed. An empty pair, or a closing bracket before the first opening one, ends the removal:
// " a [] b [c] " only loses its outer spaces and keeps "[c]".
TEST(StripComments, Notes)
{
    struct Case
    {
        const char *name;
        QString text;
        QString result;
    } cases[] = {
        {"note after", QStringLiteral("chat [animal]"), QStringLiteral("chat")},
        {"note before a semicolon", QStringLiteral("chat [animal]; chien"), QStringLiteral("chat; chien")},
        {"note in front", QStringLiteral("[fam.] minou"), QStringLiteral("minou")},
        {"empty pair stops", QStringLiteral(" a [] b [c] "), QStringLiteral("a [] b [c]")},
        {"closing first", QStringLiteral("a ] b [c]"), QStringLiteral("a ] b [c]")},
        {"two notes", QStringLiteral("a [x] b [y]"), QStringLiteral("a b")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StripComments(c.text), c.result);
    }
}

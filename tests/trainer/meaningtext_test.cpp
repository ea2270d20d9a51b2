/*
 * Checks how meaning texts become text with recording links, how files below a folder are counted,
 * and how F1 accents the character before the caret. The formatting test needs the globals WaveDir
 * and WaveBase, which a guard object sets over a temporary folder and clears when it leaves scope.
 * The other tests keep their state in local objects. Where a table of cases is used, SCOPED_TRACE
 * adds the case name to a failure.
 */
#include "coursedata/folders.h"
#include "coursedata/xwavebase.h"
#include "tests/support/temp_folder.h"
#include "trainer/common/accentkey.h"
#include "trainer/common/meaningtext.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// One course recording: "Katze".
struct OneRecording
{
    // The reset comes first so that it cannot undo the WaveDir set below. The base stores the path
    // with the prefix XF:, while the file itself lies in the course folder.
    OneRecording()
    {
        ResetFolderGlobals();
        tmp.write(QStringLiteral("course/katze.mp3"), "x");
        WaveDir = tmp.path(QStringLiteral("course\\"));
        base.Add(QStringLiteral("Katze"), QStringLiteral("XF:\\katze.mp3"));
        WaveBase = &base;
    }
    // WaveBase points at the member base, which is destroyed right after this body, so the pointer
    // must be cleared here.
    ~OneRecording()
    {
        WaveBase = nullptr;
        ResetFolderGlobals();
    }
    test::TempFolder tmp;
    TXWaveBase base;
};

} // namespace

TEST(FormatMeanings, CommentsBeforeTheirMeaningAndRecordingLinks)
{
    OneRecording r;
    // The expected link is WaveDir plus the bare file name, so the XF: prefix stored in the base
    // must not show up in it.
    const QString katze = QStringLiteral("<a href=\"") + WaveDir + QStringLiteral("katze.mp3\" >Katze</a>");
    EXPECT_EQ(RecordingLink(QStringLiteral("Katze")), katze);
    EXPECT_EQ(RecordingLink(QStringLiteral("Kater")), QStringLiteral("Kater"));

    // Without split the text comes back untouched, even where a recording exists. With split it is
    // cut at semicolons and joined again with a semicolon and a blank: "Kater; ;Katze;" yields
    // four pieces, of which the two blank ones vanish. The tags flag decides whether a note is
    // wrapped in the kommentar and normal marks or just gets a blank in front.
    struct Case
    {
        const char *name;
        QString text;
        bool split, tags;
        QString result;
    } cases[] = {
        {"not split", QStringLiteral("[fam.] Katze; Kater"), false, true,
         QStringLiteral("[fam.] Katze; Kater")},
        {"empty", QString(), true, true, QString()},
        {"note in front, with tags", QStringLiteral("[fam.] Katze; Kater"), true, true,
         "<+kommentar>[fam.]<+normal> " + katze + "; Kater"},
        {"note in front, without tags", QStringLiteral("[fam.] Katze; Kater"), true, false,
         " [fam.] " + katze + "; Kater"},
        {"note behind goes in front", QStringLiteral("Kater; Katze [Tier]"), true, true,
         "Kater; <+kommentar>[Tier]<+normal> " + katze},
        {"note in the middle stays in the meaning", QStringLiteral("Katze [fam.] klein"), true, true,
         QStringLiteral("Katze [fam.] klein")},
        {"blanks before a semicolon", QStringLiteral("Katze  ; Kater"), true, true, katze + "; Kater"},
        {"semicolon without its blank", QStringLiteral("Kater;Katze"), true, true, "Kater; " + katze},
        {"empty meanings left out", QStringLiteral("Kater; ;Katze;"), true, false, "Kater; " + katze},
        {"opening bracket without its pair", QStringLiteral("[Katze"), true, true, QStringLiteral("[Katze")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatMeanings(c.text, c.split, c.tags), c.result);
    }
}

TEST(CountFilesIn, CountsSubfoldersToo)
{
    test::TempFolder tmp;
    // lib itself holds a.asc and b.ASC, and sub adds c.asc, which makes 3, so case does not matter
    // in the extension. The file in .versteckt is not counted. With .txt as second extension,
    // d.txt brings the sum to 4.
    for (const char *f : {"lib/a.asc", "lib/b.ASC", "lib/sub/c.asc", "lib/sub/d.txt", "lib/.versteckt/e.asc"})
        tmp.write(QString::fromLatin1(f), "x");
    struct Case
    {
        const char *name;
        QString folder;
        QString ext, ext2;
        int count;
    } cases[] = {
        {"folder and subfolder", tmp.path(QStringLiteral("lib")), QStringLiteral(".asc"), {}, 3},
        {"second extension", tmp.path(QStringLiteral("lib\\")), QStringLiteral(".asc"),
         QStringLiteral(".txt"), 4},
        {"missing folder", tmp.path(QStringLiteral("fehlt")), QStringLiteral(".asc"), {}, 0},
        {"only a subfolder holds some", tmp.path(QStringLiteral("lib\\sub")), QStringLiteral(".txt"), {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountFilesIn(c.folder, c.ext, c.ext2), c.count);
    }
}

TEST(AccentKeyDown, F1CyclesTheCharacterBeforeTheCaret)
{
    QLineEdit line;
    line.setText(QStringLiteral("ete"));
    line.setCursorPosition(1);
    QStringList seen;
    // The fifth press leads back to the plain e. The caret has to stay behind the replaced
    // character, or the next press would act on a different one.
    for (int i = 0; i < 5; ++i) {
        int key = Qt::Key_F1;
        AccentKeyDown(&line, key);
        EXPECT_EQ(key, Qt::Key_F1) << "the key is not consumed";
        seen << line.text();
        EXPECT_EQ(line.cursorPosition(), 1);
    }
    EXPECT_EQ(seen, QStringList({"éte", "ète", "ête", "ëte", "ete"}));

    // Neither call may change the text: F2 is not the accent key, and F1 at position 0 has no
    // character before the caret.
    int other = Qt::Key_F2;
    AccentKeyDown(&line, other);
    line.setCursorPosition(0);
    int f1 = Qt::Key_F1;
    AccentKeyDown(&line, f1);
    EXPECT_EQ(line.text(), QStringLiteral("ete")) << "another key, or the caret at the start";

    // Position 1 is behind the first c, so that letter alone changes and the second line stays as
    // it is.
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("ca\nça"));
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(1);
    memo.setTextCursor(cursor);
    AccentKeyDown(&memo, f1);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("ça\nça"));
    EXPECT_EQ(memo.textCursor().position(), 1);

    QLineEdit filtered;
    AccentKeyFilter filter;
    filtered.installEventFilter(&filter);
    filtered.setText(QStringLiteral("c"));
    // The filter changes the text and still returns false, which in Qt lets the event go on to the
    // widget.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    EXPECT_FALSE(filter.eventFilter(&filtered, &press));
    EXPECT_EQ(filtered.text(), QStringLiteral("ç"));
}

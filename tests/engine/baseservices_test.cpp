/*
 * Runs small known inputs through the dialog, file search, version and text reading helpers and
 * checks what comes back. The inputs are a scripted dialog that records its calls, a temporary
 * folder tree, byte strings and numbered resources. TXStream and TZIPResource are read in the same
 * way: ask whether the end is reached, read a line into the caller's string, and repeat.
 */
#include "engine/baseservices.h"
#include "platform/uiservices.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace qor;

TEST(ShowMessageBox, CaptionAndDefaultFlags)
{
    test::ScriptedUi ui;
    // Only one answer is scripted: the first call gets IDNO, and the second, with nothing left to
    // give, ends in IDOK. The 36 is 32 for the question icon plus 4 for Yes and No.
    ui.answerMessage(IDNO);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("Soll gelöscht werden?"), 36), IDNO);
    EXPECT_EQ(ShowMessageBox(QStringLiteral("Hinweis")), IDOK);
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(ui.messages()[0].caption, QStringLiteral("*qor"));
    EXPECT_EQ(ui.messages()[0].flags, 36);
    EXPECT_EQ(ui.messages()[1].flags, 48) << "flags 0: exclamation icon with OK";
}

TEST(FindFiles, CountsThisLevelAndListsAllLevels)
{
    test::TempFolder tmp;
    for (const char *f : {"Song.MP3", "b.mp3", "c.wav", "notes.txt", "sub/d.mp3", "sub/deeper/e.Mp3",
                          "sub/f.ogg", ".hidden/g.mp3", "z.mp3"})
        tmp.write(QString::fromUtf8(f), "x");
    // The link made below points here, so following it would list h.mp3 twice.
    QDir().mkpath(tmp.nativePath(QStringLiteral("target")));
    tmp.write(QStringLiteral("target/h.mp3"), "x");
    ASSERT_TRUE(
        QFile::link(tmp.nativePath(QStringLiteral("target")), tmp.nativePath(QStringLiteral("link"))));

    QStringList list;
    // The path goes in without its final separator, yet the listed names must still be joined
    // correctly. The return value counts b.mp3, Song.MP3 and z.mp3 of the top level, while the
    // list gets all six matches.
    EXPECT_EQ(FindFiles(tmp.path().chopped(1), &list, QStringLiteral(".mp3")), 3);
    const QString base = tmp.path();
    EXPECT_EQ(list, (QStringList{base + "b.mp3", base + "Song.MP3", base + "sub\\d.mp3",
                                 base + "sub\\deeper\\e.Mp3", base + "target\\h.mp3", base + "z.mp3"}))
        << "sorted visiting order; hidden folders and links are not entered";

    // File names match in either case, but the wanted extension must come in lower case with its
    // dot. Two extensions add up: three .mp3 files and one .wav make 4.
    struct Case
    {
        const char *name;
        QString ext1;
        QString ext2;
        int count;
    } cases[] = {
        {"two extensions", QStringLiteral(".mp3"), QStringLiteral(".wav"), 4},
        {"capital extension finds nothing", QStringLiteral(".MP3"), QString(), 0},
        {"no dot finds nothing", QStringLiteral("mp3"), QString(), 0},
        {"text", QStringLiteral(".txt"), QString(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindFiles(tmp.path(), nullptr, c.ext1, c.ext2), c.count);
    }
    EXPECT_EQ(FindFiles(tmp.path(QStringLiteral("missing")), &list, QStringLiteral(".mp3")), 0);
}

TEST(GetVersionString, MajorDotMinorReleaseBuild)
{
    QString v;
    GetVersionString(v);
    EXPECT_EQ(v, QStringLiteral("5.010"));
}

TEST(TXStream, LinesEndAtAnyControlCharacter)
{
    // CR LF counts as one separator, and two NULs in a row leave an empty line between them. A
    // separator at the very end starts no further line. The bytes with NULs need their explicit
    // length 7, or the array would stop at the first NUL.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"CR LF, NUL, NUL, no final separator", QByteArray("a\r\nb\0\0c", 7), {"a", "b", "", "c"}},
        {"tab ends the line", QByteArray("x\ty"), {"x", "y"}},
        {"single CR and LF", QByteArray("1\r2\n3\n"), {"1", "2", "3"}},
        {"LF CR is two separators", QByteArray("1\n\r2"), {"1", "", "2"}},
        {"Windows-1252 text",
         QByteArray("Gr\xFC\xDF"
                    "e \x80"),
         {QStringLiteral("Grüße €")}},
        {"empty", QByteArray(), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TXStream s(c.bytes);
        QStringList got;
        QString line;
        while (!s.AtEnd()) {
            s.ReadLine(line);
            got.append(line);
        }
        EXPECT_EQ(got, c.lines);
        s.Rewind();
        EXPECT_EQ(s.Position(), 0);
    }
}

TEST(TZIPResource, ReadsCompiledResources)
{
    TZIPResource small(97);
    QStringList lines;
    QString line;
    while (!small.Eof()) {
        small.ReadLine(line);
        lines.append(line);
    }
    EXPECT_EQ(lines, (QStringList{"a", "b", "", "c"}));

    TZIPResource wordList(2);
    EXPECT_TRUE(wordList.HasText());
    EXPECT_FALSE(wordList.Eof());
    TZIPResource lab(1);
    EXPECT_TRUE(lab.Bytes().startsWith("****"));
}

TEST(TZIPResource, CorruptDataGiveNoTextAndAMissingResourceThrows)
{
    TZIPResource corrupt(98);
    EXPECT_FALSE(corrupt.HasText());
    EXPECT_TRUE(corrupt.Eof());
    // The old text shows that a read without data clears the caller's string.
    QString line = QStringLiteral("x");
    corrupt.ReadLine(line);
    EXPECT_EQ(line, QString());
    EXPECT_THROW(TZIPResource(99), ResourceError);
}

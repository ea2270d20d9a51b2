/*
 * Checks the sorted list of recordings, in which an entry pairs a text with a path, along with the
 * German text comparison that its order rests on. Entries enter through ReadPairs, as an in-memory
 * byte stream built by pairs, or through Add; the tests then search, edit or save and compare
 * Items, Current and Modified. Saving and loading use real files in a temporary folder. Where
 * messages or dialogs can appear, a ScriptedUi must exist before the call, because it supplies the
 * prepared answers and records what was shown.
 */
#include "coursedata/collation.h"
#include "coursedata/folders.h"
#include "coursedata/xwavebase.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Builds the uncompressed database format: text, zero byte, path, zero byte, all in code page
// 1252. The pair b and b.wav becomes 1 + 1 + 5 + 1 = 8 bytes. The same helper produces input for
// ReadPairs and the expected content of a saved file, so both directions are held to one layout.
QByteArray pairs(std::initializer_list<std::pair<const char16_t *, const char16_t *>> list)
{
    QByteArray data;
    for (const auto &[text, path] : list)
        data += toCp1252(QStringView(text)) + '\0' + toCp1252(QStringView(path)) + '\0';
    return data;
}

QStringList texts(const TXWaveBase &db)
{
    QStringList out;
    for (const TXWave &w : db.Items)
        out << w.Text;
    return out;
}

// Compares neighbours with the collation itself, not by code units. Equal neighbours pass, and a
// list with no entry or one entry counts as sorted.
bool isSorted(const TXWaveBase &db)
{
    for (int i = 1; i < db.Count(); ++i)
        if (textLess(db.Items[i].Text, db.Items[i - 1].Text))
            return false;
    return true;
}

} // namespace

TEST(Collation, GermanIgnoringCase)
{
    EXPECT_TRUE(sameText(u"Maison", u"maison"));
    EXPECT_TRUE(sameText(u"ÉTÉ", u"été"));
    EXPECT_FALSE(sameText(u"été", u"ete")) << "accents count";
    // Together with the next line this fixes the order apfel, Äpfel, Birne. Plain code unit order
    // would put Ä behind every ASCII letter.
    EXPECT_TRUE(textLess(u"apfel", u"Äpfel"));
    EXPECT_TRUE(textLess(u"Äpfel", u"Birne")) << "umlauts sort with their letter, not after z";
    EXPECT_TRUE(textLess(u"", u"a"));
    EXPECT_TRUE(startsWithText(u"Z:\\Home\\Anna\\x.wav", u"z:\\home\\anna\\"));
    // A prefix longer than the text must give false.
    EXPECT_FALSE(startsWithText(u"Z:\\x", u"Z:\\xy"));
}

TEST(TXWaveBase, ReaderSortsAndKeepsTheFirstOfEqualTexts)
{
    TXWaveBase db;
    // The input is unsorted, has spaces around one text and holds Maison twice with different
    // case. The trailing bytes carry a terminated text but no path; the explicit length 5 keeps
    // the zero byte, which a plain C string conversion would lose.
    db.ReadPairs(pairs({{u"zéro", u"z.wav"},
                        {u" Maison ", u"m1.wav"},
                        {u"avoir", u"a.wav"},
                        {u"MAISON", u"m2.wav"},
                        {u"été", u"e.wav"}}) +
                 QByteArray("halb\0", 5));
    EXPECT_EQ(texts(db), (QStringList{"avoir", "été", "Maison", "zéro"}))
        << "sorted whatever the file's order, trimmed, the unfinished last pair dropped";
    // m1.wav shows that the earlier of the two equal texts won, not the later one.
    EXPECT_EQ(db.Items[2].Datei, QStringLiteral("m1.wav"));

    db.Duplicates = 2;
    db.Add(QStringLiteral("maison"), QStringLiteral("m3.wav"));
    EXPECT_EQ(db.Items[2].Datei, QStringLiteral("m3.wav"));
    db.Duplicates = 1;
    db.Add(QStringLiteral("maison"), QStringLiteral("m4.wav"));
    // Four entries were read and two equal texts added since, yet the count is 5, so exactly one
    // of the two calls made a new entry.
    EXPECT_EQ(db.Count(), 5);
    EXPECT_FALSE(db.Modified) << "Add marks nothing";
}

TEST(TXWaveBase, LookupFallbacks)
{
    TXWaveBase db;
    // The entries are chosen to collide: "(se) laver" and "se laver" differ only in parentheses
    // but have different paths, so the result tells which one was found. "maison (f)" and "grand,
    // grande" can be reached only through the fallbacks for a shorter search text.
    db.ReadPairs(pairs({{u"maison (f)", u"XF:\\maison.mp3"},
                        {u"chat", u"XF:\\chat.mp3"},
                        {u"grand, grande", u"XF:\\grand.mp3"},
                        {u"Hôtel", u"XF:\\hotel.mp3"},
                        {u"(se) laver", u"XF:\\laver.mp3"},
                        {u"se laver", u"XF:\\selaver.mp3"}}));
    struct Case
    {
        const char *name;
        QString text;
        bool exactOnly;
        // An empty path means that nothing may be found.
        QString path;
    } cases[] = {
        {"exact", QStringLiteral("chat"), true, QStringLiteral("XF:\\chat.mp3")},
        {"other case", QStringLiteral("CHAT"), true, QStringLiteral("XF:\\chat.mp3")},
        {"other case with accent", QStringLiteral("hôtel"), true, QStringLiteral("XF:\\hotel.mp3")},
        {"parentheses removed", QStringLiteral("(se laver)"), true, QStringLiteral("XF:\\selaver.mp3")},
        {"gender suffix only when not exact", QStringLiteral("maison"), true, QString()},
        {"gender suffix", QStringLiteral("maison"), false, QStringLiteral("XF:\\maison.mp3")},
        {"comma ending", QStringLiteral("grand"), false, QStringLiteral("XF:\\grand.mp3")},
        {"prefix steps keep case", QStringLiteral("Maison"), false, QString()},
        {"empty", QString(), false, QString()},
        {"unknown", QStringLiteral("chien"), false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The path starts with a leftover value, so a miss passes only if Lookup clears its output
        // argument.
        QString path = QStringLiteral("alt");
        db.Lookup(c.text, c.exactOnly, path);
        EXPECT_EQ(path, c.path);
    }
}

TEST(TXWaveBase, EditingKeepsTheListSorted)
{
    TXWaveBase db;
    db.ReadPairs(pairs({{u"b", u"b.wav"}, {u"d", u"d.wav"}, {u"f", u"f.wav"}}));
    int changes = 0;
    // Connected after ReadPairs, so that only the edits below are counted.
    db.OnChange = [&](TXWaveBase *) { ++changes; };

    db.Current = 2;
    db.InsertNew();
    EXPECT_EQ(db.Current, 0) << "an entry without text sorts first";
    EXPECT_EQ(db.GetDatei(), QStringLiteral(".wav"));
    // The entry moves to its new place and Current follows it: with b, d, e, f the edited entry
    // lands at index 2.
    db.SetText(QStringLiteral("e"));
    EXPECT_EQ(db.GetText(), QStringLiteral("e"));
    EXPECT_EQ(db.Current, 2);
    EXPECT_TRUE(isSorted(db));
    db.SetText(QStringLiteral("A"));
    EXPECT_EQ(texts(db), (QStringList{"A", "b", "d", "f"}));
    QString path;
    db.Lookup(QStringLiteral("a"), true, path);
    EXPECT_EQ(path, QStringLiteral(".wav")) << "found by halves after the change";
    EXPECT_TRUE(db.Modified);
    // One notification for InsertNew and one for each of the two SetText calls; the lookup in
    // between adds none.
    EXPECT_EQ(changes, 3);

    // No entry is called c, so the seek stops at the first one that sorts behind it, which is d.
    db.SeekText(QStringLiteral("c"));
    EXPECT_EQ(db.GetText(), QStringLiteral("d"));
    db.SeekText(QStringLiteral("zz"));
    EXPECT_EQ(db.Current, 3) << "beyond the last entry: the last one";
    // Deleting the last of four entries, index 3, must pull Current back to 2, or it would point
    // past the end.
    db.DeleteCurrent();
    EXPECT_EQ(db.Current, 2);
    // Emptying the list directly sets up the edge case: a deletion without entries must leave
    // Current at 0.
    db.Items.clear();
    db.Current = 0;
    db.DeleteCurrent();
    EXPECT_EQ(db.Current, 0);
}

TEST(TXWaveBase, ReplaceByUserAliasAndPrefix)
{
    TXWaveBase db;
    // The third path differs from the prefix in case only and has a subfolder, which must survive
    // the replacement. The second lies elsewhere and must stay untouched.
    db.ReadPairs(pairs({{u"a", u"Z:\\home\\anna\\Aufnahmen\\a.wav"},
                        {u"b", u"XF:\\b.mp3"},
                        {u"c", u"z:\\HOME\\anna\\aufnahmen\\sub\\c.wav"}}));
    EXPECT_TRUE(db.HasPathPrefix(QStringLiteral("Z:\\Home\\Anna\\Aufnahmen\\")));
    EXPECT_FALSE(db.HasPathPrefix(QString()));
    // Every path begins with the empty string, so an empty prefix needs its own treatment: no
    // replacement and no modified flag.
    EXPECT_EQ(db.ReplaceByUserAlias(QString()), 0);
    EXPECT_FALSE(db.Modified);
    EXPECT_EQ(db.ReplaceByUserAlias(QStringLiteral("Z:\\home\\anna\\Aufnahmen\\")), 2);
    // The prefix is replaced including its trailing backslash, and the alias brings its own, so
    // exactly one separator remains.
    EXPECT_EQ(db.Items[0].Datei, QStringLiteral("XU:\\a.wav"));
    EXPECT_EQ(db.Items[2].Datei, QStringLiteral("XU:\\sub\\c.wav"));
    EXPECT_EQ(db.Items[1].Datei, QStringLiteral("XF:\\b.mp3"));
    EXPECT_TRUE(db.Modified);
}

TEST(TXWaveBase, FileRoundTripAndLoadErrors)
{
    test::TempFolder tmp;
    test::ScriptedUi ui;
    TXWaveBase db;
    db.ReadPairs(pairs({{u"œuf", u"XF:\\oeuf.mp3"}, {u"Ähre", u"XU:\\ähre.wav"}}));
    db.FileName = tmp.path(QStringLiteral("F_wx.qor"));
    db.Modified = true;
    ASSERT_TRUE(db.Save());
    EXPECT_FALSE(db.Modified);
    QByteArray stored = files::read(db.FileName);
    EXPECT_TRUE(zlib::hasZlibHeader(stored));
    // The pairs were read in the opposite order; the file holds them in sorted order.
    EXPECT_EQ(zlib::inflate(stored), pairs({{u"Ähre", u"XU:\\ähre.wav"}, {u"œuf", u"XF:\\oeuf.mp3"}}));

    TXWaveBase merged;
    merged.LoadFromFile(db.FileName);
    // A compressed stream without content is still a valid file: loading it adds nothing and shows
    // no message.
    tmp.write(QStringLiteral("leer.qor"), zlib::deflate(QByteArray()));
    merged.LoadFromFile(tmp.path(QStringLiteral("leer.qor")));
    EXPECT_EQ(merged.Count(), 2);
    EXPECT_EQ(merged.FileName, db.FileName) << "the first file names the database";
    EXPECT_TRUE(ui.messages().isEmpty());

    for (const char *bad : {"kaputt.qor", "fehlt.qor"}) {
        SCOPED_TRACE(bad);
        // Only the damaged file is created; the other name stays absent, so one loop covers both
        // kinds of failure.
        if (QLatin1String(bad) == QLatin1String("kaputt.qor"))
            tmp.write(QStringLiteral("kaputt.qor"), "no zlib here");
        // Messages of the previous round must go, since exactly one is expected per load.
        ui.clear();
        TXWaveBase fresh;
        fresh.LoadFromFile(tmp.path(QString::fromLatin1(bad)));
        ASSERT_EQ(ui.messages().size(), 1);
        const QString shown = path::display(tmp.path(QString::fromLatin1(bad)));
        // Both texts name the path twice, once in the first line and once in the reason, but the
        // reason is worded differently for a missing and a damaged file.
        EXPECT_EQ(
            ui.messages()[0].text,
            QStringLiteral("Fehler beim Laden von %1!\n").arg(shown) +
                (QLatin1String(bad) == QLatin1String("fehlt.qor")
                     ? QStringLiteral("Die Datei %1 kann nicht gelesen werden: Die Datei existiert nicht.")
                           .arg(shown)
                     : shown +
                           QStringLiteral(u": Die komprimierten Daten sind beschädigt (ungültige Daten).")));
        EXPECT_EQ(ui.messages()[0].flags, MB_ICONSTOP);
        EXPECT_TRUE(fresh.FileName.isEmpty()) << "a later save cannot overwrite the unread file";
        EXPECT_FALSE(fresh.Modified);
    }

    TXWaveBase empty;
    empty.FileName = tmp.path(QStringLiteral("neu.qor"));
    ASSERT_TRUE(empty.Save());
    TXWaveBase back;
    back.LoadFromFile(empty.FileName);
    EXPECT_EQ(back.Count(), 0);

    TXWaveBase failing;
    // The folder does not exist, so the write fails. Save reports this through its return value.
    failing.FileName = tmp.path(QStringLiteral("gibtsnicht\\x.qor"));
    failing.Modified = true;
    EXPECT_FALSE(failing.Save());
    EXPECT_TRUE(failing.Modified) << "a failed save leaves the database modified";
}

TEST(TXWaveBase, SaveWithDialogAnswers)
{
    test::TempFolder tmp;
    struct Case
    {
        const char *name;
        QString fileName;
        QList<int> answers;
        // The answer to the save dialog; without a value the user cancels.
        std::optional<QString> dialog;
        QString written; // empty: nothing written
        QStringList messages;
    } cases[] = {
        {"writes the own file",
         tmp.path(QStringLiteral("a.qor")),
         {},
         std::nullopt,
         tmp.path(QStringLiteral("a.qor")),
         {"Die Datenbank für die Sprachaufnahmen wurde erfolgreich gespeichert."}},
        {"failure, No",
         tmp.path(QStringLiteral("x\\a.qor")),
         {IDNO},
         std::nullopt,
         QString(),
         {QStringLiteral(
              "Die Datenbank für die Sprachaufnahmen konnte nicht gespeichert werden. \nDie Datei %1 "
              "kann nicht geschrieben werden: Der Ordner existiert nicht.\nSoll sie an einem anderen "
              "Ort gespeichert werden?\n\nAchtung: Bei Nein gehen alle Veränderungen verloren.")
              .arg(tmp.nativePath(QStringLiteral("x/a.qor")))}},
        {"failure, elsewhere",
         tmp.path(QStringLiteral("x\\a.qor")),
         {IDYES},
         tmp.path(QStringLiteral("b")),
         tmp.path(QStringLiteral("b.qor")),
         {}},
        {"failure, dialog cancelled",
         tmp.path(QStringLiteral("x\\a.qor")),
         {IDYES},
         std::nullopt,
         QString(),
         {}},
        {"no name",
         QString(),
         {IDYES},
         tmp.path(QStringLiteral("c.qor")),
         tmp.path(QStringLiteral("c.qor")),
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedUi ui;
        for (int a : c.answers)
            ui.answerMessage(a);
        // Answers have to be queued before SaveWithDialog runs, as it asks while it is working. In
        // the case "failure, elsewhere" the dialog returns a name without extension, and the file
        // is expected under b.qor.
        ui.answerSave(c.dialog);
        TXWaveBase db;
        db.Add(QStringLiteral("a"), QStringLiteral("a.wav"));
        db.FileName = c.fileName;
        db.Modified = true;
        db.SaveWithDialog();
        EXPECT_EQ(db.SavedName, c.written);
        EXPECT_EQ(db.Modified, c.written.isEmpty()) << "only a successful save clears the flag";
        if (!c.written.isEmpty()) {
            EXPECT_EQ(db.FileName, c.written);
            EXPECT_TRUE(path::fileExists(c.written));
            EXPECT_EQ(ui.messageTexts().last(),
                      QStringLiteral("Die Datenbank für die Sprachaufnahmen wurde erfolgreich gespeichert."));
            EXPECT_EQ(ui.messages().last().flags, MB_ICONINFORMATION) << "a success is information";
        }
        for (const QString &m : c.messages)
            EXPECT_TRUE(ui.messageTexts().contains(m)) << m.toStdString();
        // The filter is checked only where the case supplies a file name for the dialog.
        if (c.dialog) {
            EXPECT_EQ(ui.fileDialogs().last().filter, QStringLiteral("QOR Datenbank (*.qor)|*.qor"));
        }
    }

    // Not modified: nothing happens; read-only mode: not even the question.
    test::ScriptedUi ui;
    TXWaveBase db;
    db.FileName = tmp.path(QStringLiteral("d.qor"));
    db.SaveWithDialog();
    db.Modified = true;
    // This switch is not a member of the database, so it must be reset before the next call, and
    // it would otherwise reach into later tests too. No assertion that could leave the test early
    // stands in between.
    ReadOnlyMode = true;
    db.SaveIfModified();
    ReadOnlyMode = false;
    EXPECT_TRUE(ui.messages().isEmpty());
    // With read-only mode off, the still modified database asks once. The answer No must write
    // nothing, and the file's absence also confirms that the earlier calls wrote nothing.
    ui.answerMessage(IDNO);
    db.SaveIfModified();
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].flags, 36);
    EXPECT_FALSE(path::fileExists(db.FileName));
}

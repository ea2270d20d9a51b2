/*
 * Exercises the registry kept in a text file: typed values, the layout on disk, failed saves, the
 * choice of the file, damaged stores and encodings. Most tests write through one Registry and then
 * look at the file's bytes or read it through a second Registry on the same path, which knows only
 * what was saved. The write failure handler, the list of failed saves and the environment
 * variables are shared by the whole process, so a test that changes the handler or the environment
 * puts it back before it ends.
 */
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/readlimits.h"
#include "platform/registry.h"
#include "tests/support/past_read_bounds.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_bytes.h"

#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>

using namespace qor;

namespace {
// The "ö" and "ç" style letters in the key names matter: a lookup must ignore their case too, and
// the file must hold them in its encoding. kDirs lies below kKey, so writing to it also brings
// kKey into being.
const QString kKey = QStringLiteral("Software\\qor\\qor französisch\\5");
const QString kDirs = kKey + QStringLiteral("\\Verzeichnisse");
} // namespace

TEST(Registry, TypedValuesIgnoringCase)
{
    test::ScopedRegistry scoped;
    Registry &reg = Registry::currentUser();
    EXPECT_FALSE(reg.keyExists(kKey));
    EXPECT_TRUE(reg.writeString(kDirs, QStringLiteral("HQOR"), QStringLiteral("Z:\\kurs\\")));
    EXPECT_TRUE(reg.writeDword(kKey + QStringLiteral("\\Anonym"), QStringLiteral("Fenster-Modus"), 1));

    // Both readers are asked in every row. A row that expects a string therefore also checks that
    // the dword reader finds nothing, and the other way round; the last two rows expect nothing
    // from either.
    struct Case
    {
        const char *name;
        QString key;
        QString value;
        std::optional<QString> string;
        std::optional<quint32> dword;
    } cases[] = {
        {"string", kDirs, QStringLiteral("HQOR"), QStringLiteral("Z:\\kurs\\"), std::nullopt},
        {"key and name in other case", QStringLiteral("SOFTWARE\\QOR\\QOR FRANZÖSISCH\\5\\verzeichnisse"),
         QStringLiteral("hqor"), QStringLiteral("Z:\\kurs\\"), std::nullopt},
        {"dword", kKey + QStringLiteral("\\anonym"), QStringLiteral("fenster-modus"), std::nullopt, 1u},
        {"missing value", kDirs, QStringLiteral("Datenbank1"), std::nullopt, std::nullopt},
        {"missing key", kKey + QStringLiteral("\\Super"), QStringLiteral("x"), std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reg.readString(c.key, c.value), c.string) << "a dword read as a string is absent";
        EXPECT_EQ(reg.readDword(c.key, c.value), c.dword) << "a string read as a dword is absent";
    }
    EXPECT_TRUE(reg.keyExists(kKey)) << "parents of a written key exist";
    EXPECT_TRUE(reg.keyExists(QStringLiteral("software\\QOR")));
    // Verzeichnisse was written first, yet Anonym comes first here: the expected order is not that
    // of writing. The names keep the spelling they were written with, although they were also
    // looked up in other case.
    EXPECT_EQ(reg.subkeys(kKey), (QStringList{"Anonym", "Verzeichnisse"}));
}

TEST(Registry, PersistsInRegExportLayout)
{
    test::ScopedRegistry scoped;
    Registry &reg = scoped.registry();
    // Holds what could break a quoted line in the file: quotes, a backslash right before a line
    // end, and the line end itself. Unescaped, the value would stop early or run over into a
    // second line.
    const QString tricky = QStringLiteral("Z:\\a \"quoted\" path\\\r\nline");
    reg.writeString(kDirs, QStringLiteral("Eigene Waves"), tricky);
    reg.writeDword(kKey + QStringLiteral("\\anna"), QStringLiteral("Hintergrund"), 0x808080);
    reg.writeString(kKey + QStringLiteral("\\anna"), QStringLiteral(""), QStringLiteral("default"));

    QFile file(scoped.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\n")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software\\qor\\qor französisch\\5\\anna]\n")));
    // A dword is written as eight hex digits, filled up with zeros: 0x808080 becomes 00808080.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Hintergrund\"=dword:00808080\n")));
    // The value with the empty name is the key's default and is written as @ without quotes.
    EXPECT_TRUE(text.contains(QStringLiteral("@=\"default\"\n")));

    // This object has nothing but the file to go by, so equal values prove that reading undoes the
    // escaping done on writing.
    Registry reread(scoped.filePath());
    EXPECT_EQ(reread.readString(kDirs, QStringLiteral("eigene waves")), tricky);
    EXPECT_EQ(reread.readDword(kKey + QStringLiteral("\\ANNA"), QStringLiteral("hintergrund")), 0x808080u);
    EXPECT_EQ(reread.readString(kKey + QStringLiteral("\\anna"), QString()), QStringLiteral("default"));
}

TEST(Registry, DeleteValuesAndKeysWithSubkeys)
{
    test::ScopedRegistry scoped;
    Registry &reg = scoped.registry();
    reg.writeString(kDirs, QStringLiteral("HQOR"), QStringLiteral("x"));
    reg.writeDword(kKey + QStringLiteral("\\anna\\Super"), QStringLiteral("Tempo"), 3);
    reg.writeDword(QStringLiteral("Software\\qor\\other"), QStringLiteral("v"), 1);

    EXPECT_TRUE(reg.deleteValue(kDirs, QStringLiteral("hqor")));
    EXPECT_FALSE(reg.valueExists(kDirs, QStringLiteral("HQOR")));
    // The result tells whether there was a value to delete, so the second call is false.
    EXPECT_FALSE(reg.deleteValue(kDirs, QStringLiteral("HQOR")));
    EXPECT_TRUE(reg.keyExists(kDirs)) << "the key stays without values";

    // This is the parent of kKey, spelled in other case. Everything below it goes: the key 5, its
    // Verzeichnisse, and anna with Super.
    EXPECT_TRUE(reg.deleteKey(QStringLiteral("Software\\qor\\QOR französisch")));
    EXPECT_FALSE(reg.keyExists(kKey));
    EXPECT_FALSE(reg.keyExists(kKey + QStringLiteral("\\anna\\Super")));
    EXPECT_TRUE(reg.keyExists(QStringLiteral("Software\\qor\\other"))) << "siblings stay";
    EXPECT_FALSE(reg.deleteKey(kKey)) << "nothing to delete";
}

TEST(Registry, SeesChangesOfAnotherProgramAndKeepsUnknownTypes)
{
    test::TempFolder tmp;
    QString file = tmp.nativePath(QStringLiteral("registry.reg"));
    // The literal is split after \xA7 because a hex escape takes in every hex digit that follows,
    // and the "a" of "ais" is one. The line "Broken has no closing quote; it must not keep the
    // value after it from being read.
    tmp.write(QStringLiteral("registry.reg"), "Windows Registry Editor Version 5.00\r\n\r\n"
                                              "[HKEY_CURRENT_USER\\Software\\qor\\qor fran\xC3\xA7"
                                              "ais]\r\n"
                                              "\"Bin\"=hex:01,02\r\n"
                                              "\"Broken\r\n"
                                              "\"Name\"=\"Wert\"\r\n");
    // Two objects on one file play two programs running side by side.
    Registry trainer(file);
    Registry editor(file);
    EXPECT_EQ(trainer.readString(QStringLiteral("Software\\qor\\qor français"), QStringLiteral("Name")),
              QStringLiteral("Wert"));
    // A hex value is there but is no string, so reading it as one gives nothing.
    EXPECT_FALSE(trainer.readString(QStringLiteral("Software\\qor\\qor français"), QStringLiteral("Bin")));
    EXPECT_TRUE(editor.writeDword(kKey, QStringLiteral("Neu"), 7));
    // The trainer has already read the file above, so it finds this value only if it notices that
    // the file has changed since.
    EXPECT_EQ(trainer.readDword(kKey, QStringLiteral("neu")), 7u);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The write by the editor has rewritten the store, and the line it could not interpret as a
    // string or dword must still be in it.
    EXPECT_TRUE(f.readAll().contains("\"Bin\"=hex:01,02")) << "values of other types survive a rewrite";
}

TEST(Registry, UnwritableStoreReportsFailure)
{
    // Nobody can create a folder below /proc, not even root, so the save fails whoever runs the
    // test.
    Registry reg(QStringLiteral("/proc/qor-cannot-write/registry.reg"));
    EXPECT_FALSE(reg.writeString(kDirs, QStringLiteral("HQOR"), QStringLiteral("x")));
    // A failed save must not leave the new value in memory, or the program would go on with a
    // setting that is gone at the next start.
    EXPECT_EQ(reg.readString(kDirs, QStringLiteral("HQOR")), std::nullopt)
        << "what was not stored is not read";
    EXPECT_FALSE(reg.keyExists(kDirs));
}

TEST(Registry, AStoreThatCannotBeSavedStaysAndEveryLostChangeIsTold)
{
    // A store of the size people have: it must neither shrink nor be lost when the disk is full.
    QByteArray stored =
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\" + kDirs.toUtf8() + "]\n";
    // The current size goes into each value's name, which keeps the names different as the store
    // grows to at least 560 bytes.
    while (stored.size() < 560)
        stored += "\"Wert" + QByteArray::number(stored.size()) + "\"=\"Z:\\\\kurs\\\\\"\n";
    QStringList told;
    Registry::setWriteFailureHandler([&told](const QString &message) { told << message; });
    // Declared after told, so it runs before told is destroyed: the handler holds a reference to
    // that list and must not outlive it.
    const auto noHandler = qScopeGuard([] { Registry::setWriteFailureHandler({}); });
    const QString anonym = kKey + QStringLiteral("\\Anonym");

    struct Case
    {
        const char *name;
        bool realDisk;
    } cases[] = {{"write fails", false}, {"full disk", true}};
    // The simulated fault comes first, so it has been checked by the time a missing small disk
    // skips the rest of the test.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        // The list of failed saves outlives a Registry, so entries of the previous case would
        // spoil the comparison below.
        files::clearFailedSaves();
        test::TempFolder tmp;
        test::SmallDisk disk;
        // Optional because only the simulated case has a fault, and because it has to be lifted
        // before the end of the case to let a save succeed.
        std::optional<test::ScopedWriteFault> fault;
        QString file;
        if (c.realDisk) {
            if (!disk.mounted())
                GTEST_SKIP() << disk.skipReason().toStdString();
            disk.write(QStringLiteral("registry.reg"), stored);
            file = disk.nativePath(QStringLiteral("registry.reg"));
            // Filled only after the store is written, so that the store itself still fits.
            disk.fill();
        } else {
            tmp.write(QStringLiteral("registry.reg"), stored);
            file = tmp.nativePath(QStringLiteral("registry.reg"));
            // ENOSPC is what a full disk reports, so both cases expect the same message.
            fault.emplace(files::WriteStep::Write, ENOSPC);
        }
        Registry reg(file);
        EXPECT_FALSE(reg.writeDword(anonym, QStringLiteral("Fenster-Modus"), 1));
        EXPECT_FALSE(reg.writeDword(anonym, QStringLiteral("Hintergrund"), 2));
        {
            // A group of values is one change: told once.
            Registry::Batch batch(reg);
            // Within a batch a write returns true although nothing has been saved yet; whether the
            // group reached the file is known only from end().
            EXPECT_TRUE(reg.writeDword(anonym + QStringLiteral("\\Super"), QStringLiteral("Faktor"), 1));
            EXPECT_TRUE(reg.writeDword(anonym + QStringLiteral("\\Super"), QStringLiteral("Madness"), 2));
            EXPECT_FALSE(batch.end());
        }
        {
            // With ToCaller the failure handler is not called. The result of end() is then the
            // news of the loss, so the caller must look at it.
            Registry::Batch quiet(reg, Registry::Batch::Failure::ToCaller);
            reg.writeDword(anonym, QStringLiteral("x"), 3);
            EXPECT_FALSE(quiet.end()) << "the caller reports it";
        }
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Byte for byte the old store: four failed saves have neither cut it short nor changed it.
        EXPECT_EQ(f.readAll(), stored);
        const QString message =
            QStringLiteral(u"Die Datei %1 kann nicht geschrieben werden: Der Datenträger ist voll.")
                .arg(file);
        EXPECT_EQ(reg.lastError(), message);
        // Three messages: one for each of the two single writes and one for the first batch with
        // its two values. The quiet batch adds none.
        EXPECT_EQ(told, QStringList(3, message)) << "each lost change is told, a batch once";
        // The same message from repeated failures is listed once.
        EXPECT_EQ(files::failedSaves(), QStringList{message}) << "listed for the summary at the end";
        EXPECT_FALSE(reg.readDword(anonym, QStringLiteral("Fenster-Modus")))
            << "what was not stored is not read";
        EXPECT_FALSE(reg.readDword(anonym + QStringLiteral("\\Super"), QStringLiteral("Faktor")));
        if (!c.realDisk) {
            // With the fault gone the same object must be able to save again, without being made
            // anew.
            fault.reset();
            EXPECT_TRUE(reg.writeDword(anonym, QStringLiteral("Hintergrund"), 2));
            EXPECT_TRUE(reg.lastError().isEmpty());
            EXPECT_TRUE(files::failedSaves().isEmpty()) << "a good save takes it off the list";
        }
    }
}

TEST(Registry, StoreFileFollowsTheEnvironment)
{
    // Tests and a second installation move the store with QOR_CONFIG_HOME; an empty variable counts
    // as unset, so nobody's real settings are written by accident into "/registry.reg".
    struct Case
    {
        const char *name;
        const char *qorConfigHome, *xdgConfigHome, *home; // nullptr: unset
        QString file;
    } cases[] = {
        {"QOR_CONFIG_HOME first", "/q", "/x", "/h", QStringLiteral("/q/registry.reg")},
        {"XDG_CONFIG_HOME next", nullptr, "/x", "/h", QStringLiteral("/x/qor/registry.reg")},
        {"empty QOR_CONFIG_HOME", "", "/x", "/h", QStringLiteral("/x/qor/registry.reg")},
        {"the home folder last", nullptr, nullptr, "/h", QStringLiteral("/h/.config/qor/registry.reg")},
        {"empty XDG_CONFIG_HOME", nullptr, "", "/h", QStringLiteral("/h/.config/qor/registry.reg")},
    };
    // The order must match that of values in the loop below, as both are used with the same index.
    const char *names[] = {"QOR_CONFIG_HOME", "XDG_CONFIG_HOME", "HOME"};
    // Optional keeps a variable that was unset apart from one that was set but empty, so each can
    // be restored as it was.
    std::optional<QByteArray> saved[3];
    for (int i = 0; i < 3; ++i)
        if (qEnvironmentVariableIsSet(names[i]))
            saved[i] = qgetenv(names[i]);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const char *values[] = {c.qorConfigHome, c.xdgConfigHome, c.home};
        for (int i = 0; i < 3; ++i)
            values[i] ? qputenv(names[i], values[i]) : qunsetenv(names[i]);
        // EXPECT rather than ASSERT: an early return would skip the restoring below and leave
        // later tests with a made-up HOME.
        EXPECT_EQ(Registry::defaultFilePath(), c.file);
    }
    for (int i = 0; i < 3; ++i)
        saved[i] ? qputenv(names[i], *saved[i]) : qunsetenv(names[i]);
}

// A store that cannot be one this class or a person wrote is told, set aside under a name of its own,
// and read as empty; the next change starts a new store. An empty file is only told.
TEST(Registry, ADamagedStoreIsToldSetAsideAndReadAsEmpty)
{
    const QByteArray good = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\" + kDirs.toUtf8() +
                            "]\n\"HQOR\"=\"x\"\n";
    struct Case
    {
        const char *name;
        QByteArray bytes;
        qint64 size;    // grown to this size with zeros; 0: as it stands
        QString reason; // empty: a bound's message
        bool keptAside;
    };
    // The garbled row replaces the three bytes at index 40 to 42, inside the key line, and keeps
    // the length. Its message says 41 because it counts from one. The NUL among them is why that
    // QByteArray is given its length. The cut rows end in an unfinished line: a string without its
    // closing quote, four digits of a dword's eight, a key without its bracket.
    QList<Case> cases = {
        {"empty", QByteArray(), 0, QStringLiteral("Sie ist leer."), false},
        {"garbled", good.left(40) + QByteArray("\x00\x13\x9f", 3) + good.mid(43), 0,
         QStringLiteral(
             "Sie enthält Steuerzeichen (das erste an Stelle 41), wie sie in keiner Textdatei stehen."),
         true},
        {"random text", "qwertz\nasdf=\"1\"\n", 0,
         QStringLiteral(u"Ihr fehlt die erste Zeile „Windows Registry Editor Version 5.00“."), true},
        {"cut in a string", good.chopped(3), 0, QStringLiteral("Sie bricht mitten in einer Zeile ab."), true},
        {"cut in a number", good + "\"Y\"=dword:0000", 0,
         QStringLiteral("Sie bricht mitten in einer Zeile ab."), true},
        {"cut in a key", good + "[HKEY_CURRENT_USER\\Soft", 0,
         QStringLiteral("Sie bricht mitten in einer Zeile ab."), true},
    };
    // The reason stays empty because these stores are refused with a bound's own message; that the
    // file is named and set aside is still checked.
    for (const test::PastReadBound &b : test::pastReadBounds(good, "\"y\"="))
        cases.append({b.name, b.bytes, b.size, QString(), true});
    QStringList failed;
    // Collects failed saves to show that the damaged file does not hinder the write that starts
    // the new store.
    Registry::setWriteFailureHandler([&failed](const QString &message) { failed << message; });
    const auto noHandler = qScopeGuard([] { Registry::setWriteFailureHandler({}); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        test::ScriptedUi ui;
        tmp.write(QStringLiteral("registry.reg"), c.bytes);
        const QString native = tmp.nativePath(QStringLiteral("registry.reg"));
        // Grown on disk, so the row itself need not hold that many bytes.
        if (c.size)
            QFile(native).resize(c.size);
        Registry reg(native);
        EXPECT_EQ(reg.readString(kDirs, QStringLiteral("HQOR")), std::nullopt);
        // ASSERT, because the next line takes the first message and would reach into an empty
        // list.
        ASSERT_EQ(ui.messages().size(), 1);
        const QString message = ui.messages()[0].text;
        if (!c.reason.isEmpty()) {
            EXPECT_TRUE(message.startsWith(
                QStringLiteral(u"Die Datei „%1“ ist beschädigt: %2\r").arg(native, c.reason)))
                << message.toStdString();
        }
        EXPECT_TRUE(message.contains(native)) << "the file is named";
        EXPECT_EQ(message.contains(QStringLiteral(u"„registry.reg.defekt“")), c.keptAside);
        // QFile gives size 0 for a file that does not exist, so the same comparison covers a store
        // that was not set aside. Otherwise the copy must have the full size, grown or not.
        EXPECT_EQ(QFile(native + QStringLiteral(".defekt")).size(),
                  c.keptAside ? (c.size ? c.size : c.bytes.size()) : 0);
        EXPECT_TRUE(reg.writeString(kDirs, QStringLiteral("neu"), QStringLiteral("1")));
        EXPECT_EQ(Registry(native).readString(kDirs, QStringLiteral("neu")), QStringLiteral("1"));
        EXPECT_EQ(Registry(native).readString(kDirs, QStringLiteral("HQOR")), std::nullopt) << "a new store";
        // Still the one message from the first read: the new store is sound, and the damage is not
        // told again on writing or on reading it back.
        EXPECT_EQ(ui.messages().size(), 1);
        EXPECT_TRUE(failed.isEmpty());
    }
}

// What older programs, a registry export or a person's editor leave is read as it is, untold.
TEST(Registry, OddButSoundStoresAreRead)
{
    // Ends without a line end so that each row can add its own. The last line is complete all the
    // same, as its dword has all eight digits; this is what sets the first row apart from a store
    // cut off in a line. 0000002a is 42.
    const QString body = QStringLiteral("\n\n[HKEY_CURRENT_USER\\") + kDirs +
                         QStringLiteral("]\n\"HQOR\"=\"Z:\\\\kurs\\\\\"\n\"Zahl\"=dword:0000002a");
    const QString header = QStringLiteral("Windows Registry Editor Version 5.00");
    struct Case
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"no final line end", (header + body).toUtf8()},
        {"a final line end and blank lines", (header + body + QStringLiteral("\n\n")).toUtf8()},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + (header + body + u'\n').toUtf8()},
        {"a registry export: UTF-16 with CR LF",
         test::utf16WithMark(QString(header + body + u'\n').replace(u'\n', QStringLiteral("\r\n")))},
        {"the older layout", ("REGEDIT4" + body + u'\n').toUtf8()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        test::ScriptedUi ui;
        tmp.write(QStringLiteral("registry.reg"), c.bytes);
        Registry reg(tmp.nativePath(QStringLiteral("registry.reg")));
        EXPECT_EQ(reg.readString(kDirs, QStringLiteral("HQOR")), QStringLiteral("Z:\\kurs\\"));
        EXPECT_EQ(reg.readDword(kDirs, QStringLiteral("Zahl")), 42u);
        // Neither told nor set aside: a sound store in an unusual form must stay where it is.
        EXPECT_TRUE(ui.messages().isEmpty());
        EXPECT_FALSE(tmp.exists(QStringLiteral("registry.reg.defekt")));
    }
}

// The store is written back in the encoding it was saved in, and a value that encoding cannot hold
// turns a Windows-1252 store into UTF-8 with its mark; nothing becomes "?".
TEST(Registry, KeepsTheEncodingOfItsFileAndLosesNoCharacter)
{
    const QString header = QStringLiteral("Windows Registry Editor Version 5.00");
    const QString key = QStringLiteral("Software\\qor\\Test"); // a path in plain ASCII
    const QString body =
        QStringLiteral(u"\n\n[HKEY_CURRENT_USER\\") + key + QStringLiteral(u"]\n\"Name\"=\"Müller\"\n");
    // The same store without a letter beyond ASCII. Its bytes are the same in Windows-1252 and
    // UTF-8, so they do not tell which one was meant.
    const QString ascii =
        QStringLiteral(u"\n\n[HKEY_CURRENT_USER\\") + key + QStringLiteral(u"]\n\"Name\"=\"Mueller\"\n");
    const QString polish = QStringLiteral(u"Z:\\home\\łukasz\\kurs\\");
    const QString german = QStringLiteral(u"Z:\\home\\jürgen\\kurs\\");
    // The two values part the encodings. "ü" is FC in Windows-1252 and C3 BC in UTF-8, so the
    // bytes show which was written. "ł" is C5 82 in UTF-8 and has no place in Windows-1252, so it
    // forces such a store over to UTF-8.
    struct Case
    {
        const char *name;
        std::optional<QByteArray> bytes; // nothing: no store yet
        QString value;
        QByteArray start; // of the file written back
        QByteArray holds; // the value's bytes in it
    } cases[] = {
        {"a new store is UTF-8", std::nullopt, polish, "Windows Registry", "\xC5\x82ukasz"},
        {"a plain ASCII store is UTF-8", (header + ascii).toLatin1(), german, "Windows Registry",
         "j\xC3\xBCrgen"},
        {"Windows-1252 stays so for what it holds", toCp1252(header + body), german, "Windows Registry",
         "j\xFCrgen"},
        {"Windows-1252 goes over to UTF-8 with its mark", toCp1252(header + body), polish,
         "\xEF\xBB\xBFWindows Registry", "\xC5\x82ukasz"},
        {"UTF-8 stays UTF-8", (header + body).toUtf8(), polish, "Windows Registry", "\xC5\x82ukasz"},
        {"UTF-8 keeps its mark", "\xEF\xBB\xBF" + (header + body).toUtf8(), german,
         "\xEF\xBB\xBFWindows Registry", "j\xC3\xBCrgen"},
        {"a registry export stays UTF-16", test::utf16WithMark(header + body), polish,
         test::utf16WithMark(QStringLiteral("Windows")),
         test::utf16WithMark(QStringLiteral(u"łukasz")).mid(2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        test::ScriptedUi ui;
        if (c.bytes)
            tmp.write(QStringLiteral("registry.reg"), *c.bytes);
        const QString file = tmp.nativePath(QStringLiteral("registry.reg"));
        {
            // Lives only in this block, so the bytes are read after the writer is gone and the
            // check below depends on the file alone.
            Registry reg(file);
            EXPECT_TRUE(reg.writeString(key, QStringLiteral("Eigene Waves"), c.value));
        }
        const QByteArray written = tmp.read(QStringLiteral("registry.reg"));
        EXPECT_TRUE(written.startsWith(c.start)) << written.left(24).toHex().toStdString();
        // For UTF-16 the expected bytes have their first two, the mark, cut off: it stands at the
        // start of the file and not before each value.
        EXPECT_TRUE(written.contains(c.holds)) << written.toHex().toStdString();
        Registry again(file);
        EXPECT_EQ(again.readString(key, QStringLiteral("Eigene Waves")), c.value);
        if (c.bytes) {
            // The name written by the row's own body, told by its bytes: only the ASCII body
            // spells it Mueller. It shows that changing the encoding carries over values that were
            // not touched.
            EXPECT_EQ(again.readString(key, QStringLiteral("Name")),
                      c.bytes->contains("Mueller") ? QStringLiteral("Mueller") : QStringLiteral(u"Müller"))
                << "the value that was there";
        }
        EXPECT_TRUE(ui.messages().isEmpty());
    }
}

// A Windows-1252 store whose last byte that is no UTF-8 goes (here the "ü" of "Müller") would read
// back as UTF-8 and turn its "Ã¶" into "ö": it is written as UTF-8 with its mark instead.
TEST(Registry, AWindows1252StoreThatWouldReadAsUtf8IsWrittenWithTheMark)
{
    const QString key = QStringLiteral("Software\\qor\\Test");
    test::TempFolder tmp;
    test::ScriptedUi ui;
    // In Windows-1252 "Ã¶" is C3 B6, which is also a valid "ö" in UTF-8. The "ü" is a lone FC,
    // which UTF-8 does not allow, and so the whole file is taken as Windows-1252.
    tmp.write(QStringLiteral("registry.reg"),
              toCp1252(QStringLiteral(u"Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\") + key +
                       QStringLiteral(u"]\n\"Ort\"=\"franzÃ¶sisch\"\n\"Name\"=\"Müller\"\n")));
    const QString file = tmp.nativePath(QStringLiteral("registry.reg"));
    {
        Registry reg(file);
        ASSERT_EQ(reg.readString(key, QStringLiteral("Ort")), QStringLiteral(u"franzÃ¶sisch"));
        // Takes out the FC. Windows-1252 could hold every character that is left, so it is reading
        // back, not writing, that calls for the mark.
        EXPECT_TRUE(reg.writeString(key, QStringLiteral("Name"), QStringLiteral("Mueller")));
    }
    EXPECT_TRUE(tmp.read(QStringLiteral("registry.reg")).startsWith("\xEF\xBB\xBF"));
    Registry again(file);
    EXPECT_EQ(again.readString(key, QStringLiteral("Ort")), QStringLiteral(u"franzÃ¶sisch"));
    EXPECT_TRUE(ui.messages().isEmpty());
}

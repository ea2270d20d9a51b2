/*
 * Checks how the program finds its folders and data files from qor.ini, the registry and the
 * program folder, and what it writes back. The tests arrange files, ini text and registry values
 * in a SettingsFixture, call the reading or writing function, and compare the global settings, the
 * stored values and the messages. Where both sources matter, ReadProgramIni runs before
 * ReadRegistrySettings, since a valid folder in the ini has priority. Expected paths carry
 * placeholders that the fixture's expand replaces, because the real folders differ from run to
 * run.
 */
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "tests/trainer/settings_fixture.h"

using namespace qor;
using namespace qor::test;

namespace {

// The course's own values are in this section of qor.ini, while Benutzer-Verzeichnis and
// Schreibschutz are in the section *qor.
const QString Section = QStringLiteral(u"qor französisch");

} // namespace

// Folders named in the registry count only if they hold what the program needs: hqor\main.htx for
// the pages, the marker QOR_F for recordings. Otherwise the value is passed over without a message
// and the default, or an empty text, takes its place.
TEST(ProgramSettings, FolderPartResolvesFoldersAndDataFiles)
{
    struct Case
    {
        const char *name;
        // Runs after the fixture exists and before anything is read, so it can create files and
        // store values under the fixture's own folders.
        std::function<void(SettingsFixture &)> arrange;
        // "<P>" program folder, "<O>" the other folder.
        QString pageBaseDir, waveDir, libraryDir, dictionary1, dictionary2, waveBaseFile;
        QString iniWaveDir; // "Wave-Verzeichnis" in qor.ini afterwards
    };
    // The results when the registry names nothing usable. They are written with placeholders and
    // expanded at the comparison, once the fixture of the case is known.
    const QString lib = QStringLiteral("<P>Vokabeln (F)\\");
    const QString d1 = QStringLiteral("<P>f_d.qor"), d2 = QStringLiteral("<P>d_f.qor"),
                  wb = QStringLiteral("<P>F_wx.qor");
    // Stores one folder value as it would stand in the registry, with the placeholders already
    // expanded. The cases hold this lambda by reference, so it has to outlive the table.
    auto reg = [](SettingsFixture &f, const char *name, const QString &value) {
        f.registry().writeString(FolderRegistryKey, QString::fromUtf8(name), f.expand(value));
    };
    const Case cases[] = {
        {"installed course, nothing in the registry", [](SettingsFixture &f) { f.installCourse(); }, "<P>",
         "", lib, d1, d2, wb, ""},
        {"HQOR names a folder with hqor\\main.htx",
         [&](SettingsFixture &f) {
             // The folder named by HQOR is preferred even though the installed course has a main
             // page of its own.
             f.installCourse();
             f.make("other/pages/hqor/main.htx");
             reg(f, "HQOR", "<O>pages\\");
         },
         "<O>pages\\", "", lib, d1, d2, wb, ""},
        {"HQOR without hqor\\main.htx falls back to the program folder",
         [&](SettingsFixture &f) {
             f.installCourse();
             f.make("other/pages/hqor/");
             reg(f, "HQOR", "<O>pages\\");
         },
         "<P>", "", lib, d1, d2, wb, ""},
        {"neither HQOR nor the program folder holds the main page",
         [&](SettingsFixture &f) {
             // Neither place has a main page, so PageBaseDir ends up empty. The library does have
             // Grundwortschatz, and its folder and the data files are still resolved, which shows
             // that the two searches do not depend on each other.
             f.make("prog/Vokabeln (F)/Grundwortschatz/");
             f.make("other/pages/");
             reg(f, "HQOR", "<O>pages\\");
         },
         "", "", lib, d1, d2, wb, ""},
        {"Wave-Dateien with the marker is taken and copied into qor.ini",
         [&](SettingsFixture &f) {
             // With the marker present the folder is accepted and also written to
             // Wave-Verzeichnis, so the next start finds it in qor.ini.
             f.installCourse();
             f.make("other/cd/QOR_F");
             reg(f, "Wave-Dateien", "<O>cd\\");
         },
         "<P>", "<O>cd\\", lib, d1, d2, wb, "<O>cd\\"},
        {"Wave-Dateien without the marker is dropped",
         [&](SettingsFixture &f) {
             f.installCourse();
             f.make("other/cd/");
             reg(f, "Wave-Dateien", "<O>cd\\");
         },
         "<P>", "", lib, d1, d2, wb, ""},
        {"a valid folder in qor.ini wins over Wave-Dateien",
         [&](SettingsFixture &f) {
             // Both folders carry the marker, so it is the precedence of qor.ini that decides here
             // and not the validity of one of them.
             f.installCourse();
             f.make("other/a/QOR_F");
             f.make("other/b/QOR_F");
             f.writeIni(f.expand("[qor französisch]\nWave-Verzeichnis=<O>a\\\n"));
             reg(f, "Wave-Dateien", "<O>b\\");
         },
         "<P>", "<O>a\\", lib, d1, d2, wb, "<O>a\\"},
        {"CD-Laufwerk with wave\\QOR_F",
         [&](SettingsFixture &f) {
             // The marker is looked for in the subfolder wave of the drive, and that subfolder
             // becomes WaveDir. Unlike Wave-Dateien, this find is not copied into qor.ini, so the
             // last column stays empty.
             f.installCourse();
             f.make("other/cd/wave/QOR_F");
             reg(f, "CD-Laufwerk", "<O>cd\\");
         },
         "<P>", "<O>cd\\wave\\", lib, d1, d2, wb, ""},
        {"CD-Laufwerk without the marker",
         [&](SettingsFixture &f) {
             f.installCourse();
             f.make("other/cd/wave/");
             reg(f, "CD-Laufwerk", "<O>cd\\");
         },
         "<P>", "", lib, d1, d2, wb, ""},
        {"Datenbank1-3 naming existing files are kept",
         [&](SettingsFixture &f) {
             // Three different names, so that a value assigned to the wrong global would be
             // noticed.
             f.installCourse();
             f.make("other/fd.qor");
             f.make("other/df.qor");
             f.make("other/wx.qor");
             reg(f, "Datenbank1", "<O>fd.qor");
             reg(f, "Datenbank2", "<O>df.qor");
             reg(f, "Datenbank3", "<O>wx.qor");
         },
         "<P>", "", lib, "<O>fd.qor", "<O>df.qor", "<O>wx.qor", ""},
        {"Datenbank1-3 naming missing files fall back",
         [&](SettingsFixture &f) {
             // The same registry values as in the case above, but the files are not created, so
             // each value gives way to its default in the program folder.
             f.installCourse();
             reg(f, "Datenbank1", "<O>fd.qor");
             reg(f, "Datenbank2", "<O>df.qor");
             reg(f, "Datenbank3", "<O>wx.qor");
         },
         "<P>", "", lib, d1, d2, wb, ""},
        {"without Grundwortschatz\\ the data files are not read",
         [&](SettingsFixture &f) {
             // Datenbank1 names a file that exists. The empty result therefore shows that the
             // value is not even read without Grundwortschatz, rather than read and refused.
             f.make("prog/hqor/main.htx");
             f.make("prog/Vokabeln (F)/");
             reg(f, "Datenbank1", "<P>hqor\\main.htx");
         },
         "<P>", "", "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        c.arrange(f);
        // This order matters: the registry part sees the WaveDir that came from qor.ini and looks
        // at Wave-Dateien or CD-Laufwerk only when there is none.
        ReadProgramIni();
        // The argument 1 selects the folder part; the per-user part is read with 0.
        ReadRegistrySettings(1);
        EXPECT_EQ(PageBaseDir, f.expand(c.pageBaseDir));
        EXPECT_EQ(WaveDir, f.expand(c.waveDir));
        EXPECT_EQ(LibraryDir, f.expand(c.libraryDir));
        EXPECT_EQ(DictionaryFile1, f.expand(c.dictionary1));
        EXPECT_EQ(DictionaryFile2, f.expand(c.dictionary2));
        EXPECT_EQ(WaveBaseFile, f.expand(c.waveBaseFile));
        // Reads the file back instead of trusting the global, because a folder found by way of
        // CD-Laufwerk sets WaveDir and leaves the ini value empty.
        EXPECT_EQ(f.ini().readString(Section, QStringLiteral("Wave-Verzeichnis")), f.expand(c.iniWaveDir));
        EXPECT_EQ(f.ui.messages().size(), 0);
    }
}

TEST(ProgramSettings, ProgramIniFillsFoldersAndReportsMissingOnes)
{
    struct Case
    {
        const char *name;
        const char *folders; // made below the fixture root, separated by ";"
        QString ini;
        QString userDir, waveDir, waveExtDir, rechtWaveDir, wirtschaftWaveDir;
        bool readOnly;
        QStringList messages; // "<P>" and "<O>" as native paths
    };
    // The add-on recordings folder used when qor.ini names none or names a missing one. This
    // default is expected even where the case creates no such folder.
    const QString ext = QStringLiteral("<P>WaveX_F\\");
    const Case cases[] = {
        {"no qor.ini", "", "", "", "", ext, "", "", false, {}},
        {"existing folders are taken",
         "other/users/;other/cd/QOR_F;other/ext/;other/re/;other/wi/",
         "[*qor]\nBenutzer-Verzeichnis=<O>users\\\nSchreibschutz=1\n[qor "
         "französisch]\nWave-Verzeichnis=<O>cd\\\n"
         "Wave-Erweiterungen=<O>ext\\\nAufnahmen Recht=<O>re\\\nAufnahmen Wirtschaft=<O>wi\\\n",
         "<O>users\\",
         "<O>cd\\",
         "<O>ext\\",
         "<O>re\\",
         "<O>wi\\",
         true,
         {}},
        // A course folder that was copied or moved keeps the folders inside it.
        {"folders relative to the program folder",
         "prog/users/;prog/wave/QOR_F;prog/ext/;prog/re/;prog/wi/",
         "[*qor]\nBenutzer-Verzeichnis=users\\\nSchreibschutz=0\n[qor "
         "französisch]\nWave-Verzeichnis=wave\\\n"
         "Wave-Erweiterungen=ext\\\nAufnahmen Recht=re\\\nAufnahmen Wirtschaft=wi\\\n",
         "<P>users\\",
         "<P>wave\\",
         "<P>ext\\",
         "<P>re\\",
         "<P>wi\\",
         false,
         {}},
        {"course recordings folder without the marker",
         "other/cd/",
         "[qor französisch]\nWave-Verzeichnis=<O>cd\\\n",
         "",
         "",
         ext,
         "",
         "",
         false,
         {}},
        {"missing add-on recordings folder falls back",
         "",
         "[qor französisch]\nWave-Erweiterungen=<O>ext\\\n",
         "",
         "",
         ext,
         "",
         "",
         false,
         {}},
        {"missing user folder is reported",
         "",
         "[*qor]\nBenutzer-Verzeichnis=<O>users\\\nSchreibschutz=0\n",
         "",
         "",
         ext,
         "",
         "",
         false,
         {u"Das Benutzer-Verzeichnis <O>users/ wurde nicht gefunden!\rFür die Benutzerverwaltung wird auf "
          u"das "
          u"lokale Verzeichnis zurückgegriffen."_qs}},
        {"missing RECHT and WIRTSCHAFT folders become \"-\"",
         "",
         "[qor französisch]\nAufnahmen Recht=<O>re\\\nAufnahmen Wirtschaft=<O>wi\\\n",
         "",
         "",
         ext,
         "-",
         "-",
         false,
         {u"Das Verzeichnis für die RECHT-Sprachaufnahmen <O>re/ wurde nicht gefunden!"_qs,
          u"Das Verzeichnis für die WIRTSCHAFT-Sprachaufnahmen <O>wi/ wurde nicht gefunden!"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        // SkipEmptyParts matters for cases with an empty folder text, which would otherwise yield
        // one empty name to create.
        for (const QString &folder : QString::fromUtf8(c.folders).split(u';', Qt::SkipEmptyParts))
            f.make(folder);
        // An empty text means that no qor.ini is written, which is a different situation from an
        // empty file.
        if (!c.ini.isEmpty())
            f.writeIni(f.expand(c.ini));
        ReadProgramIni();
        EXPECT_EQ(UserDir, f.expand(c.userDir));
        EXPECT_EQ(WaveDir, f.expand(c.waveDir));
        EXPECT_EQ(WaveExtDir, f.expand(c.waveExtDir));
        // "-" is not the same as empty here: empty means that no folder was set, "-" that one was
        // set and not found. WritePathSettings later turns the "-" into an empty ini value.
        EXPECT_EQ(RechtWaveDir, f.expand(c.rechtWaveDir));
        EXPECT_EQ(WirtschaftWaveDir, f.expand(c.wirtschaftWaveDir));
        EXPECT_EQ(ReadOnlyMode, c.readOnly);
        QStringList expected;
        // Copied by value because the placeholder is replaced in place. Messages show the native
        // form of the path, while the globals keep backslashes, so expand cannot be used here.
        for (QString m : c.messages) {
            m.replace(QStringLiteral("<O>"), f.tmp.nativePath(QStringLiteral("other/")));
            expected.append(m);
        }
        EXPECT_EQ(f.ui.messageTexts(), expected);
        // Each missing folder is a warning with no choice to make; the program goes on with its
        // fallback.
        for (const auto &m : f.ui.messages())
            EXPECT_EQ(m.flags, MB_ICONEXCLAMATION);
    }
}

// Register=1 is a request for one start. Reading it sets RegisterShortcuts and puts 0 back into
// the file, and the absent Schreibschutz is written with its default 0 at the same time.
TEST(ProgramSettings, SwitchesAreWrittenBackOnce)
{
    SettingsFixture f;
    f.writeIni(QStringLiteral("[qor französisch]\nRegister=1\n"));
    ReadProgramIni();
    EXPECT_TRUE(RegisterShortcuts);
    EXPECT_FALSE(ReadOnlyMode);
    EXPECT_EQ(f.ini().readString(Section, QStringLiteral("Register")), QStringLiteral("0"));
    EXPECT_EQ(f.ini().readString(QStringLiteral("*qor"), QStringLiteral("Schreibschutz")),
              QStringLiteral("0"));

    // Cleared by hand, so that a true after the second read could only come from the file.
    RegisterShortcuts = false;
    ReadProgramIni();
    EXPECT_FALSE(RegisterShortcuts) << "the switch works once";

    // Where the switch cannot be reset it is not honoured, or it would ask at every start.
    f.writeIni(QStringLiteral("[qor französisch]\nRegister=1\n"));
    // With the file read-only the 0 cannot be written back. The read must then leave the switch
    // off and stay silent, unlike WritePathSettings, which throws in the same situation.
    ASSERT_TRUE(files::setReadOnly(f.programDir() + QStringLiteral("qor.ini"), true));
    ReadProgramIni();
    EXPECT_FALSE(RegisterShortcuts);
    EXPECT_EQ(f.ui.messages().size(), 0);
}

// Takes a snapshot of ini and registry, writes, and compares only the differences, so a value
// touched without its flag fails the case as surely as a flagged value left out.
TEST(ProgramSettings, WritePathSettingsChangesOnlyTheFlaggedValues)
{
    // All folders here differ from the new ones set below. If they were equal, a write that should
    // not happen would leave no difference to find.
    const QString adminIni =
        QStringLiteral("[*qor]\nBenutzer-Verzeichnis=Z:\\admin\\users\\\nSchreibschutz=0\n"
                       "[qor französisch]\nWave-Verzeichnis=Z:\\admin\\wave\\\n"
                       "Aufnahmen Recht=Z:\\admin\\re\\\nAufnahmen Wirtschaft=Z:\\admin\\wi\\\n");
    // Own recordings belong to the user and not to the installation, so they go to the registry
    // key of the current user, here Anonym, and not to qor.ini.
    const QString ownKey = QStringLiteral(u"reg Software\\qor\\qor französisch\\5\\Anonym Eigene Waves");
    struct Case
    {
        const char *name;
        // A bit mask with one bit for each value: $10 for the user folder and $01 for the course
        // recordings combine to $11, and then both are written.
        int flags;
        std::function<void()> globals; // changes to the globals below
        // Maps the place of a value, ini section and name or registry key and name, to its new
        // content. An empty map means that nothing may change, which is expected when the flagged
        // folder is empty.
        QMap<QString, QString> changes;
    };
    const Case cases[] = {
        {"$01 course recordings",
         PathWaveDir,
         {},
         {{u"ini [qor französisch] Wave-Verzeichnis"_qs, "Z:\\new\\wave\\"}}},
        {"$10 user folder", PathUserDir, {}, {{"ini [*qor] Benutzer-Verzeichnis", "Z:\\new\\users\\"}}},
        {"$20 WIRTSCHAFT folder",
         PathWirtschaftWaveDir,
         {},
         {{u"ini [qor französisch] Aufnahmen Wirtschaft"_qs, "Z:\\new\\wi\\"}}},
        {"$40 RECHT folder marked missing empties the value",
         PathRechtWaveDir,
         {},
         {{u"ini [qor französisch] Aufnahmen Recht"_qs, ""}}},
        {"$02 own recordings go to the per-user key", PathOwnWaveDir, {}, {{ownKey, "Z:\\new\\own\\"}}},
        {"$11 user folder and course recordings",
         PathUserDir | PathWaveDir,
         {},
         {{"ini [*qor] Benutzer-Verzeichnis", "Z:\\new\\users\\"},
          {u"ini [qor französisch] Wave-Verzeichnis"_qs, "Z:\\new\\wave\\"}}},
        {"$01 without a course recordings folder writes nothing", PathWaveDir, [] { WaveDir.clear(); }, {}},
        {"$02 without an own recordings folder writes nothing",
         PathOwnWaveDir,
         [] { OwnWaveDir.clear(); },
         {}},
        {"$40 with an empty RECHT folder writes nothing", PathRechtWaveDir, [] { RechtWaveDir.clear(); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        f.writeIni(adminIni);
        // None of these folders is created, so the expected changes also show that the paths are
        // written as they stand, without looking whether they exist.
        UserDir = QStringLiteral("Z:\\new\\users\\");
        WaveDir = QStringLiteral("Z:\\new\\wave\\");
        OwnWaveDir = QStringLiteral("Z:\\new\\own\\");
        // The mark for a folder that was set but not found. It must not reach the file as text, so
        // the $40 case expects an empty value.
        RechtWaveDir = QStringLiteral("-");
        WirtschaftWaveDir = QStringLiteral("Z:\\new\\wi\\");
        if (c.globals)
            c.globals();
        // Taken after the globals are set and right before the write, so the difference contains
        // the work of WritePathSettings alone.
        const QMap<QString, QString> before = f.settings();
        WritePathSettings(c.flags);
        EXPECT_EQ(lines(SettingsFixture::changes(before, f.settings())), lines(c.changes));
    }
}

// The caller has asked for this change, so a failed write has to reach it as a FileError. The
// folder itself exists, which leaves the read-only file as the cause.
TEST(ProgramSettings, WritePathSettingsReportsAFileThatCannotBeWritten)
{
    SettingsFixture f;
    f.writeIni(QStringLiteral("[*qor]\nSchreibschutz=0\n"));
    ASSERT_TRUE(files::setReadOnly(f.programDir() + QStringLiteral("qor.ini"), true));
    UserDir = f.otherDir();
    EXPECT_THROW(WritePathSettings(PathUserDir), FileError);
}

// Backdrop colour and window mode are read only when the trainer has installed its window values;
// the own recordings are read in either case.
TEST(ProgramSettings, PerUserPartReadsWindowValuesAndOwnRecordings)
{
    // The key that belongs to no particular user, since no name is passed.
    const QString key = userRegistryKeyOf({});
    struct Case
    {
        const char *name;
        bool trainer; // the trainer's window values installed (the editor has none)
        std::function<void(SettingsFixture &)> arrange;
        quint32 backdropColor;
        bool windowMode;
        QString ownWaveDir;
    };
    const Case cases[] = {
        {"no per-user key: mid grey", true, [](SettingsFixture &) {}, 0x808080, false, ""},
        {"stored colour and window mode", true,
         [&](SettingsFixture &f) {
             // Both values are stored as numbers. A colour stored as text, as in a later case, is
             // ignored and gives the default 0x808080.
             f.registry().writeDword(key, "Hintergrund", 0xC0C0C0);
             f.registry().writeDword(key, "Fenster-Modus", 1);
         },
         0xC0C0C0, true, ""},
        {"window mode off leaves the mode as it was", true,
         [&](SettingsFixture &f) {
             // The mode is already on when 0 is read, and it stays on: the stored value can switch
             // the mode on but not off.
             WindowMode = true;
             f.registry().writeDword(key, "Fenster-Modus", 0);
         },
         0x808080, true, ""},
        {"a colour stored as text counts as unreadable", true,
         [&](SettingsFixture &f) { f.registry().writeString(key, "Hintergrund", "weiss"); }, 0x808080, false,
         ""},
        {"own recordings: the folder of the stored value", true,
         [&](SettingsFixture &f) {
             // The stored value names a file, and OwnWaveDir receives its folder part, own\. Only
             // the folder is created, so take.wav need not exist.
             f.make("other/own/");
             f.registry().writeString(key, "Eigene Waves", f.expand("<O>own\\take.wav"));
         },
         0x808080, false, "<O>own\\"},
        {"own recordings folder missing", true,
         [&](SettingsFixture &f) {
             // The same value as above without the folder on disk, and the result is empty rather
             // than a path that leads nowhere.
             f.registry().writeString(key, "Eigene Waves", f.expand("<O>own\\take.wav"));
         },
         0x808080, false, ""},
        {"the editor reads only the own recordings", false,
         [&](SettingsFixture &f) {
             // A value ending in a backslash is its own folder part. The white colour and the
             // window mode are stored as well, so the expected 0 and false prove that they are not
             // read.
             f.make("other/own/");
             f.registry().writeString(key, "Eigene Waves", f.expand("<O>own\\"));
             f.registry().writeDword(key, "Hintergrund", 0xFFFFFF);
             f.registry().writeDword(key, "Fenster-Modus", 1);
         },
         0, false, "<O>own\\"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        // Has to run before the registry is read. The editor case follows the trainer cases, so it
        // depends on each new fixture undoing what an earlier one installed.
        if (c.trainer)
            installTrainerWindowSettings();
        c.arrange(f);
        ReadRegistrySettings(0);
        EXPECT_EQ(BackdropColor, c.backdropColor);
        EXPECT_EQ(WindowMode, c.windowMode);
        EXPECT_EQ(OwnWaveDir, f.expand(c.ownWaveDir));
    }
}

// The key goes only after a Yes, and with it everything below it. Without a key there is no
// question, just a notice.
TEST(ProgramSettings, DeleteProgramKeyDeletesOnlyItsKey)
{
    const QString key = ProgramRegistryKey;
    const QString asked =
        u"Soll der Schlüssel Software\\qor\\qor französisch\\5 mit allen Benutzereinstellungen "
        u"gelöscht werden?"_qs;
    struct Case
    {
        const char *name;
        bool keyExists;
        int answer;
        // Text and flags of the boxes in the order they appear. Yes leads to two of them, the
        // question and then the confirmation.
        QList<std::pair<QString, int>> messages;
        bool keyAfter;
    };
    const Case cases[] = {
        {"no key",
         false,
         IDYES,
         {{u"Der Schlüssel Software\\qor\\qor französisch\\5 existiert nicht (mehr)."_qs,
           MB_ICONEXCLAMATION}},
         false},
        {"answered No", true, IDNO, {{asked, MB_YESNO}}, true},
        {"answered Yes",
         true,
         IDYES,
         {{asked, MB_YESNO},
          {u"Der Schlüssel Software\\qor\\qor französisch\\5 wurde gelöscht."_qs, MB_ICONINFORMATION}},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        // A neighbour under the same parent key, with 4 in place of 5. It would vanish if the
        // parent were deleted or if the key were matched too loosely.
        const QString sibling = QStringLiteral(u"Software\\qor\\qor französisch\\4");
        f.registry().writeString(sibling, "Alt", "bleibt");
        // The value lies in a subkey, so the program key exists through its child, and deleting it
        // has to take the subkeys along.
        if (c.keyExists)
            f.registry().writeDword(key + QStringLiteral("\\Anonym"), "Fenster-Modus", 1);
        // The answer is set before the call, because the question is asked inside it. Where the
        // key does not exist, the prepared Yes goes unused.
        f.ui.answerMessage(c.answer);
        DeleteProgramKey();
        QList<std::pair<QString, int>> shown;
        for (const auto &m : f.ui.messages())
            shown.append({m.text, m.flags});
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(f.registry().keyExists(key), c.keyAfter);
        // A lost value would come back as an empty text and differ from the stored one, so this
        // check covers the sibling key and its content together.
        EXPECT_EQ(f.registry().readString(sibling, "Alt").value_or(QString()), QStringLiteral("bleibt"))
            << "the parent key and other versions stay";
    }
}

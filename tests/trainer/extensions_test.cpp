// Add-on packages at start-up: which packages are offered, where their files go, what reaches the
// dictionary and the recordings database, and how a refused or damaged package ends.
#include "coursedata/addonpackage.h"
#include "coursedata/xwavebase.h"
#include "platform/diskspace.h"
#include "platform/files.h"
#include "platform/readlimits.h"
#include "platform/screen.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"
#include "tests/support/fake_clock.h"
#include "tests/support/small_disk.h"
#include "tests/trainer/settings_fixture.h"
#include "trainer/dictionaryonfirstuse.h"
#include "trainer/extensions.h"
#include "trainer/imonitor.h"
#include "trainer/pagecodes.h"
#include "trainer/trainerdatabase.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <cerrno>
#include <filesystem>
#include <optional>

using namespace qor;
using namespace qor::test;

namespace {

// First line of the message when an item of a package cannot be installed. The tests join it with
// \r to the reason and end with NothingInstalled. Refusals of the package as a whole, such as a
// wrong program id or too little disk space, come without it.
const QString Failed = QStringLiteral("Die Installation ist fehlgeschlagen!");
// Goes with a package that still counts as installed: InstallPackage tells this and answers true,
// unlike for a dictionary that cannot be saved.
const QString RecordingsNotSaved =
    QStringLiteral("Datenbank der Sprachaufnahmen konnte nicht gespeichert werden!");
// Last line of a failure message, behind a \r. It promises two things that the tests check apart:
// nothing of the package stays on disk, and the package does not get into Erweiterungen.txt.
const QString NothingInstalled =
    QStringLiteral(u"Von dieser Erweiterung wurde nichts installiert. Sie wird beim nächsten Start wieder "
                   u"angeboten.");
// The time given to most items. DOS times count seconds in steps of two, so a full minute comes
// back unchanged from fromDosStamp, and the tests can compare file times for equality, also after
// adding whole hours or days.
const quint32 Stamp = dosStamp(QDateTime(QDate(2025, 6, 1), QTime(12, 0)));

// A library file with one French-first entry: the word, one meaning, word class 0.
QByteArray library(const QString &word, const QString &meaning)
{
    // An entry is ten lines long: word, meaning, two empty lines, 0, an empty line and four times
    // 0, with the word class in the eighth. Entries follow each other without a separator, so a
    // line too many or too few would shift whatever comes after it.
    return toCp1252(word + QStringLiteral("\r\n") + meaning +
                    QStringLiteral("\r\n\r\n\r\n0\r\n\r\n0\r\n0\r\n0\r\n0\r\n"));
}

// The length and time fields of an item are four bytes, lowest byte first, whatever the byte order
// of the machine that runs the test.
QByteArray int32(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A compressed file item for the program folder whose stated length need not match its stream.
QByteArray compressedItem(const QByteArray &name, qint32 length, const QByteArray &stream)
{
    // Layout of an item: a length byte and the name, a length byte and the folder, the stated
    // length, the time, '+' for compressed, the size of the stream and the stream itself. \x0a is
    // the 10 characters of <PROGRAMM>, so another folder needs another byte. The stated length is
    // written as given, which AddFile offers no way to do.
    return char(name.size()) + name + QByteArray("\x0a<PROGRAMM>") + int32(length) + int32(qint32(Stamp)) +
           '+' + int32(qint32(stream.size())) + stream;
}

// Takes its own copy to sort, so that recordings can be compared without regard to the order in
// which the database keeps them.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A program folder with the dictionary (both directions, saved to prog\f_d.qor and prog\d_f.qor) and
// the recordings database (prog\F_wx.qor) as start-up leaves them, scripted message boxes and a
// clock at 15.01.2026; plenty of free space.
struct InstallFixture : SettingsFixture
{
    // Sets the globals that the installer works on. The course recordings lie outside the program
    // folder and the add-on recordings inside it, so a file that went to the wrong one of the two
    // shows up at another path.
    InstallFixture()
    {
        WaveExtDir = programDir() + QStringLiteral("WaveX_F\\");
        WaveDir = otherDir() + QStringLiteral("cd\\wave\\");
        // Filled through a pointer of its own class before the global Database is set to it. The
        // one entry, arbre, lets a test tell a dictionary left as it was from one that was
        // emptied.
        auto *db = new TTrainerDatabase;
        db->AddEntry(QStringLiteral("arbre"), QStringLiteral("1"), QStringLiteral("Baum"));
        db->FileName = {programDir() + QStringLiteral("f_d.qor"), programDir() + QStringLiteral("d_f.qor")};
        // Cleared after the entry was added, so that a flag found set later can only come from the
        // installer.
        db->Modified = {false, false};
        Database = db;
        WaveBase = new TXWaveBase;
        WaveBase->FileName = programDir() + QStringLiteral("F_wx.qor");
        // 1 << 20 KB is 1 GB. Cases about too little space set their own figure after the fixture
        // is made, since this line would overwrite an earlier one.
        setFreeDiskKB(1 << 20);
    }
    // The free space is set for the whole process, not for this object, so it has to be taken back
    // here or the next test would still see it.
    ~InstallFixture() { setFreeDiskKB(std::nullopt); }

    // Writes a package below prog\Erweiterungen\ and answers its path.
    QString put(const QString &relative, const QByteArray &bytes) const
    {
        tmp.write(QStringLiteral("prog/Erweiterungen/") + relative, bytes);
        // The file is written with slashes, but the installer gets a path with backslashes:
        // "neu/f_medizin.QOR" comes back as prog\Erweiterungen\neu\f_medizin.QOR below the
        // fixture's folder.
        return programDir() + QStringLiteral("Erweiterungen\\") + QString(relative).replace(u'/', u'\\');
    }

    // A package with the program id and the given items added by the caller.
    static AddonPackageWriter writer(const QString &id = {})
    {
        AddonPackageWriter w;
        // Without this directive a package would not be one for this program, so a test that needs
        // a foreign package must start from a bare AddonPackageWriter.
        w.AddDirective(QStringLiteral("?#PRG=QOR_F"));
        // The id decides the alias and folder of an add-on's recordings. Tests that have nothing
        // to do with recordings leave it out, and then no directive is written at all, not even an
        // empty one.
        if (!id.isEmpty())
            w.AddDirective(QStringLiteral("?#ID=") + id);
        return w;
    }

    // The entries in memory as "word|meaning", in the order the database keeps them. Unlike the
    // recordings they are not sorted, so the expected lists must name arbre first.
    QStringList dictionary(int direction) const
    {
        QStringList out;
        for (const auto &e : Database->Entries[size_t(direction)])
            out << e->Vokabel + u'|' + e->Bedeutung;
        return out;
    }
    // Loads the file into a database of its own, so the answer shows what reached the disk and not
    // what the global Database holds in memory. The loaded entries are read from direction 0.
    QStringList savedDictionary(const QString &file) const
    {
        TXDatabase back;
        back.LoadFromFile(programDir() + file);
        QStringList out;
        for (const auto &e : back.Entries[0])
            out << e->Vokabel + u'|' + e->Bedeutung;
        return out;
    }
    // Takes the database as a parameter, so that the one in memory and one read back from disk are
    // put into the same form and can be held against the same expected list.
    QStringList recordings(const TXWaveBase &base) const
    {
        QStringList out;
        for (const TXWave &w : base.Items)
            out << w.Text + QStringLiteral(" = ") + w.Datei;
        return sorted(out);
    }
    // Reads prog\F_wx.qor, the name the installer must also choose itself when the database has no
    // file name yet.
    QStringList savedRecordings() const
    {
        TXWaveBase back;
        back.LoadFromFile(programDir() + QStringLiteral("F_wx.qor"));
        return recordings(back);
    }

    // Lives as long as the fixture, because each line added to Erweiterungen.txt takes its date
    // from the clock: "f_recht.qor", a tab and 15.01.2026.
    FakeClock clock;
};

// Keeps what the installer tells.
struct RecordingMonitor : InstallMonitor
{
    // Both calls are kept in the order they came, so a test can check the first and last
    // percentage and that none goes backwards.
    void ShowText(const QString &Text) override { texts << Text; }
    void ShowProgress(int Percent) override { progress << Percent; }
    QStringList texts;
    QList<int> progress;
};

} // namespace

// Every case answers No. It therefore checks which packages are counted and how the question is
// worded, and that merely looking for packages leaves the folder as it was.
TEST(InstallExtensions, OffersOnlyPackagesNotYetListed)
{
    struct Case
    {
        const char *name;
        QStringList files; // below Erweiterungen\ (a valid package each)
        QString listed;    // Erweiterungen.txt
        QString question;  // empty: nothing is asked
    };
    // A package name begins with F_ or f- and ends in .qor, both in either case, and subfolders
    // are searched too. "fx.qor" lacks the second character, "f_" the ending and "recht.qor" the
    // beginning. The list is also compared without regard to case, and its date may be missing.
    const Case cases[] = {
        {"one package beginning F_",
         {"F_Recht.qor"},
         "",
         QStringLiteral(u"Es wurde 1 Erweiterung gefunden.\rSoll sie jetzt installiert werden?")},
        {"two, one in a subfolder",
         {"f-wi.qor", "neu/f_medizin.QOR"},
         "",
         QStringLiteral(u"Es wurden 2 Erweiterungen gefunden.\rSollen sie jetzt installiert werden?")},
        {"other names are no packages", {"fx.qor", "g_recht.qor", "f_", "f-a.txt", "recht.qor"}, "", ""},
        {"listed in other case", {"F_Recht.qor"}, "f_recht.qor\t01.01.2025\r\n", ""},
        {"listed without a date", {"F_Recht.qor"}, "F_RECHT.QOR\r\n", ""},
        {"a list line that is no package name is dropped",
         {"F_Recht.qor"},
         "F_Recht.qor.bak\r\nxy\r\n",
         QStringLiteral(u"Es wurde 1 Erweiterung gefunden.\rSoll sie jetzt installiert werden?")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InstallFixture f;
        for (const QString &file : c.files)
            f.put(file, InstallFixture::writer().Finish());
        f.make(QStringLiteral("prog/Erweiterungen/"));
        // Written only when the case has a list. Afterwards the file may exist only in those
        // cases, which is how the last check sees that No created nothing.
        if (!c.listed.isEmpty())
            f.tmp.write(QStringLiteral("prog/Erweiterungen/Erweiterungen.txt"), c.listed.toLatin1());
        f.ui.answerMessage(IDNO);
        InstallExtensions();
        ASSERT_NE(InstalledExtensions, nullptr) << "the list exists once the folder does";
        if (c.question.isEmpty()) {
            EXPECT_EQ(f.ui.messages().size(), 0);
        } else {
            ASSERT_EQ(f.ui.messages().size(), 1);
            EXPECT_EQ(f.ui.messages()[0].text, c.question);
            EXPECT_EQ(f.ui.messages()[0].flags, MB_YESNO | MB_ICONQUESTION);
        }
        // A line may hold a tab and a date behind the name, and IsPackageName accepts it whole. In
        // the case with dropped lines, "F_Recht.qor.bak" and "xy" must have gone from the list in
        // memory.
        for (const QString &line : std::as_const(*InstalledExtensions))
            EXPECT_TRUE(IsPackageName(line)) << line.toStdString();
        EXPECT_EQ(f.tmp.exists(QStringLiteral("prog/Erweiterungen/Erweiterungen.txt")), !c.listed.isEmpty())
            << "No writes nothing";
    }
}

TEST(InstallExtensions, WithoutTheFolderThereIsNoList)
{
    // The fixture itself never makes prog\Erweiterungen; only put() or make() does. So this is a
    // start-up without any add-on folder.
    InstallFixture f;
    InstallExtensions();
    EXPECT_EQ(InstalledExtensions, nullptr);
    EXPECT_EQ(installedExtensions(), nullptr) << "the pages see no list either";
    EXPECT_EQ(f.ui.messages().size(), 0);
}

// One Yes covers all the packages found, and each then succeeds or fails on its own: a damaged one
// neither stops the others nor takes back what they installed.
TEST(InstallExtensions, InstallsAndListsEachPackageThatSucceeds)
{
    InstallFixture f;
    AddonPackageWriter good = InstallFixture::writer();
    good.AddFile(QStringLiteral("recht.htx"), QStringLiteral("<PROGRAMM>hqor\\"), "Recht", Stamp, true);
    f.put(QStringLiteral("f_recht.qor"), good.Finish());
    AddonPackageWriter other = InstallFixture::writer();
    other.AddFile(QStringLiteral("wi.htx"), QStringLiteral("<PROGRAMM>hqor\\"), "Wirtschaft", Stamp, true);
    f.put(QStringLiteral("f_wi.qor"), other.Finish());
    f.put(QStringLiteral("zweit/f_wi.qor"), QByteArray("kaputt")); // same name: stands behind the first
    // Too short to be a package, so this is the one that gives the error message. Its name begins
    // with f- to show that this form, too, is offered and opened.
    f.put(QStringLiteral("f-alt.qor"), QByteArray("xyz"));
    f.tmp.write(QStringLiteral("prog/Erweiterungen/Erweiterungen.txt"), "f_vorher.qor\t02.02.2022\r\n");

    f.ui.answerMessage(IDYES);
    InstallExtensions();
    // Four packages are counted but only one error is told. By the time zweit/f_wi.qor has its
    // turn, the first f_wi.qor has been listed under the same name, so the second is passed over;
    // opening its broken bytes would have given another message.
    EXPECT_EQ(f.ui.messageTexts(),
              (QStringList{QStringLiteral(
                               u"Es wurden 4 Erweiterungen gefunden.\rSollen sie jetzt installiert werden?"),
                           QStringLiteral(u"Ungültige oder defekte Erweiterung!")}));
    EXPECT_EQ(f.ui.messages()[1].flags, MB_ICONSTOP);
    EXPECT_EQ(f.tmp.read(QStringLiteral("prog/hqor/recht.htx")), QByteArray("Recht"));
    EXPECT_EQ(f.tmp.read(QStringLiteral("prog/hqor/wi.htx")), QByteArray("Wirtschaft"));
    // The line from before stays in front as it was, and the new ones follow in the order of
    // installation, dated by the fake clock.
    const QByteArray list = "f_vorher.qor\t02.02.2022\r\nf_recht.qor\t15.01.2026\r\nf_wi.qor\t15.01.2026\r\n";
    EXPECT_EQ(f.tmp.read(QStringLiteral("prog/Erweiterungen/Erweiterungen.txt")), list)
        << "the failed package is offered again next time";

    // A second run without touching the folder. Of the four, only f-alt.qor is still unlisted, so
    // the question is now in the singular.
    f.ui.clear();
    f.ui.answerMessage(IDNO);
    InstallExtensions();
    EXPECT_EQ(
        f.ui.messageTexts(),
        QStringList{QStringLiteral(u"Es wurde 1 Erweiterung gefunden.\rSoll sie jetzt installiert werden?")});
}

// A package's name that Windows-1252 cannot hold is listed as it is, so it is not offered again.
TEST(InstallExtensions, APackageNamedOutsideWindows1252IsListedAsItIs)
{
    InstallFixture f;
    const QString name = QStringLiteral(u"f_łódź.qor");
    f.put(name, InstallFixture::writer().Finish());
    f.ui.answerMessage(IDYES);
    InstallExtensions();
    // The letters ł and ź have no place in Windows-1252, so the list is saved as UTF-8 behind the
    // mark EF BB BF. Saved with replacement characters, the name would not match the file at the
    // next start.
    EXPECT_EQ(f.tmp.read(QStringLiteral("prog/Erweiterungen/Erweiterungen.txt")),
              "\xEF\xBB\xBF" + (name + QStringLiteral("\t15.01.2026\r\n")).toUtf8());
    // No answer is scripted for the second run, as no question may come.
    f.ui.clear();
    InstallExtensions();
    EXPECT_EQ(f.ui.messages().size(), 0) << "listed, not offered again";
}

// Each case ends with exactly one message and with nothing on disk. Most packages hold a good
// item, vorher.txt, in front of the trouble, so that checking for it shows whether earlier items
// were left behind.
TEST(InstallPackage, RefusedOrDamagedPackagesEndWithTheirMessage)
{
    struct Case
    {
        const char *name;
        std::function<QByteArray()> package;
        qint64 freeKB;
        QString message;
    };
    // A good, uncompressed item for the program folder itself. Where it stands before the faulty
    // part, a package that was simply written as far as it went would leave prog/vorher.txt.
    auto before = [](AddonPackageWriter &w) {
        w.AddFile(QStringLiteral("vorher.txt"), QStringLiteral("<PROGRAMM>"), "1", Stamp, false);
    };
    const Case cases[] = {
        {"no header", [] { return QByteArray("QOR"); }, 1 << 20,
         QStringLiteral(u"Ungültige oder defekte Erweiterung!")},
        {"empty file", [] { return QByteArray(); }, 1 << 20,
         QStringLiteral(u"Ungültige oder defekte Erweiterung!")},
        {"another program's package",
         [&] {
             // Not made with InstallFixture::writer, which would add the right id. The foreign id
             // stands behind an item and in small letters, and it still refuses the package with
             // nothing written.
             AddonPackageWriter w;
             before(w);
             w.AddDirective(QStringLiteral("?#prg=qor_e"));
             return w.Finish();
         },
         1 << 20, QStringLiteral(u"Ungültige Programm-ID!")},
        {"size that does not match",
         [&] {
             // The directive states 12345 bytes while the package has far fewer, as an incomplete
             // download would.
             AddonPackageWriter w = InstallFixture::writer();
             before(w);
             w.AddDirective(QStringLiteral("?FILESIZE"), 12345);
             return w.Finish();
         },
         1 << 20, QStringLiteral(u"Die Erweiterung ist beschädigt oder unvollständig!")},
        {"2048 KB needed, 1000 free",
         [&] {
             // The size is stated in KB and told in MB: 2048 KB against 1000 free is refused, with
             // 2048 / 1024 = 2MB in the message.
             AddonPackageWriter w = InstallFixture::writer();
             w.AddDirective(QStringLiteral("?#SIZE=2048"));
             before(w);
             return w.Finish();
         },
         1000, QStringLiteral(u"Nicht genug freier Speicherplatz (ca. 2MB erforderlich)!")},
        {"a size that is no number counts 100 KB",
         [&] {
             // 99 KB free is one less than the 100 assumed, so the case sits right at the limit.
             // In whole MB 100 KB is 0, which is why the message says 0MB.
             AddonPackageWriter w = InstallFixture::writer();
             w.AddDirective(QStringLiteral("?#SIZE=viel"));
             return w.Finish();
         },
         99, QStringLiteral(u"Nicht genug freier Speicherplatz (ca. 0MB erforderlich)!")},
        {"cut in the middle of an item",
         [&] {
             // The last item holds 500 bytes of x, uncompressed, and 100 bytes are cut off the
             // end. The cut falls into its contents and leaves its name readable, so the message
             // can name cut.txt.
             AddonPackageWriter w = InstallFixture::writer();
             before(w);
             w.AddFile(QStringLiteral("cut.txt"), QStringLiteral("<PROGRAMM>"), QByteArray(500, 'x'), Stamp,
                       false);
             return w.Finish().chopped(100);
         },
         1 << 20,
         Failed +
             QStringLiteral(u"\rDie Erweiterung ist beschädigt: Die Datei „cut.txt“ darin ist unvollständig "
                            u"oder unlesbar.\r") +
             NothingInstalled},
        {"a file name that reaches into another folder",
         [&] {
             // The folder is a proper one here and only the name climbs. Both kinds of separator
             // count: this case uses a backslash, the next one a slash.
             AddonPackageWriter w = InstallFixture::writer();
             before(w);
             w.AddFile(QStringLiteral("..\\weg.txt"), QStringLiteral("<PROGRAMM>hqor\\"), "x", Stamp, false);
             return w.Finish();
         },
         1 << 20, Failed + QStringLiteral(u"\r„..\\weg.txt“: Das ist kein Dateiname.\r") + NothingInstalled},
        {"a file name with a slash",
         [&] {
             AddonPackageWriter w = InstallFixture::writer();
             before(w);
             w.AddFile(QStringLiteral("../weg.txt"), QStringLiteral("<PROGRAMM>hqor\\"), "x", Stamp, false);
             return w.Finish();
         },
         1 << 20, Failed + QStringLiteral(u"\r„../weg.txt“: Das ist kein Dateiname.\r") + NothingInstalled},
        {"a stream that inflates to less than its length",
         [&] {
             // The stream inflates to the 4 bytes of "kurz" while the item states 9. The
             // difference shows only after inflating, and the message has to name the item.
             AddonPackageWriter w = InstallFixture::writer();
             before(w);
             w.AddRaw(compressedItem("kurz.txt", 9, zlib::deflate("kurz")));
             return w.Finish();
         },
         1 << 20,
         Failed + QStringLiteral(u"\r„kurz.txt“: Die Erweiterung ist beschädigt.\r") + NothingInstalled},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InstallFixture f;
        // Must come after the fixture, whose constructor sets plenty of space.
        setFreeDiskKB(c.freeKB);
        const QString file = f.put(QStringLiteral("f_test.qor"), c.package());
        EXPECT_FALSE(InstallPackage(file));
        ASSERT_EQ(f.ui.messages().size(), 1);
        EXPECT_EQ(f.ui.messages()[0].text, c.message);
        EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/vorher.txt")))
            << "nothing of a refused or failed package stays";
        // The item whose stream was too short must not stay behind as a shorter file.
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/kurz.txt")));
        // Where ..\weg.txt counted from prog\hqor would have landed.
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/weg.txt")));
    }
}

// A prefix stands for a folder of this installation, and what follows it is a subfolder there.
// Each case installs one item, x.htx, and reads it back at the expected place.
TEST(InstallPackage, FilesGoToTheirTargetFolders)
{
    struct Case
    {
        const char *name;
        QString folder;
        const char *written; // relative to the fixture root; "" nowhere
    };
    const Case cases[] = {
        {"<PROGRAMM> with a subfolder", "<PROGRAMM>hqor\\", "prog/hqor/x.htx"},
        {"<PROGRAMM>\\ with a subfolder", "<PROGRAMM>\\hqor", "prog/hqor/x.htx"},
        {"<PROGRAMM> alone", "<PROGRAMM>", "prog/x.htx"},
        {"<WAVE>: the course recordings", "<WAVE>recht\\", "other/cd/wave/recht/x.htx"},
        {"<WAVEX>: the add-on recordings", "<WAVEX>RECHT\\", "prog/WaveX_F/RECHT/x.htx"},
        {"a folder without a drive counts from the program folder", "extra", "prog/extra/x.htx"},
        {"a full path inside the program folder", "<P>voll\\", "prog/voll/x.htx"},
        {"dots that stay inside", "<PROGRAMM>hqor\\..\\extra\\.\\", "prog/extra/x.htx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InstallFixture f;
        AddonPackageWriter w = InstallFixture::writer();
        // expand puts this fixture's program folder in place of <P>; the full path is known only
        // once the fixture exists, so the table cannot hold it.
        w.AddFile(QStringLiteral("x.htx"), f.expand(c.folder), "seite", Stamp, true);
        EXPECT_TRUE(InstallPackage(f.put(QStringLiteral("f_x.qor"), w.Finish())));
        EXPECT_EQ(f.ui.messages().size(), 0);
        EXPECT_EQ(f.tmp.read(QString::fromLatin1(c.written)), QByteArray("seite"));
    }
    // Without a course recordings folder its files have nowhere to go; the rest is installed.
    InstallFixture f;
    WaveDir.clear();
    AddonPackageWriter w = InstallFixture::writer();
    w.AddFile(QStringLiteral("x.wav"), QStringLiteral("<WAVE>recht\\"), "laut", Stamp, true);
    w.AddFile(QStringLiteral("y.htx"), QStringLiteral("<PROGRAMM>"), "seite", Stamp, true);
    EXPECT_TRUE(InstallPackage(f.put(QStringLiteral("f_x.qor"), w.Finish())));
    // The two places the file could reach if the empty recordings folder were joined to "recht\"
    // all the same: the top of the fixture's folder or the program folder.
    EXPECT_FALSE(f.tmp.exists(QStringLiteral("recht/x.wav")));
    EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/recht/x.wav")));
    EXPECT_TRUE(f.tmp.exists(QStringLiteral("prog/y.htx")));
}

// The folders climb no higher than the temporary folder, so that even an installer that let them
// through would write only there.
TEST(InstallPackage, AFolderOutsideItsRootIsRefusedAndNothingIsWritten)
{
    const QString folders[] = {
        QStringLiteral("<PROGRAMM>..\\outside\\"),
        QStringLiteral("<WAVEX>..\\..\\outside2\\"),
        QStringLiteral("<WAVE>..\\..\\..\\outside3\\"),
        QStringLiteral("<WAVEX>..\\hqor\\"),
        QStringLiteral("hqor\\..\\..\\outside4\\"),
        QStringLiteral("<PROGRAMM>hqor/../../outside5/"),
        QStringLiteral("<O>voll\\"),
    };
    for (const QString &folder : folders) {
        InstallFixture f;
        SCOPED_TRACE(f.expand(folder).toStdString());
        AddonPackageWriter w = InstallFixture::writer();
        w.AddFile(QStringLiteral("vorher.txt"), QStringLiteral("<PROGRAMM>"), "1", Stamp, false);
        w.AddFile(QStringLiteral("x.htx"), f.expand(folder), "seite", Stamp, true);
        EXPECT_FALSE(InstallPackage(f.put(QStringLiteral("f_x.qor"), w.Finish())));
        ASSERT_EQ(f.ui.messages().size(), 1);
        // The message quotes the folder as the package states it, not the place it would lead to.
        // Only the beginning and the end are compared; the wording between them is left open.
        EXPECT_TRUE(f.ui.messages()[0].text.startsWith(
            Failed + QStringLiteral(u"\r„x.htx“: Der Zielordner „") + f.expand(folder)))
            << f.ui.messages()[0].text.toStdString();
        EXPECT_TRUE(f.ui.messages()[0].text.endsWith(NothingInstalled));
        EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/vorher.txt"))) << "nothing of a refused package";
        // Searches the whole temporary folder rather than the expected target, so a file written
        // to an unforeseen place is found too. it.next() in the output below runs only if the
        // check fails.
        QDirIterator it(f.tmp.nativePath(), {QStringLiteral("x.htx")}, QDir::Files,
                        QDirIterator::Subdirectories);
        EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
    }
}

// Links inside the course folder, made in the test's temporary folder: a target is judged by where
// it really leads, at every level, and a package with one item that leads out writes nothing.
TEST(InstallPackage, ALinkInTheCourseFolderCannotTakeAFileOutside)
{
    struct Case
    {
        const char *name;
        QString folder;      // of the item x.htx
        const char *written; // relative to the fixture root; "" when the package is refused
    };
    // Six cases lead out and are refused. The last two are accepted: one link points to another
    // folder of the course, and in the other the root WaveX_F is itself a link, so its items are
    // judged against where that root really leads.
    const Case cases[] = {
        {"a folder that is a link out", "<PROGRAMM>linkdir\\", ""},
        {"a folder without prefix that is a link out", "linkdir\\", ""},
        {"a link one level down, to folders not there yet", "<PROGRAMM>hqor\\deep\\neu\\", ""},
        {"a link to a link out", "<PROGRAMM>chain\\", ""},
        {"a link to a folder not there yet", "<PROGRAMM>dangling\\", ""},
        {"the file itself a link out", "<PROGRAMM>hqor\\", ""},
        {"a link that stays inside", "<PROGRAMM>inside\\", "prog/hqor/x.htx"},
        {"the add-on recordings folder itself a link", "<WAVEX>RECHT\\", "other/wavex/RECHT/x.htx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InstallFixture f;
        f.make(QStringLiteral("prog/hqor/"));
        f.make(QStringLiteral("other/wavex/"));
        // Has the same name as the item, so that writing through the link prog/hqor/x.htx would
        // overwrite it. Its contents are checked after every case.
        f.tmp.write(QStringLiteral("other/x.htx"), "draussen");
        // A relative target counts from the folder the link lies in, not from the test's working
        // directory, which is why the number of ".." differs between the calls. ASSERT_FALSE
        // leaves only the lambda, so a link that cannot be made is reported but the case runs on.
        const auto link = [&](const char *target, const char *name) {
            std::error_code error;
            std::filesystem::create_symlink(target, f.tmp.nativePath(QString::fromLatin1(name)).toStdString(),
                                            error);
            ASSERT_FALSE(error) << name;
        };
        link("../other", "prog/linkdir");
        // The one link with a full path. Its case asks for a folder neu below it that does not
        // exist yet, so the installer must follow the part of the path that is there before it
        // makes any folder.
        link(f.tmp.nativePath(QStringLiteral("other")).toUtf8().constData(), "prog/hqor/deep");
        // Leads to linkdir and from there to other; looking at the first link alone would show a
        // target inside the program folder.
        link("linkdir", "prog/chain");
        // The target does not exist, so simply making the missing folders would create
        // other/notyet outside the course.
        link("../other/notyet", "prog/dangling");
        link("../../other/x.htx", "prog/hqor/x.htx");
        link("hqor", "prog/inside");
        link("../other/wavex", "prog/WaveX_F");
        // Only one case wants the file itself to be a link. In the others it would spoil the
        // result, above all where prog/inside leads to hqor and x.htx must be written there. The
        // case is picked by its name, so the text here and in the table must stay the same.
        // Removing a link leaves its target alone.
        if (QString::fromLatin1(c.name) != QLatin1String("the file itself a link out"))
            QFile::remove(f.tmp.nativePath(QStringLiteral("prog/hqor/x.htx")));

        AddonPackageWriter w = InstallFixture::writer();
        w.AddFile(QStringLiteral("vorher.txt"), QStringLiteral("<PROGRAMM>"), "1", Stamp, false);
        w.AddFile(QStringLiteral("x.htx"), c.folder, "seite", Stamp, true);
        const bool installed = InstallPackage(f.put(QStringLiteral("f_link.qor"), w.Finish()));
        EXPECT_EQ(f.tmp.read(QStringLiteral("other/x.htx")), QByteArray("draussen"));
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("other/notyet"))) << "no folder made out there";
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("other/neu")));
        // An empty string ends at its first character, so this is false for the refused cases.
        if (*c.written) {
            EXPECT_TRUE(installed);
            EXPECT_EQ(f.ui.messages().size(), 0);
            EXPECT_EQ(f.tmp.read(QString::fromLatin1(c.written)), QByteArray("seite"));
            continue;
        }
        EXPECT_FALSE(installed);
        ASSERT_EQ(f.ui.messages().size(), 1);
        const QString told = f.ui.messages()[0].text;
        EXPECT_TRUE(told.startsWith(Failed + QStringLiteral(u"\r„x.htx“: "))) << told.toStdString();
        // The message names the real folder behind the link, since the path in the package looks
        // harmless to the user.
        EXPECT_TRUE(told.contains(QStringLiteral(u"führt über eine Verknüpfung nach ") +
                                  f.tmp.nativePath(QStringLiteral("other/"))))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(NothingInstalled)) << told.toStdString();
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/vorher.txt"))) << "nothing of a refused package";
        QDirIterator it(f.tmp.nativePath(QStringLiteral("other")), {QStringLiteral("x.htx")}, QDir::Files,
                        QDirIterator::Subdirectories);
        // The fixture's own x.htx is the only one allowed below other. The iterator is moved past
        // it here, so the next check is for a second one.
        EXPECT_EQ(QDir(f.tmp.nativePath()).relativeFilePath(it.next()), QStringLiteral("other/x.htx"));
        EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
    }
}

// A package that fails after some of its files were written takes them back: new files and the
// folders made for them go, replaced files come back with their old time.
TEST(InstallPackage, WhatAFailedPackageWroteIsTakenBack)
{
    struct Case
    {
        const char *name;
        std::function<QByteArray()> lastItems; // after three good items
        std::optional<files::WriteStep> fault; // a save of "b.htx" fails at this step
        QString reason;                        // after the item's name in the message
    };
    // The two ways to fail late: the package itself turns out damaged, or the package is good and
    // the disk fails. Both must end in the same state.
    const Case cases[] = {
        {"a damaged stream", [] { return compressedItem("kurz.txt", 9, zlib::deflate("kurz")); },
         std::nullopt, QStringLiteral(u"„kurz.txt“: Die Erweiterung ist beschädigt.")},
        {"a file that cannot be written",
         [] {
             // Built as a package of its own only to get the bytes of one good item. mid(3) drops
             // the three bytes in front of it, so that the rest can be added raw behind the other
             // items.
             AddonPackageWriter w;
             w.AddFile(QStringLiteral("b.htx"), QStringLiteral("<PROGRAMM>"), "b", Stamp, true);
             return w.Finish().mid(3);
         },
         files::WriteStep::Write, QStringLiteral(u"„b.htx“: Die Datei %1 kann nicht geschrieben werden: ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InstallFixture f;
        f.tmp.write(QStringLiteral("prog/hqor/alt.htx"), "alt");
        // Three days older than the first alt.htx of the package, so that it is really replaced.
        // The second alt.htx is a day newer than the first, because an item with the time of the
        // file on disk would be skipped and nothing would be written twice.
        const QDateTime oldTime = fromDosStamp(Stamp).addDays(-3);
        files::setModified(f.programDir() + QStringLiteral("hqor\\alt.htx"), oldTime);
        AddonPackageWriter w = InstallFixture::writer();
        w.AddFile(QStringLiteral("alt.htx"), QStringLiteral("<PROGRAMM>hqor\\"), "neu", Stamp, true);
        w.AddFile(QStringLiteral("n.htx"), QStringLiteral("<PROGRAMM>neu\\sub\\"), "n", Stamp, false);
        // Written twice: the first version is not what comes back.
        w.AddFile(QStringLiteral("alt.htx"), QStringLiteral("<PROGRAMM>hqor\\"), "neuer",
                  dosStamp(fromDosStamp(Stamp).addDays(1)), true);
        w.AddRaw(c.lastItems());
        const QString package = f.put(QStringLiteral("f_x.qor"), w.Finish());
        // Set only after the package itself has been written and taken away before the checks. It
        // strikes at b.htx alone, so the three items before it reach the disk first. ENOSPC is the
        // error of a full disk.
        std::optional<test::ScopedWriteFault> fault;
        if (c.fault)
            fault.emplace(*c.fault, ENOSPC, QStringLiteral("b.htx"));
        EXPECT_FALSE(InstallPackage(package));
        fault.reset();
        ASSERT_EQ(f.ui.messages().size(), 1);
        const QString told = f.ui.messages()[0].text;
        // Only the second reason has a %1; for the first, arg leaves the text as it is. The
        // comparison stops at the colon, as the cause given by the system follows there.
        EXPECT_TRUE(
            told.startsWith(Failed + u'\r' + c.reason.arg(f.tmp.nativePath(QStringLiteral("prog/b.htx")))))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(u'\r' + NothingInstalled)) << told.toStdString();
        EXPECT_EQ(f.tmp.read(QStringLiteral("prog/hqor/alt.htx")), QByteArray("alt"));
        // The time matters as much as the contents. With the time of the restoring, the old file
        // would count as newer than the package's, and the next attempt would skip it.
        EXPECT_EQ(files::modified(f.programDir() + QStringLiteral("hqor\\alt.htx")), oldTime);
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/neu"))) << "the folders made for the package";
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/b.htx")));
        // entryList sorts by name, so the list can be compared as it stands. It also covers
        // temporary files that a broken save may have begun.
        EXPECT_EQ(
            QDir(f.tmp.nativePath(QStringLiteral("prog"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{"Erweiterungen", "hqor"}))
            << "no temporary file left";
    }
}

namespace {

// A library of entries "mot<n>" = "Wort<n>"; the entry numbered bad has a word class that is no number.
QByteArray wordList(int entries, int bad = 0)
{
    QByteArray out;
    for (int n = 1; n <= entries; ++n)
        out += "mot" + QByteArray::number(n) + "\r\nWort" + QByteArray::number(n) +
               "\r\n\r\n\r\n0\r\n\r\n0\r\n" + (n == bad ? "Nomen" : "0") + "\r\n0\r\n0\r\n";
    return out;
}

} // namespace

// A word list with a bad line fails its package, naming the list, the line and the reason, and none
// of its entries (nor those of the lists before it) stays in the dictionary; the package is offered
// again at the next start.
TEST(InstallPackage, AWordListGoesIntoTheDictionaryWholeOrNotAtAll)
{
    struct Case
    {
        const char *name;
        QList<QPair<QString, QByteArray>> lists;
    };
    // The bad entry is the last of five, so four good ones have been read before the trouble
    // shows. In the second case a whole good list comes before it as well, and avocat must not
    // stay in the dictionary either.
    const Case cases[] = {
        {"a bad line in the only list", {{"recht.asc", wordList(5, 5)}}},
        {"a good list, then a bad one",
         {{"gut.asc", library(QStringLiteral("avocat"), QStringLiteral("Anwalt"))},
          {"recht.asc", wordList(5, 5)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InstallFixture f;
        AddonPackageWriter w = InstallFixture::writer();
        for (const auto &[name, bytes] : c.lists)
            w.AddFile(name, QStringLiteral("<PROGRAMM>Vokabeln (F)\\Recht\\"), bytes, Stamp, true);
        f.put(QStringLiteral("f_recht.qor"), w.Finish());
        f.ui.answerMessage(IDYES);
        InstallExtensions();
        // The question and one failure message. The number in the message is the line in the list
        // file: 4 entries of 10 lines, and then the eighth line, 48.
        ASSERT_EQ(f.ui.messages().size(), 2);
        const QString list = f.tmp.nativePath(QStringLiteral("prog/Vokabeln (F)/Recht/recht.asc"));
        EXPECT_EQ(
            f.ui.messages()[1].text,
            Failed +
                QStringLiteral(u"\r„recht.asc“: Die Wörterliste kann nicht ins Wörterbuch übernommen werden. "
                               u"%1: Die Wortart in Zeile 48 ist keine Zahl.\r")
                    .arg(list) +
                NothingInstalled);
        EXPECT_EQ(f.dictionary(0), QStringList{"arbre|Baum"}) << "nothing merged";
        // Flags left set would save the dictionary later, although nothing of the package was
        // kept.
        EXPECT_EQ(Database->Modified, (std::array<bool, 2>{false, false}));
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/f_d.qor")));
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/Vokabeln (F)"))) << "the lists taken back";
        // The package is not recorded, which is what brings the question back below.
        EXPECT_EQ(f.tmp.read(QStringLiteral("prog/Erweiterungen/Erweiterungen.txt")), QByteArray());

        f.ui.clear();
        f.ui.answerMessage(IDNO);
        InstallExtensions();
        EXPECT_EQ(f.ui.messageTexts(),
                  QStringList{QStringLiteral(
                      u"Es wurde 1 Erweiterung gefunden.\rSoll sie jetzt installiert werden?")})
            << "offered again";
    }
}

TEST(InstallPackage, AWordListIsReadInTheEncodingItWasSavedIn)
{
    // What follows the word in an entry, beginning with the line break after it. Only the bytes of
    // the word differ between the cases.
    const QByteArray entry = "\r\nTee\r\n\r\n\r\n0\r\n\r\n0\r\n0\r\n0\r\n0\r\n";
    struct Case
    {
        const char *name;
        QByteArray list;
    };
    // The same word, thé, in three forms. The é is C3 A9 in UTF-8 and the single byte E9 in
    // Windows-1252; E9 followed by a line break is not valid UTF-8, so the bytes themselves tell
    // the encodings apart.
    const Case cases[] = {
        {"UTF-8", "th\xC3\xA9" + entry},
        {"UTF-8 with its mark", "\xEF\xBB\xBFth\xC3\xA9" + entry},
        {"Windows-1252", "th\xE9" + entry},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InstallFixture f;
        AddonPackageWriter w = InstallFixture::writer();
        w.AddFile(QStringLiteral("tee.asc"), QStringLiteral("<PROGRAMM>"), c.list, Stamp, true);
        EXPECT_TRUE(InstallPackage(f.put(QStringLiteral("f_t.qor"), w.Finish())));
        EXPECT_EQ(f.ui.messages().size(), 0);
        EXPECT_EQ(f.dictionary(0), (QStringList{"arbre|Baum", QStringLiteral(u"thé|Tee")}));
        EXPECT_EQ(f.savedDictionary(QStringLiteral("f_d.qor")), f.dictionary(0));
    }
}

// The first package exceeds the bound on an item's size, the second the bound on the entries of a
// recordings list. These messages name the package file and come without the usual frame of Failed
// and NothingInstalled.
TEST(InstallPackage, AnItemOrRecordingsListPastABoundIsRefusedByName)
{
    // One line more than allowed. The lines are all alike, so the bound must count lines and not
    // the different recordings they would give.
    const QByteArray lines = QByteArray("a=b\r\n").repeated(limits::MaxEntries + 1);
    const QByteArray packages[] = {
        [] {
            AddonPackageWriter w = InstallFixture::writer();
            // Only the stated length is too large; the stream holds a single x. The refusal must
            // therefore rest on the stated figure, since inflating first would end in the message
            // about a damaged package.
            w.AddRaw(compressedItem("gross.txt", qint32(limits::MaxInflatedBytes + 1), zlib::deflate("x")));
            return w.Finish();
        }(),
        [&] {
            AddonPackageWriter w = InstallFixture::writer(QStringLiteral("TEST"));
            w.AddFile(QStringLiteral("db.txt"), QStringLiteral("<PROGRAMM>"), lines, Stamp, true);
            return w.Finish();
        }(),
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        InstallFixture f;
        const QString file = f.put(QStringLiteral("f_x.qor"), packages[i]);
        EXPECT_FALSE(InstallPackage(file));
        ASSERT_EQ(f.ui.messages().size(), 1);
        EXPECT_EQ(f.ui.messages()[0].text,
                  i == 0 ? limits::inflatesTooLarge(file) : limits::tooManyEntries(file));
        EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);
        // Not even the lines within the bound may have been entered.
        EXPECT_EQ(WaveBase->Count(), 0);
    }
}

TEST(InstallPackage, AFileThereInTheSameOrANewerVersionStays)
{
    struct Case
    {
        const char *name;
        qint64 diskAgeSeconds; // the file on disk against the item's stamp; nothing on disk when absent
        bool onDisk;
        bool written;
    };
    // The item's time is 12:00. A file from 11:00 is replaced, one from 13:00 stays, and so does
    // one with the same time, as it is taken to be the same version.
    const Case cases[] = {
        {"not there", 0, false, true},
        {"older on disk", -3600, true, true},
        {"same time", 0, true, false},
        {"newer on disk", 3600, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InstallFixture f;
        if (c.onDisk) {
            f.tmp.write(QStringLiteral("prog/hqor/x.htx"), "alt");
            files::setModified(f.programDir() + QStringLiteral("hqor\\x.htx"),
                               fromDosStamp(Stamp).addSecs(c.diskAgeSeconds));
        }
        AddonPackageWriter w = InstallFixture::writer();
        w.AddFile(QStringLiteral("x.htx"), QStringLiteral("<PROGRAMM>hqor\\"), "neu", Stamp, true);
        // Can be read only if the installer steps over exactly the compressed bytes of the skipped
        // x.htx; a wrong step would start this item in the middle of the other.
        w.AddFile(QStringLiteral("danach.htx"), QStringLiteral("<PROGRAMM>"), "auch", Stamp, false);
        EXPECT_TRUE(InstallPackage(f.put(QStringLiteral("f_x.qor"), w.Finish())));
        EXPECT_EQ(f.tmp.read(QStringLiteral("prog/hqor/x.htx")),
                  c.written ? QByteArray("neu") : QByteArray("alt"));
        EXPECT_TRUE(f.tmp.exists(QStringLiteral("prog/danach.htx")))
            << "the items after a skipped one are read";
    }
}

TEST(InstallPackage, AnUnpackedFileKeepsThePackagesTimeSoALaterVersionReplacesIt)
{
    InstallFixture f;
    const QString file = f.programDir() + QStringLiteral("hqor\\x.htx");
    AddonPackageWriter first = InstallFixture::writer();
    first.AddFile(QStringLiteral("x.htx"), QStringLiteral("<PROGRAMM>hqor\\"), "1", Stamp, true);
    EXPECT_TRUE(InstallPackage(f.put(QStringLiteral("f_1.qor"), first.Finish())));
    // The file must carry the time of the item and not that of the installation. Otherwise it
    // would look newer than a version made before the day of installation, and that version would
    // never get in.
    EXPECT_EQ(FileStamp(file), Stamp);

    const quint32 later = dosStamp(fromDosStamp(Stamp).addDays(30));
    AddonPackageWriter second = InstallFixture::writer();
    second.AddFile(QStringLiteral("x.htx"), QStringLiteral("<PROGRAMM>hqor\\"), "2", later, true);
    EXPECT_TRUE(InstallPackage(f.put(QStringLiteral("f_2.qor"), second.Finish())));
    EXPECT_EQ(f.tmp.read(QStringLiteral("prog/hqor/x.htx")), QByteArray("2"));

    // The first version once more under another package name: its time is 30 days behind the file
    // on disk, and leaving it out still counts as success.
    AddonPackageWriter again = InstallFixture::writer();
    again.AddFile(QStringLiteral("x.htx"), QStringLiteral("<PROGRAMM>hqor\\"), "1", Stamp, true);
    EXPECT_TRUE(InstallPackage(f.put(QStringLiteral("f_3.qor"), again.Finish())));
    EXPECT_EQ(f.tmp.read(QStringLiteral("prog/hqor/x.htx")), QByteArray("2")) << "an older version stays out";
}

TEST(InstallPackage, LibrariesAreMergedIntoTheDictionaryUnlessIgnored)
{
    struct Case
    {
        const char *name;
        bool ignore;
        bool alreadyThere; // the library is on disk in the same version
        QStringList dictionary;
    };
    // Whether the library was written and whether it is merged are separate questions. The file on
    // disk may have come from a copied folder, so a library skipped for its time still brings its
    // words into the dictionary. ?IGNORE is what keeps them out.
    const Case cases[] = {
        {"written and merged", false, false, {"arbre|Baum", "avocat|Anwalt"}},
        {"skipped and still merged", false, true, {"arbre|Baum", "avocat|Anwalt"}},
        {"?IGNORE", true, false, {"arbre|Baum"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InstallFixture f;
        const QByteArray lib = library(QStringLiteral("avocat"), QStringLiteral("Anwalt"));
        if (c.alreadyThere) {
            f.tmp.write(QStringLiteral("prog/Vokabeln (F)/Recht/recht.asc"), lib);
            files::setModified(f.programDir() + QStringLiteral("Vokabeln (F)\\Recht\\recht.asc"),
                               fromDosStamp(Stamp));
        }
        AddonPackageWriter w = InstallFixture::writer();
        // Placed in front of the library it is meant for, and in mixed case, as directives are
        // read without regard to case.
        if (c.ignore)
            w.AddDirective(QStringLiteral("?Ignore"));
        w.AddFile(QStringLiteral("recht.asc"), QStringLiteral("<PROGRAMM>Vokabeln (F)\\Recht\\"), lib, Stamp,
                  true);
        EXPECT_TRUE(InstallPackage(f.put(QStringLiteral("f_r.qor"), w.Finish())));
        EXPECT_EQ(f.ui.messages().size(), 0);
        EXPECT_EQ(f.dictionary(0), c.dictionary);
        if (!c.ignore)
            EXPECT_EQ(f.savedDictionary(QStringLiteral("f_d.qor")), c.dictionary) << "saved at once";
        else
            EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/f_d.qor")));
    }
}

TEST(InstallPackage, ADictionaryThatCannotBeSavedFailsThePackage)
{
    // Recorded as installed, the package would never come again, and its words would be lost.
    InstallFixture f;
    // The folder fehlt does not exist, so the save of the French-first dictionary fails although
    // the merge in memory succeeded.
    Database->FileName[0] = f.programDir() + QStringLiteral("fehlt\\f_d.qor");
    AddonPackageWriter w = InstallFixture::writer();
    w.AddFile(QStringLiteral("recht.asc"), QStringLiteral("<PROGRAMM>"),
              library(QStringLiteral("avocat"), QStringLiteral("Anwalt")), Stamp, true);
    EXPECT_FALSE(InstallPackage(f.put(QStringLiteral("f_r.qor"), w.Finish())));
    EXPECT_EQ(f.ui.messageTexts(),
              QStringList{Failed +
                          QStringLiteral("\rDie Datei %1 kann nicht geschrieben werden: Der Ordner "
                                         "existiert nicht.\r")
                              .arg(f.tmp.nativePath(QStringLiteral("prog/fehlt/f_d.qor"))) +
                          NothingInstalled});
    EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/recht.asc"))) << "taken back with the package";
    // The words were already merged when the save failed, so the memory has to be taken back as
    // well as the file.
    EXPECT_EQ(f.dictionary(0), QStringList{"arbre|Baum"}) << "the dictionary as it was";
    EXPECT_EQ(Database->Modified, (std::array<bool, 2>{false, false}));
}

// An entry is made only for a compressed item with a small .mp3 ending in the add-on recordings
// folder. l'avocat and juge meet all three conditions; plain is uncompressed, gross has a capital
// ending and anderswo goes to another folder.
TEST(InstallPackage, AutowaveEntersCompressedMp3FilesOfTheAddonRecordingsFolder)
{
    InstallFixture f;
    AddonPackageWriter w = InstallFixture::writer(QStringLiteral("Recht"));
    w.AddDirective(QStringLiteral("?#AUTOWAVE"));
    w.AddFile(QStringLiteral("l'avocat.mp3"), QStringLiteral("<WAVEX>RECHT\\"), "mp3", Stamp, true);
    w.AddFile(QStringLiteral("juge.mp3"), QStringLiteral("<WAVEX>"), "mp3", Stamp, true);
    w.AddFile(QStringLiteral("plain.mp3"), QStringLiteral("<WAVEX>RECHT\\"), "mp3", Stamp, false);
    w.AddFile(QStringLiteral("gross.MP3"), QStringLiteral("<WAVEX>RECHT\\"), "mp3", Stamp, true);
    w.AddFile(QStringLiteral("anderswo.mp3"), QStringLiteral("<PROGRAMM>Ton\\"), "mp3", Stamp, true);
    // Cleared to check that the installer then chooses the file itself; with the fixture's name
    // still set, the check below would prove nothing.
    WaveBase->FileName.clear();
    EXPECT_TRUE(InstallPackage(f.put(QStringLiteral("f_r.qor"), w.Finish())));
    EXPECT_EQ(f.ui.messages().size(), 0);
    const QStringList entered = sorted(
        {QStringLiteral(u"l'avocat = XX:\\RECHT\\l'avocat.mp3"), QStringLiteral(u"juge = XX:\\juge.mp3")});
    EXPECT_EQ(f.recordings(*WaveBase), entered);
    EXPECT_EQ(WaveBase->FileName, f.programDir() + QStringLiteral("F_wx.qor"))
        << "a database without a file gets one";
    EXPECT_EQ(f.savedRecordings(), entered);
    // Being left out of the database does not keep a file from being installed.
    for (const char *file : {"prog/WaveX_F/RECHT/l'avocat.mp3", "prog/WaveX_F/RECHT/plain.mp3",
                             "prog/WaveX_F/RECHT/gross.MP3", "prog/Ton/anderswo.mp3"})
        EXPECT_TRUE(f.tmp.exists(QString::fromLatin1(file))) << file;
}

TEST(InstallPackage, TheRecordingsListGoesIntoTheDatabaseUnderTheAddonsAlias)
{
    struct Case
    {
        const char *name;
        QString id;
        QStringList entered;
    };
    // A line is "text=file" without the ending; a line without "=" uses the text as the file name
    // too, so l'avocat becomes l'avocat.mp3. The empty line and the one with nothing but blanks
    // before "=" give no entry. Lines end in \r\n, \r or \n, even mixed.
    const QByteArray list = "le juge=juge01\r\nl'avocat\r\n\r\n  =leer\r\nla loi=loi\rle droit=droit\n";
    const Case cases[] = {
        {"RECHT",
         "Recht",
         {QStringLiteral("la loi = XR:\\loi.mp3"), QStringLiteral("le droit = XR:\\droit.mp3"),
          QStringLiteral("le juge = XR:\\juge01.mp3"), QStringLiteral("l'avocat = XR:\\l'avocat.mp3")}},
        {"WIRTSCHAFT",
         "wirtschaft",
         {QStringLiteral("la loi = XW:\\loi.mp3"), QStringLiteral("le droit = XW:\\droit.mp3"),
          QStringLiteral("le juge = XW:\\juge01.mp3"), QStringLiteral("l'avocat = XW:\\l'avocat.mp3")}},
        {"any other add-on",
         "Medizin",
         {QStringLiteral("la loi = XX:\\MEDIZIN\\loi.mp3"),
          QStringLiteral("le droit = XX:\\MEDIZIN\\droit.mp3"),
          QStringLiteral("le juge = XX:\\MEDIZIN\\juge01.mp3"),
          QStringLiteral("l'avocat = XX:\\MEDIZIN\\l'avocat.mp3")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InstallFixture f;
        AddonPackageWriter w = InstallFixture::writer(c.id);
        // Both DB.TXT here and rechtdb.txt further down are taken as recordings lists instead of
        // being written to their stated folder.
        w.AddFile(QStringLiteral("DB.TXT"), QStringLiteral("<PROGRAMM>"), list, Stamp, true);
        EXPECT_TRUE(InstallPackage(f.put(QStringLiteral("f_r.qor"), w.Finish())));
        EXPECT_EQ(f.recordings(*WaveBase), sorted(c.entered));
        EXPECT_EQ(f.savedRecordings(), sorted(c.entered));
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/DB.TXT"))) << "the list is not a file of the course";
    }

    InstallFixture f;
    // The text is already known with another recording. The add-on's juge01 must not replace it,
    // nor stand beside it as a second entry.
    WaveBase->Add(QStringLiteral("le juge"), QStringLiteral("XF:\\juge.wav"));
    // A folder that does not exist makes the save fail. Unlike with the dictionary, this does not
    // fail the package: it is told, and danach.htx behind the list is still installed.
    WaveBase->FileName = f.programDir() + QStringLiteral("fehlt\\F_wx.qor");
    AddonPackageWriter w = InstallFixture::writer(QStringLiteral("RECHT"));
    w.AddFile(QStringLiteral("rechtdb.txt"), QStringLiteral("<PROGRAMM>"), "le juge=juge01\r\n", Stamp,
              false);
    w.AddFile(QStringLiteral("danach.htx"), QStringLiteral("<PROGRAMM>"), "x", Stamp, false);
    EXPECT_TRUE(InstallPackage(f.put(QStringLiteral("f_r.qor"), w.Finish())))
        << "a database that cannot be saved is told, and the installation goes on";
    EXPECT_EQ(f.ui.messageTexts(),
              QStringList{
                  RecordingsNotSaved +
                  QStringLiteral("\rDie Datei %1 kann nicht geschrieben werden: Der Ordner existiert nicht.")
                      .arg(f.tmp.nativePath(QStringLiteral("prog/fehlt/F_wx.qor")))});
    EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);
    EXPECT_EQ(f.recordings(*WaveBase), QStringList{QStringLiteral("le juge = XF:\\juge.wav")})
        << "the first entry stays";
    EXPECT_TRUE(f.tmp.exists(QStringLiteral("prog/danach.htx")));
}

TEST(InstallPackage, TheAddonsRecht_And_WirtschaftSetTheirRecordingsFolder)
{
    struct Case
    {
        const char *name;
        QString id;
        QString *folder;
        const char *key;
    };
    // Each id sets a global folder and an ini key of its own. The table holds the address of the
    // global, so that it is read after the installation and not when the table is made.
    const Case cases[] = {
        {"RECHT", "Recht", &RechtWaveDir, "Aufnahmen Recht"},
        {"WIRTSCHAFT", "WIRTSCHAFT", &WirtschaftWaveDir, "Aufnahmen Wirtschaft"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InstallFixture f;
        // The package holds no items at all; the id alone is enough to set the folder.
        EXPECT_TRUE(InstallPackage(f.put(QStringLiteral("f_r.qor"), InstallFixture::writer(c.id).Finish())));
        // The id is put in capitals, so "Recht" gives prog\WaveX_F\RECHT\, although that folder
        // has not been made.
        const QString expected = WaveExtDir + c.id.toUpper() + u'\\';
        EXPECT_EQ(*c.folder, expected);
        // Inside the program folder: stored relative to it, so the course can move.
        const QString stored = f.ini().readString(IniCourseSection, QString::fromLatin1(c.key));
        EXPECT_FALSE(path::isAbsolute(stored)) << stored.toStdString();
        // The way back: the relative path from the ini file must lead to the same full path again.
        EXPECT_EQ(PathFromStore(stored), expected);
    }
}

TEST(InstallPackage, TellsTheMonitorThePackageAndHowFarItGot)
{
    InstallFixture f;
    AddonPackageWriter w = InstallFixture::writer();
    // States the true size, so this package passes the comparison that fails when 12345 is stated.
    w.AddFileSizeDirective();
    // Two items of 4000 uncompressed bytes each, long enough for at least one report between 0 and
    // 100.
    w.AddFile(QStringLiteral("a.htx"), QStringLiteral("<PROGRAMM>"), QByteArray(4000, 'a'), Stamp, false);
    w.AddFile(QStringLiteral("b.htx"), QStringLiteral("<PROGRAMM>"), QByteArray(4000, 'b'), Stamp, false);
    const QString file = f.put(QStringLiteral("f_m.qor"), w.Finish());
    RecordingMonitor monitor;
    EXPECT_TRUE(InstallPackage(file, &monitor));
    EXPECT_EQ(monitor.texts, QStringList{path::display(file) + QStringLiteral(" wird installiert...")});
    ASSERT_GE(monitor.progress.size(), 3);
    EXPECT_EQ(monitor.progress.first(), 0);
    EXPECT_EQ(monitor.progress.last(), 100);
    // Equal neighbours are allowed, as the same percentage may be told twice; only a step back
    // fails.
    EXPECT_TRUE(std::is_sorted(monitor.progress.begin(), monitor.progress.end()));

    // A package of fewer than 100 bytes.
    RecordingMonitor small;
    // A hundredth of such a size is 0 in whole numbers, so progress counted in steps of that
    // length would not come forward. It must still end at 100.
    EXPECT_TRUE(InstallPackage(f.put(QStringLiteral("f_s.qor"), InstallFixture::writer().Finish()), &small));
    EXPECT_EQ(small.progress.last(), 100);

    TIMonitor form;
    form.ShowText(QStringLiteral("x"));
    // A value past 100 has to be taken without trouble; only the title and the size of the window
    // are checked afterwards.
    form.ShowProgress(140);
    EXPECT_EQ(form.windowTitle(), QStringLiteral(u"qor französisch"));
    EXPECT_EQ(form.size(), QSize(320, 120));
}

namespace {

// Runs the tool and answers its exit code, or -1 when it crashed, as the code means nothing then.
// What it wrote to its error output is handed back, so that a failed check can show the reason.
int qortool(const QStringList &args, QString *errors = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(QORTOOL_PATH), args);
    p.waitForFinished(60000);
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Gives start-up a screen of known size. The destructor takes it back even when an ASSERT leaves
// the test early, so later tests do not inherit it.
class ScopedScreen
{
public:
    ScopedScreen() { setScreenMetrics(ScreenMetrics{1024, 768, 32}); }
    ~ScopedScreen() { setScreenMetrics(std::nullopt); }
};

} // namespace

// The whole way of an add-on: sources are packed by the real tool, installed by a real start-up,
// and then looked up in files, dictionary, recordings and pages. It uses SettingsFixture, not
// InstallFixture, because start-up has to set up the dictionary and the recordings database
// itself.
TEST(InstallExtensions, APackageBuiltWithQortoolIsInstalledAtStartUp)
{
    SettingsFixture f;
    ScopedScreen screen;
    FakeClock clock;
    f.installCourse();
    f.make(QStringLiteral("prog/Erweiterungen/"));
    // The add-on's sources: a page, a library, a recording and the list of recordings.
    f.tmp.write(QStringLiteral("addon/PROGRAMM/hqor/recht.htx"),
                QStringLiteral(u"<TITLE>Recht</TITLE>Grüße").toUtf8());
    f.tmp.write(QStringLiteral("addon/PROGRAMM/Vokabeln (F)/Recht/recht.asc"),
                QStringLiteral(
                    u"// Recht\navocat\nAnwalt\n\n\n0\n\n0\n0\n0\n0\nloi (f)\nGesetz\n\n\n0\n\n0\n0\n0\n0\n")
                    .toUtf8());
    // Not a real recording, only bytes that must arrive unchanged; nothing here plays it.
    f.tmp.write(QStringLiteral("addon/WAVEX/RECHT/avocat.mp3"), QByteArray(2000, '\x55'));
    // Names a recording by text and file. Its entry is made from the list alone, as the add-on
    // holds no loi01.mp3.
    f.tmp.write(QStringLiteral("addon/db.txt"), QStringLiteral("la loi=loi01\n").toUtf8());
    QString errors;
    ASSERT_EQ(
        qortool({QStringLiteral("addon"), f.tmp.nativePath(QStringLiteral("addon")),
                 f.tmp.nativePath(QStringLiteral("prog/Erweiterungen/f_recht.qor")), QStringLiteral("--id"),
                 QStringLiteral("RECHT"), QStringLiteral("--autowave"), QStringLiteral("--sources")},
                &errors),
        0)
        << errors.toStdString();

    f.ui.answerMessage(IDYES);
    ASSERT_TRUE(startProgramFrom(f.programDir() + QStringLiteral("qor_f")));
    EXPECT_EQ(
        f.ui.messageTexts(),
        QStringList{QStringLiteral(u"Es wurde 1 Erweiterung gefunden.\rSoll sie jetzt installiert werden?")});
    // The page is written as UTF-8 in the sources and arrives in Windows-1252, where ü is FC and ß
    // is DF, and it stays compressed on disk. The expected text is split before the last e,
    // because the compiler would otherwise read \xDFe as one hexadecimal number.
    EXPECT_EQ(zlib::inflate(f.tmp.read(QStringLiteral("prog/hqor/recht.htx"))),
              QByteArray("<TITLE>Recht</TITLE>Gr\xFC\xDF"
                         "e"));
    EXPECT_EQ(f.tmp.read(QStringLiteral("prog/WaveX_F/RECHT/avocat.mp3")), QByteArray(2000, '\x55'));

    ASSERT_NE(trainerDatabase(), nullptr);
    // Direction 0 looks from French to German, so avocat is the word and Anwalt its meaning.
    Database->Direction = 0;
    EXPECT_GE(Database->IndexOf(QStringLiteral("avocat"), 1), 0);
    EXPECT_EQ(Database->GetBedeutung(Database->IndexOf(QStringLiteral("avocat"), 1)),
              QStringLiteral("Anwalt"));
    EXPECT_EQ(Database->GetBedeutung(Database->IndexOf(QStringLiteral("loi (f)"), 1)),
              QStringLiteral("Gesetz"));
    TXDatabase saved;
    saved.LoadFromFile(f.programDir() + QStringLiteral("f_d.qor"));
    EXPECT_EQ(saved.Count(), 3) << "mot, avocat and loi (f) in the file";

    QString path;
    WaveBase->Lookup(QStringLiteral("avocat"), true, path);
    EXPECT_EQ(path, QStringLiteral("XX:\\RECHT\\avocat.mp3"));
    WaveBase->Lookup(QStringLiteral("la loi"), true, path);
    EXPECT_EQ(path, QStringLiteral("XR:\\loi01.mp3"));
    EXPECT_EQ(RechtWaveDir, f.programDir() + QStringLiteral("WaveX_F\\RECHT\\"));
    ASSERT_NE(InstalledExtensions, nullptr);
    EXPECT_EQ(*InstalledExtensions, QStringList{QStringLiteral("f_recht.qor\t15.01.2026")});
    QString code = QStringLiteral("extensions");
    // The answer replaces the code in the string itself. Of "f_recht.qor" with its date only
    // "recht" is shown, without the beginning and the ending.
    AnswerSpecialCode(code, installedExtensions());
    EXPECT_EQ(code, QStringLiteral("recht<br>")) << "the pages list the add-on";

    // The next start finds it listed and asks nothing.
    resetStartupState();
    f.ui.clear();
    ASSERT_TRUE(startProgramFrom(f.programDir() + QStringLiteral("qor_f")));
    EXPECT_EQ(f.ui.messages().size(), 0);
    WaveBase->Lookup(QStringLiteral("la loi"), true, path);
    EXPECT_EQ(path, QStringLiteral("XR:\\loi01.mp3")) << "from F_wx.qor";
}

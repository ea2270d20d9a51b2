// Settings and files that must hold: a course folder moved or copied with a user's settings, damaged
// settings files at the start, and saves that fail on a full disk.
#include "engine/music.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "superlearning/superoptions.h"
#include "superlearning/techno.h"
#include "tests/trainer/user_fixture.h"
#include "trainer/trainerbibliothek.h"
#include "trainer/voceinstellungen.h"

#include <QDirIterator>
#include <QFile>
#include <cerrno>

using namespace qor;
using namespace qor::test;

namespace {

// An installed course with its own recordings, pictures, music and own recordings folders and one
// learner, Bob, who is logged in at every start.
struct CourseFixture : StartFixture
{
    CourseFixture()
    {
        make(QStringLiteral("prog/wave/QOR_F"));
        make(QStringLiteral("prog/Techno/bild.jpg"));
        make(QStringLiteral("prog/Musik/"));
        make(QStringLiteral("prog/Eigene/"));
        writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!00:00:00|"));
    }
    static QString superKey() { return StartFixture::superKey(QStringLiteral("Bob")); }
    // Ends the program and clears what its end left, so that the fixture may start it again.
    void end()
    {
        EndProgram();
        // The end asks the application to quit; the loop must take that request before any other.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        resetStartupState();
    }
};

class NoScreen : public TechnoHost
{
public:
    void ShowTarget(const QImage &) override {}
    void ProcessMessages() override {}
    void HideCursor(bool) override {}
};

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
        } else {
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(source, target);
        }
    }
}

} // namespace

// The settings name folders of the course (the techno pictures, the music, the own recordings): a
// course folder moved or copied with a user's settings in place finds its own folders, also where an
// older run stored them with the old folder's full path.
TEST(StoredSettings, ACourseMovedOrCopiedKeepsItsFolders)
{
    struct Case
    {
        const char *name;
        bool copy;
        bool storedWhole; // as an older run stored it: the full path of the folder before
    } cases[] = {
        {"moved", false, false},
        {"copied", true, false},
        {"moved, stored by an older run", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CourseFixture f;
        ASSERT_TRUE(f.start());
        ASSERT_EQ(UserBase->UserName, QStringLiteral("Bob"));
        SuperOptions->SetTechnoPhotoDir(f.programDir() + QStringLiteral(u"Techno\\"));
        SuperOptions->SetMP3Dir(f.programDir() + QStringLiteral(u"Musik\\"));
        OwnWaveDir = f.programDir() + QStringLiteral(u"Eigene\\");
        WritePathSettings(PathOwnWaveDir);
        f.end();
        EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(f.registry().readString(CourseFixture::superKey(), QStringLiteral("TechnoPhotoDir")),
                  QStringLiteral(u"Techno\\"));
        EXPECT_EQ(f.registry().readString(CourseFixture::superKey(), QStringLiteral("MP3")),
                  QStringLiteral(u"Musik\\"));
        EXPECT_EQ(
            f.registry().readString(userRegistryKeyOf(QStringLiteral("Bob")), QStringLiteral("Eigene Waves")),
            QStringLiteral(u"Eigene\\"));
        if (c.storedWhole)
            f.registry().writeString(CourseFixture::superKey(), QStringLiteral("TechnoPhotoDir"),
                                     f.programDir() + QStringLiteral(u"Techno\\"));

        if (c.copy)
            copyTree(f.tmp.nativePath(QStringLiteral("prog")), f.tmp.nativePath(QStringLiteral("kurs")));
        else
            ASSERT_TRUE(QDir().rename(f.tmp.nativePath(QStringLiteral("prog")),
                                      f.tmp.nativePath(QStringLiteral("kurs"))));
        ASSERT_TRUE(f.start(QStringLiteral("kurs")));
        const QString kurs = f.tmp.path(QStringLiteral(u"kurs\\"));
        ASSERT_EQ(UserBase->UserName, QStringLiteral("Bob"));
        EXPECT_EQ(SuperOptions->TechnoPhotoDir, kurs + QStringLiteral(u"Techno\\"));
        NoScreen screen;
        EXPECT_EQ(TTechnoStyle(screen, QImage()).PictureCount(), 1) << "Techno finds its pictures";
        if (!c.storedWhole) {
            EXPECT_EQ(Music->Folder(), kurs + QStringLiteral(u"Musik\\"));
        }
        EXPECT_EQ(OwnWaveDir, kurs + QStringLiteral(u"Eigene\\"));
        EXPECT_EQ(WaveDir, kurs + QStringLiteral(u"wave\\"));
        EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
        f.end();
    }
}

// A damaged qor.ini or settings store at the start is told, naming it, and set aside where it holds
// anything; the program starts with the defaults, the course's own recordings among them, and writes
// a sound file in its place.
TEST(StoredSettings, DamagedSettingsAtTheStartAreToldSetAsideAndTheDefaultsServe)
{
    struct Case
    {
        const char *name;
        const char *file; // "ini" or "store"
        QByteArray bytes;
        qint64 size; // grown with zeros to this size; 0: as it stands
        const char *told;
        bool keptAside;
    } cases[] = {
        {"an empty qor.ini", "ini", QByteArray(), 0, "ist leer", false},
        {"a garbled qor.ini", "ini", QByteArray("[qor franz\xF6sisch]\r\nWave-Ver\x00\x13\x02zeichnis=w", 39),
         0, "Steuerzeichen", true},
        {"a qor.ini of 100 MB", "ini", "[*qor]\r\n", 100 * 1024 * 1024, "größer als 64 MB", true},
        {"an empty settings store", "store", QByteArray(), 0, "ist leer", false},
        {"a settings store cut short", "store",
         "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\qor\\qor "
         "franz\xC3\xB6sisch\\5\\Bob"
         "\\Super]\n\"Madness\"=dword:0000",
         0, "mitten in einer Zeile", true},
        {"a garbled settings store", "store", QByteArray("\x8f\x13\xff\x00garbage", 11), 0, "Steuerzeichen",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CourseFixture f;
        const bool ini = QByteArray(c.file) == "ini";
        const QString native = ini ? f.tmp.nativePath(QStringLiteral("prog/qor.ini")) : f.store.filePath();
        QFile file(native);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        if (c.size)
            file.resize(c.size);
        ASSERT_TRUE(f.start());
        ASSERT_EQ(f.ui.messages().size(), 1) << f.ui.messageTexts().join(u'\n').toStdString();
        const QString told = f.ui.messages()[0].text;
        EXPECT_TRUE(told.contains(native)) << "names the file";
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << told.toStdString();
        EXPECT_EQ(QFile::exists(native + QStringLiteral(".defekt")), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(QFile(native + QStringLiteral(".defekt")).size(), c.size ? c.size : c.bytes.size());
        }
        EXPECT_EQ(WaveDir, f.programDir() + QStringLiteral(u"wave\\")) << "the course keeps its recordings";
        EXPECT_EQ(f.ini().readString(QStringLiteral(u"qor französisch"), QStringLiteral("Wave-Verzeichnis")),
                  QStringLiteral(u"wave\\"));
        EXPECT_EQ(f.ini().readString(QStringLiteral("*qor"), QStringLiteral("Schreibschutz")),
                  QStringLiteral("0"));
        EXPECT_EQ(SuperOptions->Madness, 9) << "the default";
        SuperOptions->SetMadness(4);
        f.ui.clear();
        f.end();
        EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(f.registry().readDword(CourseFixture::superKey(), QStringLiteral("Madness")), 4u)
            << "the store works again";
    }
}

// On a full disk every change that cannot be saved is told when it is lost, the end lists every file
// whose last save failed, and one user's settings never land under another name (the anonymous
// prefs.ini), however often they fail.
TEST(StoredSettings, FailedSavesAreToldEachTimeListedAtTheEndAndKeptToTheirUser)
{
    CourseFixture f;
    ASSERT_TRUE(f.start());
    ASSERT_EQ(UserBase->UserName, QStringLiteral("Bob"));
    const QString settingsFile = f.tmp.nativePath(QStringLiteral("prog/Benutzer/Bob/qor_F.ini"));
    // The disk of the settings is full; the user file still fits.
    files::setWriteFault([](files::WriteStep step, const QString &native) {
        return step == files::WriteStep::Write && (native.endsWith(QStringLiteral("qor_F.ini")) ||
                                                   native.endsWith(QStringLiteral("registry.reg")))
                   ? ENOSPC
                   : 0;
    });
    const auto noFault = qScopeGuard([] { files::setWriteFault({}); });
    TVocEinstellungen &settings = *trainingSettings();
    const QString full = QStringLiteral(u"kann nicht geschrieben werden: Der Datenträger ist voll.");

    settings.SetRichtung(0);
    saveTrainingSettings();
    settings.SetRichtung(1);
    saveTrainingSettings();
    SuperOptions->SetMadness(3);
    EXPECT_FALSE(SuperOptions->Save());
    ASSERT_EQ(f.ui.messages().size(), 3) << f.ui.messageTexts().join(u'\n').toStdString();
    for (int i : {0, 1}) {
        EXPECT_TRUE(f.ui.messages()[i].text.startsWith(
            QStringLiteral("Die Trainingseinstellungen konnten nicht gespeichert werden.\rDie Datei %1 ")
                .arg(settingsFile)))
            << f.ui.messages()[i].text.toStdString();
        EXPECT_TRUE(f.ui.messages()[i].text.endsWith(full));
    }
    EXPECT_EQ(f.ui.messages()[2].text, QStringLiteral("Die Datei %1 %2").arg(f.store.filePath(), full));

    f.ui.clear();
    EndProgram();
    ASSERT_EQ(f.ui.messages().size(), 1) << f.ui.messageTexts().join(u'\n').toStdString();
    const QString summary = f.ui.messages()[0].text;
    // One line for each store whose last save failed.
    EXPECT_EQ(summary.split(u'\r'),
              (QStringList{QStringLiteral("Beim Beenden ist nicht alles gespeichert worden:"), QString(),
                           QStringLiteral("Die Datei %1 %2").arg(f.store.filePath(), full),
                           QStringLiteral(
                               "Die Trainingseinstellungen konnten nicht gespeichert werden. Die Datei %1 %2")
                               .arg(settingsFile, full)}))
        << summary.toStdString();
    EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/prefs.ini"))) << "Bob's settings are not anybody's";
    EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/Benutzer/Bob/qor_F.ini")));
    EXPECT_TRUE(f.tmp.exists(CourseFixture::logFile(QStringLiteral("Bob")))) << "the user data are saved";
}

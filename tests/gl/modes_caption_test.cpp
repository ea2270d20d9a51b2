// Every presentation and game mode on the main form in the full-screen look, over the shipped pages and
// pictures: each is left the way a learner leaves it, and the caption the learner sees (the
// backdrop's, which shows the main form's) is the program's own again afterwards. The 3D scenes write
// their frame rate there while they run.
#include "coursedata/folders.h"
#include "engine/music.h"
#include "engine/xpage.h"
#include "platform/winpath.h"
#include "superlearning/scene3dview.h"
#include "superlearning/superfade.h"
#include "superlearning/superfadeform.h"
#include "superlearning/superoptions.h"
#include "tests/gl/gl_support.h"
#include "tests/trainer/settings_fixture.h"
#include "tests/trainer/verb_fixture.h"
#include "trainer/backdrop.h"
#include "trainer/main.h"
#include "trainer/trainerbibliothek.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <functional>
#include <memory>

using namespace qor;
using namespace qor::test;

namespace {

// The main form in the backdrop, as the program block makes them without "window", on a copy of
// the shipped pages and two of the techno pictures, with a library of twelve French-headed entries.
struct FullScreenForm : SettingsFixture
{
    FullScreenForm()
    {
        const QString course = qEnvironmentVariable("QOR_COURSE_DIR");
        copyFolder(course + QStringLiteral("/hqor"), tmp.nativePath(QStringLiteral("prog/hqor")));
        tmp.makeFolder(QStringLiteral("prog/Techno"));
        for (const char *picture : {"ringe.jpg", "sonne.jpg"})
            QFile::copy(course + QStringLiteral("/Techno/") + QLatin1String(picture),
                        tmp.nativePath(QStringLiteral("prog/Techno/") + QLatin1String(picture)));
        tmp.write(QStringLiteral("prog/Verben/FVerben.txt"), verbFile(auxiliaries()));
        make(QStringLiteral("prog/MP3/"));
        PageBaseDir = programDir();
        options = std::make_unique<TSuperOptions>([](const QString &) { return true; });
        options->SetDefaults();
        options->TechnoPhotoDir = programDir() + QStringLiteral("Techno\\");
        options->Musik = false;
        SuperOptions = options.get();
        library.Einstellungen->Load();
        library.Einstellungen->Sprache = 2;
        const char *words[][2] = {{"chat", "Katze"},  {"chien", "Hund"},  {"maison", "Haus"},
                                  {"pain", "Brot"},   {"lait", "Milch"},  {"eau", "Wasser"},
                                  {"livre", "Buch"},  {"table", "Tisch"}, {"porte", "Tür"},
                                  {"fleur", "Blume"}, {"arbre", "Baum"},  {"soleil", "Sonne"}};
        for (const auto &[word, meaning] : words) {
            TVokabel v;
            v.Vokabel = QString::fromUtf8(word);
            v.Bedeutung[0] = QString::fromUtf8(meaning);
            library.AddVokabel(v);
        }
        library.AppendEmpty();
        Bibliothek = &library;
        form = std::make_unique<TMain>();
        Main = form.get();
        backdrop = std::make_unique<TBackdrop>();
        Backdrop = backdrop.get();
        SetWindowMode(false);
    }
    ~FullScreenForm()
    {
        // The form first: it sits in the backdrop, which would free it too.
        form.reset();
        Main = nullptr;
        backdrop.reset();
        Backdrop = nullptr;
        Bibliothek = nullptr;
        SuperOptions = nullptr;
        options.reset();
        delete Music;
        Music = nullptr;
    }

    static void copyFolder(const QString &from, const QString &to)
    {
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + file.mid(from.size());
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(file, target);
        }
    }

    std::unique_ptr<TSuperOptions> options;
    TTrainerBibliothek library;
    std::unique_ptr<TMain> form;
    std::unique_ptr<TBackdrop> backdrop;
};

void sendKey(QWidget *to, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                    key == Qt::Key_Escape ? QStringLiteral("\x1b") : QString());
    QApplication::sendEvent(to, &press);
}

struct ModeRun
{
    bool ready = false;   // the mode got so far within 30 s
    bool stopped = false; // it did not end when left and was stopped 20 s later
};

// Runs Start; from its event pumps, once Ready holds, Leave once, as the learner would. A mode that
// does not end then is stopped from the main form, so that the test goes on.
ModeRun runAndLeave(const std::function<void()> &Start, const std::function<bool()> &Ready,
                    const std::function<void()> &Leave)
{
    ModeRun run;
    bool left = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (left) {
            if (!run.stopped && clock.elapsed() > 20000) {
                run.stopped = true;
                Main->StopPresentation();
            }
            return;
        }
        run.ready = Ready();
        if (run.ready || clock.elapsed() > 30000) {
            left = true;
            clock.restart();
            Leave();
        }
    });
    poll.start();
    Start();
    poll.stop();
    return run;
}

QWidget *fadeForm()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<SuperFadeForm *>(w) && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

TEST(MainFormModes, EveryModeGivesTheCaptionBack)
{
    FullScreenForm f;
    ASSERT_FALSE(WindowMode);
    ASSERT_EQ(Main->window(), Backdrop) << "the full-screen look: the form sits in the backdrop";
    const bool gl = glAvailable();
    struct Case
    {
        const char *name;
        int mode;
        std::function<void()> start;
        std::function<bool()> running;
        std::function<void()> leave;
    };
    const auto superlearning = [] { Main->PageCommand(QStringLiteral("gosuper")); };
    const auto stopLink = [] { Main->PageCommand(QStringLiteral("stop")); };
    QString captionWhileRunning;
    // A scene is left once it has shown its frame rate.
    const auto scene = [&captionWhileRunning](RunningLoop **active) {
        return [&captionWhileRunning, active] {
            captionWhileRunning = Backdrop->windowTitle();
            return *active && PresentationRunning && captionWhileRunning.startsWith(QStringLiteral("FPS: "));
        };
    };
    const auto escOnScene = [] { sendKey(Main->findChild<Scene3DView *>(), Qt::Key_Escape); };
    const Case cases[] = {
        {"klassisch, left by a key", 1, superlearning, [] { return FadeStarted && fadeForm(); },
         [] { sendKey(fadeForm(), Qt::Key_Escape); }},
        {"abgedreht, left by a key", 2, superlearning, [] { return FadeStarted && fadeForm(); },
         [] { sendKey(fadeForm(), Qt::Key_Escape); }},
        {"techno, left by its page's stop", 3, superlearning,
         [] { return ActiveTechno && PresentationRunning; }, stopLink},
        {"typewriter, left by its page's stop", 4, superlearning,
         [] { return ActiveSuperDD && PresentationRunning; }, stopLink},
        {"airport, left by its page's stop", 5, superlearning,
         [] { return ActiveAir && PresentationRunning; }, stopLink},
        {"Free Fall, left by \"Spiel beenden\"", 6,
         [] {
             Main->PageCommand(QStringLiteral("gosuper"));
             Main->PageCommand(QStringLiteral("freefall"));
         },
         [] { return ActiveFreeFall != nullptr; }, stopLink},
        {"Las Vegas, left by Esc", 7,
         [] {
             Main->PageCommand(QStringLiteral("gosuper"));
             Main->PageCommand(QStringLiteral("vegas"));
         },
         [] { return ActiveVegas && PresentationRunning; }, [] { sendKey(Main->XPage, Qt::Key_Escape); }},
        {"3D, left by Esc", 8, superlearning, scene(&ActiveSuper3D), escOnScene},
        {"Highway, left by Esc", 9, superlearning, scene(&ActiveHighway3D), escOnScene},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode >= 8 && !gl)
            continue;
        f.ui.clear();
        f.library.Einstellungen->SetModus(quint8(c.mode));
        const ModeRun run = runAndLeave(c.start, c.running, c.leave);
        EXPECT_TRUE(run.ready) << "the mode ran";
        EXPECT_FALSE(run.stopped) << "the mode ended when the learner left it";
        if (c.mode >= 8) {
            EXPECT_TRUE(captionWhileRunning.startsWith(QStringLiteral("FPS: ")))
                << "the frame rate is shown while the scene runs: " << captionWhileRunning.toStdString();
        }
        EXPECT_FALSE(PresentationRunning);
        EXPECT_EQ(Main->windowTitle(), TMain::ProgramCaption);
        EXPECT_EQ(Backdrop->windowTitle(), TMain::ProgramCaption) << "the caption the learner sees";
        EXPECT_TRUE(f.ui.messageTexts().isEmpty()) << f.ui.messageTexts().join(u'|').toStdString();
        if (c.mode == 6)
            Main->PageCommand(QStringLiteral("hmfree"));
    }
    if (!gl)
        GTEST_SKIP() << "no OpenGL here: the 3D scenes were not run";
}

// The trainer's start-up up to its first window (StartProgram, the main form with its first page,
// shown and painted) in a course folder with the shipped dictionary, against the same start-up in a
// course folder whose dictionary files are empty, in the same run. The dictionary is the largest file
// the trainer reads and keeps growing; the first window must not wait for it: the counter
// ratio = shipped / empty should stay at most 1.1.
//
// Each program folder links to everything of the assembled course (QOR_COURSE_DIR in the environment
// names another than the build's) but qor.ini, which start-up may write, and the two dictionary files.
// The learner starts without a user (the first-log-in wizard is answered with "go on without").
#include "platform/registry.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"
#include "trainer/common/login.h"
#include "trainer/main.h"
#include "trainer/startup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

QString courseFolder()
{
    QByteArray dir = qgetenv("QOR_COURSE_DIR");
    if (dir.isEmpty())
        dir = QOR_COURSE_DIR;
    return QDir(QString::fromLocal8Bit(dir)).absolutePath();
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The first start has no user: the wizard is answered with "go on without log-in".
class NoLogIn : public qor::UserDialogs
{
public:
    std::optional<qor::LogInAnswer> askPassword(const QString &, const QStringList &, int, bool) override
    {
        return std::nullopt;
    }
    std::optional<qor::LogInAnswer> askNewUser() override { return std::nullopt; }
    std::optional<qor::PasswordChangeAnswer> askPasswordChange(const QString &, const QString &,
                                                               const qor::PasswordChangeCheck &) override
    {
        return std::nullopt;
    }
    std::optional<qor::LogInAnswer> runLogInWizard() override { return std::nullopt; }
};

// A program folder "<name>/" beside the course: its entries linked, its own qor.ini, and the
// dictionary files given (empty: linked from the course).
QString programFolder(const char *name, const QByteArray &dictionary)
{
    const QString course = courseFolder();
    const QString target = folder().path() + u'/' + QLatin1String(name);
    QDir().mkpath(target);
    for (const QFileInfo &entry : QDir(course).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString to = target + u'/' + entry.fileName();
        const bool dictionaryFile =
            entry.fileName() == QLatin1String("f_d.qor") || entry.fileName() == QLatin1String("d_f.qor");
        if (QFileInfo::exists(to) || entry.fileName() == QLatin1String("F_wx.qor"))
            continue;
        if (entry.fileName() == QLatin1String("qor.ini"))
            QFile::copy(entry.absoluteFilePath(), to);
        else if (dictionaryFile && !dictionary.isNull()) {
            QFile f(to);
            if (f.open(QIODevice::WriteOnly))
                f.write(dictionary);
        } else
            QFile::link(entry.absoluteFilePath(), to);
    }
    return qor::path::fromNative(target) + QStringLiteral(u"\\qor_f");
}

// One start-up to the first window painted, in seconds; the window and the course data go again
// afterwards, untimed.
double startUp(const QString &programFile, qor::ConsoleUiServices &ui)
{
    const auto begin = std::chrono::steady_clock::now();
    if (!qor::startProgramFrom(programFile))
        return -1;
    Main = new TMain;
    SetWindowMode(true);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(Main->isVisible());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    delete Main;
    Main = nullptr;
    qor::resetStartupState();
    // Memory freed here would make the next start-up's allocations cheaper than a new process's:
    // after a large dictionary the empty start-up would seem twice as fast as it is.
    malloc_trim(0);
    return ui.failures() > 0 ? -1 : seconds;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each iteration starts once with each folder, the empty one first and the shipped one first by
// turns, so that both see the same state of the machine. The benchmark's time is the start-up with the
// shipped dictionary; the counters are both medians in milliseconds and their ratio.
void StartUpToTheFirstWindow(benchmark::State &state)
{
    static const QString shipped = programFolder("shipped", QByteArray());
    static const QString empty = programFolder("empty", qor::zlib::deflate(QByteArray()));
    qor::Registry registry(folder().path() + QStringLiteral("/registry.reg"));
    qor::Registry::setCurrentUser(&registry);
    qor::ConsoleUiServices ui(QStringLiteral("bench_firstwindow"));
    qor::setUi(&ui);
    NoLogIn dialogs;
    qor::setUserDialogs(&dialogs);
    std::vector<double> withShipped, withEmpty;
    bool emptyFirst = true;
    for (auto _ : state) {
        double e = 0, s = 0;
        if (emptyFirst) {
            e = startUp(empty, ui);
            s = startUp(shipped, ui);
        } else {
            s = startUp(shipped, ui);
            e = startUp(empty, ui);
        }
        emptyFirst = !emptyFirst;
        if (e < 0 || s < 0) {
            state.SkipWithError("start-up failed or showed an error message");
            break;
        }
        withEmpty.push_back(e);
        withShipped.push_back(s);
        state.SetIterationTime(s);
    }
    qor::setUserDialogs(nullptr);
    qor::setUi(nullptr);
    qor::Registry::setCurrentUser(nullptr);
    const double e = median(withEmpty), s = median(withShipped);
    state.counters["shipped_ms"] = s * 1000;
    state.counters["empty_ms"] = e * 1000;
    state.counters["ratio"] = e > 0 ? s / e : 0;
}
BENCHMARK(StartUpToTheFirstWindow)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const QString course = courseFolder();
    if (!QFileInfo::exists(course + QStringLiteral("/f_d.qor")) ||
        !QFileInfo::exists(course + QStringLiteral("/hqor/main.htx"))) {
        std::fprintf(stderr, "bench_firstwindow: %s holds no assembled course; build it first\n",
                     qUtf8Printable(course));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

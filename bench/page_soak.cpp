// Memory over a long session: 10,000 page shows in one process, the course's pages in turn, each
// shown by the real page control with its widgets (answer fields, input and password fields,
// buttons) in an active window, one after another as a command, a game's loop or a dialog shows them:
// pending messages are pumped, but the event loop gets no turn of its own. The counters are the growth per
// 1,000 shows after a warm-up of 1,000 (the caches filled): the heap in use (malloc's own count,
// "heap_kib_per_1000") and the resident size ("rss_kib_per_1000"); the heap's growth should stay at most 100
// KiB; "children" counts the widgets the control holds at the end. The reference is the same pages shown
// headless (parse, layout, paint without any widget), whose growth is the floor.
//
// QOR_COURSE_DIR in the environment names another course folder than the build's; QOR_SOAK_SHOWS
// another number of shows, QOR_SOAK_PAGE one page shown over and over (for a heap profiler).
#include "engine/pagedocument.h"
#include "engine/pagehost.h"
#include "engine/render.h"
#include "engine/xpage.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kWarmUp = 1000;

QString courseFolder()
{
    QByteArray dir = qgetenv("QOR_COURSE_DIR");
    if (dir.isEmpty())
        dir = QOR_COURSE_DIR;
    return QDir(QString::fromLocal8Bit(dir)).absolutePath();
}

QString pageFolder()
{
    return qor::path::withTrailingBackslash(qor::path::fromNative(courseFolder() + QStringLiteral("/hqor")));
}

int showCount()
{
    const int shows = qEnvironmentVariableIntValue("QOR_SOAK_SHOWS");
    return shows > kWarmUp ? shows : 10000;
}

// The page files of the course (relative to its page folder, in the engine's form), sorted.
QStringList coursePages()
{
    const QString one = qEnvironmentVariable("QOR_SOAK_PAGE");
    if (!one.isEmpty())
        return {one};
    const QString root = courseFolder() + QStringLiteral("/hqor");
    QStringList pages;
    QDirIterator it(root, {QStringLiteral("*.htx")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages.append(QDir(root).relativeFilePath(it.next()).replace(u'/', u'\\'));
    std::sort(pages.begin(), pages.end());
    return pages;
}

// Pages name what the trainer answers: here every message box is answered at once.
class SilentUi : public qor::UiServices
{
public:
    int messageBox(const QString &, const QString &, int) override { return qor::IDOK; }
    QStringList openFiles(const qor::FileDialogOptions &) override { return {}; }
    std::optional<QString> saveFile(const qor::FileDialogOptions &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> inputText(const QString &, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
    std::optional<quint32> chooseColor(quint32) override { return std::nullopt; }
};

qint64 heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Runs the shows and sets the counters: growth per 1,000 shows from the end of the warm-up on.
template<typename Show> void soak(benchmark::State &state, Show show)
{
    const QStringList pages = coursePages();
    const int shows = showCount();
    qint64 heapStart = 0, rssStart = 0;
    for (auto _ : state) {
        for (int n = 0; n < shows; ++n) {
            if (n == kWarmUp) {
                malloc_trim(0);
                heapStart = heapBytes();
                rssStart = residentBytes();
            }
            show(pages[n % pages.size()]);
        }
    }
    malloc_trim(0);
    const double thousands = (shows - kWarmUp) / 1000.0;
    state.counters["heap_kib_per_1000"] = double(heapBytes() - heapStart) / 1024.0 / thousands;
    state.counters["rss_kib_per_1000"] = double(residentBytes() - rssStart) / 1024.0 / thousands;
    state.counters["pages"] = double(pages.size());
    state.counters["shows"] = double(shows);
}

void ShowPagesWithWidgets(benchmark::State &state)
{
    TXPage page;
    page.resize(800, 572);
    page.show();
    // Active, as the trainer's window is: the page and its answer fields take the focus.
    page.activateWindow();
    QCoreApplication::processEvents();
    const QString folder = pageFolder();
    soak(state, [&](const QString &name) {
        page.SetXPath(folder);
        page.SetXFile(name);
        page.setFocus();
        // Messages are pumped as a long handler pumps them, without a turn of the event loop
        // (QOR_SOAK_EVENT_LOOP=1 gives it one after every show, as clicks between pages do).
        if (qEnvironmentVariableIsSet("QOR_SOAK_EVENT_LOOP"))
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    });
    // What stays of the pages: the control's own children (scroll bar, label) and nothing more.
    state.counters["children"] = double(page.findChildren<QObject *>().size());
}
BENCHMARK(ShowPagesWithWidgets)->Unit(benchmark::kMillisecond)->Iterations(1);

// The reference: the same pages parsed, laid out and drawn without a control.
void ShowPagesHeadless(benchmark::State &state)
{
    qor::HeadlessPageHost host;
    PageDocument page(&host);
    const QString folder = pageFolder();
    QImage buffer;
    RenderRequest request;
    request.Width = 800;
    request.ClientHeight = 572;
    soak(state, [&](const QString &name) {
        const QString file = folder + name;
        page.XPath = qor::path::folderOf(file);
        page.XFile = qor::path::fileNameOf(file);
        page.ShowPageText(file, page.ReadPageFile(file));
        DrawPage(page, buffer, request);
    });
}
BENCHMARK(ShowPagesHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SilentUi ui;
    qor::setUi(&ui);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

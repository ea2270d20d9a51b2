// Saving settings: the Superlearning settings in one save of the settings store against the same
// values each saved alone (one atomic rewrite of the store per value, as the store did before it
// had batches), and an atomic save into the course's recordings folder (thousands of files, which
// the writer looks through for temporary files killed saves left) against one into an empty folder.
#include "coursedata/folders.h"
#include "engine/music.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "superlearning/superoptions.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A store of its own, installed as the current user's, with the options loaded from it.
struct Store
{
    Store() : registry(folder().path() + QStringLiteral("/registry.reg"))
    {
        QDir().mkpath(folder().path() + QStringLiteral("/MP3"));
        qor::Registry::setCurrentUser(&registry);
        ProgramDir = qor::path::fromNative(folder().path()) + u'\\';
        options = std::make_unique<TSuperOptions>([](const QString &) { return true; });
        options->Load();
    }
    ~Store()
    {
        options.reset();
        delete Music;
        Music = nullptr;
        qor::Registry::setCurrentUser(nullptr);
    }
    qor::Registry registry;
    std::unique_ptr<TSuperOptions> options;
};

void SaveSuperlearningSettings(benchmark::State &state)
{
    Store store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.options->Save());
}
BENCHMARK(SaveSuperlearningSettings)->Unit(benchmark::kMillisecond);

// The reference: every value of the key written again, each in a save of its own.
void SaveEachValueAlone(benchmark::State &state)
{
    Store store;
    store.options->Save();
    const QString key = QStringLiteral(u"Software\\qor\\qor französisch\\5\\Anonym\\Super");
    const QStringList names = store.registry.valueNames(key);
    for (auto _ : state)
        for (const QString &name : names) {
            if (const std::optional<quint32> number = store.registry.readDword(key, name))
                store.registry.writeDword(key, name, *number);
            else
                store.registry.writeString(key, name,
                                           store.registry.readString(key, name).value_or(QString()));
        }
    state.counters["values"] = double(names.size());
}
BENCHMARK(SaveEachValueAlone)->Unit(benchmark::kMillisecond);

QString filledFolder(int files)
{
    const QString native = folder().path() + QStringLiteral("/voll-%1").arg(files);
    QDir().mkpath(native);
    for (int i = 0; i < files; ++i) {
        QFile f(native + QStringLiteral("/aufnahme-%1.wav").arg(i));
        if (!f.exists() && f.open(QIODevice::WriteOnly))
            f.write("RIFF");
    }
    return qor::path::fromNative(native) + QStringLiteral(u"\\F_wx.qor");
}

void SaveIntoAFolderOf(benchmark::State &state)
{
    const QString target = filledFolder(int(state.range(0)));
    const QByteArray data(4096, 'x');
    for (auto _ : state)
        qor::files::writeAtomic(target, data);
}
BENCHMARK(SaveIntoAFolderOf)->Arg(0)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The music player the settings make is a widget.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qor::ConsoleUiServices ui(QStringLiteral("bench_settings"));
    qor::setUi(&ui);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

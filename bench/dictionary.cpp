// The dictionary on the full imported FreeDict files of the course folder: loading and saving
// both directions against the floor of plain zlib on the same bytes (inflate and split at NUL;
// join at NUL and deflate at level 1, and the same atomic file write), and searches over both.
#include "coursedata/xdatabase.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// The environment variable wins over the folder compiled in as QOR_COURSE_DIR; a variable set to
// nothing counts as unset.
QString courseFile(const char *name)
{
    QByteArray dir = qgetenv("QOR_COURSE_DIR");
    if (dir.isEmpty())
        dir = QOR_COURSE_DIR;
    return qor::path::fromNative(QString::fromLocal8Bit(dir) + u'/' + QLatin1String(name));
}

// The path is worked out at the first call and kept, so a later change of the environment has no
// effect.
const QString &frenchGerman()
{
    static const QString f = courseFile("f_d.qor");
    return f;
}

const QString &germanFrench()
{
    static const QString f = courseFile("d_f.qor");
    return f;
}

// LoadFromFile is given only a file name, so the direction has to be chosen before each call: true
// goes with d_f.qor, false with f_d.qor. The database is left in direction 0.
void loadBoth(TXDatabase &db)
{
    db.SetDirection(true);
    db.LoadFromFile(germanFrench());
    db.SetDirection(false);
    db.LoadFromFile(frenchGerman());
}

// One database, loaded at the first call and shared by the benchmarks below. Several cast the
// const away to search or edit it, which the language allows because the object itself is not
// const. Whatever they change stays for the benchmarks after them.
const TXDatabase &loaded()
{
    static TXDatabase db;
    static bool done = false;
    if (!done) {
        loadBoth(db);
        done = true;
    }
    return db;
}

// The folder lives until the program ends and is then removed with its files; repeated writes to
// the same name replace the file.
QString tempFile(const char *name)
{
    static QTemporaryDir dir;
    return qor::path::fromNative(dir.path() + u'/' + QLatin1String(name));
}

void LoadBothDirections(benchmark::State &state)
{
    for (auto _ : state) {
        // A new database each time, so its construction and destruction are part of the measured
        // time.
        TXDatabase db;
        loadBoth(db);
        benchmark::DoNotOptimize(db.Entries[0].size() + db.Entries[1].size());
    }
    // Read from the shared database because the loop's own is gone; should this be the first call
    // of loaded(), its load falls after the timed loop.
    state.counters["entries"] = double(loaded().Entries[0].size() + loaded().Entries[1].size());
}
BENCHMARK(LoadBothDirections)->Unit(benchmark::kMillisecond);

void FloorInflateAndSplit(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &file : {germanFrench(), frenchGerman()}) {
            // Reading the file is timed here too, as it is in LoadFromFile.
            const QByteArray data = qor::zlib::inflate(qor::files::read(file));
            benchmark::DoNotOptimize(data.split('\0'));
        }
    }
}
BENCHMARK(FloorInflateAndSplit)->Unit(benchmark::kMillisecond);

void SaveBothDirections(benchmark::State &state)
{
    TXDatabase &db = const_cast<TXDatabase &>(loaded());
    for (auto _ : state) {
        // Direction picks the entries to write, so it must change together with the file name: 1
        // for d_f.qor, 0 for f_d.qor.
        db.Direction = 1;
        db.WriteCompressed(tempFile("d_f.qor"));
        db.Direction = 0;
        db.WriteCompressed(tempFile("f_d.qor"));
    }
}
BENCHMARK(SaveBothDirections)->Unit(benchmark::kMillisecond);

void FloorJoinDeflateAndWrite(benchmark::State &state)
{
    // Inflated and split before the loop, so only join, deflate and write are timed. Joining at
    // NUL gives back exactly the bytes that were split.
    QList<QByteArrayList> pieces;
    for (const QString &file : {germanFrench(), frenchGerman()})
        pieces.append(qor::zlib::inflate(qor::files::read(file)).split('\0'));
    for (auto _ : state) {
        int i = 0;
        // The pieces lie in the order they were appended: i is 0 for German-French, which gives
        // floor_d_f.qor, then 1 for French-German, which gives floor_f_d.qor.
        for (const QByteArrayList &p : pieces)
            qor::files::writeAtomic(tempFile(i++ ? "floor_f_d.qor" : "floor_d_f.qor"),
                                    qor::zlib::deflate(p.join('\0'), 1));
    }
}
BENCHMARK(FloorJoinDeflateAndWrite)->Unit(benchmark::kMillisecond);

void SaveBothDirectionsInMemory(benchmark::State &state)
{
    // EntryData takes the direction as an argument, so Direction stays untouched and the const
    // reference is enough.
    const TXDatabase &db = loaded();
    for (auto _ : state)
        for (int d : {1, 0})
            benchmark::DoNotOptimize(qor::zlib::deflate(db.EntryData(d), 1));
}
BENCHMARK(SaveBothDirectionsInMemory)->Unit(benchmark::kMillisecond);

void FloorJoinAndDeflate(benchmark::State &state)
{
    // The same preparation as in FloorJoinDeflateAndWrite; with no file written, this is the
    // counterpart of SaveBothDirectionsInMemory.
    QList<QByteArrayList> pieces;
    for (const QString &file : {germanFrench(), frenchGerman()})
        pieces.append(qor::zlib::inflate(qor::files::read(file)).split('\0'));
    for (auto _ : state)
        for (const QByteArrayList &p : pieces)
            benchmark::DoNotOptimize(qor::zlib::deflate(p.join('\0'), 1));
}
BENCHMARK(FloorJoinAndDeflate)->Unit(benchmark::kMillisecond);

// Searches over both directions, as the trainer's dictionary page asks them.
void SearchBothDirections(benchmark::State &state, QString text, bool wholeWords)
{
    TXDatabase &db = const_cast<TXDatabase &>(loaded());
    for (auto _ : state) {
        // The last argument asks for both directions; SearchOneDirection passes false there.
        db.Search(text, wholeWords, false, true);
        benchmark::DoNotOptimize(db.Results.size());
    }
    // Taken from what the last search left in Results, so a search that finds nothing shows 0.
    state.counters["results"] = double(db.Results.size());
}
BENCHMARK_CAPTURE(SearchBothDirections, WholeWordRare, QStringLiteral("Kartoffel"), true)
    ->Unit(benchmark::kMillisecond);
// A part of the word searched above, so the two cases set whole-word and substring matching side
// by side.
BENCHMARK_CAPTURE(SearchBothDirections, SubstringRare, QStringLiteral("ffel"), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchBothDirections, WholeWordCommon, QStringLiteral("le"), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchBothDirections, SubstringNoHit, QStringLiteral("xqzj"), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchBothDirections, PhraseAcrossFields, QStringLiteral("de terre"), false)
    ->Unit(benchmark::kMillisecond);

// The page's second search when the first found nothing: every field compared without its accents,
// beside the plain search of the same text above (SubstringNoHit).
void SearchBothDirectionsWithoutAccents(benchmark::State &state)
{
    TXDatabase &db = const_cast<TXDatabase &>(loaded());
    for (auto _ : state) {
        // The fifth argument turns on the comparison without accents; the other arguments equal
        // those of SubstringNoHit, so the difference in time is the price of that comparison.
        db.Search(QStringLiteral("xqzj"), false, false, true, true);
        benchmark::DoNotOptimize(db.Results.size());
    }
}
BENCHMARK(SearchBothDirectionsWithoutAccents)->Unit(benchmark::kMillisecond);

void SearchOneDirection(benchmark::State &state)
{
    // Direction is not set here; loadBoth and SaveBothDirections both leave it at 0, the
    // French-German side, to which this French word belongs.
    TXDatabase &db = const_cast<TXDatabase &>(loaded());
    for (auto _ : state) {
        db.Search(QStringLiteral("maison"), true, false, false);
        benchmark::DoNotOptimize(db.Results.size());
    }
}
BENCHMARK(SearchOneDirection)->Unit(benchmark::kMillisecond);

// The editor's look-up of a library word: by its key through the index, against the seek by the
// word as written (IndexOf) in the same run.
const QStringList &libraryWords()
{
    // Headwords with bracketed articles, a reflexive pronoun and a pair of forms, not just bare
    // words. Both look-up benchmarks run through the whole list in each iteration, so their times
    // are for six look-ups.
    static const QStringList words = {QStringLiteral("(la) famille"), QStringLiteral("(le) père"),
                                      QStringLiteral("(l')eau"),      QStringLiteral("se lever"),
                                      QStringLiteral("beau, belle"),  QStringLiteral("(les) vêtements")};
    return words;
}

void LookUpByKey(benchmark::State &state)
{
    TXDatabase &db = const_cast<TXDatabase &>(loaded());
    db.Direction = 0;
    // Without this call the first timed iteration would also pay for building the index.
    db.FindKey(libraryWords().first(), 1); // the index is made at the first look-up
    for (auto _ : state)
        for (const QString &w : libraryWords())
            benchmark::DoNotOptimize(db.FindKey(w, 1));
}
BENCHMARK(LookUpByKey)->Unit(benchmark::kMicrosecond);

void ReferenceSeekByWord(benchmark::State &state)
{
    TXDatabase &db = const_cast<TXDatabase &>(loaded());
    // The same direction, words and second argument as in LookUpByKey, so that the two times can
    // be compared directly.
    db.Direction = 0;
    for (auto _ : state)
        for (const QString &w : libraryWords())
            benchmark::DoNotOptimize(db.IndexOf(w, 1));
}
BENCHMARK(ReferenceSeekByWord)->Unit(benchmark::kMicrosecond);

// After an edit of the dictionary the next look-up makes the index of the direction anew.
void FirstLookUpAfterAnEdit(benchmark::State &state)
{
    TXDatabase &db = const_cast<TXDatabase &>(loaded());
    db.Direction = 0;
    for (auto _ : state) {
        // The added space is a real change of entry 0, so the FindKey that follows has to rebuild
        // the index; edit and rebuild are timed together.
        db.SetVokabel(0, db.GetVokabel(0) + u' ');
        benchmark::DoNotOptimize(db.FindKey(libraryWords().first(), 1));
        state.PauseTiming();
        // Takes the space off again, untimed: "abc" became "abc " and is "abc" once more.
        // Otherwise the entry would grow by one character per iteration and the shared database
        // would stay altered. This is an edit as well, so the index is out of date when the
        // benchmark ends, and LookUpByKey needs its untimed first look-up even if it runs later.
        db.SetVokabel(0, db.GetVokabel(0).chopped(1));
        state.ResumeTiming();
    }
}
BENCHMARK(FirstLookUpAfterAnEdit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Checked before any benchmark runs, since all of them need both files. One missing file is
    // enough to stop with exit code 1, and the message gives the full path of f_d.qor to show
    // which folder was searched.
    if (!qor::path::fileExists(frenchGerman()) || !qor::path::fileExists(germanFrench())) {
        std::fprintf(stderr, "bench_dictionary: %s and d_f.qor are missing; build the course folder first\n",
                     qUtf8Printable(qor::path::display(frenchGerman())));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The Windows-1252 codec against Qt's Latin-1 conversion of the same bytes, the floor for a
// byte-to-character table.
#include "platform/cp1252.h"

#include <benchmark/benchmark.h>

namespace {

// One MiB of test bytes. Since 224 is a multiple of 7, the values step through 32, 39, ... 249 and
// start again after 32 bytes. Among them are 130, 137, 151 and 158, where Windows-1252 and Latin-1
// give different characters.
QByteArray sample()
{
    QByteArray bytes;
    for (int i = 0; i < 1 << 20; ++i)
        bytes.append(char(32 + (i * 7) % 224));
    return bytes;
}

void decodeCp1252(benchmark::State &state)
{
    const QByteArray bytes = sample();
    for (auto _ : state)
        benchmark::DoNotOptimize(qor::fromCp1252(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(decodeCp1252);

void decodeLatin1Floor(benchmark::State &state)
{
    const QByteArray bytes = sample();
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::fromLatin1(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(decodeLatin1Floor);

void encodeCp1252(benchmark::State &state)
{
    // Decoded once outside the timed loop; each character becomes one byte again, so text.size()
    // also serves as the byte count.
    const QString text = qor::fromCp1252(sample());
    for (auto _ : state)
        benchmark::DoNotOptimize(qor::toCp1252(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(encodeCp1252);

} // namespace

BENCHMARK_MAIN();

// Delimited import text in: the first line names the columns, the first byte of the second line is
// the separator, the rest are the lines. Imported, then the library is sorted, searched, cleared of
// doubles, turned round and written: no crash, no hang, no leak.
#include "coursedata/bibliothek.h"
#include "fuzz/support.h"
#include "platform/cp1252.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qor::fuzz::startOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        qor::fromCp1252(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const qsizetype first = text.indexOf(u'\n');
    const QString structure = first < 0 ? text : text.left(first);
    const QString rest = first < 0 ? QString() : text.mid(first + 1);
    const QString separator = rest.left(1);
    TBibliothek lib;
    lib.ImportLines(rest.mid(1), structure, separator);
    lib.AppendEmpty();
    lib.Sort(0, lib.VocCount(true) - 1);
    TSearchResult r;
    r.Text = separator;
    for (int i = 0; i < 3; ++i)
        lib.SearchNext(r);
    lib.RemoveDoubles(false);
    lib.Current = lib.VocCount(true) / 2;
    lib.Turn(size % 2 == 0);
    lib.FirstIncomplete();
    try {
        lib.FileBytes();
    } catch (const qor::FormatError &) {
    }
    return 0;
}

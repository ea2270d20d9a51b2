// A selection file in: the library tree reads it over a small library folder, checks and unchecks a
// folder, names the selected area, loads it again as a saved selection and writes it back. No crash,
// no hang, no leak, and what is written reads back as the same list.
#include "coursedata/folders.h"
#include "fuzz/asan_options.h"
#include "fuzz/support.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "trainer/librarytreemodel.h"
#include "trainer/trainerbibliothek.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

using qor::fuzz::SilentUi;

namespace {

QString &folder()
{
    static QString path;
    return path;
}

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static SilentUi ui;
    qor::setUi(&ui);
    static const QString dir = qor::fuzz::scratchFolder();
    folder() = qor::path::withTrailingBackslash(qor::path::fromNative(dir));
    ProgramDir = folder();
    LibraryDir = folder() + QStringLiteral(u"Vokabeln (F)\\");
    for (const char *name : {"A/a.asc", "A/b.asc", "A/Sub/c.asc", "B/d.asc", "B/e.ASC", "f.asc"}) {
        const QString native = dir + QStringLiteral("/Vokabeln (F)/") + QString::fromLatin1(name);
        QDir().mkpath(QFileInfo(native).path());
        QFile file(native);
        if (file.open(QIODevice::WriteOnly))
            file.write("mot\r\nWort\r\n");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qor::fuzz::startOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    setUp();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString selectionFile = SelectionFileName();
    qor::files::writeAtomic(selectionFile, bytes);

    LibraryTreeModel tree;
    for (const auto &child : tree.Root.Children) {
        tree.Expand(*child);
        if (child->SelectedCount > child->LibraryCount)
            std::abort();
    }
    if (!tree.Root.Children.empty()) {
        TShellObjectData &first = *tree.Root.Children.front();
        tree.Check(first, Qt::Checked);
        (void)tree.FullySelectedArea();
        tree.Check(first, Qt::Unchecked);
        if (first.SelectedCount != 0)
            std::abort();
    }
    (void)tree.FullySelectedArea();

    const QString saved = folder() + QStringLiteral("saved.xsl");
    if (!tree.LoadSelectionFile(selectionFile) || !tree.SaveSelectionFile(saved))
        std::abort();
    const QStringList list = tree.Selection;
    if (!tree.LoadSelectionFile(saved) || tree.Selection != list)
        std::abort();
    return 0;
}

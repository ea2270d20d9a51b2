// The installed add-ons list (Erweiterungen\Erweiterungen.txt) in, read as at start-up, shown on
// the main page, looked up by package name, written and read again: no crash, no hang, no leak,
// only package names kept, and what is written reads back as the same list.
#include "trainer/extensions.h"
#include "coursedata/folders.h"
#include "fuzz/asan_options.h"
#include "fuzz/support.h"
#include "platform/winpath.h"
#include "trainer/pagecodes.h"

#include <QDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString dir = qor::fuzz::scratchFolder();
    static const QString list = [] {
        QDir().mkpath(dir + QStringLiteral("/Erweiterungen"));
        ProgramDir = qor::path::withTrailingBackslash(qor::path::fromNative(dir));
        return dir + QStringLiteral("/Erweiterungen/Erweiterungen.txt");
    }();
    if (!qor::fuzz::writeInput(list, data, size))
        return 0;
    LoadInstalledExtensions();
    const QStringList loaded = *InstalledExtensions;
    for (qsizetype i = 0; i < loaded.size(); ++i) {
        qor::fuzz::check(qor::IsPackageName(loaded[i]));
        const QString name = loaded[i].section(u'\t', 0, 0);
        const int found = qor::InstalledExtensionIndex(name);
        qor::fuzz::check(found >= 0 && found <= i);
    }
    QString code = QStringLiteral("extensions");
    qor::AnswerSpecialCode(code, InstalledExtensions);

    qor::fuzz::check(SaveInstalledExtensions());
    LoadInstalledExtensions();
    qor::fuzz::check(*InstalledExtensions == loaded);
    return 0;
}

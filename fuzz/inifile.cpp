// An ini file in (qor.ini, prefs.ini, a user's settings), read through every section and key, then a
// key written and deleted again: no crash, no hang, no leak, and every other value reads the same
// after each write, since a write must keep every other line.
#include "platform/inifile.h"
#include "fuzz/asan_options.h"
#include "fuzz/support.h"
#include "platform/winpath.h"

#include <QMap>
#include <cstdint>

namespace {

// "section" LF "key" (case-folded) to the value as readString gives it.
using Values = QMap<QString, QString>;

Values readAll(qor::IniFile &ini)
{
    Values values;
    for (const QString &section : ini.sections()) {
        for (const QString &key : ini.keys(section)) {
            const QString value = ini.readString(section, key);
            int number = 0;
            qor::parseIniInteger(value, number);
            ini.readBool(section, key, true);
            values.insert(section.toCaseFolded() + u'\n' + key.toCaseFolded(), value);
        }
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString dir = qor::fuzz::scratchFolder();
    static const QString native = dir + QStringLiteral("/fuzz.ini");
    // A damaged input is told and set aside: the message is answered at once, the copy goes.
    static qor::fuzz::SilentUi silent;
    qor::setUi(&silent);
    QFile::remove(native + QStringLiteral(".defekt"));
    if (!qor::fuzz::writeInput(native, data, size))
        return 0;
    const QString path = qor::path::fromNative(native);
    qor::IniFile ini(path);
    const Values before = readAll(ini);
    const QStringList sections = ini.sections();
    const QString section = sections.isEmpty() ? QStringLiteral("Fuzz") : sections.first();
    const QString key = QStringLiteral("Fuzz-Schlüssel");
    if (!ini.writeString(section, key, QStringLiteral(" Wert ")))
        return 0;

    Values expected = before;
    expected.insert(section.toCaseFolded() + u'\n' + key.toCaseFolded(), QStringLiteral("Wert"));
    qor::IniFile again(path);
    qor::fuzz::check(readAll(again) == expected);

    // Deleting a key that was not there before gives the values of the file as it came.
    if (!before.contains(section.toCaseFolded() + u'\n' + key.toCaseFolded())) {
        qor::fuzz::check(again.deleteKey(section, key));
        qor::IniFile third(path);
        qor::fuzz::check(readAll(third) == before);
    }
    return 0;
}

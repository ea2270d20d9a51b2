// A settings store file in, every key and value read, then a value written: no crash, no hang, no
// leak, and a new store over the written file reads every value as before plus the new one.
#include "platform/registry.h"
#include "fuzz/asan_options.h"
#include "fuzz/support.h"

#include <QMap>
#include <cstdint>

namespace {

// Folded key path LF folded value name to "s" + string, "d" + number, or "-" for a raw value.
using Values = QMap<QString, QString>;

void readKey(qor::Registry &store, const QString &key, Values &values, int depth)
{
    if (depth > 64)
        return;
    for (const QString &name : store.valueNames(key)) {
        QString value = QStringLiteral("-");
        if (const std::optional<QString> text = store.readString(key, name))
            value = u's' + *text;
        else if (const std::optional<quint32> number = store.readDword(key, name))
            value = u'd' + QString::number(*number);
        qor::fuzz::check(store.valueExists(key, name));
        values.insert(key.toCaseFolded() + u'\n' + name.toCaseFolded(), value);
    }
    for (const QString &sub : store.subkeys(key)) {
        const QString path = key.isEmpty() ? sub : key + u'\\' + sub;
        qor::fuzz::check(store.keyExists(path));
        values.insert(path.toCaseFolded(), QString());
        readKey(store, path, values, depth + 1);
    }
}

Values readAll(qor::Registry &store)
{
    Values values;
    readKey(store, QString(), values, 0);
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString dir = qor::fuzz::scratchFolder();
    static const QString path = dir + QStringLiteral("/registry.reg");
    // A damaged input is told and set aside: the message is answered at once, the copy goes.
    static qor::fuzz::SilentUi silent;
    qor::setUi(&silent);
    QFile::remove(path + QStringLiteral(".defekt"));
    if (!qor::fuzz::writeInput(path, data, size))
        return 0;
    qor::Registry store(path);
    const Values before = readAll(store);
    const QString key = QStringLiteral(u"Software\\qor\\Fuzz");
    if (!store.writeString(key, QStringLiteral(u"Name\"mit\\Zeichen"), QStringLiteral(u"a\"b\\c\nd")))
        return 0;

    Values expected = before;
    QString path2;
    for (const QString &part : key.split(u'\\')) {
        path2 = path2.isEmpty() ? part : path2 + u'\\' + part;
        expected.insert(path2.toCaseFolded(), QString());
    }
    expected.insert(key.toCaseFolded() + QStringLiteral(u"\nname\"mit\\zeichen"),
                    QStringLiteral(u"sa\"b\\c\nd"));
    qor::Registry again(path);
    qor::fuzz::check(readAll(again) == expected);
    return 0;
}

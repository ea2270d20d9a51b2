#include "platform/registry.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/readlimits.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace qor {
namespace {

const QString kRoot = QStringLiteral("HKEY_CURRENT_USER");
const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");

Registry *installed = nullptr;
std::function<void(const QString &)> failureHandler;

QString escapeRegString(const QString &s)
{
    QString out;
    out.reserve(s.size() + 2);
    for (QChar c : s) {
        if (c == u'\n') {
            out += QLatin1String("\\n"); // a line end would break the line-based layout
        } else if (c == u'\r') {
            out += QLatin1String("\\r");
        } else {
            if (c == u'\\' || c == u'"')
                out += u'\\';
            out += c;
        }
    }
    return out;
}

// Reads a quoted .reg string starting at pos (at the opening quote); pos ends after the closing one.
std::optional<QString> readQuoted(const QString &line, qsizetype &pos)
{
    if (pos >= line.size() || line[pos] != u'"')
        return std::nullopt;
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        QChar c = line[pos];
        if (c == u'\\' && pos + 1 < line.size()) {
            QChar next = line[++pos];
            out += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
        } else if (c == u'"') {
            ++pos;
            return out;
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

} // namespace

Registry::Registry(QString filePath) : m_filePath(std::move(filePath)) {}

QString Registry::defaultFilePath()
{
    QString home = qEnvironmentVariable("QOR_CONFIG_HOME");
    if (home.isEmpty()) {
        QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
        home = (xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : xdg) + QStringLiteral("/qor");
    }
    return home + QStringLiteral("/registry.reg");
}

Registry &Registry::currentUser()
{
    if (installed)
        return *installed;
    static Registry defaultStore(defaultFilePath());
    return defaultStore;
}

void Registry::setCurrentUser(Registry *registry)
{
    installed = registry;
}

QString Registry::fold(const QString &s)
{
    return s.toCaseFolded();
}

QString Registry::cleanKey(const QString &key)
{
    QStringList parts = key.split(u'\\', Qt::SkipEmptyParts);
    return parts.join(u'\\');
}

void Registry::refresh()
{
    QFileInfo info(m_filePath);
    QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
    qint64 size = info.exists() ? info.size() : -1;
    if (m_loaded && stamp == m_stamp && size == m_stampSize)
        return;
    load();
}

void Registry::load()
{
    m_keys.clear();
    m_loaded = true;
    QFile file(m_filePath);
    QFileInfo info(m_filePath);
    m_stamp = info.exists() ? info.lastModified() : QDateTime();
    m_stampSize = info.exists() ? info.size() : -1;
    m_refused.clear();
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString text;
    try {
        limits::checkFileSize(file.size(), m_filePath);
        text = QString::fromUtf8(file.readAll());
        limits::checkText(text, m_filePath);
    } catch (const limits::LimitExceeded &e) {
        m_refused = e.message();
        return;
    }
    Key *current = nullptr;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            QString path = line.mid(1, line.size() - 2);
            current = nullptr;
            if (path.startsWith(u'-'))
                continue;
            if (path.compare(kRoot, Qt::CaseInsensitive) == 0)
                continue;
            if (!path.startsWith(kRoot + u'\\', Qt::CaseInsensitive))
                continue;
            current = &ensureKey(path.mid(kRoot.size() + 1));
            continue;
        }
        if (!current || line.isEmpty())
            continue;
        Value v;
        qsizetype pos = 0;
        if (line.startsWith(u'@')) {
            pos = 1;
        } else {
            std::optional<QString> name = readQuoted(line, pos);
            if (!name)
                continue;
            v.name = *name;
        }
        if (pos >= line.size() || line[pos] != u'=')
            continue;
        ++pos;
        if (line.mid(pos).startsWith(u'"')) {
            std::optional<QString> value = readQuoted(line, pos);
            if (!value)
                continue;
            v.type = Type::String;
            v.text = *value;
        } else if (line.mid(pos).startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            bool ok = false;
            v.dword = line.mid(pos + 6).trimmed().toUInt(&ok, 16);
            if (!ok)
                continue;
            v.type = Type::Dword;
        } else {
            v.type = Type::Raw;
            v.text = line.mid(pos);
        }
        current->values.insert(fold(v.name), v);
    }
}

bool Registry::save()
{
    QString out = kHeader + QStringLiteral("\n");
    for (const Key &key : std::as_const(m_keys)) {
        out += QStringLiteral("\n[") + kRoot + u'\\' + key.path + QStringLiteral("]\n");
        for (const Value &v : key.values) {
            out += v.name.isEmpty() ? QStringLiteral("@") : u'"' + escapeRegString(v.name) + u'"';
            out += u'=';
            switch (v.type) {
            case Type::String:
                out += u'"' + escapeRegString(v.text) + u'"';
                break;
            case Type::Dword:
                out += QStringLiteral("dword:%1").arg(v.dword, 8, 16, QLatin1Char('0'));
                break;
            case Type::Raw:
                out += v.text;
                break;
            }
            out += u'\n';
        }
    }
    QString failure = m_refused; // a store not read is not written over: its values would be lost
    if (failure.isEmpty()) {
        QDir().mkpath(QFileInfo(m_filePath).absolutePath());
        try {
            files::writeAtomicNative(m_filePath, out.toUtf8());
        } catch (const FileError &e) {
            failure = e.message();
        }
    }
    if (!failure.isEmpty()) {
        // The change did not reach the file: the next access reads the file again, so that memory
        // never shows a value that is not stored.
        m_loaded = false;
        m_lastError = failure;
        // A full disk fails every change in a row; it is told once until a save succeeds again.
        if (!m_failureTold && failureHandler) {
            m_failureTold = true;
            failureHandler(m_lastError);
        }
        return false;
    }
    m_lastError.clear();
    m_failureTold = false;
    QFileInfo info(m_filePath);
    m_stamp = info.lastModified();
    m_stampSize = info.size();
    return true;
}

void Registry::setWriteFailureHandler(std::function<void(const QString &)> handler)
{
    failureHandler = std::move(handler);
}

QString Registry::lastError() const
{
    return m_lastError;
}

Registry::Key &Registry::ensureKey(const QString &key)
{
    const QStringList parts = cleanKey(key).split(u'\\', Qt::SkipEmptyParts);
    QString path;
    Key *node = nullptr;
    for (const QString &part : parts) {
        path = path.isEmpty() ? part : path + u'\\' + part;
        auto it = m_keys.find(fold(path));
        if (it == m_keys.end())
            it = m_keys.insert(fold(path), Key{path, {}});
        else
            path = it->path; // keep the stored spelling of parents
        node = &it.value();
    }
    static Key none;
    return node ? *node : none;
}

const Registry::Value *Registry::findValue(const QString &key, const QString &name)
{
    auto it = m_keys.constFind(fold(cleanKey(key)));
    if (it == m_keys.constEnd())
        return nullptr;
    auto v = it->values.constFind(fold(name));
    return v == it->values.constEnd() ? nullptr : &v.value();
}

bool Registry::keyExists(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    QString k = fold(cleanKey(key));
    if (k.isEmpty())
        return true;
    if (m_keys.contains(k))
        return true;
    auto it = m_keys.lowerBound(k + u'\\');
    return it != m_keys.end() && it.key().startsWith(k + u'\\');
}

bool Registry::createKey(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    if (cleanKey(key).isEmpty())
        return false;
    if (m_keys.contains(fold(cleanKey(key))))
        return true;
    ensureKey(key);
    return save();
}

bool Registry::deleteKey(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    QString k = fold(cleanKey(key));
    if (k.isEmpty())
        return false;
    bool found = m_keys.remove(k) > 0;
    for (auto it = m_keys.lowerBound(k + u'\\'); it != m_keys.end() && it.key().startsWith(k + u'\\');) {
        it = m_keys.erase(it);
        found = true;
    }
    return found && save();
}

QStringList Registry::subkeys(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    QString k = fold(cleanKey(key));
    QString prefix = k.isEmpty() ? QString() : k + u'\\';
    QStringList names;
    for (auto it = m_keys.lowerBound(prefix); it != m_keys.end() && it.key().startsWith(prefix); ++it) {
        QString rest = it.key().mid(prefix.size());
        if (!rest.isEmpty() && !rest.contains(u'\\'))
            names.append(it->path.section(u'\\', -1));
    }
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QStringList Registry::valueNames(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    QStringList names;
    auto it = m_keys.constFind(fold(cleanKey(key)));
    if (it != m_keys.constEnd())
        for (const Value &v : it->values)
            names.append(v.name);
    return names;
}

std::optional<QString> Registry::readString(const QString &key, const QString &name)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    const Value *v = findValue(key, name);
    if (!v || v->type != Type::String)
        return std::nullopt;
    return v->text;
}

std::optional<quint32> Registry::readDword(const QString &key, const QString &name)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    const Value *v = findValue(key, name);
    if (!v || v->type != Type::Dword)
        return std::nullopt;
    return v->dword;
}

bool Registry::valueExists(const QString &key, const QString &name)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    return findValue(key, name) != nullptr;
}

bool Registry::writeString(const QString &key, const QString &name, const QString &value)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    if (cleanKey(key).isEmpty())
        return false;
    Value &v = ensureKey(key).values[fold(name)];
    if (v.name.isEmpty())
        v.name = name; // an existing value keeps its spelling
    v.type = Type::String;
    v.text = value;
    return save();
}

bool Registry::writeDword(const QString &key, const QString &name, quint32 value)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    if (cleanKey(key).isEmpty())
        return false;
    Value &v = ensureKey(key).values[fold(name)];
    if (v.name.isEmpty())
        v.name = name;
    v.type = Type::Dword;
    v.dword = value;
    return save();
}

bool Registry::deleteValue(const QString &key, const QString &name)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    auto it = m_keys.find(fold(cleanKey(key)));
    if (it == m_keys.end() || it->values.remove(fold(name)) == 0)
        return false;
    return save();
}

} // namespace qor

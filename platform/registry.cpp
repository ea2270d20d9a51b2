#include "platform/registry.h"

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/readlimits.h"
#include "platform/storedtext.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace qor {
namespace {

const QString kRoot = QStringLiteral("HKEY_CURRENT_USER");
const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");
const QString kOldHeader = QStringLiteral("REGEDIT4"); // the layout of older exports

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

bool fitsAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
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
    // A batch's changes wait in memory for its end; the file read again would drop them.
    if (m_batchDepth > 0 && m_loaded)
        return;
    QFileInfo info(m_filePath);
    QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
    qint64 size = info.exists() ? info.size() : -1;
    if (m_loaded && stamp == m_stamp && size == m_stampSize)
        return;
    load();
}

namespace {

// Reads the value part of a line from pos (after the name): a string, a number or anything else kept
// as it stands. Complete is false for a line that ends where no line of the layout ends: a string
// without its closing quote, a number without its eight digits, raw data that goes on.
bool readValue(const QString &line, qsizetype pos, QString &text, quint32 &dword, int &type, bool &complete)
{
    complete = true;
    const QStringView rest = QStringView(line).mid(pos);
    if (rest.startsWith(u'"')) {
        std::optional<QString> value = readQuoted(line, pos);
        complete = value && QStringView(line).mid(pos).trimmed().isEmpty();
        if (!value)
            return false;
        text = *value;
        type = 0;
        return true;
    }
    if (rest.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QStringView digits = rest.mid(6).trimmed();
        complete = digits.size() == 8;
        bool ok = false;
        dword = digits.toUInt(&ok, 16);
        type = 1;
        return ok;
    }
    complete = !rest.endsWith(u',') && !rest.endsWith(u'\\');
    text = rest.toString();
    type = 2;
    return true;
}

// Whether the file was cut: its last line has no line end and stops where no line of the layout
// stops. A last line that is whole (a person's editor may leave out the final line end) is fine.
bool cutShort(const QString &text)
{
    if (text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r'))
        return false;
    const QString line = text.mid(text.lastIndexOf(u'\n') + 1);
    if (line.trimmed().isEmpty())
        return false;
    if (line.startsWith(u'['))
        return !line.endsWith(u']');
    qsizetype pos = 0;
    if (line.startsWith(u'@')) {
        pos = 1;
    } else if (!readQuoted(line, pos)) {
        return true;
    }
    if (pos >= line.size() || line[pos] != u'=')
        return true;
    QString value;
    quint32 dword = 0;
    int type = 0;
    bool complete = false;
    readValue(line, pos + 1, value, dword, type, complete);
    return !complete;
}

// Why the store's text cannot be what this class or a person wrote; empty when it can.
QString damage(const QString &text)
{
    const QString first = text.section(u'\n', 0, 0).trimmed();
    if (first.compare(kHeader, Qt::CaseInsensitive) != 0 &&
        first.compare(kOldHeader, Qt::CaseInsensitive) != 0)
        return QStringLiteral(u"Ihr fehlt die erste Zeile „%1“.").arg(kHeader);
    if (cutShort(text))
        return QStringLiteral("Sie bricht mitten in einer Zeile ab.");
    return {};
}

} // namespace

void Registry::load()
{
    m_keys.clear();
    m_loaded = true;
    QFileInfo info(m_filePath);
    m_stamp = info.exists() ? info.lastModified() : QDateTime();
    m_stampSize = info.exists() ? info.size() : -1;
    m_refused.clear();
    m_encoding = text::Encoding::Utf8;
    if (!info.exists())
        return;
    const files::SettingsText read = files::readSettings(m_filePath, damage);
    m_refused = read.refused;
    // Plain ASCII reads as Windows-1252, but is as much this class's own UTF-8.
    if (read.encoding != text::Encoding::Cp1252 || !fitsAscii(read.text))
        m_encoding = read.encoding;
    // A damaged file set aside is gone from here.
    if (!QFileInfo::exists(m_filePath)) {
        m_stamp = QDateTime();
        m_stampSize = -1;
    }
    const QString &text = read.text;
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
        int type = 0;
        bool complete = false;
        if (!readValue(line, pos + 1, v.text, v.dword, type, complete))
            continue;
        v.type = type == 0 ? Type::String : type == 1 ? Type::Dword : Type::Raw;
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
        // Back in the encoding it came in, so the person who saved it so can read it again; a value
        // Windows-1252 cannot hold would come back as "?", so such a file goes over to UTF-8.
        const text::Encoding encoding = text::encodingToWrite(out, m_encoding);
        try {
            files::writeAtomicNative(m_filePath, text::encode(out, encoding));
            m_encoding = encoding;
        } catch (const FileError &e) {
            failure = e.message();
        }
    } else {
        files::noteFailedSave(m_filePath, failure);
    }
    if (!failure.isEmpty()) {
        // The change did not reach the file: the next access reads the file again, so that memory
        // never shows a value that is not stored.
        m_loaded = false;
        m_lastError = failure;
        return false;
    }
    m_lastError.clear();
    QFileInfo info(m_filePath);
    m_stamp = info.lastModified();
    m_stampSize = info.size();
    return true;
}

bool Registry::store()
{
    if (m_batchDepth > 0) {
        m_batchChanged = true;
        return true;
    }
    return told(save(), true);
}

bool Registry::told(bool saved, bool tell)
{
    // Every change that is lost is told: a full disk fails each of them, and each one the learner
    // makes afterwards is lost as well.
    if (!saved && tell && failureHandler)
        failureHandler(m_lastError);
    return saved;
}

Registry::Batch::Batch(Registry &registry, Failure failure)
    : m_registry(registry), m_tell(failure == Failure::Told)
{
    m_registry.m_mutex.lock();
    m_registry.refresh();
    ++m_registry.m_batchDepth;
}

Registry::Batch::~Batch()
{
    end();
}

bool Registry::Batch::end()
{
    if (m_ended)
        return m_result;
    m_ended = true;
    Registry &r = m_registry;
    if (--r.m_batchDepth == 0 && r.m_batchChanged) {
        r.m_batchChanged = false;
        m_result = r.told(r.save(), m_tell);
    }
    r.m_mutex.unlock();
    return m_result;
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
    return store();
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
    return found && store();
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
    return store();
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
    return store();
}

bool Registry::deleteValue(const QString &key, const QString &name)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    auto it = m_keys.find(fold(cleanKey(key)));
    if (it == m_keys.end() || it->values.remove(fold(name)) == 0)
        return false;
    return store();
}

} // namespace qor

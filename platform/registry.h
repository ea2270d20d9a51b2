#pragma once

#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace qor {

// The current user's settings store, in place of the registry: keys below HKEY_CURRENT_USER with
// string and DWORD values, key paths and value names case-insensitive. It lives in one UTF-8 file
// in the layout of a .reg export under $QOR_CONFIG_HOME, else $XDG_CONFIG_HOME/qor, else
// ~/.config/qor. Every change is written through at once, atomically; a change of the file by the
// other program is picked up before the next access. A file past the read bounds (platform/readlimits)
// reads as empty and is never written over: every change then fails with the bound's message.
class Registry
{
public:
    explicit Registry(QString filePath);

    // The store every Part uses; tests install their own.
    static Registry &currentUser();
    static void setCurrentUser(Registry *registry); // nullptr: back to the default store
    static QString defaultFilePath();

    QString filePath() const { return m_filePath; }

    // Key paths are relative to HKEY_CURRENT_USER, e.g. "Software\qor\qor französisch\5\Anonym".
    bool keyExists(const QString &key);
    bool createKey(const QString &key);
    // The key and everything below it; false when it did not exist or the file cannot be written.
    bool deleteKey(const QString &key);
    // Names of the direct subkeys, in their stored spelling, sorted ignoring case.
    QStringList subkeys(const QString &key);
    QStringList valueNames(const QString &key);

    // Missing and wrong-typed values read as absent.
    std::optional<QString> readString(const QString &key, const QString &name);
    std::optional<quint32> readDword(const QString &key, const QString &name);
    bool valueExists(const QString &key, const QString &name);

    // Create the key when missing; false when the file cannot be written.
    bool writeString(const QString &key, const QString &name, const QString &value);
    bool writeDword(const QString &key, const QString &name, quint32 value);
    bool deleteValue(const QString &key, const QString &name);

    // Why the last change could not be stored (the file and the reason); empty after a good save.
    QString lastError() const;
    // Told the message when a change cannot be stored: once, and again only after a save succeeded
    // in between. The programs show it; without a handler the failure is only answered as false.
    static void setWriteFailureHandler(std::function<void(const QString &message)> handler);

private:
    enum class Type { String, Dword, Raw };
    struct Value
    {
        QString name;
        Type type = Type::String;
        QString text; // String: the value; Raw: the stored right-hand side, kept as it was
        quint32 dword = 0;
    };
    struct Key
    {
        QString path;
        QMap<QString, Value> values; // by folded name
    };

    static QString fold(const QString &s);
    static QString cleanKey(const QString &key);
    void refresh();
    void load();
    bool save();
    Key &ensureKey(const QString &key);
    const Value *findValue(const QString &key, const QString &name);

    QString m_filePath;
    QMap<QString, Key> m_keys; // by folded path
    QDateTime m_stamp;
    qint64 m_stampSize = -1;
    bool m_loaded = false;
    QString m_lastError;
    QString m_refused; // why the file was not read: past a bound
    bool m_failureTold = false;
    QRecursiveMutex m_mutex; // recursive: the failure handler may show a box whose loop reads settings
};

} // namespace qor

#pragma once

#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/storedtext.h"

namespace qor {

// The current user's settings store, in place of the registry: keys below HKEY_CURRENT_USER with
// string and DWORD values, key paths and value names case-insensitive. It lives in one file in the
// layout of a .reg export under $QOR_CONFIG_HOME, else $XDG_CONFIG_HOME/qor, else ~/.config/qor:
// UTF-8 as this class writes it, and written back in the encoding a person saved it in (UTF-16 as
// the Windows editor exports it, UTF-8 with its mark, Windows-1252), except that a Windows-1252
// file goes over to UTF-8 with its mark once a value needs a character Windows-1252 lacks. Every
// change is written through at once, atomically (a Batch groups changes into one save); a change of
// the file by the other program is picked up before the next access. A damaged file (past the read
// bounds of platform/readlimits, empty, garbled, cut off) is told and set aside
// (platform/storedtext), and the store starts empty; one that cannot be set aside or read is never
// written over: every change then fails with the reason.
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
    // Told the message whenever a change cannot be stored (a batch's changes once, at its end). The
    // programs show it; without a handler the failure is only answered as false.
    static void setWriteFailureHandler(std::function<void(const QString &message)> handler);

    // Changes made while a batch lives wait in memory and reach the file in one save when the
    // outermost batch ends, so a group of values is stored, or fails, as one. The store is held for
    // the batch's life: other threads wait. Changes answer true inside a batch; end() tells.
    class Batch
    {
    public:
        // Told: a failed save goes to the write-failure handler. ToCaller: the caller reports it.
        enum class Failure { Told, ToCaller };
        explicit Batch(Registry &registry, Failure failure = Failure::Told);
        ~Batch(); // ends the batch when end() was not called
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
        // Saves what changed (when this is the outermost batch); false when it could not be stored.
        bool end();

    private:
        Registry &m_registry;
        bool m_tell;
        bool m_ended = false;
        bool m_result = true;
    };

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
    // Saves a change now, or at the batch's end; a failure is told.
    bool store();
    bool told(bool saved, bool tell);
    Key &ensureKey(const QString &key);
    const Value *findValue(const QString &key, const QString &name);

    QString m_filePath;
    QMap<QString, Key> m_keys; // by folded path
    QDateTime m_stamp;
    qint64 m_stampSize = -1;
    bool m_loaded = false;
    QString m_lastError;
    QString m_refused; // why the file may not be written: it could not be read or set aside
    text::Encoding m_encoding = text::Encoding::Utf8;
    int m_batchDepth = 0;
    bool m_batchChanged = false;
    QRecursiveMutex m_mutex; // recursive: the failure handler may show a box whose loop reads settings
};

} // namespace qor

#pragma once

#include <QString>
#include <functional>

class TXWaveBase;

// What the recordings dialog does with the recordings database, one entry at a time: browsing,
// searching, editing, deleting, sorting, playing a recording and choosing a file. While the model
// lives, the database's change event calls OnRefresh, so the form follows every change, its own
// edits included; the destructor gives the event back. Messages and the file dialog go through
// the replaceable services, sound through the program's sample player.
class RecordingsDialogModel
{
public:
    explicit RecordingsDialogModel(TXWaveBase *Base);
    ~RecordingsDialogModel();
    RecordingsDialogModel(const RecordingsDialogModel &) = delete;
    RecordingsDialogModel &operator=(const RecordingsDialogModel &) = delete;

    std::function<void()> OnRefresh;

    // What the form shows of the current entry.
    QString Text() const;
    QString Datei() const;
    // The play button shows only for a file that resolves.
    bool PlayVisible() const;
    // "N Einträge".
    QString Counter() const;

    // An edited field goes into the current entry when it differs from the stored value.
    void EditText(const QString &Value);
    void EditDatei(const QString &Value);

    // Moving on and adding need a complete current entry (else "nicht vollständig" is said).
    void First();
    void Previous();
    void Next();
    void Last();
    // True when a new entry was inserted.
    bool Add();
    // Asks first; nothing on an empty database.
    void Delete();
    // The first entry whose text is not less than the typed one.
    void Search(const QString &Typed);
    void Sort();
    // Plays the current entry's recording once; a file that does not resolve is reported.
    void Play();
    // An open dialog for a wave file; a chosen existing file goes into the entry, below the
    // own-recordings folder as "XU:" (offering that folder first while none is set). Answers the
    // path for the file field, or empty when nothing was chosen.
    QString Browse();

    // The stored form of a chosen file: "XU:\rest" below the own-recordings folder, else the path.
    static QString StoredPath(const QString &File);

private:
    bool hasEntry() const;

    TXWaveBase *m_base;
    std::function<void(TXWaveBase *)> m_previousOnChange;
};

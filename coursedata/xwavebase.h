#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// One recording: the spoken text (the key) and its sound file, which may begin with a folder
// alias such as "XU:".
struct TXWave
{
    QString Text;
    QString Datei;
};

// A recordings database: entries kept sorted by text with the course-data comparison
// (qor::compareText), looked up with fallbacks, edited through a current entry, and stored as a
// zlib stream of NUL-terminated text and path pairs.
class TXWaveBase
{
public:
    TXWaveBase();
    virtual ~TXWaveBase();

    quint8 Duplicates =
        0; // Add of a present text: 0 keep the old entry, 1 insert another, 2 replace the path
    bool Sorted = true;
    std::function<void(TXWaveBase *)> OnChange;
    int Current = 0;
    bool Modified = false;
    QString FileName;
    QString SavedName; // the file SaveWithDialog wrote in this run
    // The editor keeps the file it saved to as the next run's database (registry "Datenbank3").
    bool RememberSavedName = false;
    QList<TXWave> Items;

    void Changed();
    int Count() const { return int(Items.size()); }
    void Clear();
    static TXWave NewEntry(const QString &text, const QString &path);
    int Add(const QString &text, const QString &path);
    bool Find(const QString &text, int &index) const;
    void Lookup(const QString &text, bool ExactOnly, QString &path) const;
    void SeekText(const QString &text);
    QString GetText() const;
    QString GetDatei() const;
    // Changing the text moves the entry to its sorted place; it stays the current one.
    void SetText(const QString &text);
    void SetDatei(const QString &path);
    bool CurrentComplete() const;
    void InsertNew();
    void DeleteCurrent();
    void First();
    void Last();
    void Next();
    void Prior();
    void Sort();
    bool HasPathPrefix(const QString &folder) const;
    int ReplaceByUserAlias(const QString &folder);

    // Adds the file's pairs; a missing or damaged file shows "Fehler beim Laden von ...!".
    void LoadFromFile(const QString &name);
    // Throws FileError or FormatError.
    void ReadCompressed(const QString &name);
    // Adds the pairs of inflated data; an unfinished last pair (a text without its path) is dropped.
    // Data past the bounds of platform/readlimits add nothing and throw FormatError naming the file.
    void ReadPairs(QByteArrayView data, const QString &file = {});
    // Throws FileError.
    bool WriteCompressed(const QString &name) const;
    QByteArray Pairs() const;
    // False when the file cannot be written; Failure then gets why (the file and the reason).
    bool Save(QString *Failure = nullptr);
    void SaveIfModified();
    void SaveWithDialog();

private:
    // Moves entry i to its sorted place and answers the new index.
    int resort(int i);
};

// The two databases of both programs: WaveBase (own takes and add-on recordings, searched first)
// and WaveBase2 (the course's lists); nullptr when not created.
extern TXWaveBase *WaveBase;
extern TXWaveBase *WaveBase2;

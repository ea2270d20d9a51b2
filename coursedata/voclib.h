#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// One vocabulary entry: a word or phrase, up to two meanings and two context sentences, the word
// class, the difficulty and whether the first side is German. Copied by value everywhere.
struct TVokabel
{
    QString Vokabel;
    std::array<QString, 2> Bedeutung;
    std::array<QString, 2> Kontext;
    std::array<bool, 2> BedeutungAnzeigen = {false, false};
    quint8 Wortart = 0; // 0..7, see WortartKurz
    bool Deutsch = false;
    quint8 Schwierigkeit = 0; // 0..4
    int Score = 0;            // the logged-in user's score; never stored in a file

    bool operator==(const TVokabel &) const = default;
};

// The short names of the eight word classes (task pages, cards) and the long ones (word-class lists).
extern const std::array<QString, 8> WortartKurz;
extern const std::array<QString, 8> WortartLang;

// A library: entries, header comments, a current index, a modified flag and a file name. The list
// always ends with one incomplete entry, the trailing empty entry where a new entry is typed. Index
// arguments: -1 is the current entry; an index out of range makes getters answer their default and
// setters do nothing.
class TVocLib
{
public:
    TVocLib();
    virtual ~TVocLib();

    TVokabel Vorlage; // the empty entry copied whenever one is appended
    bool Modified = false;
    int Current = 0;
    QString FileName;
    QStringList Comments;
    QList<TVokabel> Items;
    // Why the last read stopped early ("" after a clean read), for the caller to show.
    QString ReadError;

    void Clear(bool AddEmpty);
    static bool VocIncomplete(const TVokabel &v);
    bool IsIncomplete(int n) const;
    int VocCount(bool IncludeEmpty) const;
    int AppendEmpty();
    int AddVokabel(const TVokabel &v);
    void Delete(int n);

    // The number of entries read, 0 for a missing file, -2 when the data are damaged part-way:
    // the entries before the damage stay, ReadError says where, and a replaced library keeps no
    // file name, so that a later save cannot overwrite the unread rest of the file unasked. A file
    // past a bound of platform/readlimits is read not at all, with -2 and ReadError likewise.
    // Throws FileError when the file exists but cannot be read; the library is then unchanged.
    int LoadFromFile(const QString &name, bool Replace);
    // The same on bytes already read (name only for the file name and messages).
    int ReadFromBytes(QByteArrayView data, bool Replace, const QString &name);
    // Writes atomically; throws FileError (write failed) or FormatError (an entry cannot be
    // stored); the file name and modified flag change only after a successful write.
    bool SaveToFile(const QString &name);
    // Replaces the library by the entries of the files, read one after the other in random order
    // (qor::random), each file keeping its own order; with Limit above 0 the reading stops once
    // more than Limit entries are in. A single file gives the library its name; several leave it
    // without one. Afterwards the library counts as not modified. A file that cannot be read, or
    // is damaged part-way, does not stop the others: the answer holds one message per such file.
    QStringList LoadRandomOrder(const QStringList &Files, int Limit);
    // Appends the file's bytes; Modified := false.
    void WriteToStream(QByteArray &stream);
    // The file's bytes without touching any flag.
    QByteArray FileBytes() const;

    QString GetVokabel(int n) const;
    void SetVokabel(int n, const QString &text);
    QString GetBedeutung(int n, int k) const;
    void SetBedeutung(int n, int k, const QString &text);
    QString GetKontext(int n, int k) const;
    void SetKontext(int n, int k, const QString &text);
    bool GetBedeutungAnzeigen(int n, int k) const;
    void SetBedeutungAnzeigen(int n, int k, bool on);
    quint8 GetWortart(int n) const;
    void SetWortart(int n, quint8 wortart);
    bool GetDeutsch(int n) const;
    void SetDeutsch(int n, bool deutsch);
    quint8 GetSchwierigkeit(int n) const;
    void SetSchwierigkeit(int n, quint8 schwierigkeit);

protected:
    // The list index of n (-1: Current), or -1 when out of range.
    int indexOf(int n) const;
    TVokabel *entry(int n);
    const TVokabel *entry(int n) const;
    template<typename T> void setField(int n, T TVokabel::*field, const T &value);
};

namespace qor {
// A whole number as the system's readers take it (decimal with sign, "$" or "0x" hexadecimal),
// stored as its low byte; false for anything else.
bool parseLowByte(const QString &text, quint8 &value);
} // namespace qor

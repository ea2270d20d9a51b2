#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TXPage;

// One dictionary entry: word, meanings ("; "-separated) and the word class plus one (1..8).
struct TXDBEintrag
{
    QString Vokabel;
    QString Bedeutung;
    quint8 Wortart = 1;
};

// The two-way dictionary: direction 0 French-German, direction 1 German-French, each a list of
// entries with its own current index, modified flag and file. Entry operations act on the current
// direction; n = -1 is the current entry. Files: ".qor"/".rqo" (and any file that starts with a
// zlib header) are zlib streams of NUL-terminated word, type and meanings; other files hold three
// text lines per entry and are only read.
class TXDatabase
{
public:
    static constexpr int MaxAllDirectionResults = 228;

    TXDatabase();
    virtual ~TXDatabase();

    std::function<void(TXDatabase *)> OnChange;
    std::array<int, 2> Current = {0, 0};
    int Direction = 0;
    int ResultIndex = 0;
    std::array<bool, 2> Modified = {false, false};
    TXPage *Page = nullptr; // not owned: the trainer's dictionary search page
    std::array<QString, 2> FileName;
    std::array<QString, 2> SavedName;
    QList<TXDBEintrag *> Results; // not owned
    std::array<std::vector<std::unique_ptr<TXDBEintrag>>, 2> Entries;

    void Changed();
    void SetDirection(bool German);
    bool IsGermanFrench() const { return Direction == 1; }
    QString DirectionName() const;
    QString DirectionShortName() const;
    int Count() const { return int(Entries[Direction].size()); }

    // Also -2 and -3: the word before and after the current entry (not beyond either end).
    QString GetVokabel(int n) const;
    QString GetBedeutung(int n) const;
    quint8 GetWortart(int n) const;
    void SetVokabel(int n, const QString &text);
    void SetBedeutung(int n, const QString &text);
    void SetWortart(int n, quint8 type);
    bool EntryComplete() const;
    // The word of the entry Offset places from the current one (-1 before, 1 after); empty beyond
    // either end.
    QString NeighbourWord(int Offset) const;

    void First();
    void Last();
    void Next();
    void Prior();
    // Answers false, changing nothing, when no entry may be drawn (no entry of the classes 1..4
    // without AllowAll).
    bool RandomEntry(bool AllowAll);

    static std::unique_ptr<TXDBEintrag> NewEntry(const QString &word, const QString &type,
                                                 const QString &meanings);
    void AddEntry(const QString &word, const QString &type, const QString &meanings);
    // Inserts the entry at the index (clamped to the list) of the current direction and sets its
    // Modified; no Changed. An entry out of the sorted order is put in place at the next lookup.
    void InsertEntry(int at, std::unique_ptr<TXDBEintrag> e);
    void InsertNew();
    // Inserts a new entry where the order puts it (after every entry whose word is not greater)
    // and makes it current; answers its index. Look-ups search by halves, so an entry out of
    // place would hide the words after it.
    int InsertSorted(const QString &word, const QString &meanings, quint8 type);
    void DeleteCurrent();
    void DeleteAll();
    void Sort();

    int IndexOf(const QString &word, int type);
    void BrowseTo(const QString &word, int type);
    // The entry of the current direction whose word has the word's look-up key
    // (coursedata/lookupkey.h): of the given type when there is one, among those the homograph of
    // the gender the word's article or mark gives (coursedata/wordgender.h), and then the first one
    // whose key has the same case; -1 when there is none. The libraries write "(la) famille" where the
    // dictionary writes "famille (f)", so the seek by the word as written cannot find it.
    int FindKey(const QString &word, int type);
    // The editor's look-up: the entry FindKey finds becomes current and is shown with its
    // neighbours as BrowseTo shows them; without one, BrowseTo the key shows the entries near it.
    // True when the entry was found.
    bool BrowseToKey(const QString &word, int type);
    void GoToEntry(const QString &word, const QString &meanings);
    // An empty text finds nothing. IgnoreAccents compares text and fields without their accents
    // (coursedata/accents.h): "ecole" finds "école".
    void Search(const QString &text, bool WholeWords, bool German, bool AllDirections,
                bool IgnoreAccents = false);

    // Adds the file's entries to the current direction and takes its name; a ".qor"/".rqo" file
    // that cannot be read or inflated shows "Fehler beim Laden des Wörterbuchs!" (with the reason
    // when it passes a bound), a text file that cannot be read throws FileError (FormatError past a
    // bound), and neither keeps the file name.
    void LoadFromFile(const QString &name);
    // Throws FileError or FormatError.
    void ReadCompressed(const QString &name);
    // Adds the entries of inflated data (empty data: the entry "_leer"); an unfinished last entry
    // keeps what it has when its word is there. Data past the bounds of platform/readlimits (entries,
    // field length) add nothing and throw FormatError naming the file.
    void ReadEntries(QByteArrayView data, const QString &file = {});
    // Adds the entries of the text form (three lines each), bounded likewise.
    void ReadTextEntries(QByteArrayView data, const QString &file = {});
    // Throws FileError.
    bool WriteCompressed(const QString &name) const;
    QByteArray EntryData(int direction) const;
    // Unless read-only: asks whether the changes are to be saved, then saves each modified direction.
    // After a yes, mayWrite (when given) may hold the saving back, having told why: false then, and
    // nothing is saved.
    bool SaveIfModified(const std::function<bool()> &mayWrite = {});
    void SaveWithDialog();

    // Both directions from four tab-separated files that share a prefix: prefix + "1a.txt" and
    // "1b.txt" (French-German), "2a.txt" and "2b.txt" (German-French); line n of an a-file holds
    // type, TAB and word of entry n, line n of its b-file the meanings. Asks for one of the files
    // and for leave to replace both directions; all four are read before anything is replaced.
    void ImportText();
    // Adds the entries of one pair of import texts to the current direction; false at a faulty
    // a-line (the entries before it stay). Lines beyond the shorter text are ignored.
    bool ImportPair(const QString &aText, const QString &bText);
    // From the current entry on: the first entry whose meanings hold a broken or nested square
    // bracket, a comma outside brackets, or a semicolon not followed by one blank (or with a
    // blank before it) becomes current and its fault is shown. False when there is none.
    bool CheckMeanings();
    // Of two neighbours with the same word and type, the one whose meanings the other holds too
    // goes; stops at a pair whose meanings differ both ways, or whose types alone differ.
    // Reports the number removed.
    void FindDoubles();

private:
    enum class Order { Sorted, AfterLoad, AfterEdit };
    // The first entry whose word is not less than the given one, or the last entry; found: that
    // comparison found them equal. Data loaded from a file another program sorted are put into
    // this order first, so that the search by halves is right.
    int seek(const QString &word, bool &found);
    void checkOrder();
    // The search over each entry's fields as fieldOf gives them.
    template<typename FieldOf>
    void searchFields(const QString &text, bool WholeWords, bool German, bool AllDirections, FieldOf fieldOf);
    int indexOf(int n) const;
    TXDBEintrag *entry(int n) const;
    int findInRun(int i, const QString &word, int type) const;
    void removeEntry(int i);
    void showAround(int cur);
    // Words of the current direction were added, removed, moved or changed: its key index is made
    // anew at the next FindKey.
    void keysChanged() { m_keys[size_t(Direction)].reset(); }

    std::array<Order, 2> m_order = {Order::Sorted, Order::Sorted};
    // Folded look-up key -> indexes of the entries with it, per direction.
    std::array<std::optional<QHash<QString, QList<int>>>, 2> m_keys;
};

extern TXDatabase *Database;

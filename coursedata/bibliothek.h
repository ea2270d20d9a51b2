#pragma once

#include "coursedata/voclib.h"

#include <array>

class TXPage;

// One training task slot: the asked entry, its answer choices (0 is the entry itself) and the
// wrong answers given so far (-1 once solved).
struct TVocAufgabe
{
    TVokabel Vokabel;
    std::array<TVokabel, 6> Auswahl;
    int Spare = 0;
    int Fehler = 0;
};

// The state of one incremental search through a library, kept by the caller between searches.
struct TSearchResult
{
    QString Text;
    bool Found = false;
    int Index = -1;   // entry of the last hit; -1 before the first search
    int Field = 0;    // 0 Vokabel, 1 and 2 Bedeutung, 3 and 4 Kontext
    int Position = 0; // of the last hit in that field, counted from 1
    bool CaseSensitive = false;
};

// The most recently used library files, most recent first, in four slots (empty when unused).
class TLastFiles : public QStringList
{
public:
    static constexpr int Slots = 4;
    TLastFiles();
};

// The library both programs work on, with the task slots of a training round, and the editor's
// operations on a library as a whole. Operations that walk the whole library let pending window
// messages run, so a long run keeps the window alive; they take the list's size anew afterwards.
class TBibliothek : public TVocLib
{
public:
    static constexpr int TaskSlots = 200;

    TBibliothek();
    ~TBibliothek() override;

    QString AufgabeText; // page variable "Aufgabe" of the current task
    QString KontextText; // page variable "Kontext" of the current task
    TVokabel Vorlage2;   // the entry InsertBefore inserts
    int CurrentTask = 0;
    TXPage *Page = nullptr; // not owned: where task pages and page variables go
    int AverageScore = 0;
    TLastFiles LastFiles;
    // The editor's library to reopen at the next start; "-" after an automatic reopening failed.
    QString LetzteBibliothek;
    std::array<TVocAufgabe, TaskSlots> Aufgaben;

    // The text before an entry's word on task pages, answers and cards.
    static QString WordPrefix(const TVokabel &v);
    // Every entry gets the logged-in user's score (qor::currentUser()) and AverageScore their
    // average, rounded half away from zero; while nobody is logged in the scores stay and the
    // average is 0. The trainer's build adds its score histogram.
    virtual void UpdateScores();

    // Removes the current entry (the trailing one too); Current stays, the caller restores the
    // trailing entry when the list became empty.
    void DeleteCurrent();
    // Inserts Vorlage2 at Current; refused when the current entry or the one before it is
    // incomplete (so never on the trailing entry, nor right after an incomplete entry).
    bool InsertBefore();
    // Positions out of range change nothing.
    void Exchange(int i, int j);
    // Quicksort of the range by word, word class and both meanings, case ignored (not stable).
    void Sort(int first, int last);
    // The first incomplete entry when a complete one follows it, else -1.
    int FirstIncomplete() const;
    // The first entry whose word begins with the text (case ignored), or -1.
    int FindByPrefix(const QString &text) const;
    // The next hit after R's last one, through word, meanings and contexts of every entry,
    // wrapping round the library once. An empty text finds nothing.
    void SearchNext(TSearchResult &R) const;
    int CountByLanguage(bool German) const;
    // Multiple-choice alternatives 1..5 of task slot t (the preview's and a training round's):
    // entries of the asked entry's kind that clash with no choice so far, from the library and then
    // the built-in list; entries without word or first meaning are left out.
    void ChooseAlternatives(int t);
    // Appends every entry from the first (FromStart) or the current one on, turned round: word
    // and meaning 0 exchanged, the other side's language.
    void Turn(bool FromStart);
    // Shuffles the entries (four or more; the trailing entry stays last).
    void Mix();
    // Removes later entries equal to an earlier one (same side, class, word and meaning set);
    // answers the number removed. With ShowMessage a library without entries is told so.
    int RemoveDoubles(bool ShowMessage);
    // "*" is the library's own file name.
    void AddLastFile(const QString &name);
    QString GetLastFile(int k) const;

    // Replaces the library by the lines of a delimited text file, its columns named by structure
    // ("Vokabel,Bedeutung,..."). A file that cannot be opened is told and leaves the library
    // empty (its trailing entry only), without a file name and modified.
    void Import(const QString &fileName, const QString &structure, const QString &separator);
    // The import of text already read: adds its entries (the library's entries are not cleared).
    void ImportLines(const QString &text, const QString &structure, const QString &separator);
    // The library's name for the editor's caption: at most 80 characters.
    QString DisplayTitle() const;

    // The texts cards and lists print for entry n: the word with its prefix, and meaning 0 with
    // meaning 1 after "; " when there is one. Unlike the getters, -1 is no entry here: empty.
    QString GetVokabelText(int n) const;
    QString GetBedeutungen(int n) const;
};

// The entries could be mistaken for one another as multiple-choice answers: same word or first
// meaning, or the one's word is the other's first meaning.
bool VokabelClash(const TVokabel &a, const TVokabel &b);
// Same word class and same first side.
bool VokabelSameKind(const TVokabel &a, const TVokabel &b);

namespace qor {
// The lines of a text file: CR LF, CR and LF each end one; a final line end adds no empty line.
QStringList textLines(const QString &text);
} // namespace qor

// The program's library (nullptr before start-up and after shutdown).
extern TBibliothek *Bibliothek;

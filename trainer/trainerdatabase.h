#pragma once

#include "coursedata/xdatabase.h"

#include <QList>
#include <QString>

class TXPage;

namespace qor {

// One entry of a word list (a library file read for the dictionary): the word, its meanings
// ("; "-joined), the library's word class 0..255 as stored and whether the German side comes first.
struct WordListEntry
{
    QString Vokabel;
    QString Bedeutung;
    int Wortart = 0;
    bool Deutsch = false;
};

// The entries of a word list's text, ten lines an entry (word, two meanings, context, flag, context,
// flag, word class, German flag, difficulty); header comments ("// ") where an entry would begin are
// skipped, and so are entries without word or meanings. The text is Windows-1252, or UTF-8 or UTF-16
// as an editor saved it (platform/storedtext). Reading stops at a word-class line that is not a
// number: Error then names the file and the line, and Entries holds what came before it.
struct WordList
{
    QList<WordListEntry> Entries;
    QString Error;
};
WordList readWordList(QByteArrayView Data, const QString &Name);

} // namespace qor

// The trainer's build of the dictionary: the search page on the course page "wörterbuch.htx", the
// merge of a word list into both directions and the save of both directions.
class TTrainerDatabase : public TXDatabase
{
public:
    static constexpr int ResultsPerPage = 12;
    static inline const QString SearchPageFile = QStringLiteral(u"wörterbuch.htx");

    // The page command "suchen": searches both directions for the page variable "Suchen" (whole
    // words with the page condition "ganze"), sets the condition "ergebnis" and the variable
    // "ergebnis" to the number found, and shows the first result page. A search that finds nothing
    // is made again without regard to accents, and "ergebnis" says so when that finds something.
    // Nothing without a page.
    void SearchPage(TXPage *page);
    // The search of the page into Results: both directions (at most 228 results), the entries of the
    // searched word itself first. True when the text as written found nothing and the search was
    // made again without regard to accents.
    bool SearchFor(const QString &text, bool WholeWords);
    // The page command "sr" + p, with n = p - 1: the results n * 12 .. n * 12 + 11 into "sr", the
    // page links into "srnav", then "wörterbuch.htx" on the search's page. A page number without
    // results shows an empty list.
    void ShowResultPage(int n);

    // Merges the word list in the file into the dictionary, each entry into the direction of its
    // first side: a new word is inserted at its sorted place, meanings an entry of the same word and
    // class lacks are appended to it, and a word with other meanings under another class becomes a
    // new entry. Answers the number of entries added or changed, -1 for a missing file. Throws
    // FileError when the file cannot be read, FormatError (naming the file and the line) at a word
    // class that is not a number; then nothing of the list is merged.
    int ImportWordList(const QString &FileName);
    // Makes current, in the current direction, the first entry whose word is not below the word
    // (ignoring case), walking from the current entry; an index past the last entry when the word
    // sorts after all. Of a run of entries with exactly this word, the one with the word class
    // (1..8; 0 for any) is taken when there is one.
    void FindInsertPosition(const QString &word, int wordClass);
    // Writes each modified direction to its file (compressed, whatever the extension). False when a
    // modified direction could not be written or has no file to go to; Failure then gets the
    // message of the last write that failed (the file and the reason).
    bool SaveBoth(QString *Failure = nullptr);

    // The entries of the word itself in both directions: the word as written (case ignored, accents
    // too with IgnoreAccents) or with a note after it ("maison (f)"), those as typed first, then
    // French-German first.
    QList<TXDBEintrag *> WordEntries(const QString &text, bool IgnoreAccents = false);

    // The page texts of the results.
    static QString ResultCountText(int count);
    // The count of a search that found something only without regard to accents.
    static QString WithoutAccentsCountText(int count);
    QString ResultListText(int n) const;
    QString ResultNavigationText(int n) const;
    int ResultPageCount() const;

private:
    // Brings the current direction's current entry near its place by halves when the direction is in
    // order, so that the walk of FindInsertPosition has no way to go.
    void seedInsertPosition(const QString &word);
};

#pragma once

#include <QString>

class TBibliothek;
class TXDatabase;

// What the dictionary commands and the library checks need of the window: the record panel, the
// list and the menu's check items.
class DictionaryLinkView
{
public:
    virtual ~DictionaryLinkView() = default;
    // Fills the record panel from the current entry.
    virtual void ShowEntry() = 0;
    // Selects the entry's row, which shows it; pending messages run.
    virtual void GoToEntry(int index) = 0;
    virtual void UpdateDirectionCaption() {}
    // The check item "Ständig nachschlagen" follows.
    virtual void AlwaysLookupChanged(bool) {}
    // While a check runs, nothing else may change the library or the dictionary.
    virtual void CheckRunningChanged(bool) {}
    virtual void ProcessPendingMessages() {}
};

// The dictionary next to the library: looking the current entry up and copying the dictionary's
// current entry into it. Logic only; the panels show what it writes.
class DictionaryCommands
{
public:
    DictionaryCommands(TBibliothek &library, TXDatabase &dictionary, DictionaryLinkView &view);

    TBibliothek &Library() const { return m_lib; }
    TXDatabase &Dictionary() const { return m_db; }
    DictionaryLinkView &View() const { return m_view; }

    // "Ständig nachschlagen": switching it on looks the entry up at once.
    bool AlwaysLookup() const { return m_alwaysLookup; }
    void SetAlwaysLookup(bool on);
    // "Neue Vokabeln automatisch ins Wörterbuch": the checks add missing words without asking.
    bool WBAutomatik = false;
    // A copy is filling the record: no look-up meanwhile.
    bool Busy = false;

    // The dictionary turns to the entry's side and its entry for the word and word class (or the
    // next one in its order) becomes current.
    void LookUp();
    // The record panel's word, word class or side was edited. Needs a word: a word-class change of
    // an empty entry looks nothing up.
    void RecordEdited(bool needsWord);
    // "Vokabel aus Wörterbuch kopieren": meanings and word class from the dictionary's current
    // entry, and its word into an entry that has none; again and again it moves the second meaning
    // between the two meaning fields. The entry's own meanings the dictionary lacks stay, after the
    // dictionary's. An entry whose word the dictionary's current entry does not hold (by look-up key
    // and gender), an empty direction or an incomplete dictionary entry is told and left as it is. A
    // changed word asks "Auch Kontext(e) löschen?" when there are contexts.
    void CopyDBX();
    // The dictionary's current entry holds the library entry's word, of no other gender: as its word
    // when both face the same way, else as one of its meanings.
    bool HoldsEntryWord() const;
    // Adds the library's current word to the dictionary in its place and looks it up.
    void AddToDictionary(const QString &word, const QString &meanings, int wordClass);

private:
    TBibliothek &m_lib;
    TXDatabase &m_db;
    DictionaryLinkView &m_view;
    bool m_alwaysLookup = true;
};

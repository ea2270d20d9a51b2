#pragma once

#include <QString>

class DictionaryCommands;

// The library compared with the dictionary, entry by entry from the current one to the last
// complete one: "Bibliothek kontrollieren" shows every entry, adds missing words and reconciles
// meanings; "XPress-Kontrolle" stops at the first entry that needs the author; "Kontexte
// abgleichen" mends words, contexts and meanings while they agree with the dictionary. A No stops
// at that entry, which stays current. While any check runs the view keeps every other command that
// changes the library or the dictionary disabled, since the questions let events run.
class LibraryChecks
{
public:
    explicit LibraryChecks(DictionaryCommands &dictionary);

    bool CheckRunning() const { return m_running; }
    // Esc and Ctrl+K during the full check.
    bool AbortRequested = false;

    // Ctrl+K: starts the full check, or asks the running one to stop.
    void BibliothekKontrollieren();
    void Kontrollieren();
    void XPressCon();
    void Kontexteabgleichen();

private:
    class Running;
    int lastComplete() const;
    // Step 2d of both checks: false when the author answers No.
    bool offerNewWord(const QString &word, const QString &meanings, int wordClass);

    DictionaryCommands &m_dict;
    bool m_running = false;
};

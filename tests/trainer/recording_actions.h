/*
 * Stands in for the main form's actions in tests: an action appends one line of text to a shared
 * list instead of doing its work, so a test can compare the list with the calls and the order it
 * expects. Arguments become part of the line through private overloads that end in the same list.
 * Methods that return a value answer from public flags, which a test sets before it drives the
 * code; no action changes them.
 */
#pragma once

#include "trainer/pagecommands.h"

#include <QStringList>

namespace qor::test {

// Writes down every action as a short line; "pump" is a round of pending messages.
class RecordingActions : public MainFormActions
{
public:
    // Grows in call order and is not emptied here, so a test that checks several steps with one
    // object also sees the earlier lines unless it clears the list itself.
    QStringList calls;
    bool verbs = true;
    // LogIn, NewUser and ChooseUser only write their line, so a test that needs the logged-in
    // state afterwards must set this itself.
    bool loggedIn = false;
    bool verbsPrepared = true;

    // This query and LoggedIn leave no line, so how often the code asks does not alter the
    // expected list.
    bool VerbsExist() override { return verbs; }
    bool LoggedIn() override { return loggedIn; }
    void ProcessMessages() override { note("pump"); }
    void LabCommand(const QString &Piece) override { note("lab", Piece); }
    void SetVerbActive(int Index, bool Active) override { note("verb active", Index, Active); }
    void SetTenseActive(int Index, bool Active) override { note("tense active", Index, Active); }
    void SetVerbMask(const QString &Mask) override { note("verb mask", Mask); }
    void SetTenseMask(const QString &Mask) override { note("tense mask", Mask); }
    void ShowVerbSelection(int Start) override { note("verb selection", Start); }
    void SaveVerbSelection() override { note("save verbs"); }
    void LoadVerbSelection() override { note("load verbs"); }
    void PrintVerbTablesDialog() override { note("print verbs"); }
    void ShowVerbList() override { note("verb list"); }
    void ShowVerbTable(int Verb) override { note("verb table", Verb); }
    // Notes the call before answering, so a preparation that returns false still shows in the
    // list.
    bool PrepareVerbSelection() override
    {
        note("prepare verbs");
        return verbsPrepared;
    }
    // The flag is written as a word: true gives "verb question new", false gives "verb question
    // next".
    void NextVerbQuestion(bool NewRound) override { note("verb question", NewRound ? "new" : "next"); }
    void CheckVerbAnswer(const QString &Answer) override { note("verb answer", Answer); }
    void StartQuery() override { note("query"); }
    void StartSuperlearning() override { note("presentation"); }
    void EvaluateAnswer(const QString &Answer) override { note("vocabulary answer", Answer); }
    void NextVocabularyQuestion() override { note("vocabulary question"); }
    void ContinueRound() override { note("continue round"); }
    void ShowEvaluation() override { note("evaluation"); }
    void ShowSearchPage() override { note("search"); }
    void ShowSearchResult(int Index) override { note("search result", Index); }
    void StopPresentation() override { note("stop"); }
    void StartFreeFall() override { note("free fall"); }
    void FreeFreeFall() override { note("free fall freed"); }
    void ContinueFreeFall() override { note("free fall continues"); }
    void GuessFreeFallLetter(QChar Letter) override { note("free fall letter", QString(Letter)); }
    void GiveUpFreeFall() override { note("free fall given up"); }
    void StartVegas() override { note("vegas"); }
    void ShowSuperSettings() override { note("superlearning settings"); }
    void ShowRecordingsDialog() override { note("recordings"); }
    void goVocEin() override { note("training settings"); }
    void ShowLibraryTree() override { note("library tree"); }
    void SetSelection(const QString &Name) override { note("selection", Name); }
    void SetModus(int Modus) override { note("modus", Modus); }
    void ShowVocabularyStart() override { note("vocabulary start"); }
    void OpenWebAddress(const QString &Address) override { note("open", Address); }
    void ShowPathsDialog() override { note("paths"); }
    void ChangePassword() override { note("change password"); }
    void ComputeStatistics() override { note("statistics"); }
    void LogIn() override { note("log in"); }
    void NewUser() override { note("new user"); }
    void ChooseUser() override { note("choose user"); }
    void RefreshLogin() override { note("refresh"); }
    void RemoveShortcuts() override { note("remove shortcuts"); }
    void DeleteProgramKey() override { note("delete key"); }
    void Close() override { note("close"); }

private:
    void note(const char *what) { calls.append(QLatin1String(what)); }
    // Joins with one space even when the argument is empty: SetVerbMask with an empty string gives
    // "verb mask " and the expected line needs that trailing space.
    void note(const char *what, const QString &arg) { calls.append(QLatin1String(what) + u' ' + arg); }
    // The QLatin1String converts to QString and so selects the overload above; passing arg on
    // unchanged would call this one again without end.
    void note(const char *what, const char *arg) { note(what, QLatin1String(arg)); }
    void note(const char *what, int arg) { note(what, QString::number(arg)); }
    // Puts the state right behind the number: SetVerbActive(3, true) gives "verb active 3+", and
    // false gives "verb active 3-".
    void note(const char *what, int arg, bool on) { note(what, QString::number(arg) + (on ? u'+' : u'-')); }
};

} // namespace qor::test

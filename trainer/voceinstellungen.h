#pragma once

#include <QString>
#include <array>
#include <functional>

// The settings of the vocabulary training: which libraries are loaded (the selection), the order and
// direction of the questions, which entries are admitted (word classes, difficulty levels, score
// bounds), the mix of multiple choice and typing, cloze tasks, the words per round and the
// presentation mode. Stored in section "*qor" of the logged-in user's qor_F.ini, or of
// ProgramDir + "prefs.ini" while nobody is logged in, and written only when something changed.
class TVocEinstellungen
{
public:
    static constexpr int ModeCount = 10;
    static constexpr int DifficultyLevels = 5;

    TVocEinstellungen() = default;
    // Saves when modified.
    ~TVocEinstellungen();

    TVocEinstellungen(const TVocEinstellungen &) = delete;
    TVocEinstellungen &operator=(const TVocEinstellungen &) = delete;

    bool Modified = false;
    QString Selection;   // a sub-folder of LibraryDir with a trailing "\", or empty for the user's own list
    quint8 Richtung = 0; // 0 forward, 1 backward, 2 random
    quint8 Sprache = 0;  // 0 German first sides only, 1 French first sides only, 2 both
    quint8 Modus = 0;    // presentation mode, an index of ModusNames
    int ProRunde = 0;    // words per round; 0 = not set yet; never stored
    int MultipleChoice = 0; // percent of the tasks asked as multiple choice
    int Wortarten = 0;      // bit n admits word class n
    bool Kontext = false;   // typing tasks may be cloze tasks from a context sentence
    std::array<bool, DifficultyLevels> NichtZuSchwer{}; // difficulty level n is admitted
    int MaxScore = 75;
    int MinScore = 0;
    int LibraryCount = 0; // library files the last selection loaded
    bool NotLoaded = true;

    // Loads the libraries of a selection (a folder name, or empty for the selection file) into the
    // library and answers how many files it loaded. The training rounds install it; without one a
    // selection loads nothing.
    std::function<int(const QString &Name)> LoadSelection;

    // Setters store the value and set Modified when it changes.
    void SetRichtung(quint8 Value);
    void SetSprache(quint8 Value);
    void SetModus(quint8 Value);
    void SetProRunde(int Value);
    void SetMaxScore(int Value);
    void SetMinScore(int Value);
    void SetMultipleChoice(int Value);
    void SetKontext(bool Value);
    // Levels 0..4; others are ignored.
    void SetNichtZuSchwer(int Level, bool Allowed);
    // True for levels outside 0..4.
    bool GetNichtZuSchwer(int Level) const;
    // Bit (word class mod 32) of Wortarten.
    void SetWortart(int Wortart, bool Allowed);
    bool HasWortart(int Wortart) const;
    int GetWortarten() const { return Wortarten; }

    quint8 GetRichtung() const { return Richtung; }
    quint8 GetSprache() const { return Sprache; }
    quint8 GetModus() const { return Modus; }
    int GetProRunde() const { return ProRunde; }
    int GetMaxScore() const { return MaxScore; }
    int GetMinScore() const { return MinScore; }
    int GetMultipleChoice() const { return MultipleChoice; }
    bool GetKontext() const { return Kontext; }
    QString GetSelection() const { return Selection; }

    // Chooses and loads the libraries (through LoadSelection); a non-empty name equal to the current
    // selection does nothing.
    void SetSelection(const QString &Name);

    // Reads the settings file; missing keys give the defaults. Loads the selection's libraries.
    void Load();
    // Writes every key into the file the settings were loaded from (FileName() when they never
    // were). False, told (qor::TellSaveFailure) and with Modified still set, when the folder cannot
    // be created or the file cannot be written.
    bool Save();

    // qor_F.ini in the logged-in user's folder, else ProgramDir + "prefs.ini"; asked of the user base
    // each time.
    static QString FileName();

private:
    QString m_file; // whose settings these are
};

// The presentation modes by number: "abfragen", "klassisch", ..., "b3".
extern const std::array<QString, TVocEinstellungen::ModeCount> ModusNames;

// The number of a mode name, any case; 0 for a name not in the table.
int ModusIndex(const QString &Name);
// The name of a mode number, masked with 0x7F as the start page shows it; empty past the table.
QString ModusName(int Modus);
// What the learner reads for a mode number ("Schreibmaschine" for "superdd"); empty past the table.
QString ModusDisplayName(int Modus);

#pragma once

#include "coursedata/labtopics.h"
#include "trainer/common/userbase.h"

#include <QList>
#include <QString>

class TXPage;

// The language lab: French sentences by topic, heard at normal or slow speed, with or without
// the German translation, optionally typed as a dictation. It picks the sentences at random
// without repeating recent ones, keeps the lab's switches (stored under the per-user key's
// "Sprachlabor") and writes the variables and conditions of the lab pages labor.htx,
// laborliste.htx and laborergebnis.htx. The switches follow the user: while it lives, each log-off
// saves them under the key of the user who leaves and each log-in loads the new user's.
class TThemenListe : private qor::UserSettingsHandler
{
public:
    // The topics of the program's resource 1; throws ResourceError when the program lacks it (data
    // that do not inflate give no topics). Then the settings and a first sentence.
    TThemenListe();
    // The given topics, then the settings and a first sentence.
    explicit TThemenListe(QList<TThema> Topics);
    // Saves the settings; a store that refuses them is not reported.
    ~TThemenListe() override;

    TThemenListe(const TThemenListe &) = delete;
    TThemenListe &operator=(const TThemenListe &) = delete;

    // The topics of the program's resource 1.
    static QList<TThema> ReadResource();

    QList<TThema> Items; // in resource order; index = topic number
    int Count() const { return int(Items.size()); }

    int Thema = 0;          // the current topic
    int Satz = -1;          // the current sentence of the topic; -1 while the topic has none
    QList<int> Recent;      // sentences of the current topic shown lately, oldest first
    TXPage *Page = nullptr; // the main form's page control, not owned
    bool Diktat = true;     // page condition "diktat"
    bool Deutsch = true;    // "deutsch": the translation shows
    bool Automatik = false; // "autoread": the sentence is read out when the page shows

    // The current sentence; nullptr while the current topic has none.
    const TSatz *CurrentSentence() const;

    // "Thema", "Diktat", "Deutsch", "Automatik" of UserRegistryKey() + "\Sprachlabor"; when any of
    // them cannot be read, all four take their defaults. A topic the resource lacks becomes 0.
    void LoadLabSettings();
    // Writes the four values (the key is created when missing); false when the store refuses them.
    bool SaveLabSettings();

    // "LabListe" := a link "§thema NN;lab" per topic, then page laborliste.htx; the variable is
    // cleared once the page shows. Topic numbers in commands have two digits, so only the first
    // 100 topics are listed.
    void ShowTopicList();
    // Another existing topic becomes the current one with a new sentence; the current topic and
    // numbers the resource lacks change nothing.
    void SelectTopic(int Index);
    // A random sentence of the current topic that is not among the recent ones (which hold the
    // last min(20, sentences) - 1 afterwards).
    void NextSentence();
    // The switches as conditions and "labsatz" (a sentence was shown), then "Thema", "Normal"/"Langsam" (with
    // the conditions "normal" and "langsam" when the recordings exist), "LabSatz", "LabDeutsch", and with
    // "diktat" the answers "lsg" and the hint mask "help". Nothing without a page control.
    void ShowSentence();

    // The lab's commands among the main form's page commands, given one lower-cased piece:
    // "+deutsch"/"-deutsch", "+diktat"/"-diktat", "+autoread"/"-autoread", "lab", a dictation's
    // result ("lab" ... "+" right, "lab-" given up), "labnext", "lablist" and "thema" with a
    // two-digit topic number. False for any other piece.
    bool PageCommand(const QString &Piece);

    static constexpr int MaxTopicsListed = 100;
    static constexpr int MaxRecent = 20;

private:
    void showPage(const QString &Name);
    // The user base's log-in and log-off.
    void loadUserSettings() override;
    void saveUserSettings() override;
};

// The lab of the running trainer: made by StartProgram after the log-in, freed by EndProgram.
extern TThemenListe *ThemenListe;

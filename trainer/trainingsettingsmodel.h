#pragma once

#include <QImage>
#include <QString>
#include <array>

class TTrainerBibliothek;
class TVocEinstellungen;

// What the training settings dialog shows and what its controls write. Every control writes its
// setting at once, so the list, the counts and the histogram follow each change; Cancel reloads
// the settings saved when the dialog opened. Works on the program's library and its settings;
// the form only turns events into these calls and the answers into controls.
class TrainingSettingsModel
{
public:
    static constexpr int WordClasses = 8;
    static constexpr int HistogramWidth = 201;
    static constexpr int HistogramHeight = 100;
    static constexpr int SmallestProRunde = 5;
    static constexpr int LargestProRunde = 100;

    // Opening: saves the settings (Cancel returns to them), updates the scores while somebody is
    // logged in, counts the word classes, fits words per round to the slider.
    explicit TrainingSettingsModel(TTrainerBibliothek &library);

    TTrainerBibliothek &Library;
    TVocEinstellungen &Settings;

    // --- what the controls show ---------------------------------------------------------------
    bool LoggedIn = false; // the filter group, the score column and the histogram need a user
    int EntryCount = 0;    // rows of the list: the entries without the trailing empty one
    std::array<int, WordClasses> WortartCounts{};
    QString Title() const;
    QString HistogramCaption() const;
    QString WortartCaption(int Tag) const;
    QString MultipleChoiceText() const; // mPro
    QString TypingText() const;         // ePro

    // The words-per-round slider: in use only in the random order with a library that has entries.
    struct Slider
    {
        bool Enabled = false;
        int Min = SmallestProRunde;
        int Max = LargestProRunde;
        int Position = SmallestProRunde;
    };
    Slider ProRunde;

    // Score bounds as the two fields show them, and their explanation.
    QString WertVon;
    QString WertBis;
    QString ScoreExplanation;

    // --- the list -------------------------------------------------------------------------------
    QString RowWord(int Row) const;  // a blank and the word
    QString RowScore(int Row) const; // "75%" while somebody is logged in
    bool RowAdmitted(int Row) const;
    // 0 German first side not admitted, 1 admitted; 2 and 3 the same for a French first side.
    int RowPicture(int Row) const;

    // --- the state ------------------------------------------------------------------------------
    int AdmittedCount() const;
    // At least one entry admitted and, in the random order, at least a round's worth.
    bool Usable() const;
    QString InfoText() const; // "%d/%d Vokabeln aktiv"

    // --- the controls' changes ------------------------------------------------------------------
    void SetRichtung(int Index);
    void SetSprache(int Index);
    void SetWortart(int Tag, bool Checked);
    void SetNichtZuSchwer(int Tag, bool Checked);
    void SetKontext(bool Checked);
    void SetMultipleChoice(int Position);
    // A new slider position (the user's, or one forced by a new range).
    void SetProRundePosition(int Position);
    // Either bound field changed: takes both texts when each holds a number; answers whether the
    // bounds changed. Fields whose text is not their value's afterwards get the value's text.
    bool SetScoreTexts(const QString &Von, const QString &Bis);
    // The Cancel button: back to the settings saved at opening.
    void Cancel();

    // The 201 x 100 picture of the scores: admitted range shaded, the zero line, a white column per
    // score as tall as its share of the entries. Empty while nobody is logged in.
    QImage Histogram() const;
    static QString ExplanationFor(int MinScore, int MaxScore);

private:
    // Range and position of the words-per-round slider after a change of the order.
    void UpdateProRundeSlider();
};

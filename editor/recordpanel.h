#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TBibliothek;

// The record panel: the current entry's word, side (two flag buttons), difficulty, word class, two
// meanings and two contexts with their show-meaning boxes. Every edit goes into the current entry
// at once, and only a real change counts as one; showing an entry writes nothing back. The window
// learns of edits that concern the dictionary (word, word class, side) through the callbacks.
class RecordPanel : public QWidget
{
    Q_OBJECT

public:
    // The fields in their Enter order.
    enum Field { Word, DifficultyList, WordClassList, Meaning0, Meaning1, Context0, Context1, NoField };

    // The library may be null (a start without course data): the panel then stays empty.
    RecordPanel(TBibliothek *library, QWidget *parent);

    // Fills the fields from the current entry.
    void ShowEntry();
    // The flag buttons change places; the entry's side follows.
    void ToggleFlag();
    bool GermanFlagAbove() const { return m_germanAbove; }
    // Places the fields by the panel's size and font.
    void Arrange();
    // The second context is hidden in a low panel.
    bool ContextShown(int k) const;

    // What the fields hold, and what typing into them does (change handlers included).
    QString Text(Field field) const;
    void SetText(Field field, const QString &text);
    int Difficulty() const;
    void SetDifficulty(int index);
    int WordClass() const;
    void SetWordClass(int index);
    bool ShowMeaning(int k) const;
    void SetShowMeaning(int k, bool on);

    void Focus(Field field);
    Field FocusedField() const;
    // Enter here goes on to the next entry: the second context, or the first while the second
    // is hidden.
    bool IsLastField(const QWidget *focused) const;
    // Focuses the field and selects the text from start on.
    void SelectInField(Field field, int start, int length);
    QString SelectedText(Field field) const;

    // The play button stands by the word when it has a recording; the reference is its tool-tip.
    void SetRecording(const QString &reference);
    QString Recording() const;
    bool PlayShown() const;

    // The scheme's colours: the panel's, its fields', and whether the fields need a frame.
    void SetColors(const QColor &panel, const QColor &fields, bool frames);

    std::function<void()> OnWordChanged;      // the word was edited
    std::function<void()> OnWordClassChanged; // the word class was chosen
    std::function<void()> OnFlagToggled;      // the side changed
    std::function<void()> OnPlay;             // the play button
    // A double click in the word or a meaning: the text, the caret and the selection's length.
    std::function<void(const QString &, int, int)> OnPhraseDoubleClick;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *field(Field f) const;
    void eVokabelChange();
    void eWortartChange();

    TBibliothek *m_lib;
    bool m_germanAbove = false; // which flag button stands above: the side of the word
    QToolButton *iFremd;
    QToolButton *iDeutsch;
    QLineEdit *eVokabel;
    QToolButton *vPlay;
    QComboBox *Schwierigkeit;
    QComboBox *EWortart;
    QLineEdit *eBedeutung0;
    QPlainTextEdit *eBedeutung1;
    QLabel *k1;
    QCheckBox *Ktx_dazu1;
    QPlainTextEdit *eKontext0;
    QLabel *k2;
    QCheckBox *Ktx_dazu2;
    QPlainTextEdit *eKontext1;
};

// The eight word classes as the drop-down lists show them.
QStringList wordClassNames();

#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TXDatabase;

// The dictionary panel under the record panel: the dictionary's current entry (word, word class,
// meanings) with navigation, the direction button, delete and add. Edits go into the dictionary
// only when they differ from it; leaving an incomplete entry is refused with the dictionary's own
// message. The dictionary's change event refills the panel (ShowCurrent).
class DictionaryPanel : public QWidget
{
    Q_OBJECT

public:
    DictionaryPanel(TXDatabase *dictionary, QWidget *parent);
    // The dictionary window frees the dictionary before the main window goes.
    void SetDictionary(TXDatabase *dictionary) { m_db = dictionary; }

    // Word, meanings and word class of the dictionary's current entry, and the direction's name.
    void ShowCurrent();
    // The direction button names the dictionary's direction in the form the layout chose.
    void UpdateDirectionCaption();
    void Arrange();
    bool ShortDirectionCaption() const { return m_shortDirection; }
    QString DirectionCaption() const;

    QString Word() const;
    QString Meanings() const;
    int WordClass() const; // 0..7: the dictionary's type - 1
    // Typing into the fields.
    void SetWord(const QString &text);
    void SetMeanings(const QString &text);
    void SetWordClass(int index);
    void FocusWord();

    // The buttons.
    void GoToFirst();
    void GoToPrior();
    void GoToNext();
    void GoToLast();
    void DirectionCh();
    void DBInsert();
    void DBDelete();

    // The scheme's colours: the panel's, its fields', and whether the fields need a frame.
    void SetColors(const QColor &panel, const QColor &fields, bool frames);

    // While a library check runs nothing here may change the dictionary.
    void SetEditingEnabled(bool on);

    // A double click in the word or the meanings: the text, the caret and the selection's length.
    std::function<void(const QString &, int, int)> OnPhraseDoubleClick;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void move(void (TXDatabase::*step)());
    // A word class was chosen in the list.
    void DBWortartChange(int index);

    TXDatabase *m_db;
    bool m_shortDirection = false;
    QLineEdit *dbVokabel;
    QComboBox *DBWortart;
    QPlainTextEdit *dbBedeutung;
    QToolButton *dFirst;
    QToolButton *dPrevious;
    QPushButton *Direction;
    QToolButton *dNext;
    QToolButton *dLast;
    QToolButton *dAdd;
    QToolButton *dDelete;
};

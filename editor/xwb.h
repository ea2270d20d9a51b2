#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <utility>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;
class QToolButton;
class TXDatabase;
class tXColorButton;

namespace qor {
class Registry;
// The grid's four column widths for a grid of the given width.
std::array<int, 4> dictionaryGridColumns(int gridWidth);
// "Datenbank1" and "Datenbank2" below "Verzeichnisse": the names the directions were saved under
// in this run, each only when it was saved.
void storeSavedDictionaryNames(Registry &registry, const TXDatabase &dictionary);
} // namespace qor

// The dictionary window: search the dictionary, browse it by keyword, or edit its current entry,
// with the results in a grid. Created hidden after the main window; when the main window closes,
// the dictionary saves itself (after asking) and the names it was saved under go to the registry;
// at its destruction the dictionary is freed. The special-character chords (Ctrl+A â and its kin) insert into
// the focused field although the line edits have bindings of their own for them.
class TXWb : public QWidget
{
    Q_OBJECT

public:
    enum Mode { SearchMode, BrowseMode, EditMode };

    explicit TXWb(TXDatabase &dictionary, QWidget *parent = nullptr);
    ~TXWb() override;

    // The window was hidden: the main window unticks "Wörterbuch".
    std::function<void()> OnHidden;
    // The dictionary was freed: nothing may reach it any more.
    std::function<void()> OnDictionaryFreed;
    // The main window goes: its change handler no longer runs after the window's own.
    void DetachFollower() { m_chained = nullptr; }
    // Asks whether a changed dictionary is to be saved, saves it and stores the names it was saved
    // under; only once. The main window calls it while it closes, so that the question comes while
    // the editor is still on the screen; the destruction asks only when nobody did. An incomplete
    // entry is never written: with mayStop the window shows it for the author to complete or delete
    // and the answer is false (the close stops and asks again next time); without, it is left out.
    bool SaveDictionary(bool mayStop = true);
    // The first entry without word or meanings: its direction and index.
    std::optional<std::pair<int, int>> FirstIncompleteEntry() const;
    // Ctrl+K: the meanings check of the dictionary.
    void Kontrollieren();
    // While a library check runs nothing here may change the dictionary.
    void SetEditingEnabled(bool on);

    Mode CurrentMode() const { return m_mode; }
    void SetMode(Mode mode);
    // "Suchen!": the text in words (German false: French words) or meanings of the current
    // direction.
    void Search(const QString &text, bool german, bool wholeWords);
    // Typing into "Stichwort".
    void Browse(const QString &keyword);
    // A click on a result row (from 1).
    void SelectResultRow(int row);
    QString ResultText() const;
    int ResultRows() const;
    QString Cell(int row, int column) const;
    int SelectedResultRow() const;
    QString EditWord() const;
    QString EditMeanings() const;
    void SetEditWord(const QString &text);
    void SetEditMeanings(const QString &text);
    // "Alle Einträge löschen!": asks, then empties the current direction.
    void DeleteAll();
    // The text into the focused field (replacing its selection).
    void Sonderzeichen(const QString &text);
    // The sound file of the current French word, empty when it has none.
    QString RecPath;
    int RecStatus = 0;
    bool PlayShown() const;

protected:
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus(QMenuBar *bar);
    void DBChanged();
    // The entry made current in the edit mode, the window on top, and why the close stopped.
    void ShowIncompleteEntry(int direction, int index);
    void DisplaySearchResults();
    void DBVokabelChange();
    void navigate(void (TXDatabase::*step)());
    void insertInto(QWidget *field, const QString &text);
    void guarded(const std::function<void()> &command);
    // The chord's character (or Ctrl+K's check) for a key in a field; empty when it is none.
    QString chordText(int key, Qt::KeyboardModifiers modifiers) const;

    TXDatabase &m_db;
    std::function<void(TXDatabase *)> m_chained; // the main window's change handler
    Mode m_mode = SearchMode;
    bool m_gridUpdating = false;
    bool m_saveAsked = false;
    QWidget *Panel1;
    tXColorButton *xSuchen;
    tXColorButton *xBlaettern;
    tXColorButton *xBearbeiten;
    tXColorButton *PanelDirection;
    QWidget *SuchenPanel;
    QLineEdit *Suchen;
    QRadioButton *SpracheFranz;
    QRadioButton *SpracheDeutsch;
    QCheckBox *NurGanze;
    QWidget *StichwortPanel;
    QLineEdit *Stichwort;
    QWidget *BearbeitenPanel;
    QToolButton *bPlay;
    QComboBox *DBWortart;
    QLineEdit *DBVokabel;
    QPlainTextEdit *DBBedeutung;
    QToolButton *Direction;
    QList<QWidget *> m_editing; // what changes the dictionary
    QList<QAction *> m_editActions;
    QWidget *GridPanel;
    QLabel *Ergebnis;
    QTableWidget *Grid;
};

// Created by the program block after the main window; nullptr before and after.
extern TXWb *XWb;

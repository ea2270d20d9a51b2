#pragma once

#include "coursedata/bibliothek.h"
#include "editor/editorlayout.h"

#include <QWidget>
#include <array>
#include <memory>

class DictionaryCommands;
struct SchemePalette;
class DictionaryLinkView;
class DictionaryPanel;
class EntryCommands;
class LibraryChecks;
class PreviewCommands;
class PreviewView;
class TakeCommands;
class TakeView;
class UserCommands;
class UserCommandsView;
class EntryListView;
class LibraryListView;
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;
class QToolButton;
class RecordPanel;
class TXPage;
class TXWb;

// The editor's main window: the library as a list on the left with the library-information panel
// below it, the current entry's record panel on the right with the dictionary panel below it, menu
// bar and tool bar on top, a status bar of four panels at the bottom. The parts are placed by the
// rules of editorlayout.h rather than by anchoring. Creation reads the window's settings from the
// per-user key's subkey "Editor" and reopens the last library; destruction writes the settings back
// and runs EndProgram. The window's size is always that of its client area: a window manager's frame
// lies outside it and differs from one desktop to the next.
class TVEditor : public QWidget
{
    Q_OBJECT

public:
    // FormCreate.
    explicit TVEditor(QWidget *parent = nullptr);
    // FormDestroy: the window's settings, the recorder, EndProgram.
    ~TVEditor() override;

    // --- components --------------------------------------------------------------------------------
    QMenuBar *AMenu;
    QToolBar *ABar;
    QToolButton *Position; // the tool bar's position: the current entry's number "/" the number of entries
    QStatusBar *Status;
    std::array<QLabel *, 4> StatusPanels; // 0 last sort, 1 entries, 2 user, 3 empty
    LibraryListView *Liste;
    TXPage *XPage;   // the hidden preview page over the list
    RecordPanel *RP; // the current entry's fields
    QWidget *NP;     // library-information panel
    QPlainTextEdit *LibInfo;
    DictionaryPanel *WP; // the dictionary's current entry

    // Menus and their actions.
    QMenu *FileMenu;
    QMenu *EditMenu;
    QMenu *ViewMenu;
    QMenu *OptionsMenu;
    QMenu *HelpMenu;
    QAction *NewAct;                   // "&Neu"
    QAction *OpenAct;                  // "Ö&ffnen..."
    QAction *AddAct;                   // "&Hinzufügen..."
    QAction *SaveAct;                  // "&Speichern"
    QAction *SaveAsAct;                // "S&peichern als..."
    QAction *ImportAct;                // "&Importieren..."
    QAction *RandomAct;                // "&Zufällig erzeugen..."
    std::array<QAction *, 4> FileLast; // the recent files "&1 " .. "&4 " + path; empty slots hidden
    QAction *PrintAct;                 // "&Drucken...": the library as a list
    QAction *PrintCardsAct;            // "&Karteikarten drucken..."
    QAction *PrinterSetupAct;          // "Dr&uckereinstellungen..."
    QAction *InfoAct;                  // "Inf&o", F8
    QAction *ExitAct;                  // "&Beenden"
    QAction *UndoAct;
    QAction *CutAct;
    QAction *CopyAct;
    QAction *PasteAct;
    QAction *DeleteAct;
    QAction *SelectAllAct;
    QAction *SortAct;         // "&Bibliothek sortieren", Ctrl+S
    QAction *MixAct;          // "B&ibliothek mischen", Ctrl+M
    QAction *InsertBeforeAct; // "&vor aktueller" of "Vokabel ein&fügen"
    QAction *InsertAfterAct;  // "&nach aktueller"
    QAction *DeleteEntryAct;  // "V&okabel löschen", Ctrl+Del
    QAction *DoublesAct;      // "&Doppelte Vokabeln entfernen", Ctrl+D
    QAction *CopyDBAct;       // "&Vokabel aus Wörterbuch kopieren", Ctrl+Y
    QMenu *SearchMenu;
    QAction *SearchAct;     // "&Suchen", Ctrl+F
    QAction *SearchNextAct; // "&Weitersuchen", F3
    QMenu *SpecialMenu;
    QAction *TurnAct;                       // "&Bibliothek umkehren"
    QAction *TurnFromAct;                   // "B&ibliothek ab aktueller Vokabel umkehren"
    QAction *CheckAct;                      // "Bib&liothek kontrollieren", Ctrl+K
    QAction *AlignAct;                      // "Kontexte abgleichen", F2: on the window, in no menu
    QAction *XPressAct;                     // "&XPress-Kontrolle"
    QAction *AccentInfoAct;                 // "&Umlaute und Sonderzeichen"
    QAction *PreviousAct;                   // tool bar "<"
    QAction *NextAct;                       // tool bar ">"
    std::array<QAction *, 3> WindowSizeAct; // "&640 x 480", "&800 x 600", "&1024 x 768"
    QAction *DictionaryWindowAct;           // "&Wörterbuch", F5
    QAction *InfoPanelAct;                  // "&Infos zur Bibliothek"
    QAction *AnpassenAct;                   // "&Anpassen..."
    QAction *StatusBarAct;                  // "&Statusleiste"
    QAction *AlwaysLookupAct;               // "&Ständig nachschlagen"
    QAction *WBAutomatikAct;                // "&Neue Vokabeln automatisch ins Wörterbuch"
    QAction *PathsAct;                      // "&Verzeichnisse...", F6
    QAction *RecordingsAct;                 // "&Verwaltung..." of "S&prachaufnahmen"
    QAction *OnlineHelpAct;                 // "&Online-Hilfe"
    QMenu *PreviewMenu;
    std::array<QAction *, 3>
        PreviewAct; // "&Eintipp-Aufgabe" F9, "&Multiple-Choice" F10, "&Kontext-Aufgabe" F11
    QMenu *UserMenu;
    QAction *UserNewAct;       // "&Neuen Benutzer anlegen"
    QAction *LogonAct;         // "&Anmelden"
    QAction *UserChangePwAct;  // "&Passwort ändern"
    QMenu *ScoreResetMenu;     // "A&uswertung zurücksetzen"
    QAction *ScoreResetAct;    // "&Aktuelle Vokabel", Ctrl+R
    QAction *ScoreResetAllAct; // "A&lle Vokabeln..."
    QAction *UserChangeAct;    // "B&enutzer wechseln"
    QAction *UserKillAct;      // "&Benutzer löschen"
    QAction *LogoffAct;        // "Ab&melden"
    QAction *RecRecAct;        // tool bar "&REC" / "STOP"
    QAction *RecPlayAct;       // tool bar "&PLAY" / "STOP"
    QAction *RecSaveAct;       // tool bar "SAVE", F7

    // --- state -------------------------------------------------------------------------------------
    // The list's rules (current row, search state) apart from the widgets; nullptr without a library.
    EntryCommands *Entries() const { return m_entries.get(); }
    // The preview of training pages, the user commands and the recorder's takes.
    PreviewCommands *Preview() const { return m_preview.get(); }
    UserCommands *Users() const { return m_users.get(); }
    TakeCommands *Takes() const { return m_takes.get(); }
    QString LibraryFolder; // where the open dialogs start, with a trailing backslash
    bool ShowHint = true;  // tool-tips ("Online-Hilfe")
    // The dictionary side: look-ups and copies, and the library checks; nullptr without a library
    // or a dictionary.
    DictionaryCommands *Dictionary() const { return m_dict.get(); }
    LibraryChecks *Checks() const { return m_checks.get(); }
    // A library check runs: the window may not close, and nothing else may change the library or
    // the dictionary.
    bool CheckRunning() const;

    // --- life cycle --------------------------------------------------------------------------------
    // True when the window may close: not while the library check runs, and only once a modified
    // library was saved or given up; then a changed dictionary (unless it holds an incomplete entry)
    // and a changed recordings database are offered for saving.
    bool FormClose();
    void FreeStuff();
    void LoadEditorSettings();
    void SaveEditorSettings();
    void UpdateCaption();

    // --- layout ------------------------------------------------------------------------------------
    void ArrangeWindow();
    void NPResize();
    void ApplyEditorFont(const QString &name, int size);
    // The colour scheme (veditorscheme.cpp): the file into Scheme, Scheme with the window's font
    // into a file (throws FileError), Scheme's colours onto the window.
    void ReadScheme(const QString &fileName);
    void WriteScheme(const QString &fileName);
    void SetColors();
    // The preview page's colour variables and background follow the list's colour.
    void SetPreviewColors(const SchemePalette &palette);
    // At the end: a changed scheme not saved under a name becomes the default scheme.
    void saveChangedScheme();
    // The scheme dialog.
    void mAnpassenExecute();
    void ChangeWindowSize(QAction *item);
    void StatusX();
    void AnsichtInfoX();
    // The client size; the window-size items are ticked by it.
    QSize WindowSize() const { return size(); }

    // --- commands ----------------------------------------------------------------------------------
    void HilfeX();
    void VerzeichnisseX();
    void WVerw();
    void InfoX();
    void PrinterSetupX();
    // Printing (veditorprint.cpp): the list at once, the cards through their dialog.
    void PrintX();
    void PrintCardsX();
    void AnsichtWBX();
    // The dictionary window, made after this one: it reports being hidden and freeing the
    // dictionary, and follows the checks' lock.
    void SetDictionaryWindow(TXWb *window);

    // --- the library on screen ---------------------------------------------------------------------
    bool SaveChCancelled();
    // The library file commands: replacing the library asks about unsaved changes first,
    // appending does not; the recent files change only when a library is saved.
    void NewX();
    bool Clear(); // true: the library was cleared
    void OpenX();
    void AddX();
    void SaveX();
    void SaveAsX();
    void ShowLastFiles();
    void SetLastFile();
    void LastFileX(QAction *Sender);
    void ImportX();
    void RandomX();
    bool SaveLibrary(bool SaveAs);
    void RefreshList();
    void ShowFirst();
    void ShowEntry();
    void GoToEntry(int Index);
    void LPListeChange(int Row);
    void ToggleFlag();
    void LibInfoChange();
    void UpdateUserActions();
    void goLeft();
    void goRight();

    // --- entry commands ----------------------------------------------------------------------------
    void DelVocX();
    void EinVorX();
    void EinNachX();
    void SortX();
    void MixX();
    void TurnX();
    void TurnXAb();
    void DoublesX();
    void WSuchen();
    void SZInfo();
    // The dictionary side.
    void CopyDBX();
    void BibliothekKontrollieren();
    void XPressCon();
    void Kontexteabgleichen();
    void AlwaysLookupX();
    void WBAutomatikX();
    // The recording of the foreign word of the list's selected row.
    void ListeDblClick();
    void vPlayClick();
    // The search dialog and the go-to dialog (the position button).
    void Suchen();
    void GoToX();
    // What their OK runs.
    void SearchFor(const QString &Text, bool CaseSensitive);
    void GoToText(const QString &Text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void createToolBarGroups();
    void createPreviewAndUserMenus();
    void createRecorderActions();
    void connectPreviewAndTakes();
    void connectPanels();
    // The dictionary changed: the panel follows.
    void DictionaryChanged();
    void DictionaryGone();
    // The word changed: its recording (French words only) goes to the play button and the
    // dictionary window.
    void UpdateRecording();
    void SetEditingEnabled(bool on);
    void SetStatusPanel(int panel, const QString &text);
    // Runs a command; an error it raises is shown, never passed into Qt.
    void guarded(const std::function<void()> &command);

    // Enter, Esc, PageUp and PageDown as the window sees them before the focused field: true when
    // the key is used up.
    bool FormKeyPress(QObject *watched, QKeyEvent *event);

    std::unique_ptr<EntryListView> m_entryView;
    std::unique_ptr<EntryCommands> m_entries;
    std::unique_ptr<DictionaryLinkView> m_dictView;
    std::unique_ptr<DictionaryCommands> m_dict;
    std::unique_ptr<LibraryChecks> m_checks;
    std::unique_ptr<PreviewView> m_previewView;
    std::unique_ptr<PreviewCommands> m_preview;
    std::unique_ptr<UserCommandsView> m_userView;
    std::unique_ptr<UserCommands> m_users;
    std::unique_ptr<TakeView> m_takeView;
    std::unique_ptr<TakeCommands> m_takes;
    TXWb *m_dictionaryWindow = nullptr;
};

// Created by the program block after StartProgram; nullptr before and after.
extern TVEditor *VEditor;

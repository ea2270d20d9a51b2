#include "editor/veditor.h"

#include "coursedata/folders.h"
#include "coursedata/res.h"
#include "coursedata/xdatabase.h"
#include "editor/dictionarycommands.h"
#include "editor/dictionarypanel.h"
#include "editor/editcommands.h"
#include "editor/editorsettings.h"
#include "editor/entrycommands.h"
#include "editor/guardedcall.h"
#include "editor/librarychecks.h"
#include "editor/librarycommands.h"
#include "editor/libraryfile.h"
#include "editor/librarylist.h"
#include "editor/playrecordings.h"
#include "editor/previewcommands.h"
#include "editor/randomlibrary.h"
#include "editor/recordpanel.h"
#include "editor/scheme.h"
#include "editor/smalldialogs.h"
#include "editor/startup.h"
#include "editor/takecommands.h"
#include "editor/toolpictures.h"
#include "editor/usercommands.h"
#include "editor/xwb.h"
#include "engine/baserec.h"
#include "engine/baseservices.h"
#include "engine/xpage.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/printtarget.h"
#include "platform/screen.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "trainer/common/accentkey.h"
#include "trainer/common/binfo.h"
#include "trainer/common/builtinwordlist.h"
#include "trainer/common/programsettings.h"
#include "trainer/common/recordingpaths.h"
#include "trainer/common/userbase.h"
#include "trainer/common/wavedb.h"
#include "trainer/common/xpaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <vector>

TVEditor *VEditor = nullptr;

using namespace qor;

namespace {

constexpr int StatusPanelWidth = 120;

// "Beenden|Anwendung beenden": the short part before the bar is the tool-tip.
QString shortHint(const QString &hint)
{
    return hint.section(u'|', 0, 0);
}

// The memo's lines as the library keeps its comments.
QStringList memoLines(const QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void setMemoText(QPlainTextEdit *memo, const QString &text)
{
    if (memo->toPlainText() != text)
        memo->setPlainText(text);
}

// The window as the entry commands see it.
class WindowEntryView : public EntryListView
{
public:
    explicit WindowEntryView(TVEditor &window) : w(window) {}

    void SetRowCount(int rows) override
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        w.Liste->Model()->SetRowCount(rows);
        QApplication::restoreOverrideCursor();
    }
    int SelectedRow() const override { return w.Liste->SelectedRow(); }
    void SelectRow(int row) override { w.Liste->SelectRow(row); }
    void RepaintRow(int row) override { w.Liste->Model()->RepaintRow(row); }
    void RepaintList() override { w.Liste->Model()->RepaintAll(); }
    void ShowEntry() override { w.ShowEntry(); }
    void FocusWord() override { w.RP->Focus(RecordPanel::Word); }
    void SelectInField(int field, int start, int length) override
    {
        // The search's fields: word, the two meanings, the two contexts.
        static constexpr std::array<RecordPanel::Field, 5> fields = {
            RecordPanel::Word, RecordPanel::Meaning0, RecordPanel::Meaning1, RecordPanel::Context0,
            RecordPanel::Context1};
        if (field >= 0 && field < int(fields.size()))
            w.RP->SelectInField(fields[size_t(field)], start, length);
    }
    void SetSortStatus(const QString &text) override { w.StatusPanels[0]->setText(text); }
    void SetCaption(const QString &text) override { w.setWindowTitle(text); }
    void SetBusyCursor(bool busy) override
    {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }

private:
    TVEditor &w;
};

// The window as the dictionary commands and the checks see it.
class WindowDictionaryView : public DictionaryLinkView
{
public:
    explicit WindowDictionaryView(TVEditor &window) : w(window) {}

    void ShowEntry() override { w.ShowEntry(); }
    void GoToEntry(int index) override { w.GoToEntry(index); }
    void UpdateDirectionCaption() override { w.WP->UpdateDirectionCaption(); }
    void AlwaysLookupChanged(bool on) override { w.AlwaysLookupAct->setChecked(on); }
    void CheckRunningChanged(bool running) override { onCheckRunning(running); }
    void ProcessPendingMessages() override { processPendingMessages(); }

    std::function<void(bool)> onCheckRunning;

private:
    TVEditor &w;
};

} // namespace

TVEditor::TVEditor(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    VEditor = this;
    setMinimumSize(640, 480);
    // Until the scheme's font applies.
    setFont(gdiFont(QStringLiteral("Courier New"), -12, true));

    AMenu = new QMenuBar(this);
    AMenu->setFont(QApplication::font());
    ABar = new QToolBar(this);
    ABar->setMovable(false);
    ABar->setFloatable(false);
    Position = new QToolButton(ABar);
    Position->setText(QStringLiteral("1/0"));
    Position->setToolTip(QStringLiteral("Aktuelle Position"));
    Position->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Position->setMinimumWidth(60);
    connect(Position, &QToolButton::clicked, this, [this] { guarded([this] { GoToX(); }); });
    PreviousAct = ABar->addAction(QStringLiteral("<"));
    PreviousAct->setToolTip(QStringLiteral("Zur vorherigen Vokabel"));
    ABar->addWidget(Position);
    NextAct = ABar->addAction(QStringLiteral(">"));
    NextAct->setToolTip(QStringLiteral(u"Zur nächsten Vokabel"));
    connect(PreviousAct, &QAction::triggered, this, [this] { guarded([this] { goLeft(); }); });
    connect(NextAct, &QAction::triggered, this, [this] { guarded([this] { goRight(); }); });

    Status = new QStatusBar(this);
    Status->setSizeGripEnabled(false);
    Status->setFont(QApplication::font());
    for (int i = 0; i < int(StatusPanels.size()); ++i) {
        StatusPanels[i] = new QLabel(Status);
        // Wider only for a text that would not fit, such as a long user name.
        StatusPanels[i]->setMinimumWidth(StatusPanelWidth);
        StatusPanels[i]->setFrameShape(QFrame::Panel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
        StatusPanels[i]->setAlignment((i == 1 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        Status->addWidget(StatusPanels[i]);
    }

    Liste = new LibraryListView(this);
    XPage = new TXPage(this);
    XPage->hide();

    NP = new QWidget(this);
    LibInfo = new QPlainTextEdit(NP);
    // A hint, never text: it must not become the library's first comment.
    LibInfo->setPlaceholderText(QStringLiteral("(Infos zur Bibliothek)"));
    LibInfo->setToolTip(QStringLiteral(u"Platz für Anmerkungen zu der Bibliothek (Autor, Thema o.ä.)"));

    connect(LibInfo, &QPlainTextEdit::textChanged, this, [this] { guarded([this] { LibInfoChange(); }); });
    connect(Liste->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int row = Liste->SelectedRow();
        guarded([this, row] { LPListeChange(row); });
    });

    RP = new RecordPanel(Bibliothek, this);
    WP = new DictionaryPanel(Database, this);
    createMenus();
    createRecorderActions();
    connectPanels();

    // --- FormCreate ---
    setWindowTitle(QStringLiteral(u"qor französisch - editor"));
    m_entryView = std::make_unique<WindowEntryView>(*this);
    if (Bibliothek)
        m_entries = std::make_unique<EntryCommands>(*Bibliothek, *m_entryView);
    auto dictView = std::make_unique<WindowDictionaryView>(*this);
    dictView->onCheckRunning = [this](bool running) { SetEditingEnabled(!running); };
    m_dictView = std::move(dictView);
    if (Bibliothek && Database) {
        m_dict = std::make_unique<DictionaryCommands>(*Bibliothek, *Database, *m_dictView);
        m_checks = std::make_unique<LibraryChecks>(*m_dict);
        // The dictionary window, once it exists, runs its own handler first and then this one.
        Database->OnChange = [this](TXDatabase *) { guarded([this] { DictionaryChanged(); }); };
        DictionaryChanged();
    }
    XPage->SetXPath(PageBaseDir + QStringLiteral(u"hqor\\"));
    // The library's preview operations write their task variables into this page.
    if (Bibliothek)
        Bibliothek->Page = XPage;
    Scheme.Size = {9, 10, 14};
    Scheme.Fett = false;
    LoadEditorSettings();
    ArrangeWindow();
    guarded([this] { ReadScheme(qor::schemeFile(SchemeName)); });
    SetColors();

    if (!Res) {
        try {
            Res = readBuiltInWordList().release();
        } catch (const Error &) {
            Res = nullptr; // the preview then offers fewer multiple-choice alternatives
        }
    }

    const QString last = Bibliothek ? Bibliothek->LetzteBibliothek : QString();
    if (!last.isEmpty() && path::fileExists(last)) {
        try {
            if (Bibliothek->LoadFromFile(last, true) == -2)
                throw FormatError(Bibliothek->ReadError);
            RefreshList();
            ShowFirst();
            setMemoText(LibInfo, Bibliothek->Comments.join(u'\n'));
            UpdateCaption();
            SetStatusPanel(1, entryCountText(*Bibliothek));
        } catch (const Error &e) {
            Bibliothek->LetzteBibliothek = QStringLiteral("-");
            ShowMessageBox(QStringLiteral("Bibliothek %1 konnte nicht automatisch geladen werden!\n")
                               .arg(path::display(last)) +
                           files::loadFailure(last, e));
            // The list shows what was read before the failure.
            RefreshList();
            ShowFirst();
        }
    } else {
        RefreshList();
        ShowFirst();
    }

    ShowHint = true;
    OnlineHelpAct->setChecked(ShowHint);

    delete std::exchange(EditorRecorder, new TBaseRec);
    connectPreviewAndTakes();
    // The recorder's tool-bar actions follow its state; from here on it stands stopped.
    EditorRecorder->SetState(TBaseRec::Stopped);

    ShowLastFiles();
    if (Bibliothek)
        Bibliothek->Current = 0;
    ShowEntry();
    UpdateUserActions();

    // Tool-tips can be switched off for the whole window.
    qApp->installEventFilter(this);
}

TVEditor::~TVEditor()
{
    qApp->removeEventFilter(this);
    // Nothing of the dictionary may call this window once it is gone.
    if (m_dictionaryWindow) {
        m_dictionaryWindow->OnHidden = nullptr;
        m_dictionaryWindow->OnDictionaryFreed = nullptr;
        m_dictionaryWindow->DetachFollower();
    } else if (Database) {
        Database->OnChange = nullptr;
    }
    DictionaryGone();
    // --- FormDestroy ---
    SaveEditorSettings();
    FreeStuff();
    // The list's last selection changes must not reach a library that is gone.
    Liste->selectionModel()->disconnect(this);
    m_entries.reset();
    m_takes.reset();
    m_preview.reset();
    XPage->OnCommand = nullptr;
    XPage->OnSolved = nullptr;
    EndProgram();
    saveChangedScheme();
    if (VEditor == this)
        VEditor = nullptr;
}

// --- construction ------------------------------------------------------------------------------------

void TVEditor::connectPanels()
{
    RP->OnWordChanged = [this] {
        guarded([this] {
            if (Bibliothek)
                Liste->Model()->RepaintRow(Bibliothek->Current);
            if (m_dict)
                m_dict->RecordEdited(false);
            UpdateRecording();
        });
    };
    RP->OnWordClassChanged = [this] {
        guarded([this] {
            if (m_dict)
                m_dict->RecordEdited(true);
        });
    };
    RP->OnFlagToggled = [this] {
        guarded([this] {
            if (Bibliothek)
                Liste->Model()->RepaintRow(Bibliothek->Current);
            if (m_dict)
                m_dict->RecordEdited(false);
        });
    };
    RP->OnPlay = [this] { guarded([this] { vPlayClick(); }); };
    auto playPhrase = [this](const QString &text, int pos, int length) {
        guarded([&] { PlayPhraseRecording(text, pos, length); });
    };
    RP->OnPhraseDoubleClick = playPhrase;
    WP->OnPhraseDoubleClick = playPhrase;
    connect(Liste, &QAbstractItemView::doubleClicked, this, [this] { guarded([this] { ListeDblClick(); }); });
    // F1 cycles accents in the information memo too, as in the panels' fields.
    LibInfo->installEventFilter(new AccentKeyFilter(LibInfo));
}

void TVEditor::createMenus()
{
    auto add = [this](QMenu *menu, const QString &caption, const QKeySequence &shortcut, const QString &hint,
                      std::function<void()> handler) {
        QAction *action = menu->addAction(caption);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        if (!hint.isEmpty())
            action->setToolTip(shortHint(hint));
        connect(action, &QAction::triggered, this, [this, handler] { guarded(handler); });
        return action;
    };
    auto check = [](QAction *action, bool on) {
        action->setCheckable(true);
        action->setChecked(on);
        return action;
    };

    // Menus in the order of the menu bar; each appears once it holds a command.
    FileMenu = AMenu->addMenu(QStringLiteral("Da&tei"));
    NewAct = add(FileMenu, QStringLiteral("&Neu"), {}, QStringLiteral("Neue Bibliothek"), [this] { NewX(); });
    OpenAct = add(FileMenu, QStringLiteral(u"Ö&ffnen..."), {}, QStringLiteral("Bibliothek laden"),
                  [this] { OpenX(); });
    AddAct = add(FileMenu, QStringLiteral(u"&Hinzufügen..."), {},
                 QStringLiteral("Bibliothek zu der vorhandenen dazuladen"), [this] { AddX(); });
    SaveAct = add(FileMenu, QStringLiteral("&Speichern"), {}, QStringLiteral("Bibliothek speichern"),
                  [this] { SaveX(); });
    SaveAsAct = add(FileMenu, QStringLiteral("S&peichern als..."), {}, {}, [this] { SaveAsX(); });
    FileMenu->addSeparator();
    ImportAct = add(FileMenu, QStringLiteral("&Importieren..."), {}, {}, [this] { ImportX(); });
    FileMenu->addSeparator();
    RandomAct = add(FileMenu, QStringLiteral(u"&Zufällig erzeugen..."), {}, {}, [this] { RandomX(); });
    FileMenu->addSeparator();
    PrintAct = add(FileMenu, QStringLiteral("&Drucken..."), {}, QStringLiteral("Bibliothek drucken"),
                   [this] { PrintX(); });
    PrintCardsAct = add(FileMenu, QStringLiteral("&Karteikarten drucken..."), {},
                        QStringLiteral("Karteikarten drucken"), [this] { PrintCardsX(); });
    PrinterSetupAct = add(FileMenu, QStringLiteral("Dr&uckereinstellungen..."), {},
                          QStringLiteral("Druckereinstellungen"), [this] { PrinterSetupX(); });
    FileMenu->addSeparator();
    InfoAct = add(FileMenu, QStringLiteral("Inf&o"), QKeySequence(Qt::Key_F8), {}, [this] { InfoX(); });
    FileMenu->addSeparator();
    for (int i = 0; i < int(FileLast.size()); ++i) {
        QAction *item = FileMenu->addAction(recentFileCaption(i, QString()));
        item->setVisible(false);
        connect(item, &QAction::triggered, this,
                [this, item] { guarded([this, item] { LastFileX(item); }); });
        FileLast[i] = item;
    }
    FileMenu->addSeparator();
    ExitAct = add(FileMenu, QStringLiteral("&Beenden"), {}, QStringLiteral("Beenden|Anwendung beenden"),
                  [this] { close(); });

    EditMenu = AMenu->addMenu(QStringLiteral("B&earbeiten"));
    auto edit = [this](EditCommand command) {
        return [command] { runEditCommand(QApplication::focusWidget(), command); };
    };
    UndoAct = add(EditMenu, QStringLiteral(u"&Rückgängig"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                  QStringLiteral(u"Rückgängig|Letzte Aktuion rückgängig machen"), edit(EditCommand::Undo));
    EditMenu->addSeparator();
    CutAct = add(EditMenu, QStringLiteral("&Ausschneiden"), QKeySequence(Qt::CTRL | Qt::Key_X),
                 QStringLiteral("Ausschneiden|Markiertes Objekt in die Zwischenablage verschieben"),
                 edit(EditCommand::Cut));
    CopyAct = add(EditMenu, QStringLiteral("&Kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C),
                  QStringLiteral("Kopieren|Markiertes Objekt in die Zwischenablage kopieren"),
                  edit(EditCommand::Copy));
    PasteAct = add(EditMenu, QStringLiteral(u"&Einfügen"), QKeySequence(Qt::CTRL | Qt::Key_V),
                   QStringLiteral(u"Einfügen|Inhalt der Zwischenablage einfügen"), edit(EditCommand::Paste));
    DeleteAct = add(EditMenu, QStringLiteral(u"&Löschen"), QKeySequence(Qt::Key_Delete),
                    QStringLiteral(u"Löschen|Auswahl löschen"), edit(EditCommand::Delete));
    SelectAllAct =
        add(EditMenu, QStringLiteral("Alles &markieren"), QKeySequence(Qt::CTRL | Qt::Key_A),
            QStringLiteral("Alles markieren|Markiert das gesamte Dokument"), edit(EditCommand::SelectAll));
    EditMenu->addSeparator();
    SortAct = add(EditMenu, QStringLiteral("&Bibliothek sortieren"), QKeySequence(Qt::CTRL | Qt::Key_S),
                  QStringLiteral("Alphabetisch sortieren"), [this] { SortX(); });
    MixAct = add(EditMenu, QStringLiteral("B&ibliothek mischen"), QKeySequence(Qt::CTRL | Qt::Key_M), {},
                 [this] { MixX(); });
    EditMenu->addSeparator();
    QMenu *insert = EditMenu->addMenu(QStringLiteral(u"Vokabel ein&fügen"));
    InsertBeforeAct = add(insert, QStringLiteral("&vor aktueller"), {}, {}, [this] { EinVorX(); });
    InsertAfterAct = add(insert, QStringLiteral("&nach aktueller"), {}, {}, [this] { EinNachX(); });
    DeleteEntryAct =
        add(EditMenu, QStringLiteral(u"V&okabel löschen"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
            QStringLiteral(u"Aktuelle Vokabel löschen"), [this] { DelVocX(); });
    EditMenu->addSeparator();
    DoublesAct = add(EditMenu, QStringLiteral("&Doppelte Vokabeln entfernen"),
                     QKeySequence(Qt::CTRL | Qt::Key_D), {}, [this] { DoublesX(); });
    EditMenu->addSeparator();
    CopyDBAct =
        add(EditMenu, QStringLiteral(u"&Vokabel aus Wörterbuch kopieren"), QKeySequence(Qt::CTRL | Qt::Key_Y),
            QStringLiteral(u"Vokabel aus dem Wörterbuch übernehmen"), [this] { CopyDBX(); });
    createToolBarGroups();

    SearchMenu = AMenu->addMenu(QStringLiteral("S&uchen"));
    SearchAct = add(SearchMenu, QStringLiteral("&Suchen"), QKeySequence(Qt::CTRL | Qt::Key_F), {},
                    [this] { Suchen(); });
    SearchNextAct =
        add(SearchMenu, QStringLiteral("&Weitersuchen"), QKeySequence(Qt::Key_F3), {}, [this] { WSuchen(); });
    SpecialMenu = AMenu->addMenu(QStringLiteral("&Spezial"));
    TurnAct = add(SpecialMenu, QStringLiteral("&Bibliothek umkehren"), {}, {}, [this] { TurnX(); });
    TurnFromAct = add(SpecialMenu, QStringLiteral("B&ibliothek ab aktueller Vokabel umkehren"), {}, {},
                      [this] { TurnXAb(); });
    CheckAct = add(SpecialMenu, QStringLiteral("Bib&liothek kontrollieren"),
                   QKeySequence(Qt::CTRL | Qt::Key_K), {}, [this] { BibliothekKontrollieren(); });
    // No menu item: the key alone runs it.
    AlignAct = new QAction(QStringLiteral("Kontexte abgleichen"), this);
    AlignAct->setShortcut(QKeySequence(Qt::Key_F2));
    connect(AlignAct, &QAction::triggered, this, [this] { guarded([this] { Kontexteabgleichen(); }); });
    addAction(AlignAct);
    XPressAct = add(SpecialMenu, QStringLiteral("&XPress-Kontrolle"), {}, {}, [this] { XPressCon(); });
    createPreviewAndUserMenus();

    ViewMenu = AMenu->addMenu(QStringLiteral("&Ansicht"));
    QMenu *sizes = ViewMenu->addMenu(QStringLiteral(u"&Fenstergröße"));
    const std::array<QString, 3> sizeCaptions = {QStringLiteral("&640 x 480"), QStringLiteral("&800 x 600"),
                                                 QStringLiteral("&1024 x 768")};
    for (int i = 0; i < int(sizeCaptions.size()); ++i) {
        QAction *item = check(sizes->addAction(sizeCaptions[i]), false);
        connect(item, &QAction::triggered, this,
                [this, item] { guarded([this, item] { ChangeWindowSize(item); }); });
        WindowSizeAct[i] = item;
    }
    AnpassenAct = add(ViewMenu, QStringLiteral("&Anpassen..."), {}, {}, [this] { mAnpassenExecute(); });
    DictionaryWindowAct = check(
        add(ViewMenu, QStringLiteral(u"&Wörterbuch"), QKeySequence(Qt::Key_F5), {}, [this] { AnsichtWBX(); }),
        false);
    InfoPanelAct = check(
        add(ViewMenu, QStringLiteral("&Infos zur Bibliothek"), {}, {}, [this] { AnsichtInfoX(); }), true);
    StatusBarAct = check(add(ViewMenu, QStringLiteral("&Statusleiste"), {}, {}, [this] { StatusX(); }), true);

    OptionsMenu = AMenu->addMenu(QStringLiteral("&Optionen"));
    AlwaysLookupAct =
        check(add(OptionsMenu, QStringLiteral(u"&Ständig nachschlagen"), {}, {}, [this] { AlwaysLookupX(); }),
              true);
    WBAutomatikAct = check(add(OptionsMenu, QStringLiteral(u"&Neue Vokabeln automatisch ins Wörterbuch"), {},
                               {}, [this] { WBAutomatikX(); }),
                           false);
    OptionsMenu->addSeparator();
    AccentInfoAct =
        add(OptionsMenu, QStringLiteral("&Umlaute und Sonderzeichen"), {}, {}, [this] { SZInfo(); });
    OptionsMenu->addSeparator();
    PathsAct = add(OptionsMenu, QStringLiteral("&Verzeichnisse..."), QKeySequence(Qt::Key_F6), {},
                   [this] { VerzeichnisseX(); });
    QMenu *recordings = OptionsMenu->addMenu(QStringLiteral("S&prachaufnahmen"));
    RecordingsAct = add(recordings, QStringLiteral("&Verwaltung..."), {}, {}, [this] { WVerw(); });

    HelpMenu = AMenu->addMenu(QStringLiteral("H&ilfe"));
    OnlineHelpAct = check(add(HelpMenu, QStringLiteral("&Online-Hilfe"), {}, {}, [this] { HilfeX(); }), true);
}

void TVEditor::createToolBarGroups()
{
    // Before "<", the position and ">", in groups: the library's file, printing, the entries. Images
    // only; the menus show the same pictures beside their captions.
    struct Tool
    {
        QAction *action;
        ToolPicture picture;
    };
    const std::array<std::vector<Tool>, 3> groups = {{
        {{NewAct, ToolPicture::NewLibrary},
         {OpenAct, ToolPicture::Open},
         {AddAct, ToolPicture::Append},
         {SaveAct, ToolPicture::Save}},
        {{PrintAct, ToolPicture::Print}, {PrintCardsAct, ToolPicture::PrintCards}},
        {{CopyDBAct, ToolPicture::CopyFromDictionary},
         {SortAct, ToolPicture::Sort},
         {DeleteEntryAct, ToolPicture::DeleteEntry}},
    }};
    for (const std::vector<Tool> &group : groups) {
        for (const Tool &tool : group) {
            tool.action->setIcon(toolIcon(tool.picture));
            ABar->insertAction(PreviousAct, tool.action);
            if (auto *button = qobject_cast<QToolButton *>(ABar->widgetForAction(tool.action)))
                button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        ABar->insertSeparator(PreviousAct);
    }
}

void TVEditor::guarded(const std::function<void()> &command)
{
    runGuarded(command);
}

// --- life cycle --------------------------------------------------------------------------------------

bool TVEditor::FormClose()
{
    if (CheckRunning()) {
        ShowMessageBox(QStringLiteral("Kann diese Seite noch nicht verlassen!"));
        return false;
    }
    processPendingMessages();
    if (SaveChCancelled())
        return false;
    // Asked now, beside the library's question, not after the window has gone. An incomplete
    // dictionary entry stops the close, before the recordings are asked about.
    if (m_dictionaryWindow && !m_dictionaryWindow->SaveDictionary())
        return false;
    saveRecordingsIfModified();
    return true;
}

void TVEditor::FreeStuff()
{
    m_takes.reset();
    delete std::exchange(EditorRecorder, nullptr);
}

void TVEditor::LoadEditorSettings()
{
    CardBackOffset = readCardBackOffset();
    const ScreenMetrics screen = screenMetrics();
    // The values of "Anonym", which the destruction writes back.
    const EditorSettings s = readEditorSettings(userRegistryKeyOf(QString()) + u'\\' + EditorSubkey,
                                                QSize(screen.width, screen.height));
    if (Bibliothek) {
        // Oldest first, so that slot 0 ends up in front.
        for (int slot = int(s.LastFiles.size()) - 1; slot >= 0; --slot)
            Bibliothek->AddLastFile(s.LastFiles[slot]);
        Bibliothek->LetzteBibliothek = s.LastLibrary;
    }
    Status->setHidden(!s.StatusBar);
    StatusBarAct->setChecked(s.StatusBar);
    resize(s.W, s.H);
    if (s.X == -1 && s.Y == -1)
        move((screen.width - s.W) / 2, (screen.height - s.H) / 2);
    else
        move(s.X, s.Y);
    SchemeName = schemeNameToUse(s.SchemeName);
    LibraryFolder = libraryFolderToUse(s.LibraryFolder);
}

void TVEditor::SaveEditorSettings()
{
    EditorSettings s;
    s.X = x();
    s.Y = y();
    s.W = width();
    s.H = height();
    s.StatusBar = !Status->isHidden();
    s.SchemeName = SchemeName;
    s.LibraryFolder = LibraryFolder;
    if (Bibliothek) {
        for (int slot = 0; slot < int(s.LastFiles.size()); ++slot)
            s.LastFiles[slot] = Bibliothek->GetLastFile(slot);
        s.LastLibrary = Bibliothek->LetzteBibliothek;
    }
    // Where creation read them: the next start reads them there again, whoever logged in meanwhile.
    writeEditorSettings(userRegistryKeyOf(QString()) + u'\\' + EditorSubkey, s);
}

void TVEditor::UpdateCaption()
{
    if (Bibliothek)
        setWindowTitle(QStringLiteral("*qor ") + QStringLiteral(u"Französisch").toLower() +
                       QStringLiteral(" - ") + libraryCaptionTitle(*Bibliothek));
}

void TVEditor::closeEvent(QCloseEvent *event)
{
    bool close = false;
    guarded([this, &close] { close = FormClose(); });
    if (!close) {
        event->ignore();
        return;
    }
    event->accept();
    // The program block destroys the window once the loop has ended.
    terminateApplication();
}

// --- layout ------------------------------------------------------------------------------------------

void TVEditor::ApplyEditorFont(const QString &name, int size)
{
    // The panels' fields and the information memo take the window's font.
    QFont f = font();
    if (!name.isEmpty())
        f.setFamily(name);
    if (size > 0)
        f.setPixelSize(pointsToPixels(size));
    f.setBold(Scheme.Fett);
    setFont(f);
    Liste->setFont(f);
    Liste->Model()->SetFont(f);
    ABar->setFont(f);
}

void TVEditor::ArrangeWindow()
{
    WindowLayoutInput in;
    in.clientWidth = width();
    in.clientHeight = height();
    in.outerHeight = height();
    Scheme.SizeClass = quint8(windowLayout(in).sizeClass);
    ApplyEditorFont(Scheme.Schrift, Scheme.Size[Scheme.SizeClass]);

    // The bars' heights follow the font just applied.
    in.menuBarHeight = AMenu->sizeHint().height();
    in.toolBarHeight = ABar->sizeHint().height();
    in.statusBarHeight = Status->sizeHint().height();
    in.statusBarVisible = !Status->isHidden();
    in.infoPanelVisible = !NP->isHidden();
    const WindowLayout layout = windowLayout(in);

    AMenu->setGeometry(0, 0, in.clientWidth, in.menuBarHeight);
    ABar->setGeometry(0, in.menuBarHeight, in.clientWidth, in.toolBarHeight);
    Status->setGeometry(layout.statusBar);
    Liste->SetRowHeight(layout.rowHeight);
    Liste->setGeometry(layout.list);
    WP->setGeometry(layout.dictionaryPanel);
    RP->setGeometry(layout.recordPanel);
    NP->setGeometry(layout.infoPanel);
    Liste->FitColumns();
    XPage->setGeometry(layout.list);
    const int ticked = windowSizeItem(WindowSize());
    for (int i = 0; i < int(WindowSizeAct.size()); ++i)
        WindowSizeAct[i]->setChecked(i == ticked);

    // The panels arrange their fields whenever their size or the font changes.
    RP->Arrange();
    WP->Arrange();
    NPResize();
}

void TVEditor::NPResize()
{
    LibInfo->setGeometry(10, 10, std::max(0, NP->width() - 20), std::max(0, NP->height() - 20));
}

void TVEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The preview fits the old size only.
    XPage->hide();
    ArrangeWindow();
}

void TVEditor::ChangeWindowSize(QAction *item)
{
    const QSize size = windowSizeOfCaption(item->text());
    if (!size.isValid())
        return;
    const bool previewShown = !XPage->isHidden();
    hide();
    resize(size);
    ArrangeWindow();
    const ScreenMetrics screen = screenMetrics();
    move((screen.width - size.width()) / 2, (screen.height - size.height()) / 2);
    show();
    item->setChecked(true);
    // The resize hid the preview: it comes back laid out for the new size.
    if (previewShown && m_preview)
        m_preview->ShowAgain();
}

void TVEditor::StatusX()
{
    Status->setHidden(!StatusBarAct->isChecked());
    ArrangeWindow();
}

void TVEditor::AnsichtInfoX()
{
    NP->setHidden(!InfoPanelAct->isChecked());
    ArrangeWindow();
}

void TVEditor::SetStatusPanel(int panel, const QString &text)
{
    StatusPanels[panel]->setText(text);
}

// --- commands ----------------------------------------------------------------------------------------

void TVEditor::HilfeX()
{
    ShowHint = OnlineHelpAct->isChecked();
}

bool TVEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        // F2 is the preview's hint key while its page has the focus, not "Kontexte abgleichen".
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == XPage || XPage->isAncestorOf(widget))) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        // The window sees these keys before the focused field: only once, when they reach that field
        // (or the window itself while nothing has the focus).
        auto *widget = qobject_cast<QWidget *>(watched);
        QWidget *focused = QApplication::focusWidget();
        if (widget && widget->window() == this && (widget == focused || (!focused && widget == this))) {
            bool used = false;
            guarded([&] { used = FormKeyPress(watched, static_cast<QKeyEvent *>(event)); });
            if (used)
                return true;
        }
    }
    if (!ShowHint && event->type() == QEvent::ToolTip) {
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->window() == this)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TVEditor::VerzeichnisseX()
{
    TXPaths dialog(this);
    dialog.exec();
}

void TVEditor::WVerw()
{
    TWaveDB dialog(this);
    dialog.exec();
}

void TVEditor::InfoX()
{
    ShowLibraryInfo(this);
}

void TVEditor::PrinterSetupX()
{
    printer().setupDialog();
}

// --- the library on screen ---------------------------------------------------------------------------

bool TVEditor::SaveChCancelled()
{
    if (!Bibliothek)
        return false;
    return saveChangesCancelled(*Bibliothek, {LibraryFolder, [this](int index) { GoToEntry(index); }});
}

bool TVEditor::SaveLibrary(bool SaveAs)
{
    if (!Bibliothek)
        return false;
    return saveLibrary(*Bibliothek, SaveAs, {LibraryFolder, [this](int index) { GoToEntry(index); }});
}

void TVEditor::RefreshList()
{
    if (m_entries)
        m_entries->RefreshList();
    else
        m_entryView->SetRowCount(0);
}

void TVEditor::ShowFirst()
{
    if (m_entries)
        m_entries->ShowFirst();
}

void TVEditor::GoToEntry(int Index)
{
    if (m_entries)
        m_entries->GoToEntry(Index);
}

void TVEditor::LPListeChange(int Row)
{
    if (Row < 0 || !m_entries)
        return;
    m_entries->RowChanged(Row);
    // Bold is the current entry's row, also when the selection had to go back.
    Liste->Model()->SetSelectedRow(Bibliothek->Current);
}

void TVEditor::goLeft()
{
    if (m_entries)
        m_entries->goLeft();
}

void TVEditor::goRight()
{
    if (m_entries)
        m_entries->goRight();
}

void TVEditor::DelVocX()
{
    if (m_entries)
        m_entries->DelVocX();
}

void TVEditor::EinVorX()
{
    if (m_entries)
        m_entries->EinVorX();
}

void TVEditor::EinNachX()
{
    if (m_entries)
        m_entries->EinNachX();
}

void TVEditor::SortX()
{
    if (m_entries)
        m_entries->SortX();
}

void TVEditor::MixX()
{
    if (m_entries)
        m_entries->MixX();
}

void TVEditor::TurnX()
{
    if (m_entries)
        m_entries->TurnX();
}

void TVEditor::TurnXAb()
{
    if (m_entries)
        m_entries->TurnXAb();
}

void TVEditor::DoublesX()
{
    if (m_entries)
        m_entries->DoublesX();
}

void TVEditor::WSuchen()
{
    if (m_entries)
        m_entries->WSuchen();
}

void TVEditor::Suchen()
{
    if (!m_entries)
        return;
    TSearchResult &search = m_entries->Search;
    TEdSuchen dialog(this);
    dialog.Begriff->setText(search.Text);
    if (search.Text.isEmpty())
        search.CaseSensitive = false;
    dialog.CaseBox->setChecked(search.CaseSensitive);
    if (runDialog(dialog) == QDialog::Accepted)
        SearchFor(dialog.Begriff->text(), dialog.CaseBox->isChecked());
}

void TVEditor::GoToX()
{
    TEdGoTo dialog(this);
    if (runDialog(dialog) == QDialog::Accepted)
        GoToText(dialog.Begriff->text());
}

void TVEditor::SearchFor(const QString &Text, bool CaseSensitive)
{
    if (m_entries)
        m_entries->StartSearch(Text, CaseSensitive);
}

void TVEditor::GoToText(const QString &Text)
{
    if (m_entries)
        m_entries->GoToText(Text);
}

void TVEditor::SZInfo()
{
    ShowMessageBox(QStringLiteral(u"Für Umlaute und Sonderzeichen einfach das \"normale\" Zeichen (z.B. a)\r"
                                  u"eingeben und dann F1 drücken, bis der Buchstabe erscheint (z.B. â)."),
                   MB_ICONINFORMATION);
}

bool TVEditor::FormKeyPress(QObject *watched, QKeyEvent *event)
{
    Q_UNUSED(watched);
    QWidget *focused = QApplication::focusWidget();
    const bool inPreview = focused && (focused == XPage || XPage->isAncestorOf(focused));
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The memo takes its own line breaks, the preview's answer field its answer.
        if (focused == LibInfo || inPreview)
            return false;
        if (RP->IsLastField(focused)) {
            goRight();
            RP->Focus(RecordPanel::Word);
        } else if (focused) {
            focusNextChild();
        }
        return true;
    case Qt::Key_Escape:
        if (m_checks)
            m_checks->AbortRequested = true;
        return false;
    case Qt::Key_PageUp:
        if (!inPreview)
            goLeft();
        return true;
    case Qt::Key_PageDown:
        if (!inPreview)
            goRight();
        return true;
    default:
        return false;
    }
}

void TVEditor::ShowEntry()
{
    if (!Bibliothek)
        return;
    Position->setText(QStringLiteral("%1/%2").arg(Bibliothek->Current + 1).arg(Bibliothek->VocCount(false)));
    // Once the count of a library shows, it follows deletions and new entries like the position.
    if (!StatusPanels[1]->text().isEmpty())
        SetStatusPanel(1, entryCountText(*Bibliothek));
    RP->ShowEntry();
    // Whatever changed the shown entry (a row, another library, a deletion), the preview follows.
    if (m_preview)
        m_preview->EntryChanged();
    processPendingMessages();
}

void TVEditor::ToggleFlag()
{
    RP->ToggleFlag();
}

void TVEditor::LibInfoChange()
{
    // Comments alone do not count as a change of the library.
    if (Bibliothek && LibInfo->toPlainText() != Bibliothek->Comments.join(u'\n'))
        Bibliothek->Comments = memoLines(LibInfo);
}

void TVEditor::UpdateUserActions()
{
    if (m_users)
        m_users->UpdateUserActions();
    else
        SetStatusPanel(2, QStringLiteral("(nicht angemeldet)"));
}

// --- the dictionary side --------------------------------------------------------------------------------

bool TVEditor::CheckRunning() const
{
    return m_checks && m_checks->CheckRunning();
}

void TVEditor::SetEditingEnabled(bool on)
{
    // Ctrl+K stays: during the full check it asks the check to stop.
    for (QAction *a :
         {NewAct, OpenAct, AddAct, ImportAct, RandomAct, SortAct, MixAct, InsertBeforeAct, InsertAfterAct,
          DeleteEntryAct, DoublesAct, CopyDBAct, TurnAct, TurnFromAct, AlignAct, XPressAct})
        a->setEnabled(on);
    for (QAction *a : FileLast)
        a->setEnabled(on);
    WP->SetEditingEnabled(on);
    if (m_dictionaryWindow)
        m_dictionaryWindow->SetEditingEnabled(on);
}

void TVEditor::SetDictionaryWindow(TXWb *window)
{
    m_dictionaryWindow = window;
    if (!window)
        return;
    window->OnHidden = [this] { DictionaryWindowAct->setChecked(false); };
    window->OnDictionaryFreed = [this] { DictionaryGone(); };
}

void TVEditor::DictionaryChanged()
{
    WP->ShowCurrent();
}

void TVEditor::DictionaryGone()
{
    m_checks.reset();
    m_dict.reset();
    WP->SetDictionary(nullptr);
    m_dictionaryWindow = nullptr;
}

void TVEditor::AnsichtWBX()
{
    if (m_dictionaryWindow) {
        m_dictionaryWindow->setVisible(!m_dictionaryWindow->isVisible());
        if (m_dictionaryWindow->isVisible())
            m_dictionaryWindow->raise();
    }
    DictionaryWindowAct->setChecked(m_dictionaryWindow && m_dictionaryWindow->isVisible());
}

void TVEditor::RandomX()
{
    if (!m_dict || !m_entries)
        return;
    RandomLibraryChoice choice;
    if (RunRandomDialog(choice) != QDialog::Accepted || !Clear())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct RestoreCursor
    {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    fillRandomLibrary(choice, *m_dict, *m_entries);
    UpdateCaption();
    SetStatusPanel(1, entryCountText(*Bibliothek));
}

void TVEditor::CopyDBX()
{
    if (m_dict)
        m_dict->CopyDBX();
}

void TVEditor::BibliothekKontrollieren()
{
    if (m_checks)
        m_checks->BibliothekKontrollieren();
}

void TVEditor::XPressCon()
{
    if (m_checks)
        m_checks->XPressCon();
}

void TVEditor::Kontexteabgleichen()
{
    if (m_checks)
        m_checks->Kontexteabgleichen();
}

void TVEditor::AlwaysLookupX()
{
    if (m_dict)
        m_dict->SetAlwaysLookup(AlwaysLookupAct->isChecked());
}

void TVEditor::WBAutomatikX()
{
    processPendingMessages();
    if (m_dict)
        m_dict->WBAutomatik = WBAutomatikAct->isChecked();
}

void TVEditor::UpdateRecording()
{
    if (!Bibliothek)
        return;
    const bool french = Database && !Database->IsGermanFrench();
    const QString reference = french ? FindRecording(Bibliothek->GetVokabel(-1)) : QString();
    RP->SetRecording(reference);
    if (m_dictionaryWindow)
        m_dictionaryWindow->RecPath = reference;
}

void TVEditor::vPlayClick()
{
    int code = WaveMissing;
    QString file;
    ResolveWavePath(RP->Recording(), code, file);
    if (code == WaveFound)
        PlayRecording(file);
}

void TVEditor::ListeDblClick()
{
    const int row = Liste->SelectedRow();
    if (Bibliothek && row >= 0 && !Bibliothek->GetDeutsch(row))
        PlayTextRecording(Bibliothek->GetVokabel(row));
}

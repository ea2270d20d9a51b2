/*
 * Runs the dictionary's tool window, with search, browse and edit modes beside a grid of results.
 * Edits pass from the fields into the TXDatabase, and its OnChange handler calls DBChanged to
 * bring the fields up to date; the texts are compared before either side is written, which stops
 * an endless loop. Searching and browsing fill the database's Results, the grid copies them, and
 * choosing a row goes to that entry and turns to editing. Incomplete entries hold up the close or
 * are dropped before saving. The destructor saves and then deletes the dictionary if it is the
 * global Database.
 */
#include "editor/xwb.h"

#include "coursedata/collation.h"
#include "coursedata/texthelpers.h"
#include "coursedata/xdatabase.h"
#include "editor/guardedcall.h"
#include "editor/playrecordings.h"
#include "editor/recordpanel.h"
#include "engine/baseservices.h"
#include "engine/colorbutton.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "platform/uiservices.h"
#include "trainer/common/accentkey.h"
#include "trainer/common/programsettings.h"
#include "trainer/common/recordingpaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <utility>

// Points to the window built last, or is null. The destructor clears it only if it still points to
// the window being destroyed.
TXWb *XWb = nullptr;

using namespace qor;

namespace {

constexpr int LeftWidth = 240;
constexpr int TopHeight = 32;
// Serves as both minimum and maximum height, so the user can change only the width, from 600 to
// 1024.
constexpr int WindowHeight = 311;

// Packs a colour with red in the lowest byte: bgr(153, 204, 51) gives 0x33CC99. Each part must lie
// within 0 to 255, or it would spill into its neighbour.
int bgr(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

// The word classes' short names of the grid's last column.
const std::array<QString, 8> WortartKurz = {
    QStringLiteral("Nomen"),  QStringLiteral("Verb"),   QStringLiteral("Adj."), QStringLiteral("kl. W."),
    QStringLiteral("Rw. +V"), QStringLiteral("Rw. -V"), QStringLiteral("Adv."), QStringLiteral(u"Präp.")};

// One key of the table below. Ctrl is not stored, since chordText demands it for the whole table;
// shift must match exactly. The text has to end with a null, as fromUtf16 is given no length.
struct Chord
{
    int key;
    bool shift;
    const char16_t *text;
};

// The special characters and their keys; with Shift the capitals.
const Chord Chords[] = {
    {Qt::Key_A, false, u"â"}, {Qt::Key_E, false, u"ê"}, {Qt::Key_I, false, u"î"}, {Qt::Key_O, false, u"ô"},
    {Qt::Key_U, false, u"û"}, {Qt::Key_N, false, u"ñ"}, {Qt::Key_A, true, u"Â"},  {Qt::Key_E, true, u"Ê"},
    {Qt::Key_I, true, u"Î"},  {Qt::Key_O, true, u"Ô"},  {Qt::Key_U, true, u"Û"},  {Qt::Key_N, true, u"Ñ"},
    {Qt::Key_F, false, u"¿"}, {Qt::Key_Z, false, u"¡"},
};

} // namespace

namespace qor {

// Shares the width between the word and the meanings at 10 to 14, after 20 for the number, 57 for
// the word class and 20 left free. A grid of 346 has 249 to share: the word gets 2490 / 24 = 103
// and the meanings the remaining 146. Taking the rest by subtraction loses no pixel to rounding.
// Below 97 the result would turn negative; the window's minimum width prevents that.
std::array<int, 4> dictionaryGridColumns(int gridWidth)
{
    const int w = gridWidth - 97;
    const int word = w * 10 / 24;
    return {20, word, w - word, 57};
}

void storeSavedDictionaryNames(Registry &registry, const TXDatabase &dictionary)
{
    const std::array<QString, 2> names = {QStringLiteral("Datenbank1"), QStringLiteral("Datenbank2")};
    Registry::Batch batch(registry); // one save, told once when it fails
    // A half without a saved name is skipped, so its earlier registry value stays.
    for (int d : {0, 1})
        if (!dictionary.SavedName[size_t(d)].isEmpty())
            registry.writeString(FolderRegistryKey, names[size_t(d)],
                                 StoredPath(dictionary.SavedName[size_t(d)]));
}

} // namespace qor

// The dictionary is held by reference and has to outlive the window, except when it is the global
// Database, which the destructor deletes itself.
TXWb::TXWb(TXDatabase &dictionary, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_db(dictionary)
{
    XWb = this;
    setWindowTitle(QStringLiteral(u"qor französisch"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setMinimumSize(600, WindowHeight);
    setMaximumSize(1024, WindowHeight);
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent does not
    // run before the panels it places exist.
    resize(600, WindowHeight);
    const ScreenMetrics screen = screenMetrics();
    move((screen.width - width()) / 2, (screen.height - height()) / 2);

    auto *menu = new QMenuBar(this);
    createMenus(menu);

    Panel1 = new QWidget(this);
    Panel1->setAutoFillBackground(true);
    QPalette top = Panel1->palette();
    top.setColor(QPalette::Window, QColor(51, 204, 255));
    Panel1->setPalette(top);
    // The mode is captured by value, because the click comes long after this lambda's parameters
    // are gone.
    auto modeButton = [this](const QString &caption, int color, Mode mode) {
        auto *b = new tXColorButton(Panel1);
        b->SetCaption(caption);
        b->SetColor(color);
        b->OnClick = [this, mode](ColorButtonModel *) { guarded([this, mode] { SetMode(mode); }); };
        return b;
    };
    xSuchen = modeButton(QStringLiteral("Suchen"), bgr(153, 153, 204), SearchMode);
    xBlaettern = modeButton(QStringLiteral(u"Blättern"), bgr(153, 204, 51), BrowseMode);
    xBearbeiten = modeButton(QStringLiteral("Bearbeiten"), bgr(255, 204, 51), EditMode);
    PanelDirection = new tXColorButton(Panel1);
    PanelDirection->SetColor(bgr(51, 204, 255));
    PanelDirection->setToolTip(QStringLiteral(u"Zur anderen Hälfte des Wörterbuchs"));
    // Only the database is turned round here; the captions follow when its change handler calls
    // DBChanged.
    PanelDirection->OnClick = [this](ColorButtonModel *) {
        guarded([this] { m_db.SetDirection(!m_db.IsGermanFrench()); });
    };
    // The mode buttons land at 4, 88 and 172, which leaves x at 256 and puts the direction at 264.
    // It ends at 504, inside the minimum width of 600.
    int x = 4;
    for (tXColorButton *b : {xSuchen, xBlaettern, xBearbeiten}) {
        b->setGeometry(x, 4, 80, 24);
        x += 84;
    }
    PanelDirection->setGeometry(x + 8, 4, 240, 24);

    auto colouredPanel = [this](const QColor &color) {
        auto *p = new QWidget(this);
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, color);
        p->setPalette(pal);
        return p;
    };
    SuchenPanel = colouredPanel(QColor(153, 153, 204));
    (new QLabel(QStringLiteral("Suchen nach:"), SuchenPanel))->setGeometry(8, 8, 200, 16);
    Suchen = new QLineEdit(SuchenPanel);
    Suchen->setObjectName(QStringLiteral("Suchen"));
    Suchen->setGeometry(8, 26, 224, 22);
    auto *sprache = new QGroupBox(QStringLiteral(" Sprache "), SuchenPanel);
    sprache->setGeometry(8, 56, 224, 46);
    sprache->setToolTip(QStringLiteral("Sprache des Suchbegriffs"));
    SpracheFranz = new QRadioButton(QStringLiteral(u"Französisch"), sprache);
    SpracheFranz->setGeometry(8, 18, 100, 20);
    SpracheFranz->setChecked(true);
    SpracheDeutsch = new QRadioButton(QStringLiteral("Deutsch"), sprache);
    SpracheDeutsch->setGeometry(116, 18, 100, 20);
    auto *optionen = new QGroupBox(QStringLiteral(" Optionen "), SuchenPanel);
    optionen->setGeometry(8, 106, 224, 46);
    NurGanze = new QCheckBox(QStringLiteral(u"Nur ganze Wörter"), optionen);
    NurGanze->setGeometry(8, 18, 200, 20);
    auto *suchButton = new QPushButton(QStringLiteral("Suchen!"), SuchenPanel);
    QFont bold = suchButton->font();
    bold.setBold(true);
    suchButton->setFont(bold);
    suchButton->setToolTip(QStringLiteral("Suche starten"));
    suchButton->setGeometry(8, 160, 224, 28);
    // The choices are read at the moment of the click. Return in the field below runs the same
    // search.
    connect(suchButton, &QPushButton::clicked, this, [this] {
        guarded([this] { Search(Suchen->text(), SpracheDeutsch->isChecked(), NurGanze->isChecked()); });
    });
    connect(Suchen, &QLineEdit::returnPressed, this, [this] {
        guarded([this] { Search(Suchen->text(), SpracheDeutsch->isChecked(), NurGanze->isChecked()); });
    });

    StichwortPanel = colouredPanel(QColor(153, 204, 51));
    (new QLabel(QStringLiteral("Stichwort:"), StichwortPanel))->setGeometry(8, 8, 200, 16);
    Stichwort = new QLineEdit(StichwortPanel);
    Stichwort->setObjectName(QStringLiteral("Stichwort"));
    Stichwort->setGeometry(8, 26, 224, 22);
    // textEdited reports typing only, so the setText in Browse does not start another round.
    connect(Stichwort, &QLineEdit::textEdited, this,
            [this] { guarded([this] { Browse(Stichwort->text()); }); });

    BearbeitenPanel = colouredPanel(QColor(255, 204, 51));
    DBWortart = new QComboBox(BearbeitenPanel);
    DBWortart->addItems(wordClassNames());
    DBWortart->setGeometry(8, 8, 150, 22);
    bPlay = new QToolButton(BearbeitenPanel);
    bPlay->setText(QStringLiteral(u"♪"));
    bPlay->setToolTip(QStringLiteral("Sprachausgabe"));
    bPlay->setGeometry(200, 8, 30, 22);
    // Stays hidden until DBVokabelChange finds a recording for the word.
    bPlay->hide();
    DBVokabel = new QLineEdit(BearbeitenPanel);
    DBVokabel->setObjectName(QStringLiteral("DBVokabel"));
    DBVokabel->setToolTip(QStringLiteral(u"Vokabel aus dem Wörterbuch"));
    DBVokabel->setGeometry(8, 36, 224, 22);
    DBBedeutung = new QPlainTextEdit(BearbeitenPanel);
    DBBedeutung->setObjectName(QStringLiteral("DBBedeutung"));
    DBBedeutung->setToolTip(QStringLiteral(u"Doppelklick für Sprachausgabe (falls vorhanden)"));
    DBBedeutung->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    DBBedeutung->setGeometry(8, 64, 224, 150);
    // The row from the left: two buttons, the direction, two buttons; "+" and "-" at the right.
    int left = 8;
    // Each call places its button at left and moves left on by the width, so the order of the
    // calls is the order on the screen.
    auto button = [this, &left](const QString &text, const QString &hint, int width) {
        auto *b = new QToolButton(BearbeitenPanel);
        b->setText(text);
        b->setToolTip(hint);
        b->setGeometry(left, 220, width, 24);
        left += width;
        return b;
    };
    // The direction's short names show whole in the window's font.
    const QFontMetrics fm(BearbeitenPanel->font());
    // The wider of the two names, plus both frames and 6 pixels of room, but at least 70.
    const int directionWidth = std::max(70, std::max(fm.horizontalAdvance(QStringLiteral(u"Französisch-D")),
                                                     fm.horizontalAdvance(QStringLiteral("Deutsch-F"))) +
                                                2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 6);
    QToolButton *dFirst = button(QStringLiteral("|<"), QStringLiteral("Zum ersten Eintrag"), 22);
    QToolButton *dPrevious = button(QStringLiteral("<"), QStringLiteral("Zum vorangehenden Eintrag"), 22);
    Direction = button(QString(), QStringLiteral(u"Zur anderen Hälfte des Wörterbuchs"), directionWidth);
    QToolButton *dNext = button(QStringLiteral(">"), QStringLiteral(u"Zum nächsten Eintrag"), 22);
    QToolButton *dLast = button(QStringLiteral(">|"), QStringLiteral("Zum letzten Eintrag"), 22);
    // With a direction of 70 pixels the row ends at 166, so "+" starts at 176 and "-" ends at 228.
    // A direction wider than 78 pushes both to the right instead of being overlapped.
    left = std::max(left + 2, 176);
    QToolButton *dAdd = button(QStringLiteral("+"), QStringLiteral("Neuen Eintrag erzeugen"), 26);
    QToolButton *dDelete = button(QStringLiteral("-"), QStringLiteral(u"Aktuellen Eintrag löschen"), 26);
    connect(dFirst, &QToolButton::clicked, this, [this] { navigate(&TXDatabase::First); });
    connect(dPrevious, &QToolButton::clicked, this, [this] { navigate(&TXDatabase::Prior); });
    connect(dNext, &QToolButton::clicked, this, [this] { navigate(&TXDatabase::Next); });
    connect(dLast, &QToolButton::clicked, this, [this] { navigate(&TXDatabase::Last); });
    connect(Direction, &QToolButton::clicked, this,
            [this] { guarded([this] { m_db.SetDirection(!m_db.IsGermanFrench()); }); });
    connect(dAdd, &QToolButton::clicked, this, [this] {
        guarded([this] {
            // A new entry is begun only from a complete one. Otherwise the focus still goes to the
            // word, so that the present entry can be finished.
            if (m_db.EntryComplete())
                m_db.InsertNew();
            DBVokabel->setFocus();
        });
    });
    connect(dDelete, &QToolButton::clicked, this, [this] {
        guarded([this] {
            if (ShowMessageBox(QStringLiteral(u"Eintrag des Wörterbuchs wirklich löschen?"),
                               MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
                m_db.DeleteCurrent();
        });
    });
    // textChanged also fires when DBChanged sets the text. That is wanted: DBVokabelChange then
    // looks for the recording of the entry just shown.
    connect(DBVokabel, &QLineEdit::textChanged, this, [this] { guarded([this] { DBVokabelChange(); }); });
    connect(DBBedeutung, &QPlainTextEdit::textChanged, this, [this] {
        guarded([this] {
            // When DBChanged has filled the field the two texts are equal, and nothing is written
            // back.
            if (DBBedeutung->toPlainText() != m_db.GetBedeutung(-1))
                m_db.SetBedeutung(-1, DBBedeutung->toPlainText());
        });
    });
    // activated reports a choice by the user only, so setCurrentIndex in DBChanged does not come
    // back here. Word classes count from 1 and the box from 0: the third item has index 2 and is
    // stored as 3.
    connect(DBWortart, &QComboBox::activated, this, [this](int index) {
        guarded([this, index] {
            if (index >= 0 && m_db.GetWortart(-1) != index + 1)
                m_db.SetWortart(-1, quint8(index + 1));
        });
    });
    connect(bPlay, &QToolButton::clicked, this, [this] { guarded([this] { PlayRecording(RecPath); }); });
    // What SetEditingEnabled switches. The navigation and direction buttons are left out, so the
    // dictionary can still be read while editing is off.
    m_editing = {DBWortart, DBVokabel, DBBedeutung, dAdd, dDelete};

    GridPanel = colouredPanel(QColor(51, 204, 255));
    (new QLabel(QStringLiteral("Ergebnis:"), GridPanel))->setGeometry(8, 4, 60, 16);
    Ergebnis = new QLabel(GridPanel);
    Ergebnis->setGeometry(70, 4, 260, 16);
    Grid = new QTableWidget(2, 4, GridPanel);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Nr."), QStringLiteral("  Vokabel"),
                                     QStringLiteral("  Bedeutung(en)"), QStringLiteral("  Wortart")});
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(19);
    Grid->horizontalHeader()->setFixedHeight(15);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setRowCount(1);
    // The flag tells the window's own changes to the grid from the user's. SelectResultRow counts
    // from 1, so a lost current cell, row -1, arrives as 0 and is ignored.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_gridUpdating)
            guarded([this, row] { SelectResultRow(row + 1); });
    });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        guarded([this, row] {
            // The French text of the row.
            const int column = m_db.IsGermanFrench() ? 2 : 1;
            if (QTableWidgetItem *item = Grid->item(row, column))
                PlayPhraseRecording(item->text(), 0, 0);
        });
    });
    // Mouse events of a text area go to its viewport, so a filter on the edit itself would not see
    // the double click.
    DBBedeutung->viewport()->installEventFilter(this);

    auto *accents = new AccentKeyFilter(this);
    for (QWidget *field : std::initializer_list<QWidget *>{Suchen, Stichwort, DBVokabel, DBBedeutung}) {
        // Qt asks the filter installed last first, so the window's own filter sees a key before
        // the accent filter does.
        field->installEventFilter(accents);
        field->installEventFilter(this);
    }

    // The main window's change handler, when it set one, runs after the window's own.
    m_chained = m_db.OnChange;
    // Set only now that the fields exist, since DBChanged writes to them. The earlier handler had
    // to be kept first, because this assignment replaces it.
    m_db.OnChange = [this](TXDatabase *d) {
        guarded([this] { DBChanged(); });
        if (m_chained)
            m_chained(d);
    };
    SetMode(SearchMode);
    // The entry already current is shown by hand, as no change has been reported since the handler
    // was set.
    DBChanged();
}

// Gives the half and the position of the first entry lacking a word or meanings, with half 0
// searched before half 1; nothing when all are complete. If the second entry of half 0 has no
// meanings, the result is {0, 1}. Only an empty text counts as missing, so a single space passes.
std::optional<std::pair<int, int>> TXWb::FirstIncompleteEntry() const
{
    // The rule of moving on from an entry: a word and meanings.
    for (int d : {0, 1}) {
        const auto &list = m_db.Entries[size_t(d)];
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->Vokabel.isEmpty() || list[i]->Bedeutung.isEmpty())
                return std::pair{d, int(i)};
    }
    return std::nullopt;
}

// True means that the window may go, false that the user has to return to it. With mayStop an
// incomplete entry stops the saving and is shown; without it, as from the destructor, such entries
// are deleted first. Once the question has been settled, m_saveAsked turns further calls into a
// plain true, so the destructor does not ask again after a close.
bool TXWb::SaveDictionary(bool mayStop)
{
    if (m_saveAsked)
        return true;
    // Asked after the author's yes: an entry that may not be left may not be written either.
    const auto mayWrite = [this, mayStop] {
        if (mayStop) {
            if (const auto incomplete = FirstIncompleteEntry()) {
                ShowIncompleteEntry(incomplete->first, incomplete->second);
                return false;
            }
            return true;
        }
        // The editor goes without its window's close: what cannot be written is left out, and said.
        int dropped = 0;
        // The search starts afresh after each deletion, because a removal shifts the entries
        // behind it and an old position would no longer fit.
        for (auto incomplete = FirstIncompleteEntry(); incomplete; incomplete = FirstIncompleteEntry()) {
            // DeleteCurrent works on the current entry, so the half and the position are pointed
            // at the one just found.
            m_db.Direction = incomplete->first;
            m_db.Current[size_t(incomplete->first)] = incomplete->second;
            m_db.DeleteCurrent();
            ++dropped;
        }
        if (dropped == 1)
            ShowMessageBox(
                QStringLiteral(u"Ein unvollständiger Eintrag des Wörterbuchs wurde nicht gespeichert."));
        else if (dropped > 1)
            ShowMessageBox(
                QStringLiteral(u"%1 unvollständige Einträge des Wörterbuchs wurden nicht gespeichert.")
                    .arg(dropped));
        return true;
    };
    try {
        if (!m_db.SaveIfModified(mayWrite))
            return false; // asked again at the next close
        m_saveAsked = true;
        storeSavedDictionaryNames(Registry::currentUser(), m_db);
    } catch (const Error &e) {
        // A failed save is reported once and then counts as settled: the close goes on, and the
        // destructor does not repeat the attempt or the message.
        m_saveAsked = true;
        ShowMessageBox(e.message(), MB_ICONSTOP);
    }
    return true;
}

// Leads the user to the entry that holds up the close. The half is chosen before the position
// within it, and Changed then lets DBChanged fill the fields, whose contents decide below where
// the focus goes.
void TXWb::ShowIncompleteEntry(int direction, int index)
{
    m_db.SetDirection(direction == 1);
    m_db.Current[size_t(direction)] = index;
    m_db.Changed();
    SetMode(EditMode);
    show();
    raise();
    activateWindow();
    // The message comes before the focus is set, since the box takes the focus while it is open.
    // Afterwards the focus goes to the word if that is empty, otherwise to the meanings.
    ShowMessageBox(
        QStringLiteral(u"Der aktuelle Eintrag des Wörterbuchs ist nicht vollständig!\r"
                       u"Bitte vervollständigen oder löschen Sie ihn und beenden Sie dann erneut."));
    (DBVokabel->text().isEmpty() ? static_cast<QWidget *>(DBVokabel) : DBBedeutung)->setFocus();
}

TXWb::~TXWb()
{
    // Detached before saving, because SaveDictionary may delete entries and their change reports
    // must not reach a window that is being taken down. The chained handler is silent from here on
    // too.
    m_db.OnChange = nullptr;
    SaveDictionary(false);
    // Only the global dictionary belongs to the window; any other is left to its owner. The global
    // pointer is null before the deletion begins, so nothing that runs during it finds a
    // half-destroyed object. Saving has to come earlier, as m_db refers to the same object.
    if (Database == &m_db) {
        delete std::exchange(Database, nullptr);
        if (OnDictionaryFreed)
            OnDictionaryFreed();
    }
    if (XWb == this)
        XWb = nullptr;
}

void TXWb::createMenus(QMenuBar *bar)
{
    // Ties a menu entry to a command run through guarded and returns the action, so that the
    // caller can hide it or switch it off. The command is copied into the connection and outlives
    // this method.
    auto add = [this](QMenu *menu, const QString &caption, const QKeySequence &key,
                      std::function<void()> run) {
        QAction *a = menu->addAction(caption);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, run] { guarded(run); });
        return a;
    };
    QMenu *datei = bar->addMenu(QStringLiteral("&Datei"));
    QAction *sort =
        add(datei, QStringLiteral("Sortieren"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { m_db.Sort(); });
    add(datei, QStringLiteral("Kontrollieren"), QKeySequence(Qt::CTRL | Qt::Key_K),
        [this] { Kontrollieren(); });
    add(datei, QStringLiteral(u"Doppelte Einträge suchen"), {}, [this] { m_db.FindDoubles(); });
    QAction *deleteAll = add(datei, QStringLiteral(u"Alle Einträge löschen!"), {}, [this] { DeleteAll(); });
    QAction *import = add(datei, QStringLiteral("Importieren..."), {}, [this] { m_db.ImportText(); });
    import->setVisible(false);
    QAction *exportAct = datei->addAction(QStringLiteral("Exportieren..."));
    exportAct->setVisible(false);
    add(datei, QStringLiteral(u"&Schließen"), {}, [this] { hide(); });
    // Switched off together with the editing fields, as these commands change the dictionary.
    m_editActions = {sort, deleteAll, import};

    QMenu *sonder = bar->addMenu(QStringLiteral("&Sonderzeichen"));
    auto chars = [&](QMenu *sub, const QList<std::pair<QString, QKeySequence>> &items) {
        // The caption is also the text to insert. The ligatures are the exception: "ae" in the
        // menu inserts æ, while a caption missing from the table, such as ï, is inserted as it
        // stands.
        for (const auto &item : items)
            add(sub, item.first, item.second, [this, text = item.first] {
                static const QHash<QString, QString> ligatures = {
                    {QStringLiteral("ae"), QStringLiteral(u"æ")},
                    {QStringLiteral("oe"), QStringLiteral(u"œ")},
                    {QStringLiteral("AE"), QStringLiteral(u"Æ")},
                    {QStringLiteral("OE"), QStringLiteral(u"Œ")}};
                Sonderzeichen(ligatures.value(text, text));
            });
    };
    // The keys here have to agree with Chords and chordText: in the four text fields eventFilter
    // takes them before a menu shortcut can act.
    const auto ctrl = [](int key) { return QKeySequence(Qt::CTRL | key); };
    const auto ctrlShift = [](int key) { return QKeySequence(Qt::CTRL | Qt::SHIFT | key); };
    chars(sonder->addMenu(QStringLiteral("&Kleinbuchstaben")),
          {{QStringLiteral(u"â"), ctrl(Qt::Key_A)},
           {QStringLiteral(u"ê"), ctrl(Qt::Key_E)},
           {QStringLiteral(u"î"), ctrl(Qt::Key_I)},
           {QStringLiteral(u"ô"), ctrl(Qt::Key_O)},
           {QStringLiteral(u"û"), ctrl(Qt::Key_U)},
           {QStringLiteral("ae"), {}},
           {QStringLiteral("oe"), {}},
           {QStringLiteral(u"ï"), {}},
           {QStringLiteral(u"ç"), QKeySequence(Qt::Key_F5)},
           {QStringLiteral(u"ñ"), ctrl(Qt::Key_N)}});
    chars(sonder->addMenu(QStringLiteral(u"&Großbuchstaben")),
          {{QStringLiteral(u"Â"), ctrlShift(Qt::Key_A)},
           {QStringLiteral(u"Ê"), ctrlShift(Qt::Key_E)},
           {QStringLiteral(u"Î"), ctrlShift(Qt::Key_I)},
           {QStringLiteral(u"Ô"), ctrlShift(Qt::Key_O)},
           {QStringLiteral(u"Û"), ctrlShift(Qt::Key_U)},
           {QStringLiteral("AE"), {}},
           {QStringLiteral("OE"), {}},
           {QStringLiteral(u"Ï"), {}},
           {QStringLiteral(u"Ç"), QKeySequence(Qt::SHIFT | Qt::Key_F5)},
           {QStringLiteral(u"Ñ"), ctrlShift(Qt::Key_N)}});
    chars(sonder->addMenu(QStringLiteral("Satz&zeichen")),
          {{QStringLiteral(u"¿"), ctrl(Qt::Key_F)}, {QStringLiteral(u"¡"), ctrl(Qt::Key_Z)}});
    // As wide as the window can ever become, so the bar needs no new width when the window is
    // resized.
    bar->setGeometry(0, 0, 1024, bar->sizeHint().height());
}

void TXWb::guarded(const std::function<void()> &command)
{
    runGuarded(command);
}

void TXWb::Kontrollieren()
{
    m_db.CheckMeanings();
}

void TXWb::SetEditingEnabled(bool on)
{
    for (QWidget *w : m_editing)
        w->setEnabled(on);
    for (QAction *a : m_editActions)
        a->setEnabled(on);
}

// Shows exactly one of the three panels, which share the same place, and disables the button of
// the mode already active. The focus goes to the field the user will type in next.
void TXWb::SetMode(Mode mode)
{
    m_mode = mode;
    SuchenPanel->setVisible(mode == SearchMode);
    StichwortPanel->setVisible(mode == BrowseMode);
    BearbeitenPanel->setVisible(mode == EditMode);
    xSuchen->setEnabled(mode != SearchMode);
    xBlaettern->setEnabled(mode != BrowseMode);
    xBearbeiten->setEnabled(mode != EditMode);
    if (mode == SearchMode) {
        Suchen->setFocus();
    } else if (mode == BrowseMode) {
        // With the old keyword selected, the next letter typed replaces it.
        Stichwort->selectAll();
        Stichwort->setFocus();
    } else {
        DBVokabel->setFocus();
    }
}

// The fields are set to the arguments first, so a search started from code shows what was looked
// for. An equal text is not set again, which would move the cursor while the user works in the
// field.
void TXWb::Search(const QString &text, bool german, bool wholeWords)
{
    if (Suchen->text() != text)
        Suchen->setText(text);
    (german ? SpracheDeutsch : SpracheFranz)->setChecked(true);
    NurGanze->setChecked(wholeWords);
    // The database takes the two switches in the opposite order to this method; both are bool, so
    // the compiler would not notice a swap.
    m_db.Search(text, wholeWords, german, false);
    DisplaySearchResults();
}

void TXWb::Browse(const QString &keyword)
{
    if (Stichwort->text() != keyword)
        Stichwort->setText(keyword);
    m_db.BrowseTo(keyword, -1);
    DisplaySearchResults();
    // Without the flag, marking the row would call SelectResultRow and throw the user into edit
    // mode at the first letter typed. The rows have to be filled before one can be marked.
    m_gridUpdating = true;
    Grid->setCurrentCell(m_db.ResultIndex, 0);
    m_gridUpdating = false;
}

// The row counts from 1 and anything outside the results is ignored. That covers the blank row
// shown after a search without hits, where 1 is greater than a size of 0.
void TXWb::SelectResultRow(int row)
{
    if (row < 1 || row > m_db.Results.size())
        return;
    const TXDBEintrag *e = m_db.Results[row - 1];
    m_db.GoToEntry(e->Vokabel, e->Bedeutung);
    // Already in edit mode, SetMode is skipped, as it would pull the focus out of the grid and
    // into the word.
    if (m_mode != EditMode)
        SetMode(EditMode);
}

void TXWb::DisplaySearchResults()
{
    Ergebnis->setText(qor::countedNoun(int(m_db.Results.size()), u"Eintrag", u"Einträge") +
                      QStringLiteral(" gefunden."));
    // Emptying the grid and changing its rows can move the current cell, and that must not count
    // as the user's choice of a row.
    m_gridUpdating = true;
    Grid->clearContents();
    if (m_db.Results.isEmpty()) {
        // One blank row stays without hits, so ResultRows then returns 1 and not 0.
        Grid->setRowCount(1);
    } else {
        Grid->setRowCount(int(m_db.Results.size()));
        for (int i = 0; i < m_db.Results.size(); ++i) {
            const TXDBEintrag *e = m_db.Results[i];
            // The word class is forced into 1 to 8 before it becomes an index: 0 shows the first
            // short name and 9 the last, so a stray value cannot read outside the array.
            const QStringList cells = {QString::number(i + 1), e->Vokabel, e->Bedeutung,
                                       WortartKurz[size_t(qBound(1, int(e->Wortart), 8) - 1)]};
            for (int c = 0; c < 4; ++c)
                Grid->setItem(i, c, new QTableWidgetItem(cells[c]));
        }
    }
    m_gridUpdating = false;
}

QString TXWb::ResultText() const
{
    return Ergebnis->text();
}

int TXWb::ResultRows() const
{
    return Grid->rowCount();
}

// The row counts from 1, the column from 0. A cell without an item, as in the blank row, gives an
// empty text.
QString TXWb::Cell(int row, int column) const
{
    const QTableWidgetItem *item = Grid->item(row - 1, column);
    return item ? item->text() : QString();
}

// Counts from 1 as SelectResultRow does; 0 means that no row is current, since Qt then reports -1.
int TXWb::SelectedResultRow() const
{
    return Grid->currentRow() + 1;
}

QString TXWb::EditWord() const
{
    return DBVokabel->text();
}

QString TXWb::EditMeanings() const
{
    return DBBedeutung->toPlainText();
}

// Setting the text raises textChanged, so the word reaches the database just as if it had been
// typed. SetEditMeanings works the same way.
void TXWb::SetEditWord(const QString &text)
{
    DBVokabel->setText(text);
}

void TXWb::SetEditMeanings(const QString &text)
{
    DBBedeutung->setPlainText(text);
}

void TXWb::DeleteAll()
{
    if (ShowMessageBox(QStringLiteral(u"Wirklich alle Einträge löschen???"), MB_YESNO | MB_ICONEXCLAMATION) ==
        IDYES)
        m_db.DeleteAll();
}

void TXWb::Sonderzeichen(const QString &text)
{
    QWidget *focused = QApplication::focusWidget();
    // Characters go only into this window; a focus in another window of the program is left alone.
    if (focused && focused->window() == this)
        insertInto(focused, text);
}

// Puts the text at the cursor, replacing a selection. Fields that are read-only or disabled are
// passed over, as are other kinds of widget and a null pointer, for which qobject_cast gives null.
void TXWb::insertInto(QWidget *field, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(field); line && !line->isReadOnly() && line->isEnabled())
        line->insert(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(field);
             memo && !memo->isReadOnly() && memo->isEnabled())
        memo->insertPlainText(text);
}

bool TXWb::PlayShown() const
{
    // isVisible would also be false whenever the edit panel or the window is hidden. isHidden
    // tells only whether the button itself has been hidden, which is the wanted answer.
    return !bPlay->isHidden();
}

// Brings the title, the fields and the direction names in line with the database. It also runs
// after each change the user types, so texts that already agree are not set again: setText would
// send the cursor to the end in the middle of a word.
void TXWb::DBChanged()
{
    const QString caption = QStringLiteral(u"qor französisch (%1)").arg(m_db.Count());
    if (windowTitle() != caption)
        setWindowTitle(caption);
    if (DBVokabel->text() != m_db.GetVokabel(-1))
        DBVokabel->setText(m_db.GetVokabel(-1));
    if (DBBedeutung->toPlainText() != m_db.GetBedeutung(-1))
        DBBedeutung->setPlainText(m_db.GetBedeutung(-1));
    // Turns the class, counted from 1, into the box's index: 3 selects index 2, and 0 becomes -1,
    // which selects nothing.
    DBWortart->setCurrentIndex(m_db.GetWortart(-1) - 1);
    if (Direction->text() != m_db.DirectionShortName())
        Direction->setText(m_db.DirectionShortName());
    if (PanelDirection->Caption() != m_db.DirectionName())
        PanelDirection->SetCaption(m_db.DirectionName());
}

void TXWb::DBVokabelChange()
{
    if (DBVokabel->text() != m_db.GetVokabel(-1))
        m_db.SetVokabel(-1, DBVokabel->text());
    // The word is stored in any case; only the search for a recording is spared while the window
    // is hidden.
    if (!isVisible())
        return;
    // Cleared first, so that each way through that finds no file ends with the button hidden.
    RecPath.clear();
    // Only in this half is the word itself French; in the other half no recording is looked for.
    if (!m_db.IsGermanFrench()) {
        const QString stored = FindRecording(DBVokabel->text());
        if (!stored.isEmpty()) {
            QString file;
            ResolveWavePath(stored, RecStatus, file);
            RecPath = RecStatus == WaveFound ? file : QString();
        }
    }
    bPlay->setVisible(!RecPath.isEmpty());
}

// Common way for the four buttons, which differ only in the database step they pass. As with "+",
// an incomplete entry cannot be left.
void TXWb::navigate(void (TXDatabase::*step)())
{
    guarded([this, step] {
        if (m_db.EntryComplete())
            (m_db.*step)();
    });
}

void TXWb::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // When the window reappears in search mode the old search text is selected, so typing replaces
    // it.
    if (SuchenPanel->isVisible()) {
        Suchen->selectAll();
        Suchen->setFocus();
    }
}

void TXWb::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The menu's close entry only hides the window, so its owner learns of it here.
    if (OnHidden)
        OnHidden();
}

void TXWb::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int menu = findChild<QMenuBar *>() ? findChild<QMenuBar *>()->sizeHint().height() : 0;
    Panel1->setGeometry(0, menu, width(), TopHeight);
    const int top = menu + TopHeight;
    // All three panels get the same rectangle, since SetMode shows one of them at a time.
    for (QWidget *panel : {SuchenPanel, StichwortPanel, BearbeitenPanel})
        panel->setGeometry(0, top, LeftWidth, height() - top);
    GridPanel->setGeometry(LeftWidth, top, width() - LeftWidth, height() - top);
    // The grid leaves 22 pixels above for the line with the number of hits. A window of 600 gives
    // a panel of 360 and a grid of 346.
    Grid->setGeometry(7, 22, GridPanel->width() - 14, GridPanel->height() - 26);
    const std::array<int, 4> columns = dictionaryGridColumns(Grid->width());
    for (int c = 0; c < 4; ++c)
        Grid->setColumnWidth(c, columns[size_t(c)]);
}

// Gives the character for a key with its modifiers, or an empty text when the key is no chord and
// should take its usual course.
QString TXWb::chordText(int key, Qt::KeyboardModifiers modifiers) const
{
    // On Windows AltGr arrives as Ctrl with Alt, so without this test typing € with AltGr+E would
    // insert ê.
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return QString();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (key == Qt::Key_F5 && !ctrl)
        return shift ? QStringLiteral(u"Ç") : QStringLiteral(u"ç");
    if (!ctrl)
        return QString();
    if (key == Qt::Key_K && !shift)
        return QStringLiteral("\x0b"); // the check, not a character
    // Shift has to match the table exactly: Ctrl+F gives ¿, while Ctrl+Shift+F finds no row and
    // stays an ordinary key.
    for (const Chord &c : Chords)
        if (c.key == key && c.shift == shift)
            return QString::fromUtf16(c.text);
    return QString();
}

bool TXWb::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBBedeutung->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const int pos = DBBedeutung->cursorForPosition(at).position();
        guarded([this, pos] { PlayPhraseRecording(DBBedeutung->toPlainText(), pos, 0); });
        // The event goes on to the edit, so a double click still selects the word as well as
        // playing it.
        return false;
    }
    // The line edits bind these chords to select all, undo, end of line and the like and claim
    // them before any menu shortcut; here they mean the special characters.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = chordText(key->key(), key->modifiers());
        if (text.isEmpty())
            return QWidget::eventFilter(watched, event);
        // Qt first asks whether a widget wants the key for itself. Accepting makes it send an
        // ordinary key press next instead of firing the menu shortcut; the character is inserted
        // only in that second round, and so only once.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (text == QLatin1String("\x0b"))
            guarded([this] { Kontrollieren(); });
        else
            insertInto(qobject_cast<QWidget *>(watched), text);
        // The key ends here; passed on, the field would also carry out its own meaning, such as
        // selecting all on Ctrl+A.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

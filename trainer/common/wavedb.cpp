/*
 * Builds the form for browsing and editing recordings and joins its fields to m_model in both
 * directions. A typed change runs through textChanged into the model; a change reported by the
 * model arrives through OnRefresh, and Refresh() writes the current entry into the fields. The two
 * directions do not chase each other, because Refresh() leaves a field alone that already shows
 * the model's value. The button handlers hand their work to the model and touch a field only after
 * adding an entry or choosing a file.
 */
#include "trainer/common/wavedb.h"

#include "coursedata/xwavebase.h"
#include "engine/colorbutton.h"
#include "trainer/common/accentkey.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The parent owns the button, so nobody deletes it by hand. The size is fixed whatever the
// caption; a caller that needs more room widens its button afterwards, as the constructor does for
// sort.
tXColorButton *button(QWidget *parent, const QString &caption, const QString &hint)
{
    auto *b = new tXColorButton(parent);
    b->SetCaption(caption);
    b->setToolTip(hint);
    b->SetDDD(true);
    b->MouseOver = true;
    b->setFixedSize(30, 25);
    return b;
}

} // namespace

TWaveDB::TWaveDB(QWidget *parent) : QDialog(parent), m_model(WaveBase)
{
    setWindowTitle(QStringLiteral("Verwaltung der Sprachaufnahmen"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);

    Suchen = new QLineEdit(this);
    eText = new QLineEdit(this);
    eDatei = new QLineEdit(this);
    dFirst = button(this, QStringLiteral("|<"), QStringLiteral("Zum ersten Eintrag"));
    dPrevious = button(this, QStringLiteral("<"), QStringLiteral("Zum vorangehenden Eintrag"));
    dNext = button(this, QStringLiteral(">"), QStringLiteral(u"Zum nächsten Eintrag"));
    dLast = button(this, QStringLiteral(">|"), QStringLiteral("Zum letzten Eintrag"));
    dAdd = button(this, QStringLiteral("+"), QStringLiteral("Neuen Eintrag erzeugen"));
    dDelete = button(this, QStringLiteral("-"), QStringLiteral(u"Aktuellen Eintrag löschen"));
    Durchsuchen = button(this, QStringLiteral("..."), QStringLiteral("Durchsuchen..."));
    bPlay = button(this, QStringLiteral(u"\u25BA"), QStringLiteral("Vorlesen"));
    sort = button(this, QStringLiteral("abc"), QStringLiteral("Alphabetisch sortieren"));
    sort->setFixedWidth(40);
    Counter = new QLabel(this);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Suche: "), this), 0, 0);
    grid->addWidget(Suchen, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Text:"), this), 1, 0);
    grid->addWidget(eText, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Datei:"), this), 2, 0);
    grid->addWidget(eDatei, 2, 1);
    auto *fileButtons = new QHBoxLayout;
    fileButtons->setSpacing(2);
    fileButtons->addWidget(Durchsuchen);
    fileButtons->addWidget(bPlay);
    grid->addLayout(fileButtons, 2, 2, Qt::AlignLeft);
    // Two buttons of 30 pixels and the gap of 2 make 62. Without this minimum the column could
    // shrink when bPlay hides, and the dialog, whose size follows its layout, would change with
    // it.
    grid->setColumnMinimumWidth(2, 62); // keeps its place while bPlay hides

    auto *navigation = new QHBoxLayout;
    navigation->setSpacing(2);
    for (tXColorButton *b : {dFirst, dPrevious, dNext, dLast, dAdd, dDelete})
        navigation->addWidget(b);
    navigation->addSpacing(12);
    navigation->addWidget(sort);
    navigation->addStretch();
    navigation->addWidget(Counter);

    auto *column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addLayout(navigation);
    // The window takes the layout's size and cannot be resized by hand, so the minimum width of
    // eDatei widens the whole dialog.
    column->setSizeConstraint(QLayout::SetFixedSize);
    eDatei->setMinimumWidth(320); // room for a whole path

    auto *accents = new AccentKeyFilter(this);
    for (QLineEdit *edit : {Suchen, eText, eDatei})
        edit->installEventFilter(accents);

    // The first filling comes before the connections below, so the starting values are not sent
    // back to the model as edits.
    m_model.OnRefresh = [this] { Refresh(); };
    Refresh();

    connect(eText, &QLineEdit::textChanged, this, [this](const QString &text) { m_model.EditText(text); });
    connect(eDatei, &QLineEdit::textChanged, this, [this](const QString &text) { m_model.EditDatei(text); });
    connect(Suchen, &QLineEdit::textChanged, this, [this](const QString &text) { m_model.Search(text); });
    dFirst->OnClick = [this](ColorButtonModel *) { dFirstClick(); };
    dPrevious->OnClick = [this](ColorButtonModel *) { dPreviousClick(); };
    dNext->OnClick = [this](ColorButtonModel *) { dNextClick(); };
    dLast->OnClick = [this](ColorButtonModel *) { dLastClick(); };
    dAdd->OnClick = [this](ColorButtonModel *) { dAddClick(); };
    dDelete->OnClick = [this](ColorButtonModel *) { dDeleteClick(); };
    Durchsuchen->OnClick = [this](ColorButtonModel *) { DurchsuchenClick(); };
    bPlay->OnClick = [this](ColorButtonModel *) { bPlayClick(); };
    sort->OnClick = [this](ColorButtonModel *) { sortClick(); };
}

// The model, a member, gives the database's change event back before the fields go.
TWaveDB::~TWaveDB() = default;

// A setText() here fires textChanged at once, so the model gets back the text it has just given.
// The file is asked for only after that.
void TWaveDB::Refresh()
{
    // Fields are set only when they differ: a field that already shows the value keeps its caret,
    // and its change handler finds nothing to write.
    const QString text = m_model.Text();
    if (eText->text() != text)
        eText->setText(text);
    const QString datei = m_model.Datei();
    if (eDatei->text() != datei)
        eDatei->setText(datei);
    bPlay->setVisible(m_model.PlayVisible());
    const QString counter = m_model.Counter();
    if (Counter->text() != counter)
        Counter->setText(counter);
}

void TWaveDB::dFirstClick()
{
    m_model.First();
}

void TWaveDB::dPreviousClick()
{
    m_model.Previous();
}

void TWaveDB::dNextClick()
{
    m_model.Next();
}

void TWaveDB::dLastClick()
{
    m_model.Last();
}

void TWaveDB::dAddClick()
{
    // The caret moves to the text field only when Add() answers true.
    if (m_model.Add())
        eText->setFocus();
}

void TWaveDB::dDeleteClick()
{
    m_model.Delete();
}

void TWaveDB::DurchsuchenClick()
{
    // An empty answer leaves the field alone. Otherwise setText() fires textChanged, which passes
    // the path to EditDatei(); the comparison skips this when a refresh has already shown it.
    const QString stored = m_model.Browse();
    if (!stored.isEmpty() && eDatei->text() != stored)
        eDatei->setText(stored);
}

void TWaveDB::bPlayClick()
{
    m_model.Play();
}

void TWaveDB::sortClick()
{
    m_model.Sort();
}

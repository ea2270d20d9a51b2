/*
 * Edits and displays the current entry of a TXDatabase, which the calls here address as index -1.
 * Typed text runs through the textChanged handlers into the database, and ShowCurrent carries it
 * back into the fields; both directions compare first, which keeps the two from triggering each
 * other endlessly. The buttons only call the database and leave refilling the fields to a later
 * ShowCurrent. Arrange takes the geometry from dictionaryPanelLayout and stores the caption form
 * that UpdateDirectionCaption then reads. Without a database the fields keep their text and
 * nothing is written.
 */
#include "editor/dictionarypanel.h"

#include "coursedata/xdatabase.h"
#include "editor/editorlayout.h"
#include "editor/fieldmetrics.h"
#include "editor/recordpanel.h"
#include "editor/schemecommands.h"
#include "engine/baseservices.h"
#include "platform/messages.h"
#include "platform/uiservices.h"
#include "trainer/common/accentkey.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace qor;

namespace {

// Also the text Arrange measures, so the choice between long and short caption stays the same
// whichever direction is shown.
const QString FrenchGerman = QStringLiteral(u"Französisch-Deutsch");

} // namespace

DictionaryPanel::DictionaryPanel(TXDatabase *dictionary, QWidget *parent) : QWidget(parent), m_db(dictionary)
{
    dbVokabel = new QLineEdit(this);
    DBWortart = new QComboBox(this);
    // The order of the items matters: the position in this list plus 1 is the word class stored in
    // the dictionary.
    DBWortart->addItems(wordClassNames());
    dbBedeutung = new QPlainTextEdit(this);
    dbVokabel->setObjectName(QStringLiteral("dbVokabel"));
    DBWortart->setObjectName(QStringLiteral("DBWortart"));
    dbBedeutung->setObjectName(QStringLiteral("dbBedeutung"));
    dbBedeutung->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not in the tab order: Enter and Tab walk the record panel.
    for (QWidget *field : std::initializer_list<QWidget *>{dbVokabel, DBWortart, dbBedeutung})
        field->setFocusPolicy(Qt::ClickFocus);
    // The buttons take no focus, so a click leaves the caret in the field being edited.
    auto button = [this](const QString &text, const QString &hint, void (DictionaryPanel::*handler)()) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    dFirst = button(QStringLiteral("|<"), QStringLiteral("Zum ersten Eintrag"), &DictionaryPanel::GoToFirst);
    dPrevious =
        button(QStringLiteral("<"), QStringLiteral("Zum vorangehenden Eintrag"), &DictionaryPanel::GoToPrior);
    dNext = button(QStringLiteral(">"), QStringLiteral(u"Zum nächsten Eintrag"), &DictionaryPanel::GoToNext);
    dLast = button(QStringLiteral(">|"), QStringLiteral("Zum letzten Eintrag"), &DictionaryPanel::GoToLast);
    dAdd = button(QStringLiteral("+"), QStringLiteral("Neuen Eintrag erzeugen"), &DictionaryPanel::DBInsert);
    dDelete =
        button(QStringLiteral("-"), QStringLiteral(u"Aktuellen Eintrag löschen"), &DictionaryPanel::DBDelete);
    Direction = new QPushButton(FrenchGerman, this);
    Direction->setToolTip(QStringLiteral(u"Zur anderen Hälfte des Wörterbuchs"));
    Direction->setFocusPolicy(Qt::NoFocus);
    connect(Direction, &QPushButton::clicked, this, [this] { DirectionCh(); });

    auto *accents = new AccentKeyFilter(this);
    dbVokabel->installEventFilter(accents);
    dbBedeutung->installEventFilter(accents);
    // Qt asks the filter installed last first, so the panel sees an event before the accent filter
    // does and must pass it on.
    dbVokabel->installEventFilter(this);
    // Mouse events of a QPlainTextEdit arrive at its viewport; a filter on the edit itself would
    // miss the double click.
    dbBedeutung->viewport()->installEventFilter(this);

    // Only a difference reaches the dictionary: filling the fields from it writes nothing back.
    connect(dbVokabel, &QLineEdit::textChanged, this, [this] {
        if (m_db && m_db->GetVokabel(-1) != dbVokabel->text())
            m_db->SetVokabel(-1, dbVokabel->text());
    });
    connect(dbBedeutung, &QPlainTextEdit::textChanged, this, [this] {
        if (m_db && m_db->GetBedeutung(-1) != dbBedeutung->toPlainText())
            m_db->SetBedeutung(-1, dbBedeutung->toPlainText());
    });
    // activated comes only from a choice by the user, so ShowCurrent can set the index without
    // writing back.
    connect(DBWortart, &QComboBox::activated, this, [this](int index) { DBWortartChange(index); });
}

void DictionaryPanel::ShowCurrent()
{
    if (!m_db)
        return;
    const QString word = m_db->GetVokabel(-1);
    // Setting equal text would still move the caret to the end, which would disturb typing when a
    // change in the dictionary leads back here.
    if (dbVokabel->text() != word)
        dbVokabel->setText(word);
    const QString meanings = m_db->GetBedeutung(-1);
    if (dbBedeutung->toPlainText() != meanings)
        dbBedeutung->setPlainText(meanings);
    // The dictionary counts word classes from 1: class 1 selects item 0, and a class of 0 gives
    // -1, which clears the selection.
    DBWortart->setCurrentIndex(m_db->GetWortart(-1) - 1);
    UpdateDirectionCaption();
}

void DictionaryPanel::UpdateDirectionCaption()
{
    if (!m_db)
        return;
    const QString caption = m_shortDirection ? m_db->DirectionShortName() : m_db->DirectionName();
    if (Direction->text() != caption)
        Direction->setText(caption);
}

QString DictionaryPanel::DirectionCaption() const
{
    return Direction->text();
}

void DictionaryPanel::Arrange()
{
    DictionaryPanelInput in;
    in.width = width();
    in.height = height();
    in.lineHeight = QFontMetrics(font()).boundingRect(QStringLiteral("AgJO")).height() + 1;
    in.listHeight = DBWortart->sizeHint().height();
    // With a panel 300 wide the direction button gets 300 - 60 - 6 * 25 = 90 pixels, so a text
    // wider than 80 switches to the short caption.
    in.directionTextWidth = QFontMetrics(font()).horizontalAdvance(FrenchGerman);
    in.fieldHeight = lineFieldHeight(dbVokabel);
    in.wordClassWidth = listWidth(DBWortart);
    const DictionaryPanelLayout l = dictionaryPanelLayout(in);
    dbVokabel->setGeometry(l.word);
    DBWortart->setGeometry(l.wordClass);
    dbBedeutung->setGeometry(l.meanings);
    dFirst->setGeometry(l.first);
    dPrevious->setGeometry(l.previous);
    Direction->setGeometry(l.direction);
    dNext->setGeometry(l.next);
    dLast->setGeometry(l.last);
    dAdd->setGeometry(l.add);
    dDelete->setGeometry(l.remove);
    // Has to be stored before UpdateDirectionCaption runs, which picks the long or short name by
    // it.
    m_shortDirection = l.shortDirectionCaption;
    if (m_db)
        UpdateDirectionCaption();
    else
        Direction->setText(m_shortDirection ? QStringLiteral(u"Französisch-D") : FrenchGerman);
}

QString DictionaryPanel::Word() const
{
    return dbVokabel->text();
}

QString DictionaryPanel::Meanings() const
{
    return dbBedeutung->toPlainText();
}

int DictionaryPanel::WordClass() const
{
    return DBWortart->currentIndex();
}

void DictionaryPanel::SetWord(const QString &text)
{
    // Raises textChanged like real typing, so a differing word goes on into the dictionary.
    dbVokabel->setText(text);
}

void DictionaryPanel::SetMeanings(const QString &text)
{
    dbBedeutung->setPlainText(text);
}

void DictionaryPanel::SetWordClass(int index)
{
    // setCurrentIndex does not raise activated, so the handler has to be called by hand.
    DBWortart->setCurrentIndex(index);
    DBWortartChange(index);
}

void DictionaryPanel::DBWortartChange(int index)
{
    // An index of -1 means no selection and is not stored. Otherwise item 2 is stored as class 3,
    // and only if the dictionary holds another class.
    if (m_db && index >= 0 && m_db->GetWortart(-1) != index + 1)
        m_db->SetWortart(-1, quint8(index + 1));
}

void DictionaryPanel::FocusWord()
{
    dbVokabel->setFocus();
}

// Common gate of the four navigation buttons: the step is taken only if EntryComplete agrees,
// otherwise the position stays. The name hides QWidget::move inside this class.
void DictionaryPanel::move(void (TXDatabase::*step)())
{
    if (m_db && m_db->EntryComplete())
        (m_db->*step)();
}

void DictionaryPanel::GoToFirst()
{
    move(&TXDatabase::First);
}

void DictionaryPanel::GoToPrior()
{
    move(&TXDatabase::Prior);
}

void DictionaryPanel::GoToNext()
{
    move(&TXDatabase::Next);
}

void DictionaryPanel::GoToLast()
{
    move(&TXDatabase::Last);
}

void DictionaryPanel::DirectionCh()
{
    if (m_db)
        m_db->SetDirection(!m_db->IsGermanFrench());
}

void DictionaryPanel::DBInsert()
{
    if (m_db && m_db->EntryComplete())
        m_db->InsertNew();
    // The word gets the focus whether or not an entry was inserted, so after a refusal the user
    // can go on completing the old one.
    dbVokabel->setFocus();
}

void DictionaryPanel::DBDelete()
{
    // The dictionary is tested first, so no question appears without one; any answer but OK keeps
    // the entry.
    if (m_db && ShowMessageBox(QStringLiteral(u"Eintrag des Wörterbuchs wirklich löschen?"),
                               MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        m_db->DeleteCurrent();
}

void DictionaryPanel::SetEditingEnabled(bool on)
{
    // The navigation and direction buttons are left out and stay usable.
    for (QWidget *w : std::initializer_list<QWidget *>{dbVokabel, DBWortart, dbBedeutung, dAdd, dDelete})
        w->setEnabled(on);
}

void DictionaryPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

bool DictionaryPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && OnPhraseDoubleClick) {
        // The position is relative to the watched widget, which is what cursorPositionAt and
        // cursorForPosition expect: the line edit itself in one case, the viewport in the other.
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (watched == dbVokabel)
            OnPhraseDoubleClick(dbVokabel->text(), dbVokabel->cursorPositionAt(at), 0);
        else if (watched == dbBedeutung->viewport())
            OnPhraseDoubleClick(dbBedeutung->toPlainText(), dbBedeutung->cursorForPosition(at).position(), 0);
    }
    // The base class returns false, so the field still handles the double click itself.
    return QWidget::eventFilter(watched, event);
}

void DictionaryPanel::SetColors(const QColor &panel, const QColor &fields, bool frames)
{
    qor::paintPanel(this, panel, {dbVokabel, dbBedeutung, DBWortart}, fields, frames);
}

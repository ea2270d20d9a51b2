/*
 * Builds a modal dialog with two tabs that show how many entries the library holds. The counts are
 * taken once, in the constructor, so both tabs show the same state and later changes to the
 * library do not appear. Each tab has two Column helpers side by side, one per first side, and
 * each helper creates a group box and adds caption and number rows to it. The number labels are
 * kept in the dialog's members.
 */
#include "trainer/common/binfo.h"

#include "coursedata/bibliothek.h"
#include "trainer/common/libraryinfo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kFrenchFirst = QStringLiteral(u"Französisch-Deutsch");
const QString kGermanFirst = QStringLiteral(u"Deutsch-Französisch");

// A column of one first side: its rows with their counts.
class Column
{
public:
    // Stores the new group box in the caller's member through the reference, so GB1 to GB4 are set
    // as soon as their columns exist.
    Column(QWidget *page, QGroupBox *&box, const QString &caption) : m_box(new QGroupBox(caption, page))
    {
        box = m_box;
        m_rows = new QFormLayout(m_box);
        m_rows->setLabelAlignment(Qt::AlignLeft);
    }
    // Returns only the number label; the caption belongs to the group box and is not kept.
    QLabel *add(const QString &row, int count)
    {
        auto *caption = new QLabel(row, m_box);
        auto *value = new QLabel(QString::number(count), m_box);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(40);
        m_rows->addRow(caption, value);
        return value;
    }

private:
    QGroupBox *m_box;
    QFormLayout *m_rows;
};

} // namespace

TBInfo::TBInfo(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Infos zur Bibliothek"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);

    const qor::LibraryCounts counts = qor::countLibrary(Bibliothek);
    // The order must match the word-class index of the counts: Wortarten[1][0] lands in DE[0],
    // beside "Nomen:".
    static const char16_t *const wortarten[6] = {
        u"Nomen:", u"Verben:", u"Adjektive:", u"Kleine Wörter:", u"Redew. mit Verb:", u"Redew. ohne Verb:"};
    static const char16_t *const grade[5] = {u"Baby:", u"Leicht:", u"Mittel:", u"Schwierig:", u"Tödlich:"};
    const QString gesamt = QStringLiteral("Vokabeln gesamt:");

    PageControl = new QTabWidget(this);

    auto *classes = new QWidget;
    auto *classColumns = new QHBoxLayout(classes);
    // These helpers may go out of scope with the constructor, since the boxes, layouts and labels
    // they made are owned by their Qt parents. They must come before addWidget below, which needs
    // GB1 and GB2 set.
    Column french(classes, GB1, kFrenchFirst), german(classes, GB2, kGermanFirst);
    for (int k = 0; k < 6; ++k) {
        ED[k] = french.add(QString::fromUtf16(wortarten[k]), counts.Wortarten[0][k]);
        DE[k] = german.add(QString::fromUtf16(wortarten[k]), counts.Wortarten[1][k]);
    }
    FGesamt = french.add(gesamt, counts.Gesamt[0]);
    DGesamt = german.add(gesamt, counts.Gesamt[1]);
    KF = french.add(QStringLiteral("davon mit Kontext(en):"), counts.MitKontext[0]);
    KD = german.add(QStringLiteral("davon mit Kontext(en):"), counts.MitKontext[1]);
    classColumns->addWidget(GB1);
    classColumns->addWidget(GB2);

    auto *levels = new QWidget;
    auto *levelColumns = new QHBoxLayout(levels);
    Column french2(levels, GB3, kFrenchFirst), german2(levels, GB4, kGermanFirst);
    for (int k = 0; k < 5; ++k) {
        SF[k] = french2.add(QString::fromUtf16(grade[k]), counts.Schwierigkeiten[0][k]);
        SD[k] = german2.add(QString::fromUtf16(grade[k]), counts.Schwierigkeiten[1][k]);
    }
    FGesamt2 = french2.add(gesamt, counts.Gesamt[0]);
    DGesamt2 = german2.add(gesamt, counts.Gesamt[1]);
    levelColumns->addWidget(GB3);
    levelColumns->addWidget(GB4);

    // Both pages were created without a parent; the tab widget takes ownership of them here.
    PageControl->addTab(classes, QStringLiteral("Wortarten"));
    PageControl->addTab(levels, QStringLiteral("Schwierigkeitsgrade"));

    auto *column = new QVBoxLayout(this);
    column->addWidget(PageControl);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void ShowLibraryInfo(QWidget *parent)
{
    TBInfo dialog(parent);
    dialog.exec();
}

/*
 * Builds the card printing dialog and passes its settings on to the document m_doc, which selects,
 * lays out, previews and prints the cards. Control changes reach m_doc through small handlers;
 * UpdateSelection gathers the word classes and score range, then refreshes the counts and both
 * previews. Handlers that correct a field block its signals while writing, so they do not call
 * themselves. The constructor must create the widgets before UpdateSelection runs, since that
 * method uses controls from several groups. The back side's offset lives in the slider, in m_doc
 * and in the global CardBackOffset, which the destructor has written to the settings.
 */
#include "editor/cardprintdialog.h"

#include "coursedata/bibliothek.h"
#include "coursedata/currentuser.h"
#include "editor/guardedcall.h"
#include "platform/printtarget.h"
#include "trainer/common/programsettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace qor;

namespace {

// There may be no user object at all, so the pointer is tested before it is asked.
bool loggedIn()
{
    const CurrentUser *user = currentUser();
    return user && user->IsLoggedIn();
}

// A percentage typed into the score filter, or the fallback when it is none within -100..100.
int percent(const QString &text, int fallback)
{
    // toInt gives 0 for unreadable text, so only ok tells a typed 0 from no number. "250" is a
    // number but out of range and also gives the fallback.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= -100 && value <= 100 ? value : fallback;
}

// The slider counts tenths of a millimetre: -15 becomes "-1,5 mm", with the comma of the German
// locale. Dividing by 10.0 keeps the decimal place.
QString offsetText(int tenths)
{
    return QLocale(QLocale::German).toString(tenths / 10.0, 'f', 1) + QStringLiteral(" mm");
}

// A page of the preview: the document draws the first page's front or back into it.
class PreviewBox : public QWidget
{
public:
    PreviewBox(TDocument &doc, bool front, QWidget *parent) : QWidget(parent), m_doc(doc), m_front(front) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QImage image(size(), QImage::Format_RGB32);
        // Qt does not support exceptions that leave an event handler, so the drawing runs through
        // runGuarded.
        runGuarded([&] { m_doc.Preview(image, m_front); });
        QPainter(this).drawImage(0, 0, image);
    }

private:
    TDocument &m_doc;
    bool m_front;
};

} // namespace

// Controls get their starting values before their signals are connected. A handler running earlier
// would use pointers to widgets not yet created.
TXPrintDlg::TXPrintDlg(TBibliothek &library, QWidget *parent)
    : QDialog(parent), m_doc(library), m_lib(library)
{
    setWindowTitle(QStringLiteral("Karteikarten drucken"));
    setFixedSize(720, 401);
    auto *outer = new QHBoxLayout(this);
    Tabs = new QTabWidget(this);
    outer->addWidget(Tabs, 1);
    auto *buttons = new QVBoxLayout;
    outer->addLayout(buttons);
    PrFront = new QPushButton(QStringLiteral("Vorderseite(n) drucken"), this);
    // Pressing Enter in one of the text fields triggers this button.
    PrFront->setDefault(true);
    Button1 = new QPushButton(QStringLiteral(u"Rückseite(n) drucken"), this);
    CancelBtn = new QPushButton(QStringLiteral(u"Schließen"), this);
    buttons->addWidget(PrFront);
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(CancelBtn);

    auto *pages = new QWidget(Tabs);
    auto *grid = new QGridLayout(pages);
    lWordsAvailable = new QLabel(pages);
    grid->addWidget(lWordsAvailable, 0, 0);
    auto *classes = new QGroupBox(QStringLiteral("Wortarten"), pages);
    auto *classGrid = new QGridLayout(classes);
    // The order matters: position n here is box n and bit n of the mask that UpdateSelection
    // builds.
    const std::array<QString, 8> classNames = {
        QStringLiteral("Nomen"),       QStringLiteral("Verben"),        QStringLiteral("Adjektive"),
        QStringLiteral(u"kl. Wörter"), QStringLiteral("Rw. mit Verb"),  QStringLiteral("Rw. ohne Verb"),
        QStringLiteral("Adverbien"),   QStringLiteral(u"Präpositionen")};
    for (int n = 0; n < 8; ++n) {
        Wortart[n] = new QCheckBox(classNames[n], classes);
        Wortart[n]->setChecked(true);
        // Fills two columns of four from top to bottom: n = 5 goes to row 1, column 1.
        classGrid->addWidget(Wortart[n], n % 4, n / 4);
        connect(Wortart[n], &QCheckBox::toggled, this, [this] { UpdateSelection(); });
    }
    grid->addWidget(classes, 1, 0, 3, 1);

    Filter = new QGroupBox(QStringLiteral(" Filter "), pages);
    auto *filterGrid = new QGridLayout(Filter);
    // Radio buttons exclude each other within one parent, so this pair is independent of Alle and
    // Teil in their own group box.
    AllValues = new QRadioButton(QStringLiteral("Alle Vokabeln"), Filter);
    AllValues->setChecked(true);
    SValues = new QRadioButton(QStringLiteral("Nur Werte von:"), Filter);
    FromV = new QLineEdit(QStringLiteral("-100"), Filter);
    lVbis = new QLabel(QStringLiteral("bis:"), Filter);
    ToV = new QLineEdit(QStringLiteral("100"), Filter);
    lvProzente = new QLabel(QStringLiteral("%"), Filter);
    filterGrid->addWidget(AllValues, 0, 0, 1, 4);
    filterGrid->addWidget(SValues, 1, 0);
    filterGrid->addWidget(FromV, 1, 1);
    filterGrid->addWidget(lVbis, 1, 2);
    filterGrid->addWidget(ToV, 1, 3);
    filterGrid->addWidget(lvProzente, 1, 4);
    grid->addWidget(Filter, 0, 1, 2, 1);
    // The signal is clicked, not toggled: it reports the user's choice but stays silent when
    // VRangeChange sets a button itself, which would otherwise select twice.
    connect(AllValues, &QRadioButton::clicked, this, [this] { UpdateSelection(); });
    connect(SValues, &QRadioButton::clicked, this, [this] { UpdateSelection(); });
    connect(FromV, &QLineEdit::textChanged, this, [this] { VRangeChange(FromV); });
    connect(ToV, &QLineEdit::textChanged, this, [this] { VRangeChange(ToV); });

    lWordsSelected = new QLabel(pages);
    grid->addWidget(lWordsSelected, 4, 0);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Thema:"), pages));
    Name = new QLineEdit(pages);
    nameRow->addWidget(Name);
    grid->addLayout(nameRow, 5, 0);
    // No repaint is needed: the previews lie on other tabs and are painted when shown.
    connect(Name, &QLineEdit::textChanged, this, [this](const QString &text) { m_doc.Title = text; });

    auto *range = new QGroupBox(QStringLiteral("Seiten "), pages);
    auto *rangeGrid = new QGridLayout(range);
    Alle = new QRadioButton(QStringLiteral("Alle Seiten"), range);
    Alle->setChecked(true);
    Teil = new QRadioButton(QStringLiteral("Seite(n) von:"), range);
    von = new QLineEdit(range);
    bis = new QLineEdit(range);
    Schnittlinien = new QCheckBox(QStringLiteral("Schnittlinien drucken"), range);
    Schnittlinien->setChecked(true);
    rangeGrid->addWidget(Alle, 0, 0, 1, 4);
    rangeGrid->addWidget(Teil, 1, 0);
    rangeGrid->addWidget(von, 1, 1);
    rangeGrid->addWidget(new QLabel(QStringLiteral("bis:"), range), 1, 2);
    rangeGrid->addWidget(bis, 1, 3);
    rangeGrid->addWidget(Schnittlinien, 2, 0, 1, 4);
    grid->addWidget(range, 2, 1, 2, 1);
    // Both buttons read Alle, so AllPages is right whichever of the two was clicked.
    connect(Alle, &QRadioButton::clicked, this, [this] { m_doc.AllPages = Alle->isChecked(); });
    connect(Teil, &QRadioButton::clicked, this, [this] { m_doc.AllPages = Alle->isChecked(); });
    connect(von, &QLineEdit::textChanged, this, [this] { FromToChange(von); });
    connect(bis, &QLineEdit::textChanged, this, [this] { FromToChange(bis); });
    connect(Schnittlinien, &QCheckBox::toggled, this, [this](bool on) { m_doc.CutLines = on; });

    auto *shift = new QGroupBox(QStringLiteral(u" Rückseite verschieben "), pages);
    auto *shiftGrid = new QGridLayout(shift);
    Versatz = new QSlider(Qt::Horizontal, shift);
    // In tenths of a millimetre, so the back can move 4 mm either way, with a tick at each
    // millimetre.
    Versatz->setRange(-40, 40);
    Versatz->setTickInterval(10);
    Versatz->setTickPosition(QSlider::TicksBelow);
    mm = new QLabel(QStringLiteral("0,0 mm"), shift);
    shiftGrid->addWidget(Versatz, 0, 0, 1, 3);
    shiftGrid->addWidget(new QLabel(QStringLiteral("Links"), shift), 1, 0);
    shiftGrid->addWidget(mm, 1, 1, Qt::AlignHCenter);
    shiftGrid->addWidget(new QLabel(QStringLiteral("Rechts"), shift), 1, 2, Qt::AlignRight);
    grid->addWidget(shift, 4, 1, 2, 1);

    TemplateInfo = new QLabel(pages);
    Button2 = new QPushButton(QStringLiteral("Vorlage laden"), pages);
    grid->addWidget(TemplateInfo, 6, 0);
    grid->addWidget(Button2, 6, 1);

    Tabs->addTab(pages, QStringLiteral("Seiten"));
    FrontBox = new PreviewBox(m_doc, true, Tabs);
    BackBox = new PreviewBox(m_doc, false, Tabs);
    Tabs->addTab(FrontBox, QStringLiteral("Vorderseite"));
    Tabs->addTab(BackBox, QStringLiteral(u"Rückseite"));

    // --- FormCreate ---
    m_doc.ReadPrinterMetrics(printer());
    {
        const QSignalBlocker block(Versatz);
        // A stored offset outside the slider's range is limited to it: 55 would become 40.
        Versatz->setValue(qBound(-40, CardBackOffset, 40));
    }
    mm->setText(offsetText(Versatz->value()));
    m_doc.LoadTemplate(true);
    // What does not fit is told here, not from the previews' paint events.
    m_doc.Layout();
    // Set after the template is loaded, here and in LoadOtherTemplate, so that the document ends
    // up with the slider's value.
    m_doc.BackOffset = Versatz->value();
    TemplateInfo->setText(m_doc.TemplateName);
    // Brings the document and the labels in line with the starting values; the boxes do not report
    // their initial state, as they were checked before being connected.
    UpdateSelection();
    Filter->setEnabled(loggedIn());
    // The score filter needs a user's scores. UpdateSelection tests the login as well, so the
    // hidden fields have no effect.
    if (!loggedIn()) {
        Filter->setTitle(QStringLiteral("Filter inaktiv - Benutzer nicht angemeldet"));
        for (QWidget *w : std::initializer_list<QWidget *>{SValues, FromV, ToV, lVbis, lvProzente})
            w->hide();
    }

    // Connected after the stored value is in place, so only later moves of the slider change
    // CardBackOffset.
    connect(Versatz, &QSlider::valueChanged, this, [this](int value) { VersatzChange(value); });
    connect(Button2, &QPushButton::clicked, this, [this] { runGuarded([this] { LoadOtherTemplate(); }); });
    connect(PrFront, &QPushButton::clicked, this, [this] { runGuarded([this] { PrintSide(true); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { runGuarded([this] { PrintSide(false); }); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs however the dialog was closed. VersatzChange has already updated CardBackOffset, so closing
// does not undo a moved slider.
TXPrintDlg::~TXPrintDlg()
{
    WritePathSettings(PathCardBackOffset);
}

void TXPrintDlg::ShowPageCount()
{
    Alle->setText(QStringLiteral("Alle Seiten (%1)").arg(m_doc.PageCount()));
}

// Rebuilds the selection from the controls and then refreshes what depends on it: both counts and
// the two previews.
void TXPrintDlg::UpdateSelection()
{
    lWordsAvailable->setText(QString::number(m_lib.VocCount(false)) + QStringLiteral(" Vokabeln insgesamt"));
    const int from = percent(FromV->text(), -100);
    const int to = percent(ToV->text(), 100);
    // The full range from -100 to 100 counts as no filter, even with SValues chosen.
    const bool filtered = loggedIn() && SValues->isChecked() && (from != -100 || to != 100);
    // Bit n stands for box n: with only Nomen and Adjektive checked the mask is 1 + 4 = 5.
    unsigned classes = 0;
    for (int n = 0; n < 8; ++n)
        if (Wortart[n]->isChecked())
            classes |= 1u << n;
    m_doc.Select(classes, filtered, from, to);
    lWordsSelected->setText(QString::number(m_doc.Selection.size()) + QStringLiteral(" Vokabeln ausgewählt"));
    ShowPageCount();
    FrontBox->update();
    BackBox->update();
}

void TXPrintDlg::VRangeChange(QLineEdit *changed)
{
    // A lone minus is the start of a negative number; replacing it at once would make typing one
    // impossible.
    if (changed->text() == QLatin1String("-"))
        return;
    int from = percent(FromV->text(), -100);
    int to = percent(ToV->text(), 100);
    // Limits in the wrong order are exchanged: 50 to 20 becomes 20 to 50.
    if (to < from)
        std::swap(from, to);
    // Writes back the values really used: an empty or unreadable field gets its limit, and "05"
    // becomes "5". Text that already fits is left alone, because setText would move the cursor.
    // Blocking the signals keeps this method from being entered again.
    for (auto [edit, value] : {std::pair{FromV, from}, std::pair{ToV, to}}) {
        if (edit->text() != QString::number(value)) {
            const QSignalBlocker block(edit);
            edit->setText(QString::number(value));
        }
    }
    // The radio buttons follow the numbers: a narrower range switches the filter on, the full one
    // switches it off.
    if (from == -100 && to == 100)
        AllValues->setChecked(true);
    else
        SValues->setChecked(true);
    UpdateSelection();
}

// The fields count pages from 1, the document from 0: "3" and "5" become the range 2 to 4.
void TXPrintDlg::FromToChange(QLineEdit *changed)
{
    if (!changed->text().isEmpty()) {
        Teil->setChecked(true);
        m_doc.AllPages = false;
    }
    // Typing in one field already chooses Teil, but the range is passed on only when both ends are
    // given.
    if (von->text().isEmpty() || bis->text().isEmpty())
        return;
    bool ok = false;
    int first = von->text().toInt(&ok) - 1;
    // An unreadable entry counts as the first page.
    if (!ok)
        first = 0;
    int last = bis->text().toInt(&ok) - 1;
    if (!ok)
        last = 0;
    // SetRange may settle on other values than those passed, so the buttons and fields are filled
    // from the document afterwards.
    m_doc.SetRange(first, last);
    (m_doc.AllPages ? Alle : Teil)->setChecked(true);
    // Without the blockers, each corrected field would start this method again.
    const QSignalBlocker blockFrom(von), blockTo(bis);
    if (von->text() != QString::number(m_doc.FirstPage + 1))
        von->setText(QString::number(m_doc.FirstPage + 1));
    if (bis->text() != QString::number(m_doc.LastPage + 1))
        bis->setText(QString::number(m_doc.LastPage + 1));
}

void TXPrintDlg::VersatzChange(int value)
{
    CardBackOffset = value;
    m_doc.BackOffset = value;
    mm->setText(offsetText(value));
    // Only the back is repainted, as the offset does not concern the front.
    BackBox->update();
}

void TXPrintDlg::LoadOtherTemplate()
{
    // The cards are laid out again only when a template was loaded. The steps below just show the
    // document's present state, so they can run in both cases.
    if (m_doc.LoadTemplate(false))
        m_doc.Layout();
    m_doc.BackOffset = Versatz->value();
    TemplateInfo->setText(m_doc.TemplateName);
    ShowPageCount();
    FrontBox->update();
    BackBox->update();
}

// Only the side is passed: title, page range, cut lines and offset were put into the document by
// their handlers. The button connections wrap this call in runGuarded.
void TXPrintDlg::PrintSide(bool Front)
{
    m_doc.Print(printer(), Front);
}

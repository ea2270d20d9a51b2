/*
 * Lets the user edit the global Scheme live: a handler changes Scheme, marks it modified, has the
 * host repaint or set the font, and calls BecomeDefault, because the result no longer matches a
 * named file. SetProfile goes the other way and fills the controls from Scheme and the host's
 * font, with signals blocked so that filling does not count as editing. The constructor keeps
 * copies of the scheme, its name and the font family, from which cancelling restores the window.
 * The small second dialog only asks for a name and checks it.
 */
#include "editor/schemedialog.h"

#include "coursedata/texthelpers.h"
#include "editor/schemecommands.h"
#include "editor/smalldialogs.h"
#include "engine/baseservices.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/winpath.h"
#include "trainer/common/login.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace qor;

namespace {

// The colour text RRGGBB read back: the colour value, or nothing when it is no hexadecimal number.
std::optional<quint32> colourOfText(const QString &text)
{
    bool ok = false;
    const quint32 rgb = text.toUInt(&ok, 16);
    if (!ok || text.isEmpty())
        return std::nullopt;
    // Short texts count from the right: "FF" is 0x0000FF, flipped to 0xFF0000, the same blue as
    // "0000FF".
    return quint32(FlipRedBlue(int(rgb))) & 0xFFFFFF;
}

// Enter in a colour edit: the text applies whatever its length.
class EnterFilter : public QObject
{
public:
    // The filter is a child of the edit it watches, so it is destroyed together with it.
    EnterFilter(QObject *parent, std::function<void()> onEnter)
        : QObject(parent), m_onEnter(std::move(onEnter))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true; // not the dialog's default button
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

} // namespace

TEdConfig::TEdConfig(SchemeHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setWindowTitle(QStringLiteral("Eigenschaften von Editor"));
    setFixedSize(400, 399);
    auto *grid = new QGridLayout(this);

    Schema = new QComboBox(this);
    SaveScheme = new QPushButton(QStringLiteral("Speichern unter..."), this);
    grid->addWidget(new QLabel(QStringLiteral("Schema:"), this), 0, 0);
    grid->addWidget(Schema, 0, 1, 1, 2);
    grid->addWidget(SaveScheme, 0, 3);

    Schrift = new QComboBox(this);
    grid->addWidget(new QLabel(QStringLiteral("Schriftart:"), this), 1, 0);
    grid->addWidget(Schrift, 1, 1, 1, 3);
    SchriftG = new QComboBox(this);
    SchriftG->setEditable(true);
    // The list offers 8 to 14, but the box is editable and SchriftGChange takes typed sizes from
    // SchemeSizeMin to SchemeSizeMax.
    for (int size = 8; size <= 14; ++size)
        SchriftG->addItem(QString::number(size));
    Fett = new QPushButton(QStringLiteral("Fett"), this);
    grid->addWidget(new QLabel(QStringLiteral(u"Größe:"), this), 2, 0);
    grid->addWidget(SchriftG, 2, 1);
    grid->addWidget(Fett, 2, 3);

    const std::array<QString, 8> captions = {QStringLiteral(u"Menüleiste"), QStringLiteral("Toolbar"),
                                             QStringLiteral("Liste"),       QStringLiteral("Farbe3"),
                                             QStringLiteral("Farbe4"),      QStringLiteral("Farbe5"),
                                             QStringLiteral("Farbe6"),      QStringLiteral("Farbe7")};
    for (int k = 0; k < 8; ++k) {
        F[k] = new QLineEdit(this);
        F[k]->setMaxLength(6);
        C[k] = new QFrame(this);
        C[k]->setFrameShape(QFrame::Box);
        C[k]->setAutoFillBackground(true);
        C[k]->setMinimumSize(40, 20);
        grid->addWidget(new QLabel(captions[k], this), 3 + k, 0);
        grid->addWidget(F[k], 3 + k, 1);
        grid->addWidget(C[k], 3 + k, 2);
        connect(F[k], &QLineEdit::textChanged, this, [this, k](const QString &text) {
            // Letters become capitals as they are typed.
            if (text != text.toUpper()) {
                const int caret = F[k]->cursorPosition();
                // setText emits textChanged again, and that inner call, now all capitals, runs
                // HexChange. The outer call must therefore return without running it a second
                // time. setText also moves the caret to the end, so it is put back for typing in
                // the middle of the text.
                F[k]->setText(text.toUpper());
                F[k]->setCursorPosition(caret);
                return;
            }
            HexChange(k);
        });
        F[k]->installEventFilter(new EnterFilter(F[k], [this, k] { HexEnter(k); }));
    }

    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setDefault(true);
    Abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    grid->addWidget(OK, 11, 1);
    grid->addWidget(Abbrechen, 11, 3);

    // --- FormCreate ---
    m_savedScheme = Scheme;
    m_savedSchemeName = SchemeName;
    // The scheme may name no font, so the family in use is kept separately for AbbrechenClick.
    m_savedFamily = host.EditorFont().family();
    Schema->addItems(savedSchemeNames());
    // A name that is not in the list, such as "default", gives index -1 and leaves the box without
    // a choice.
    Schema->setCurrentIndex(Schema->findText(SchemeName));
    SetProfile();

    connect(Schema, &QComboBox::textActivated, this, [this](const QString &text) { SchemaChange(text); });
    connect(SaveScheme, &QPushButton::clicked, this, [this] { SaveSchemeClick(); });
    connect(Schrift, &QComboBox::textActivated, this, [this](const QString &text) { SchriftChange(text); });
    // Unlike textActivated, which reports only the user's choice, currentTextChanged also fires
    // when code sets the text. SetProfile has to block it for that reason.
    connect(SchriftG, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { SchriftGChange(text); });
    connect(Fett, &QPushButton::clicked, this, [this] { FettClick(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Abbrechen, &QPushButton::clicked, this, [this] { AbbrechenClick(); });
}

// Call this after Scheme and the window's font are up to date, since it copies both into the
// controls. It also resets m_swatch, the colours that later edits are compared with.
void TEdConfig::SetProfile()
{
    m_loading = true;
    const QFont font = m_host.EditorFont();
    QFont caption = Fett->font();
    caption.setBold(font.bold());
    Fett->setFont(caption);
    {
        const QSignalBlocker blockFonts(Schrift);
        Schrift->clear();
        Schrift->addItems(screenFontNames());
        // MatchFixedString ignores case. A family missing from the screen fonts is appended, so
        // the box can still show the font in use, as its last item.
        const int index = Schrift->findText(font.family(), Qt::MatchFixedString);
        if (index < 0)
            Schrift->addItem(font.family());
        Schrift->setCurrentIndex(index < 0 ? Schrift->count() - 1 : index);
    }
    {
        const QSignalBlocker blockSize(SchriftG);
        SchriftG->setCurrentText(QString::number(Scheme.Size[Scheme.SizeClass]));
    }
    for (int k = 0; k < 8; ++k) {
        const QSignalBlocker blockColour(F[k]);
        // Edit k stands for file key k, not slot k: F[4] shows Farbe[5] and F[5] shows Farbe[4].
        F[k]->setText(schemeColorText(Scheme.Farbe[SlotOf(k)]));
        ShowSwatch(k, Scheme.Farbe[SlotOf(k)]);
    }
    m_loading = false;
}

// m_swatch holds the last colour applied to edit k. ApplyColor uses it to detect a real change,
// HexChange to replace text that is no colour.
void TEdConfig::ShowSwatch(int k, quint32 colour)
{
    m_swatch[k] = colour;
    QPalette p = C[k]->palette();
    p.setColor(QPalette::Window, schemeColor(colour));
    C[k]->setPalette(p);
}

void TEdConfig::BecomeDefault()
{
    // Only the first change after a named scheme stores its name. Later changes find SchemeName
    // already at the default and leave LastSchemeName alone, so SaveSchemeClick can still propose
    // it.
    if (SchemeName != DefaultSchemeName)
        LastSchemeName = SchemeName;
    SchemeName = DefaultSchemeName;
    const QSignalBlocker block(Schema);
    Schema->setCurrentIndex(-1);
}

void TEdConfig::SchemaChange(const QString &text)
{
    m_loading = false;
    const QString name = text.isEmpty() ? QStringLiteral("Default") : text;
    const QString file = schemeFile(name);
    // Without the file nothing is touched, neither the scheme nor its name.
    if (!path::fileExists(file))
        return;
    SchemeName = name;
    // The order matters: the file must be in Scheme before its font is passed on, and SetProfile
    // comes last because it reads the font back from the host.
    m_host.ReadScheme(file);
    m_host.SetColors();
    m_host.ApplyEditorFont(Scheme.Schrift, Scheme.Size[Scheme.SizeClass]);
    SetProfile();
}

void TEdConfig::SchriftChange(const QString &family)
{
    if (m_loading || family.isEmpty())
        return;
    // The scheme keeps the font, so the window's next arrangement does not bring the old one back
    // and the change reaches the file at the end.
    Scheme.Schrift = family;
    Scheme.Modified = true;
    // Size 0 keeps the present size, so only the family changes.
    m_host.ApplyEditorFont(family, 0);
    BecomeDefault();
}

void TEdConfig::SchriftGChange(const QString &text)
{
    if (m_loading)
        return;
    bool ok = false;
    const int size = text.toInt(&ok);
    // Half-typed numbers are passed over: on the way to "12" the "1" is below the minimum and does
    // nothing. The size already in use is ignored too, so entering it again does not turn a named
    // scheme into the default.
    if (!ok || size < SchemeSizeMin || size > SchemeSizeMax || size == Scheme.Size[Scheme.SizeClass])
        return;
    Scheme.Modified = true;
    // Only the size for the window's present height class changes; the other two stay as they are.
    Scheme.Size[Scheme.SizeClass] = size;
    m_host.ApplyEditorFont(QString(), size);
    BecomeDefault();
}

void TEdConfig::FettClick()
{
    Scheme.Fett = !Scheme.Fett;
    Scheme.Modified = true;
    QFont caption = Fett->font();
    caption.setBold(Scheme.Fett);
    Fett->setFont(caption);
    // The empty name and size 0 keep family and size, so just the weight changes. The host takes
    // it from Scheme.Fett, which must be switched before this call.
    m_host.ApplyEditorFont(QString(), 0);
    BecomeDefault();
}

void TEdConfig::HexChange(int k)
{
    if (m_loading)
        return;
    const QString text = F[k]->text();
    // The edit holds at most six characters, so a colour applies as soon as the text is full.
    // Shorter texts wait for more typing or for Enter.
    if (text.size() != 6)
        return;
    if (const auto colour = colourOfText(text)) {
        ApplyColor(k, *colour);
    } else {
        const QSignalBlocker block(F[k]);
        // Six characters that are no number, such as "12345G", give way to the last applied
        // colour. The blocker keeps this replacement from coming back here as another edit.
        F[k]->setText(schemeColorText(m_swatch[k]));
    }
}

void TEdConfig::HexEnter(int k)
{
    if (m_loading)
        return;
    if (const auto colour = colourOfText(F[k]->text()))
        ApplyColor(k, *colour);
}

void TEdConfig::ApplyColor(int k, quint32 colour)
{
    // Typing the present colour again is no change and leaves the scheme its name.
    if (colour == m_swatch[k])
        return;
    ShowSwatch(k, colour);
    Scheme.Farbe[SlotOf(k)] = colour;
    Scheme.Modified = true;
    m_host.SetColors();
    BecomeDefault();
}

void TEdConfig::SaveSchemeClick()
{
    TSchemaDlg dialog(this);
    // An altered scheme is offered the name it came from, which is empty if no named scheme was in
    // use since the dialog opened.
    dialog.SchemaName->setText(SchemeName == DefaultSchemeName ? LastSchemeName : SchemeName);
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.SchemaName->text();
    try {
        m_host.WriteScheme(schemeFile(name));
    } catch (const Error &e) {
        ShowMessageBox(e.message(), 16);
        // After a failed write the name and the Modified mark stay as they were, so the changes
        // still count as unsaved.
        return;
    }
    SchemeName = name;
    // Saved under its name: the window's end must not write it over the default scheme as well.
    Scheme.Modified = false;
    const QSignalBlocker block(Schema);
    // Saving under a listed name selects that item and does not add it twice.
    if (Schema->findText(name) < 0)
        Schema->addItem(name);
    Schema->setCurrentIndex(Schema->findText(name));
}

void TEdConfig::OKClick()
{
    if (Scheme.Modified && SchemeName == DefaultSchemeName) {
        try {
            m_host.WriteScheme(schemeFile(DefaultSchemeName));
            Scheme.Modified = false;
        } catch (const Error &) {
            // The dialog closes even so. Modified stays set, which lets saveChangedScheme try
            // again at the window's end.
            ShowMessageBox(QStringLiteral("Einstellungen konnten nicht gespeichert werden"), 16);
        }
    }
    accept();
}

// Restores the scheme in memory and on screen only; a file written through SaveSchemeClick stays
// on disk.
void TEdConfig::AbbrechenClick()
{
    Scheme = m_savedScheme;
    SchemeName = m_savedSchemeName;
    Scheme.Modified = false;
    // An empty name would make the host keep the font tried last, so the family saved at the start
    // stands in when the scheme names none.
    m_host.ApplyEditorFont(Scheme.Schrift.isEmpty() ? m_savedFamily : Scheme.Schrift,
                           Scheme.Size[Scheme.SizeClass]);
    m_host.SetColors();
    // The base class is named explicitly because this class's own reject calls AbbrechenClick, and
    // the two would call each other without end.
    QDialog::reject();
}

void TEdConfig::reject()
{
    AbbrechenClick();
}

TSchemaDlg::TSchemaDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Schema speichern"));
    setFixedSize(261, 93);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Farbschema speichern"), this), 0, 0, 1, 2);
    SchemaName = new QLineEdit(this);
    grid->addWidget(SchemaName, 1, 0, 1, 2);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    grid->addWidget(OKBtn, 2, 0);
    grid->addWidget(CancelBtn, 2, 1);
    connect(OKBtn, &QPushButton::clicked, this, &TSchemaDlg::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &TSchemaDlg::reject);
}

// Returning without QDialog::accept keeps the dialog open with the typed text, so the caller gets
// Accepted only for a name that passed both checks.
void TSchemaDlg::accept()
{
    const QString name = SchemaName->text();
    if (name.isEmpty()) {
        ShowMessageBox(QStringLiteral("Bitte einen Namen eingeben"), 16);
        return;
    }
    if (HasForbiddenChars(name)) {
        ShowMessageBox(QStringLiteral("Der Name darf keines der folgenden Zeichen enthalten: ") +
                           ForbiddenNameChars,
                       16);
        return;
    }
    QDialog::accept();
}

void TSchemaDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The proposed name is selected, so typing replaces it and Enter accepts it as it stands.
    SchemaName->selectAll();
    SchemaName->setFocus();
}

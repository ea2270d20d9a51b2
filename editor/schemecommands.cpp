#include "editor/schemecommands.h"

#include "coursedata/texthelpers.h"
#include "engine/baseservices.h"
#include "platform/errors.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>

QColor schemeColor(quint32 colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

namespace {

// The relative luminance of a screen colour, 0 for black to 1 for white.
double luminance(const QColor &c)
{
    auto channel = [](int value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

quint32 shade(quint32 colour, int delta)
{
    AdjustColor(colour, delta);
    return colour;
}

// Fields of the panel's own colour, or white ones, need a frame to be seen.
bool needsFrame(quint32 field, quint32 panel)
{
    return field == panel || (field & 0xFFFFFF) == 0xFFFFFF;
}

} // namespace

QColor readableTextOn(const QColor &background)
{
    // Contrast is (lighter + 0.05) / (darker + 0.05): black wins above the luminance where both
    // contrasts are equal.
    const double l = luminance(background);
    return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? QColor(Qt::black) : QColor(Qt::white);
}

SchemePalette schemePalette(const TElemente &scheme)
{
    const auto &f = scheme.Farbe;
    SchemePalette p;
    p.menuBar = schemeColor(f[0]);
    p.menuBarSelection = schemeColor(shade(f[0], 64));
    p.toolBar = schemeColor(f[1]);
    p.toolBarSelection = schemeColor(shade(f[1], 64));
    p.list = schemeColor(f[2]);
    const quint32 dark = shade(f[2], -32);
    p.listSelection = schemeColor(dark);
    // The platform's white selection text would vanish on the pale shades of the shipped schemes.
    p.listSelectionText = readableTextOn(p.listSelection);
    p.pastell = u'#' + qor::schemeColorText(f[2]);
    p.dunkel = u'#' + qor::schemeColorText(dark);
    p.previewBackground = f[2] & 0xFFFFFF;
    p.info = schemeColor(f[3]);
    // By luminance, as every text on a scheme's colour: the brightness average gave black on
    // #8A6A3A, where white reads better.
    p.infoText = readableTextOn(p.info);
    // Slot 4 holds FARBE5, slot 5 FARBE4.
    p.window = schemeColor(f[5]);
    p.recordFields = schemeColor(f[4]);
    p.recordFieldFrames = needsFrame(f[4], f[5]);
    p.dictionary = schemeColor(f[6]);
    p.dictionaryFields = schemeColor(f[7]);
    p.dictionaryFieldFrames = needsFrame(f[7], f[6]);
    return p;
}

namespace qor {

void paintPanel(QWidget *panel, const QColor &colour, const QList<QWidget *> &fields,
                const QColor &fieldColour, bool frames)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    // Labels and check boxes write on the panel's colour, whatever the scheme made it.
    p.setColor(QPalette::WindowText, readableTextOn(colour));
    panel->setPalette(p);
    panel->setAutoFillBackground(true);
    const QColor fieldText = readableTextOn(fieldColour);
    for (QWidget *field : fields) {
        QPalette fp = field->palette();
        fp.setColor(QPalette::Base, fieldColour);
        fp.setColor(QPalette::Button, fieldColour);
        fp.setColor(QPalette::Text, fieldText);
        fp.setColor(QPalette::ButtonText, fieldText);
        field->setPalette(fp);
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->setFrame(frames);
        else if (auto *memo = qobject_cast<QFrame *>(field))
            memo->setFrameShape(frames ? QFrame::Box : QFrame::NoFrame);
    }
}

void saveChangedScheme(SchemeHost &host)
{
    if (!Scheme.Modified)
        return;
    try {
        host.WriteScheme(schemeFile(DefaultSchemeName));
        Scheme.Modified = false;
    } catch (const Error &e) {
        ShowMessageBox(QStringLiteral("Das Farbschema konnte nicht gespeichert werden.\n") + e.message(), 16);
    }
}

} // namespace qor

#pragma once

#include "editor/scheme.h"

#include <QDialog>
#include <array>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class SchemeHost;

// "Eigenschaften von Editor": a saved scheme, the window's font, size and bold switch, and the
// eight colours as RRGGBB with a swatch each. Every change shows in the main window at once;
// "Abbrechen" brings back the scheme and its name as they were when the dialog opened. A changed
// scheme that is not saved under a name is the scheme "default".
class TEdConfig : public QDialog
{
    Q_OBJECT

public:
    TEdConfig(SchemeHost &host, QWidget *parent = nullptr);

    QComboBox *Schema;
    QPushButton *SaveScheme; // "Speichern unter..."
    QComboBox *Schrift;
    QComboBox *SchriftG;
    QPushButton *Fett;
    std::array<QLineEdit *, 8> F{}; // F0..F7, the colour texts
    std::array<QFrame *, 8> C{};    // the swatches
    QPushButton *OK;
    QPushButton *Abbrechen;

    // The colour slot of edit k: F4 and F5 edit FARBE4 and FARBE5, which sit in slots 5 and 4.
    static int SlotOf(int k) { return qor::schemeColorKey(k); }

    void SetProfile();
    void SchemaChange(const QString &text);
    void SchriftChange(const QString &family);
    void SchriftGChange(const QString &text);
    void FettClick();
    void HexChange(int k);
    void HexEnter(int k);
    void SaveSchemeClick();
    void OKClick();
    void AbbrechenClick();

    QString LastSchemeName;

protected:
    void reject() override; // Esc and the window's close button cancel too

private:
    void ApplyColor(int k, quint32 colour);
    // A change that is no saved scheme any more.
    void BecomeDefault();
    void ShowSwatch(int k, quint32 colour);

    SchemeHost &m_host;
    TElemente m_savedScheme;
    QString m_savedSchemeName;
    QString m_savedFamily; // the window's font when the scheme names none
    std::array<quint32, 8> m_swatch{};
    bool m_loading = false;
};

// "Schema speichern": the name to save the scheme under. OK is refused for an empty name and for
// one a file name cannot hold.
class TSchemaDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TSchemaDlg(QWidget *parent = nullptr);
    QLineEdit *SchemaName;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;
};

#pragma once

#include <QWidget>

class QAction;
class QMenu;

// The full-screen coloured window behind the main form when the trainer does not run in window
// mode: the main form sits centred in it, and a right click outside the main form opens the menu
// below (minimise, window mode, four colours).
class TBackdrop : public QWidget
{
    Q_OBJECT

public:
    explicit TBackdrop(QWidget *parent = nullptr);
    ~TBackdrop() override;

    // 0x00BBGGRR.
    quint32 Color() const { return m_color; }
    void SetColor(quint32 color);

    // A colour item was chosen: its colour by the caption, then CheckColor.
    void NeueFarbe(QAction *item);
    // Checks the item and unchecks every other one from the third item on.
    void CheckColor(QAction *item);
    // Checks the colour item of the form's colour; none for any other colour.
    void ShowColor();

    QMenu *PopupMenu() const { return m_menu; }
    // The menu's items, in their order.
    QAction *Minimieren1 = nullptr;
    QAction *N2 = nullptr;
    QAction *keinHintergrund1 = nullptr;
    QAction *N1 = nullptr;
    QAction *Farbe1 = nullptr;
    QAction *Farbe2 = nullptr;
    QAction *Farbe3 = nullptr;
    QAction *Farbe4 = nullptr;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    quint32 m_color = 0x808080;
    QMenu *m_menu = nullptr;
};

// Created by the program block after the main form; freed at shutdown while it shows.
extern TBackdrop *Backdrop;

#pragma once

#include <QWidget>

// The trainer's main form: 800 x 572, black, the one window everything of the course appears in.
// Without a page control yet; closing it ends the program.
class TMain : public QWidget
{
    Q_OBJECT

public:
    explicit TMain(QWidget *parent = nullptr);
    ~TMain() override;

    // Ends the program: runs what is pending, then EndProgram.
    void Beenden();
    // Keys the form answers wherever the focus is (Qt key codes); Key becomes 0 when used.
    void HandleHotKeys(int &Key);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// Created by the program block; nil before and after.
extern TMain *Main;

#pragma once

#include "superlearning/techno.h"

#include <QImage>
#include <QWidget>

class TXPage;

// The techno show on the trainer's page control: a widget laid over the page shows the show's
// Target in its paint events and lets mouse input through to the page below (the loading page's box
// runs the stop command), and RunTechnoStyle is the starter the main form calls for mode 3.
namespace qor {

class TechnoView : public QWidget, public TechnoHost
{
public:
    explicit TechnoView(TXPage &Page);

    void ShowTarget(const QImage &Target) override;
    void ProcessMessages() override;
    void HideCursor(bool Hidden) override;

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    QImage m_shown;
    HiddenCursor m_cursor;
};

// The page text shown behind the strip while the pictures load.
extern const QString TechnoLoadingPage;

// Creates the show on Page into Active; without pictures it says so and ends. Otherwise it shows the
// loading page, composes the pictures and runs the show with Running set, then frees it and clears
// Active.
void RunTechnoStyle(TXPage &Page, StoppableLoop *&Active, bool &Running);

} // namespace qor

/*
 * Paints the show's current image over a page and runs one show from start to finish.
 * RunTechnoStyle hands the view to TTechnoStyle as its host; ShowTarget then keeps the image and
 * requests a repaint, which paintEvent carries out once events are processed. View and show live
 * on the stack, so Active is valid only during that call.
 */
#include "superlearning/technoview.h"

#include "engine/baseservices.h"
#include "engine/xpage.h"
#include "platform/messages.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScopeGuard>

namespace qor {

const QString TechnoLoadingPage = QStringLiteral(
    u"<body bgcolor=#0 text=#ffffff link=#ffffff><box coords=200,260,400 align=m><font face=\"verdana, "
    u"arial\" size=2><b>Loading...</b><onclick href=\"§[stop]\" return>");

TechnoView::TechnoView(TXPage &Page) : QWidget(&Page)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(Page.rect());
    m_shown = Page.Buffer();
}

void TechnoView::ShowTarget(const QImage &Target)
{
    m_shown = Target;
    if (!isVisible())
        show();
    update();
}

void TechnoView::ProcessMessages()
{
    processPendingMessages();
}

void TechnoView::HideCursor(bool Hidden)
{
    m_cursor.Hide(Hidden);
}

void TechnoView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // WA_OpaquePaintEvent stops Qt from clearing the background, so a paint must cover the whole
    // widget; black fills what a smaller image leaves free.
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, m_shown);
}

void RunTechnoStyle(TXPage &Page, StoppableLoop *&Active, bool &Running)
{
    {
        // Locals go in reverse order: the guard clears Active, then techno is destroyed, and last
        // the view it draws through.
        TechnoView view(Page);
        view.hide();
        TTechnoStyle techno(view, Page.Buffer());
        Active = &techno;
        // However the show ends, even by an error, the globals never point at it afterwards.
        const auto done = qScopeGuard([&Active, &Running] {
            Running = false;
            Active = nullptr;
        });
        if (techno.PictureCount() == 0) {
            Active = nullptr;
            ShowMessageBox(QStringLiteral(u"Keine Bilder für Techno gefunden!"));
            return;
        }
        Page.ShowText(TechnoLoadingPage);
        techno.SetTarget(Page.Buffer());
        view.ShowTarget(techno.Target);
        techno.ComposePictures();
        Page.unsetCursor();
        Page.EnableInput();
        // A stop during loading can leave no frames as well; that gets no message.
        if (techno.Frames.Count() == 0 && !techno.StopRequested) {
            // Every picture failed to load, or the folder holds only the preview.
            Active = nullptr;
            ShowMessageBox(QStringLiteral(u"Keine Bilder für Techno gefunden!"));
            return;
        }
        Running = true;
        techno.Run();
    }
}

} // namespace qor

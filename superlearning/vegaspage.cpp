/*
 * Forwards the game's VegasHost calls to the page control, the event pump, the login state and the
 * font lookup; only the recording of results goes to a callback that the starter sets.
 */
#include "superlearning/vegaspage.h"

#include "coursedata/currentuser.h"
#include "engine/xpage.h"
#include "platform/fonts.h"
#include "platform/messages.h"

namespace qor {

VegasPage::VegasPage(TXPage &Page) : m_page(Page) {}

PageDocument &VegasPage::Document()
{
    return m_page.Page();
}

void VegasPage::LoadPage(const QString &File)
{
    m_page.SetXFile(File);
}

QImage &VegasPage::BackBuffer()
{
    return m_page.Canvas();
}

void VegasPage::ShowRect(const QRect &Rect)
{
    m_page.ShowCanvasRect(Rect);
}

void VegasPage::ProcessMessages()
{
    processPendingMessages();
}

bool VegasPage::LoggedIn()
{
    return isLoggedIn();
}

void VegasPage::RecordResult(int Points)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (OnRecord)
        OnRecord(Points);
}

bool VegasPage::FontInstalled(const QString &Name)
{
    return FontAvailable(Name);
}

} // namespace qor

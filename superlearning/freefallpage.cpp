/*
 * Forwards the game's requests to the trainer's page control, event queue, sample player and login
 * state; results go through a callback that the starter may leave unset.
 */
#include "superlearning/freefallpage.h"

#include "coursedata/currentuser.h"
#include "engine/sampleplayer.h"
#include "engine/xpage.h"
#include "platform/messages.h"

namespace qor {

FreeFallPage::FreeFallPage(TXPage &Page) : m_page(Page) {}

PageDocument &FreeFallPage::Document()
{
    return m_page.Page();
}

void FreeFallPage::LoadPage(const QString &File)
{
    m_page.SetXFile(File);
}

void FreeFallPage::FocusPage()
{
    if (m_page.isVisible() && m_page.isEnabled())
        m_page.setFocus();
}

void FreeFallPage::ProcessMessages()
{
    processPendingMessages();
}

void FreeFallPage::PlayRecording(const QString &Recording)
{
    if (SamplePlayer && !Recording.isEmpty())
        SamplePlayer->Play(Recording, true);
}

void FreeFallPage::RecordResult(int Points)
{
    // Calling an empty std::function would throw, so without a callback the result is dropped
    // silently.
    if (OnRecord)
        OnRecord(Points);
}

bool FreeFallPage::LoggedIn()
{
    return isLoggedIn();
}

} // namespace qor

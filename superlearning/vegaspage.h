#pragma once

#include "superlearning/vegas.h"

#include <functional>

class TXPage;

namespace qor {

// Las Vegas on the trainer's page control: the game draws into the control's back buffer over its
// page, clicks and keys arrive through the event pump. What a result is recorded for belongs to the
// trainer's library, so the starter hands that in.
class VegasPage : public VegasHost
{
public:
    explicit VegasPage(TXPage &Page);

    PageDocument &Document() override;
    void LoadPage(const QString &File) override;
    QImage &BackBuffer() override;
    void ShowRect(const QRect &Rect) override;
    void ProcessMessages() override;
    bool LoggedIn() override;
    void RecordResult(int Points) override;
    bool FontInstalled(const QString &Name) override;

    // Records the entry of task slot 0 with the mode letter "v"; empty: nothing is recorded.
    std::function<void(int Points)> OnRecord;

private:
    TXPage &m_page;
};

} // namespace qor

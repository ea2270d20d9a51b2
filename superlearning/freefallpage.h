#pragma once

#include "superlearning/freefall.h"

#include <QPointer>
#include <functional>

class TXPage;

namespace qor {

// Free Fall on the trainer's page control: pages load into it, keys and page commands arrive
// through the event pump, recordings play on the sample player. What a result is recorded for
// belongs to the trainer's library, so the starter hands that in.
class FreeFallPage : public FreeFallHost
{
public:
    explicit FreeFallPage(TXPage &Page);

    PageDocument &Document() override;
    void LoadPage(const QString &File) override;
    void FocusPage() override;
    void ProcessMessages() override;
    void PlayRecording(const QString &Recording) override;
    void RecordResult(int Points) override;
    bool LoggedIn() override;

    // Records the entry being played with the mode letter "f"; empty: nothing is recorded.
    std::function<void(int Points)> OnRecord;

private:
    TXPage &m_page;
};

} // namespace qor

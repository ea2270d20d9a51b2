#pragma once

#include <QString>
#include <functional>

// What every presentation mode shares: where its texts come from, how it waits and how it speaks.
// A mode runs on the user-interface thread inside the command that started it, so every wait keeps
// the event queue running (keys, clicks, timers, the music's notifications) and gives up as soon as
// the mode's stop flag is set.
namespace qor {

// A running presentation or game as its starter sees it: Stop only sets the loop's stop flag, the
// loop then returns by itself.
class StoppableLoop
{
public:
    virtual ~StoppableLoop() = default;
    virtual void Stop() = 0;
};

// Makes the next presentation item a word: a presentation never begins with the meaning of the
// entry an earlier one stopped at.
void BeginPresentationItems();

// The next item of the installed word supply: alternately a word and its first meaning, each with
// its recording (a file, or empty). False, with both empty, when no entry is admitted.
bool NextPresentationItem(QString &Text, QString &Recording);

// Waits Milliseconds on the program's clock, running ProcessMessages in slices of at most 10 ms;
// returns early once Stop is set. Answers whether it waited the whole time.
bool PresentationWait(int Milliseconds, const bool &Stop, const std::function<void()> &ProcessMessages);

// One recording of a presentation: prepared while the text is being shown and started when it is
// complete. A presentation that ends in between drops the sound it prepared; otherwise the player
// would stay busy with it and no recording could play any more.
class PresentationSpeech
{
public:
    // Drops the sound this object prepared and did not start.
    ~PresentationSpeech();
    // Prepares the recording on the sample player; an empty name or a busy player prepares nothing.
    void Prepare(const QString &Recording);
    // Starts what Prepare prepared; nothing otherwise.
    void Start();
    // Drops what Prepare prepared and did not start; a playing sound plays on.
    void Drop();
    // Once the text is complete: starts what was prepared, or drops it when the presentation was
    // stopped meanwhile. Answers whether it started.
    bool StartUnlessStopped(bool Stopped);
    bool Pending() const { return m_pending; }

private:
    bool m_pending = false;
};

// The mouse pointer hidden over the whole program while a presentation draws, and shown again at
// the latest when this object goes.
class HiddenCursor
{
public:
    ~HiddenCursor() { Hide(false); }
    void Hide(bool Hidden);

private:
    bool m_hidden = false;
};

} // namespace qor

#pragma once

#include "editor/previewtask.h"

#include <QString>

class TXPage;

// What the preview needs of the main window: its page control shown over the list or hidden, and
// the action "Vorschau" that is off while a task is being prepared.
class PreviewView
{
public:
    virtual ~PreviewView() = default;
    virtual bool PageVisible() const = 0;
    // Shows the page and gives it the focus.
    virtual void ShowPage() = 0;
    virtual void HidePage() = 0;
    virtual void SetPreviewEnabled(bool On) = 0;
    virtual void ProcessPendingMessages() = 0;
};

// The preview of training pages: F9, F10 and F11 show the current entry as a typing, multiple-choice
// or context task on the editor's own task pages; the page's commands answer, solve or close it;
// the preview follows the list and the window size.
class PreviewCommands
{
public:
    PreviewCommands(TBibliothek &Library, TXPage &Page, PreviewView &View);

    // F9 (0), F10 (1), F11 (2): the same key closes an unanswered preview of the same entry.
    void Preview(int Kind);
    // A new task of PreviewKind for the current entry.
    void ShowPreview();
    // The page's commands: "close", "solve", "vokabel" + an answer.
    void XPageCommand(const QString &Command);
    // The page's solved event: the task counts as answered.
    void XPageSolved(bool &DoReact);
    // The current entry may have changed (another row, another library, a deletion, an edit the
    // window showed): a shown task of another word gives way to the current entry's.
    void EntryChanged();
    // A window-size command found the page shown: it is shown anew in the new size.
    void ShowAgain();

    // Text is longer than Prefix and begins with it exactly.
    static bool HasCommandPrefix(const QString &Prefix, const QString &Text);

    quint8 PreviewKind = 0; // 0 typing task, 1 multiple choice, 2 context task
    int PreviewIndex = 0;   // the entry the shown task was made for
    bool PreviewAnswered = false;
    PreviewTask Task;

private:
    bool CurrentComplete() const;
    // The shown task was made for the current entry as it stands.
    bool ShowsCurrentEntry() const;

    TBibliothek &m_lib;
    TXPage &m_page;
    PreviewView &m_view;
    bool m_solving = false;
    TVokabel m_shownEntry; // the entry the shown task was made from
};

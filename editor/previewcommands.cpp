#include "editor/previewcommands.h"

#include "engine/baseservices.h"
#include "engine/xpage.h"
#include "platform/uiservices.h"

namespace {

const QString kPages[] = {QStringLiteral("_ed_ein.htx"), QStringLiteral("_ed_mch.htx"),
                          QStringLiteral("_ed_ktx.htx")};

} // namespace

PreviewCommands::PreviewCommands(TBibliothek &Library, TXPage &Page, PreviewView &View)
    : Task(Library), m_lib(Library), m_page(Page), m_view(View)
{
}

bool PreviewCommands::HasCommandPrefix(const QString &Prefix, const QString &Text)
{
    return Text.size() > Prefix.size() && Text.startsWith(Prefix, Qt::CaseSensitive);
}

bool PreviewCommands::CurrentComplete() const
{
    return m_lib.Current >= 0 && m_lib.Current < m_lib.Items.size() && !m_lib.IsIncomplete(m_lib.Current);
}

namespace {

// What a task asks and accepts; the user's score is none of it.
bool sameTask(const TVokabel &a, const TVokabel &b)
{
    return a.Vokabel == b.Vokabel && a.Bedeutung == b.Bedeutung && a.Kontext == b.Kontext &&
           a.BedeutungAnzeigen == b.BedeutungAnzeigen && a.Wortart == b.Wortart && a.Deutsch == b.Deutsch;
}

} // namespace

bool PreviewCommands::ShowsCurrentEntry() const
{
    // The index alone would keep the task of a word that is gone: another library opened, or the
    // entry deleted, leaves another word at the same place.
    return PreviewIndex == m_lib.Current && m_lib.Current >= 0 && m_lib.Current < m_lib.Items.size() &&
           sameTask(m_shownEntry, m_lib.Items[m_lib.Current]);
}

void PreviewCommands::Preview(int Kind)
{
    if (m_view.PageVisible() && PreviewKind == Kind && !PreviewAnswered && ShowsCurrentEntry()) {
        m_view.HidePage();
        return;
    }
    PreviewKind = quint8(qBound(0, Kind, 2));
    // A task for an entry without word or meaning would ask nothing (the trailing entry, say).
    if (!CurrentComplete()) {
        m_view.HidePage();
        ShowMessageBox(QStringLiteral(u"Für die Vorschau braucht die Vokabel ein Wort und eine Bedeutung!"),
                       qor::MB_ICONEXCLAMATION);
        return;
    }
    ShowPreview();
}

void PreviewCommands::ShowPreview()
{
    m_view.SetPreviewEnabled(false);
    Task.PreparePreviewTask();
    PreviewAnswered = false;
    PreviewIndex = m_lib.Current;
    m_shownEntry = m_lib.Aufgaben[0].Vokabel;
    if (!Task.BuildTask(PreviewKind)) {
        m_view.HidePage();
        m_view.SetPreviewEnabled(true);
        ShowMessageBox(QStringLiteral(u"Kein (gültiger) Kontext vorhanden!"), qor::MB_ICONSTOP);
        return;
    }
    m_page.SetXFile(kPages[PreviewKind]);
    m_view.ShowPage();
    m_view.ProcessPendingMessages();
    m_view.SetPreviewEnabled(true);
}

void PreviewCommands::XPageCommand(const QString &Command)
{
    if (Command == QLatin1String("close")) {
        m_view.HidePage();
    } else if (Command == QLatin1String("solve")) {
        // Solving lets messages run: a second "solve" meanwhile must not start another.
        if (m_solving)
            return;
        if (PreviewAnswered) {
            ShowPreview();
            return;
        }
        m_solving = true;
        PreviewAnswered = true;
        // The multiple-choice page holds no exercise of the page's own: the task marks its answer.
        if (PreviewKind == PreviewTask::Choice)
            Task.ShowChoiceSolution();
        else
            m_page.SolveAll();
        m_solving = false;
    } else if (HasCommandPrefix(QStringLiteral("vokabel%"), Command)) {
        m_view.ProcessPendingMessages();
    } else if (HasCommandPrefix(QStringLiteral("vokabel"), Command)) {
        Task.PreviewAnswer(Command.mid(7));
        PreviewAnswered = true;
    }
}

void PreviewCommands::XPageSolved(bool &DoReact)
{
    // DoReact stays as the page set it: its own solving praises, "solve" does not.
    Q_UNUSED(DoReact)
    PreviewAnswered = true;
}

void PreviewCommands::EntryChanged()
{
    if (!m_view.PageVisible() || ShowsCurrentEntry())
        return;
    if (!CurrentComplete())
        m_view.HidePage();
    else
        ShowPreview();
}

void PreviewCommands::ShowAgain()
{
    if (CurrentComplete())
        ShowPreview();
}

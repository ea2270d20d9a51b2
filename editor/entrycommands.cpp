/*
 * Carries out the editor's commands on the entries: moving, inserting, deleting, sorting, mixing
 * and searching. Commands change the library first and then tell the view, with RefreshList ahead
 * of any selection when the number of rows may have changed. Moves go out as SelectRow; RowChanged
 * decides whether the current entry may be left, and sets Current and LastNode together. A move
 * can therefore be refused, which is why WSuchen looks at Current again afterwards.
 */
#include "editor/entrycommands.h"

#include "engine/baseservices.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/uiservices.h"

using namespace qor;

EntryCommands::EntryCommands(TBibliothek &library, EntryListView &view) : m_lib(library), m_view(view) {}

void EntryCommands::RefreshList()
{
    m_view.SetRowCount(m_lib.VocCount(true));
}

void EntryCommands::ShowFirst()
{
    // Row 0 may already be selected while its content is new, so the entry is then shown directly
    // instead of relying on a change of selection.
    if (m_view.SelectedRow() == 0)
        m_view.ShowEntry();
    else
        m_view.SelectRow(0);
}

void EntryCommands::GoToEntry(int Index)
{
    m_view.SelectRow(Index);
    processPendingMessages();
}

bool EntryCommands::RowChanged(int Row)
{
    if (Row < 0)
        return false;
    const int current = m_lib.Current;
    // An incomplete entry holds the user only if the one after it is complete. With entry 3
    // incomplete, leaving is refused while entry 4 is complete and allowed while entry 4 is
    // incomplete too.
    if (Row != current && m_lib.IsIncomplete(current) && !m_lib.IsIncomplete(current + 1)) {
        ShowMessageBox(QStringLiteral(u"Die aktuelle Vokabel ist leer oder unvollständig!\r"
                                      u"Bitte vervollständigen oder löschen Sie die Vokabel."));
        // Back to the row accepted last. If that is the current one, a renewed call passes the
        // test above without a second message.
        if (LastNode >= 0)
            m_view.SelectRow(LastNode);
        m_view.ShowEntry();
        return false;
    }
    m_lib.Current = Row;
    LastNode = Row;
    // Both rows change their look: the one just left and the one now current.
    m_view.RepaintRow(current);
    m_view.RepaintRow(Row);
    m_view.EntryChanged();
    m_view.ShowEntry();
    return true;
}

void EntryCommands::goLeft()
{
    if (m_lib.Current > 0)
        m_view.SelectRow(m_lib.Current - 1);
}

bool EntryCommands::goRight()
{
    // The count includes the empty entry at the end, so this is the row of that entry.
    const int lastRow = m_lib.VocCount(true) - 1;
    if (m_lib.Current >= lastRow) {
        if (m_lib.IsIncomplete(m_lib.Current)) {
            ShowMessageBox(QStringLiteral("Ende der Bibliothek erreicht!"));
            return false;
        }
        // A complete last entry gets an empty successor, and the view must know the new row before
        // it is selected below.
        m_lib.AppendEmpty();
        RefreshList();
    }
    m_view.FocusWord();
    m_view.SelectRow(m_lib.Current + 1);
    return true;
}

void EntryCommands::DelVocX()
{
    m_lib.DeleteCurrent();
    // The library always ends with its empty entry, also after that very entry was deleted.
    if (m_lib.Items.isEmpty() || !TVocLib::VocIncomplete(m_lib.Items.last()))
        m_lib.AppendEmpty();
    RefreshList();
    const int lastRow = m_lib.VocCount(true) - 1;
    // The last entry deleted: the current index would point past the end.
    if (m_lib.Current > lastRow) {
        m_lib.Current = lastRow;
        LastNode = lastRow;
    }
    m_view.ShowEntry();
    // On the last row the selection is set as well, since the row selected before may no longer
    // exist.
    if (m_lib.Current >= lastRow)
        m_view.SelectRow(lastRow);
}

bool EntryCommands::EinVorX()
{
    // When the library refuses, list and focus stay as they are.
    if (!m_lib.InsertBefore())
        return false;
    RefreshList();
    m_view.ShowEntry();
    m_view.FocusWord();
    return true;
}

void EntryCommands::EinNachX()
{
    goRight();
    EinVorX();
}

bool EntryCommands::SortX()
{
    if (m_lib.FirstIncomplete() >= 0) {
        ShowMessageBox(QStringLiteral(u"Die Bibliothek enthält eine unvollständige Vokabel!\r"
                                      u"Bitte vervollständigen oder löschen Sie diese Vokabel."));
        return false;
    }
    const quint32 start = timeGetTime();
    const int nG = m_lib.CountByLanguage(true);
    const int nF = m_lib.CountByLanguage(false);
    if (nG == 0 && nF == 0)
        return true;
    if (nG >= 1 && nF >= 1) {
        // Moves the entries with Deutsch unset to the front, as the two sorts below work on
        // separate ranges. For the order G F G F, nF is 2: entry 0 is misplaced, next skips the G
        // at 2 and stops at 3, and the exchange gives F F G G.
        const int count = nF + nG;
        int next = nF;
        for (int i = 0; i < nF; ++i) {
            if (!m_lib.Items[i].Deutsch)
                continue;
            while (next < count && m_lib.Items[next].Deutsch)
                ++next;
            if (next >= count)
                break;
            m_lib.Exchange(i, next++);
            // The new order must reach the file even when neither group needs sorting.
            m_lib.Modified = true;
        }
    }
    // Both bounds are inclusive; a group of one entry needs no sorting.
    if (nF > 1)
        m_lib.Sort(0, nF - 1);
    if (nG > 1)
        m_lib.Sort(nF, nF + nG - 1);
    m_view.RepaintList();
    ShowFirst();
    m_view.SetSortStatus(QStringLiteral("Sortiert in %1 ms").arg(timeGetTime() - start));
    return true;
}

void EntryCommands::MixX()
{
    m_lib.Mix();
    m_view.RepaintList();
    ShowFirst();
}

void EntryCommands::TurnX()
{
    m_lib.Turn(true);
    RefreshList();
    ShowFirst();
}

void EntryCommands::TurnXAb()
{
    m_lib.Turn(false);
    RefreshList();
    // Unlike TurnX, this leaves the selection where it is and only redraws the rows.
    m_view.RepaintList();
}

int EntryCommands::DoublesX()
{
    m_view.SetBusyCursor(true);
    const quint32 start = timeGetTime();
    const int n = m_lib.RemoveDoubles(true);
    m_view.SetCaption(QStringLiteral(">>> %1 ms").arg(timeGetTime() - start));
    m_view.SetBusyCursor(false);
    RefreshList();
    // The first row becomes current: the old current index may lie past the shortened list.
    if (m_lib.Current >= m_lib.VocCount(true))
        m_lib.Current = 0;
    ShowFirst();
    ShowMessageBox(n == 1 ? QStringLiteral("1 doppelte Vokabel wurde entfernt!")
                          : QString::number(n) + QStringLiteral(" doppelte Vokabeln wurden entfernt!"),
                   MB_ICONINFORMATION);
    return n;
}

void EntryCommands::StartSearch(const QString &Text, bool CaseSensitive)
{
    // Starts a new search at -1, before the first entry. Search keeps the index found, so further
    // calls of WSuchen continue from there.
    Search.Index = -1;
    Search.Text = Text;
    Search.CaseSensitive = CaseSensitive;
    WSuchen();
}

bool EntryCommands::WSuchen()
{
    m_lib.SearchNext(Search);
    if (!Search.Found) {
        ShowMessageBox(QStringLiteral("Suche blieb erfolglos!"));
        return false;
    }
    GoToEntry(Search.Index);
    processPendingMessages();
    // Only when the list could move there: an entry that may not be left keeps the record panel.
    if (m_lib.Current == Search.Index)
        m_view.SelectInField(Search.Field, Search.Position - 1, int(Search.Text.size()));
    return true;
}

bool EntryCommands::GoToText(const QString &Text)
{
    bool number = false;
    // A number is taken as an entry's place counted from 1: "12" goes to index 11. One out of
    // range finds nothing and is not tried as a prefix.
    const int n = Text.trimmed().toInt(&number);
    int index = -1;
    if (number) {
        if (n >= 1 && n <= m_lib.VocCount(false))
            index = n - 1;
    } else {
        index = m_lib.FindByPrefix(Text);
    }
    if (index >= 0)
        GoToEntry(index);
    processPendingMessages();
    return index >= 0;
}

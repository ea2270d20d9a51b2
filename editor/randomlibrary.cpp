#include "editor/randomlibrary.h"

#include "coursedata/bibliothek.h"
#include "coursedata/xdatabase.h"
#include "editor/dictionarycommands.h"
#include "editor/entrycommands.h"
#include "editor/smalldialogs.h"
#include "engine/baseservices.h"
#include "platform/clock.h"
#include "platform/uiservices.h"

namespace qor {

namespace {

class LookupOff
{
public:
    explicit LookupOff(DictionaryCommands &dict) : m_dict(dict), m_was(dict.AlwaysLookup())
    {
        m_dict.SetAlwaysLookup(false);
    }
    ~LookupOff() { m_dict.SetAlwaysLookup(m_was); }
    LookupOff(const LookupOff &) = delete;
    LookupOff &operator=(const LookupOff &) = delete;

private:
    DictionaryCommands &m_dict;
    bool m_was;
};

} // namespace

bool fillRandomLibrary(const RandomLibraryChoice &choice, DictionaryCommands &dictionary,
                       EntryCommands &entries)
{
    TBibliothek &lib = dictionary.Library();
    TXDatabase &db = dictionary.Dictionary();
    DictionaryLinkView &view = dictionary.View();
    auto clearEntry = [&lib] {
        lib.SetVokabel(-1, QString());
        lib.SetBedeutung(-1, 0, QString());
        lib.SetBedeutung(-1, 1, QString());
    };
    bool drawn = true;
    {
        LookupOff lookupOff(dictionary);
        // A dictionary entry without word or meanings cannot stand in a library: it is drawn again,
        // so that the library gets the size asked for. A dictionary of little else must still end.
        const qint64 maxDraws = qint64(choice.Size) * 100 + 1000;
        qint64 draws = 0;
        for (int made = 0; made < choice.Size;) {
            db.SetDirection(random(101) > choice.Percent);
            // Without such a check an empty direction, or one with nothing but phrases, adverbs and
            // prepositions while idioms are not wanted, would be drawn from for ever.
            if (++draws > maxDraws || !db.RandomEntry(choice.Idioms)) {
                ShowMessageBox(QStringLiteral(u"Das Wörterbuch %1 enthält keine Einträge, aus denen eine "
                                              u"Zufallsbibliothek erzeugt werden kann.")
                                   .arg(db.DirectionName()));
                drawn = false;
                break;
            }
            view.ProcessPendingMessages();
            if (db.GetVokabel(-1).isEmpty() || db.GetBedeutung(-1).isEmpty())
                continue;
            if (lib.GetDeutsch(-1) != db.IsGermanFrench()) {
                lib.SetDeutsch(-1, db.IsGermanFrench());
                view.ShowEntry();
            }
            dictionary.CopyDBX();
            view.ProcessPendingMessages();
            if (lib.IsIncomplete(-1)) {
                clearEntry();
                continue;
            }
            entries.goRight();
            ++made;
            view.ProcessPendingMessages();
        }
        if (lib.IsIncomplete(-1))
            clearEntry();
        if (drawn && choice.Sorted)
            entries.SortX();
        entries.RefreshList();
        entries.ShowFirst();
    }
    return drawn;
}

} // namespace qor

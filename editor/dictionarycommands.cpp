#include "editor/dictionarycommands.h"

#include "coursedata/bibliothek.h"
#include "coursedata/lookupkey.h"
#include "coursedata/meanings.h"
#include "coursedata/wordgender.h"
#include "coursedata/xdatabase.h"
#include "editor/entrycomparison.h"
#include "editor/meaningalignment.h"
#include "engine/baseservices.h"
#include "platform/uiservices.h"

#include <algorithm>
#include <utility>

using namespace qor;

namespace {

// Sets a flag for a scope and restores it, also when an exception passes.
class FlagScope
{
public:
    FlagScope(bool &flag, bool value) : m_flag(flag), m_old(std::exchange(flag, value)) {}
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

} // namespace

DictionaryCommands::DictionaryCommands(TBibliothek &library, TXDatabase &dictionary, DictionaryLinkView &view)
    : m_lib(library), m_db(dictionary), m_view(view)
{
}

void DictionaryCommands::SetAlwaysLookup(bool on)
{
    const bool switchedOn = on && !m_alwaysLookup;
    m_alwaysLookup = on;
    m_view.AlwaysLookupChanged(on);
    if (switchedOn)
        LookUp();
}

void DictionaryCommands::LookUp()
{
    const bool german = m_lib.GetDeutsch(-1);
    if (german != m_db.IsGermanFrench())
        m_db.SetDirection(german);
    m_view.UpdateDirectionCaption();
    m_db.BrowseToKey(m_lib.GetVokabel(-1), m_lib.GetWortart(-1) + 1);
}

void DictionaryCommands::RecordEdited(bool needsWord)
{
    if (m_alwaysLookup && !Busy && (!needsWord || !m_lib.GetVokabel(-1).isEmpty()))
        LookUp();
}

bool DictionaryCommands::HoldsEntryWord() const
{
    const QString word = m_lib.GetVokabel(-1);
    // "(le) livre" is not "livre (f)": a gender both name tells homographs apart.
    if (m_lib.GetDeutsch(-1) == m_db.IsGermanFrench())
        return SameWordAndGender(word, m_db.GetVokabel(-1));
    // The dictionary faces the other way: the word is one of its meanings.
    QStringList meanings;
    SplitMeaningList(m_db.GetBedeutung(-1), meanings);
    return std::any_of(meanings.begin(), meanings.end(),
                       [&](const QString &m) { return SameWordAndGender(word, m); });
}

void DictionaryCommands::CopyDBX()
{
    if (m_db.Count() == 0) {
        ShowMessageBox(QStringLiteral(u"Das Wörterbuch %1 ist leer: es gibt nichts zu kopieren.")
                           .arg(m_db.DirectionName()));
        return;
    }
    if (!m_db.EntryComplete())
        return;
    const QString before = m_lib.GetVokabel(-1);
    // Only the entry's own word is copied from; another word in its place would lose the entry.
    const bool sameSide = m_lib.GetDeutsch(-1) == m_db.IsGermanFrench();
    if (!before.trimmed().isEmpty() && sameSide && SameLookupKey(before, m_db.GetVokabel(-1)) &&
        !GendersAgree(before, m_db.GetVokabel(-1))) {
        ShowMessageBox(
            QStringLiteral(u"„%1“ im Wörterbuch %2 hat ein anderes Geschlecht als die Vokabel „%3“.\r"
                           u"Es wurde nichts kopiert.")
                .arg(m_db.GetVokabel(-1), m_db.DirectionName(), before));
        return;
    }
    if (!before.trimmed().isEmpty() && !HoldsEntryWord()) {
        ShowMessageBox(
            QStringLiteral(u"Die Vokabel „%1“ ist nicht im Wörterbuch %2.\rEs wurde nichts kopiert.")
                .arg(before, m_db.DirectionName()));
        return;
    }
    FlagScope busy(Busy, true);
    // The same word keeps the author's spelling ("(le) père" rather than "père (m)"), and the
    // meanings the entry already holds keep theirs ("(der) Vater" rather than "Vater"); those the
    // dictionary lacks come after the dictionary's, so that no copy loses one.
    const QString word = !before.trimmed().isEmpty() ? before
                         : sameSide                  ? m_db.GetVokabel(-1)
                                                     : m_db.GetBedeutung(-1);
    const QString own = JoinMeanings({m_lib.GetBedeutung(-1, 0), m_lib.GetBedeutung(-1, 1)});
    const QString source = meaningsToCopy(sameSide ? m_db.GetBedeutung(-1) : m_db.GetVokabel(-1), own);
    m_lib.SetVokabel(-1, word);
    const CopiedMeanings m = copyMeanings(source, m_lib.GetBedeutung(-1, 0), m_lib.GetBedeutung(-1, 1));
    m_lib.SetBedeutung(-1, 0, m.first);
    m_lib.SetBedeutung(-1, 1, m.second);
    m_view.ShowEntry();
    const bool contexts = !m_lib.GetKontext(-1, 0).isEmpty() || !m_lib.GetKontext(-1, 1).isEmpty();
    if (contexts && word != before &&
        ShowMessageBox(QStringLiteral(u"Auch Kontext(e) löschen?"), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        m_lib.SetKontext(-1, 0, QString());
        m_lib.SetKontext(-1, 1, QString());
    }
    m_lib.SetWortart(-1, quint8(qBound(0, m_db.GetWortart(-1) - 1, 7)));
    m_view.ShowEntry();
}

void DictionaryCommands::AddToDictionary(const QString &word, const QString &meanings, int wordClass)
{
    const bool german = m_lib.GetDeutsch(-1);
    if (german != m_db.IsGermanFrench())
        m_db.SetDirection(german);
    // A word the dictionary holds already, in whatever form, is not added twice.
    const int type = wordClass + 1;
    const int there = m_db.FindKey(word, type);
    if (there < 0 || m_db.GetWortart(there) != type || !GendersAgree(word, m_db.GetVokabel(there)))
        m_db.InsertSorted(word, meanings, quint8(type));
    LookUp();
}

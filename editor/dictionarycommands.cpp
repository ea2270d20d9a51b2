#include "editor/dictionarycommands.h"

#include "coursedata/bibliothek.h"
#include "coursedata/xdatabase.h"
#include "editor/entrycomparison.h"
#include "engine/baseservices.h"
#include "platform/uiservices.h"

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
    m_db.BrowseTo(m_lib.GetVokabel(-1), m_lib.GetWortart(-1) + 1);
}

void DictionaryCommands::RecordEdited(bool needsWord)
{
    if (m_alwaysLookup && !Busy && (!needsWord || !m_lib.GetVokabel(-1).isEmpty()))
        LookUp();
}

void DictionaryCommands::CopyDBX()
{
    FlagScope busy(Busy, true);
    const QString before = m_lib.GetVokabel(-1);
    const bool sameSide = m_lib.GetDeutsch(-1) == m_db.IsGermanFrench();
    const QString word = sameSide ? m_db.GetVokabel(-1) : m_db.GetBedeutung(-1);
    const QString source = sameSide ? m_db.GetBedeutung(-1) : m_db.GetVokabel(-1);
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
    m_db.InsertSorted(word, meanings, quint8(wordClass + 1));
    LookUp();
}

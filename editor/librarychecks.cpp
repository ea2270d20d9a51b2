#include "editor/librarychecks.h"

#include "coursedata/bibliothek.h"
#include "coursedata/lookupkey.h"
#include "coursedata/meanings.h"
#include "coursedata/texthelpers.h"
#include "coursedata/voclib.h"
#include "coursedata/wordgender.h"
#include "coursedata/xdatabase.h"
#include "editor/dictionarycommands.h"
#include "editor/entrycomparison.h"
#include "editor/meaningalignment.h"
#include "engine/baseservices.h"
#include "platform/uiservices.h"

#include <algorithm>
#include <array>

using namespace qor;

namespace {

const QString CR = QStringLiteral("\r");

// The library entry's meanings as one list.
QString meaningsOf(const TBibliothek &lib, int n)
{
    const QString m0 = lib.GetBedeutung(n, 0), m1 = lib.GetBedeutung(n, 1);
    return m1.isEmpty() ? m0 : m0 + QStringLiteral("; ") + m1;
}

QString appendMeanings(const QString &list, const QString &more)
{
    return list.isEmpty() ? more : list + QStringLiteral("; ") + more;
}

// The first lines of the question and of the report when the meanings differ.
QString differentMeanings(const QString &library, const QString &dictionary)
{
    return QStringLiteral(u"Diese Vokabel hat andere Bedeutungen als") + CR +
           QStringLiteral(u"der entsprechende Eintrag im Wörterbuch!") + CR + CR + QStringLiteral(">") +
           library + QStringLiteral("<\r\n>") + dictionary + QStringLiteral("<");
}

void reportWordClasses()
{
    ShowMessageBox(QStringLiteral(u"Möglicher Fehler bei den Wortarten entdeckt."), MB_ICONINFORMATION);
}

// "?" stands for meanings still to be filled in, also for a word the dictionary knows: the checks fill
// them from the dictionary instead of offering "?" as a meaning of its own.
int compareForCheck(const QString &keyA, const QString &meanings, const QString &keyB,
                    const QString &dictionary)
{
    const int answer = CompareEntries(keyA, meanings, keyB, dictionary);
    return answer == MeaningsDiffer && meanings == QLatin1String("?") ? MeaningsUnknown : answer;
}

// The comparison key of an entry: its word class as one digit and its word's folded look-up key.
QString entryKey(int wordClass, const QString &word)
{
    return QString::number(wordClass) + FoldedLookupKey(word);
}

// The line of the aligning's message that tells how many entries took meanings from the dictionary.
QString extendedSoFar(int entries)
{
    if (entries == 0)
        return {};
    return CR + QStringLiteral(u"Bedeutungen aus dem Wörterbuch ergänzt bei %1.")
                    .arg(countedNoun(entries, u"Vokabel", u"Vokabeln"));
}

// The dictionary entry's key; empty, as for a word the dictionary lacks, when the entry is a homograph
// of another gender ("livre (f)" for "(le) livre").
QString dictionaryKey(int wordClass, const QString &dictionaryWord, const QString &libraryWord)
{
    return GendersAgree(libraryWord, dictionaryWord) ? entryKey(wordClass, dictionaryWord) : QString();
}

bool askYes(const QString &text, int icon = MB_ICONQUESTION)
{
    return ShowMessageBox(text, MB_YESNO | icon) == IDYES;
}

} // namespace

// Marks a check as running for its whole length, also when it ends by an exception.
class LibraryChecks::Running
{
public:
    explicit Running(LibraryChecks &checks) : m_checks(checks)
    {
        m_checks.m_running = true;
        m_checks.m_dict.View().CheckRunningChanged(true);
    }
    ~Running()
    {
        m_checks.m_running = false;
        m_checks.m_dict.View().CheckRunningChanged(false);
    }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;

private:
    LibraryChecks &m_checks;
};

LibraryChecks::LibraryChecks(DictionaryCommands &dictionary) : m_dict(dictionary) {}

int LibraryChecks::lastComplete() const
{
    const TBibliothek &lib = m_dict.Library();
    for (int i = lib.VocCount(true) - 1; i >= 0; --i)
        if (!lib.IsIncomplete(i))
            return i;
    return -1;
}

bool LibraryChecks::offerNewWord(const QString &word, const QString &meanings, int wordClass)
{
    if (!m_dict.WBAutomatik && !askYes(QStringLiteral(u"Diese Vokabel ist (noch) nicht im Wörterbuch!") + CR +
                                           QStringLiteral(u"Soll sie ins Wörterbuch aufgenommen werden???"),
                                       MB_ICONINFORMATION))
        return false;
    m_dict.AddToDictionary(word, meanings, wordClass);
    return true;
}

void LibraryChecks::BibliothekKontrollieren()
{
    if (m_running)
        AbortRequested = true;
    else
        Kontrollieren();
}

void LibraryChecks::Kontrollieren()
{
    if (m_running)
        return;
    Running running(*this);
    TBibliothek &lib = m_dict.Library();
    TXDatabase &db = m_dict.Dictionary();
    DictionaryLinkView &view = m_dict.View();
    m_dict.SetAlwaysLookup(true);
    AbortRequested = false;
    m_dict.LookUp();

    const int last = lastComplete();
    bool passed = true;
    for (int i = lib.Current; passed && i <= last; ++i) {
        if (AbortRequested)
            break;
        view.GoToEntry(i);
        if (lib.Current != i) // the list kept an incomplete entry
            return;
        m_dict.LookUp();
        const QString w = lib.GetVokabel(-1);
        const QString m = meaningsOf(lib, -1);
        const QString d = db.GetBedeutung(-1);
        const int wordClass = lib.GetWortart(-1);
        const QString keyA = w.isEmpty() ? QString() : entryKey(wordClass, w);
        const QString keyB = dictionaryKey(db.GetWortart(-1) - 1, db.GetVokabel(-1), w);
        switch (compareForCheck(keyA, m, keyB, d)) {
        case NotInDictionary:
            passed = offerNewWord(w, m, wordClass);
            break;
        case MeaningsUnknown:
            // "?" is filled from the word's own dictionary entry; a word the dictionary lacks has
            // nothing to copy from and nothing to add, and is passed over as the quick check does.
            if (m_dict.HoldsEntryWord()) {
                m_dict.CopyDBX();
                view.ProcessPendingMessages();
            }
            break;
        case WordClassesDiffer:
            reportWordClasses();
            passed = false;
            break;
        case MeaningsDiffer: {
            QString lm = m, dm = d;
            SameMeaningKeys(lm, dm, true);
            const QString m1 = lib.GetBedeutung(-1, 1);
            if (!lm.isEmpty() && !dm.isEmpty()) {
                passed = askYes(differentMeanings(lm, dm) + CR + CR +
                                QStringLiteral("Sollen beide erweitert werden?"));
                if (passed) {
                    lib.SetBedeutung(-1, 1, appendMeanings(m1, dm));
                    db.SetBedeutung(-1, d + QStringLiteral("; ") + lm);
                }
            } else if (!lm.isEmpty()) {
                passed = askYes(QStringLiteral(u"Folgende Bedeutungen sind noch nicht im Wörterbuch:") + CR +
                                CR + QStringLiteral(">") + lm + QStringLiteral("<") + CR + CR +
                                QStringLiteral(u"Sollen sie übernommen werden?"));
                if (passed)
                    db.SetBedeutung(-1, d + QStringLiteral("; ") + lm);
            } else {
                passed = askYes(QStringLiteral(u"Das Wörterbuch kennt folgende weitere Bedeutungen:") + CR +
                                CR + QStringLiteral(">") + dm + QStringLiteral("<") + CR + CR +
                                QStringLiteral(u"Sollen sie übernommen werden?"));
                if (passed)
                    lib.SetBedeutung(-1, 1, appendMeanings(m1, dm));
            }
            view.ShowEntry();
            break;
        }
        default:
            break;
        }
    }
    if (AbortRequested) {
        ShowMessageBox(QStringLiteral("Kontrolle wurde abgebrochen."), MB_ICONINFORMATION);
        AbortRequested = false;
    } else if (passed) {
        ShowMessageBox(QStringLiteral("Kontrolle beendet."), MB_ICONINFORMATION);
    }
}

void LibraryChecks::XPressCon()
{
    if (m_running)
        return;
    Running running(*this);
    TBibliothek &lib = m_dict.Library();
    TXDatabase &db = m_dict.Dictionary();
    DictionaryLinkView &view = m_dict.View();
    const int last = lastComplete();
    for (int i = lib.Current; i <= last; ++i) {
        const bool german = lib.GetDeutsch(i);
        if (german != db.IsGermanFrench()) {
            db.SetDirection(german);
            view.ProcessPendingMessages();
        }
        const QString w = lib.GetVokabel(i);
        const int wordClass = lib.GetWortart(i);
        const int k = db.FindKey(w, wordClass + 1);
        const QString m = meaningsOf(lib, i);
        const QString keyA = w.isEmpty() ? QString() : entryKey(wordClass + 1, w);
        const QString keyB = k >= 0 ? dictionaryKey(db.GetWortart(k), db.GetVokabel(k), w) : QString();
        const QString d = k >= 0 ? db.GetBedeutung(k) : QString();
        const int answer = compareForCheck(keyA, m, keyB, d);
        if (answer == EntriesAgree || answer == MeaningsUnknown)
            continue;
        view.GoToEntry(i);
        if (lib.Current != i)
            return;
        if (answer == NotInDictionary) {
            if (!offerNewWord(w, m, wordClass))
                return;
        } else if (answer == WordClassesDiffer) {
            reportWordClasses();
            return;
        } else {
            ShowMessageBox(differentMeanings(m, d));
            return;
        }
    }
    ShowMessageBox(QStringLiteral("Kontrolle beendet."), MB_ICONINFORMATION);
}

void LibraryChecks::Kontexteabgleichen()
{
    if (m_running)
        return;
    Running running(*this);
    TBibliothek &lib = m_dict.Library();
    TXDatabase &db = m_dict.Dictionary();
    DictionaryLinkView &view = m_dict.View();
    view.ProcessPendingMessages();
    m_dict.LookUp();
    const int start = lib.Current;
    const int last = lastComplete();
    int extended = 0; // entries that took meanings from the dictionary
    // Where it stops and why, so that the author finds the entry to mend.
    auto stop = [&](const QString &why) {
        ShowMessageBox(QStringLiteral(u"Kontexte abgleichen: angehalten bei Vokabel %1 „%2“.")
                               .arg(lib.Current + 1)
                               .arg(lib.GetVokabel(-1)) +
                           CR + why,
                       MB_ICONINFORMATION);
    };
    for (int i = start; i <= last; ++i) {
        if (i > start) {
            view.GoToEntry(i);
            if (lib.Current != i) // the list kept an incomplete entry and said so
                return;
            m_dict.LookUp();
        }
        view.ProcessPendingMessages();
        // "grand, e" names the feminine ending as "grand, -e".
        QString w = lib.GetVokabel(-1).trimmed();
        if (w.endsWith(QLatin1String(", e")))
            w.insert(w.size() - 1, u'-');
        if (w != lib.GetVokabel(-1)) {
            lib.SetVokabel(-1, w);
            view.ShowEntry();
            // As the word field's own change does.
            m_dict.RecordEdited(false);
        }
        view.ProcessPendingMessages();
        for (int k = 0; k < 2; ++k) {
            QString context = lib.GetKontext(-1, k);
            const bool valid = RepairContextBrackets(context);
            if (context != lib.GetKontext(-1, k)) {
                lib.SetKontext(-1, k, context);
                view.ShowEntry();
            }
            if (!valid) {
                stop(QStringLiteral(u"Kontext %1: „%2“").arg(k + 1).arg(context) + CR +
                     QStringLiteral(
                         u"Die Lücke muss genau einmal in [eckigen] oder (runden) Klammern stehen.") +
                     extendedSoFar(extended));
                return;
            }
        }

        const QString dw = db.GetVokabel(-1);
        const int dClass = db.GetWortart(-1) - 1;
        // A capital the dictionary writes small.
        if (!w.isEmpty() && !dw.isEmpty() && w[0] != dw[0] &&
            QStringView(dw).mid(1).startsWith(QStringView(w).mid(1)) && w[0] == dw[0].toUpper() &&
            dw[0] == w[0].toLower())
            w[0] = dw[0];
        lib.SetVokabel(-1, w);
        view.ShowEntry();
        // The same word as the dictionary's, however each writes it ("(la) famille", "famille (f)").
        if (!SameLookupKey(w, dw)) {
            stop(QStringLiteral(u"Diese Vokabel ist nicht im Wörterbuch %1.").arg(db.DirectionName()) +
                 extendedSoFar(extended));
            return;
        }
        if (!GendersAgree(w, dw)) {
            stop(QStringLiteral(u"Das Wörterbuch %1 hat dieses Wort nur mit einem anderen Geschlecht: „%2“.")
                     .arg(db.DirectionName(), dw) +
                 extendedSoFar(extended));
            return;
        }
        // A word without its article takes the dictionary's gender mark and word class; a noun the
        // dictionary holds only in another class takes that class.
        static const std::array<QLatin1String, 5> genders = {QLatin1String(" (m)"), QLatin1String(" (f)"),
                                                             QLatin1String(" (mf)"), QLatin1String(" (mpl)"),
                                                             QLatin1String(" (fpl)")};
        const bool genderAdded = std::any_of(genders.begin(), genders.end(),
                                             [&](QLatin1String gender) { return dw == w + gender; });
        int wordClass = lib.GetWortart(-1);
        if (genderAdded ||
            (wordClass != dClass && wordClass == 0 && !SameLookupKey(db.NeighbourWord(-1), dw) &&
             !SameLookupKey(db.NeighbourWord(1), dw)))
            wordClass = qBound(0, dClass, 7);
        if (wordClass != dClass) {
            stop(QStringLiteral(u"Die Wortart (%1) ist im Wörterbuch eine andere (%2).")
                     .arg(WortartLang[size_t(qBound(0, wordClass, 7))],
                          WortartLang[size_t(qBound(0, dClass, 7))]) +
                 extendedSoFar(extended));
            return;
        }
        // The dictionary may add meanings, but an entry whose meaning it lacks is the author's to mend:
        // nothing of it changes.
        const AlignedMeanings meanings =
            alignMeanings(lib.GetBedeutung(-1, 0), lib.GetBedeutung(-1, 1), db.GetBedeutung(-1));
        if (!meanings.lacking.isEmpty()) {
            stop(QStringLiteral(u"Das Wörterbuch %1 kennt %2 dieser Vokabel nicht: „%3“.")
                     .arg(db.DirectionName(),
                          meanings.lacking.size() == 1 ? QStringLiteral("die Bedeutung")
                                                       : QStringLiteral("die Bedeutungen"),
                          meanings.lacking.join(QStringLiteral(u"“, „"))) +
                 extendedSoFar(extended));
            return;
        }
        if (genderAdded)
            lib.SetVokabel(-1, dw);
        lib.SetWortart(-1, quint8(wordClass));
        lib.SetBedeutung(-1, 0, meanings.first);
        lib.SetBedeutung(-1, 1, meanings.second);
        extended += meanings.added.isEmpty() ? 0 : 1;
        view.ShowEntry();
    }
    ShowMessageBox(QStringLiteral(u"Kontexte abgleichen: bis zur letzten Vokabel abgeglichen.") +
                       extendedSoFar(extended),
                   MB_ICONINFORMATION);
}

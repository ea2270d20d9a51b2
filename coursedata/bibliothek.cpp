/*
 * Keeps a vocabulary list in memory and edits, sorts, searches, imports and names it. The entries
 * lie in Items, and editing expects an incomplete entry at the end for the next word; Import, Turn
 * and RemoveDoubles put it back when their work has removed it. Import reads a text file whole,
 * splits it with textLines and hands it to ImportLines, which fills entries column by column.
 * ChooseAlternatives draws the wrong answers of a task from the same list and then from Res. Turn
 * and RemoveDoubles pump messages while they run, so the list may change under their loops.
 */
#include "coursedata/bibliothek.h"

#include "coursedata/collation.h"
#include "coursedata/coursemessage.h"
#include "coursedata/currentuser.h"
#include "coursedata/meanings.h"
#include "coursedata/res.h"
#include "coursedata/texthelpers.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/readlimits.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

#include <vector>

TBibliothek *Bibliothek = nullptr;

namespace {

// Word first, then Wortart, then the meanings, joined without separators: "port" of Wortart 1
// meaning "Hafen" gives "port1Hafen". Equal words are thus ordered by Wortart and then by meaning.
QString sortKey(const TVokabel &v)
{
    return v.Vokabel + QString::number(v.Wortart) + v.Bedeutung[0] + v.Bedeutung[1];
}

const QString &searchField(const TVokabel &v, int field)
{
    // The function returns a reference, so the empty result for an unknown field needs an object
    // that outlives the call.
    static const QString none;
    switch (field) {
    case 0:
        return v.Vokabel;
    case 1:
        return v.Bedeutung[0];
    case 2:
        return v.Bedeutung[1];
    case 3:
        return v.Kontext[0];
    case 4:
        return v.Kontext[1];
    default:
        return none;
    }
}

// The first hit of text in field from position from (counted from 1), or 0.
int findInField(const QString &field, const QString &text, int from, bool caseSensitive)
{
    if (caseSensitive)
        return int(field.indexOf(text, from - 1)) + 1;
    // Compares a window of the text's length at each position: "SO" in "maison" passes "ma", "ai"
    // and "is" and is found at 4. The loop's bound keeps the window inside the field.
    const qsizetype n = text.size();
    for (qsizetype p = from; p <= field.size() - n + 1; ++p)
        if (qor::sameText(QStringView(field).sliced(p - 1, n), text))
            return int(p);
    return 0;
}

QString meaningList(const TVokabel &v)
{
    return v.Bedeutung[1].isEmpty() ? v.Bedeutung[0] : v.Bedeutung[0] + QStringLiteral("; ") + v.Bedeutung[1];
}

bool sameEntry(const TVokabel &a, const TVokabel &b)
{
    // The cheap tests come first, as RemoveDoubles compares entries pair by pair. The summed
    // length does not depend on the order: "Haus", "Heim" and "Heim", "Haus" both give 8 and go on
    // to the comparison of the sets.
    if (a.Deutsch != b.Deutsch || a.Wortart != b.Wortart || a.Vokabel != b.Vokabel ||
        a.Bedeutung[0].size() + a.Bedeutung[1].size() != b.Bedeutung[0].size() + b.Bedeutung[1].size())
        return false;
    QString first = meaningList(a), second = meaningList(b);
    return SameMeaningSets(first, second, false);
}

// "C:" or "\\server\share" (without the backslash after it), else empty.
QString driveOf(const QString &path)
{
    if (path.size() >= 2 && path[1] == u':')
        return path.left(2);
    if (path.startsWith(QLatin1String("\\\\"))) {
        // The search starts behind the two leading backslashes: "\\server\share\a.qor" gives
        // "\\server\share", and a path that ends before the share's backslash is returned whole.
        const qsizetype server = path.indexOf(u'\\', 2);
        if (server < 0)
            return path;
        const qsizetype share = path.indexOf(u'\\', server + 1);
        return share < 0 ? path : path.left(share);
    }
    return QString();
}

} // namespace

TLastFiles::TLastFiles()
{
    // The list has its full length from the start; unused places hold empty names.
    for (int k = 0; k < Slots; ++k)
        append(QString());
}

TBibliothek::TBibliothek()
{
    Items.clear();
    Items.append(Vorlage2);
}

TBibliothek::~TBibliothek()
{
    Clear(false);
}

QString TBibliothek::WordPrefix(const TVokabel &)
{
    return QString();
}

void TBibliothek::UpdateScores()
{
    // Reset first, so the average reads 0 when nobody is logged in or the list is empty; the
    // entries' own scores then stay as they were.
    AverageScore = 0;
    qor::CurrentUser *user = qor::currentUser();
    if (!user || !user->IsLoggedIn())
        return;
    const int count = VocCount(false);
    qint64 sum = 0;
    for (int i = 0; i < count; ++i) {
        TVokabel &v = Items[i];
        v.Score = user->WordScore(v.Vokabel, v.Deutsch, v.Wortart);
        sum += v.Score;
    }
    // MulDiv rounds to the nearest number where a plain division would cut: a sum of 8 over 3
    // words gives 3, not 2.
    if (count > 0)
        AverageScore = MulDiv(int(sum), 1, count);
}

void TBibliothek::DeleteCurrent()
{
    // Current keeps its value and afterwards names the entry that moved up, or lies one past the
    // end when the last one went.
    if (Current >= 0 && Current < Items.size())
        Items.removeAt(Current);
    Modified = true;
}

bool TBibliothek::InsertBefore()
{
    // Refused next to an incomplete entry, so that repeated inserting cannot pile up empty ones.
    // The new entry takes the index Current and pushes the old one down.
    if (IsIncomplete(Current) || (Current > 0 && IsIncomplete(Current - 1)))
        return false;
    Items.insert(Current, Vorlage2);
    Modified = true;
    return true;
}

void TBibliothek::Exchange(int i, int j)
{
    if (i >= 0 && j >= 0 && i < Items.size() && j < Items.size())
        Items.swapItemsAt(i, j);
}

// Sorts the entries from first to last, both included, and clamps the two to the list. A range
// that takes in the trailing empty entry sorts that as well, so end before it if it must stay
// last. Entries with equal keys may change places.
void TBibliothek::Sort(int first, int last)
{
    Modified = true;
    first = qMax(first, 0);
    last = qMin(last, int(Items.size()) - 1);
    if (Items.size() <= 1 || first >= last)
        return;
    // Each key is built once instead of at every comparison. The vector is as long as the list so
    // that one index serves both, and exchange must move both in step.
    std::vector<QString> keys(size_t(Items.size()));
    for (int i = first; i <= last; ++i)
        keys[size_t(i)] = sortKey(Items[i]);
    auto exchange = [&](int i, int j) {
        Items.swapItemsAt(i, j);
        std::swap(keys[size_t(i)], keys[size_t(j)]);
    };
    // Splits the range around a pivot, recurses into the left part and loops on for the right.
    // Keys b, c, a with pivot c: i stops at 1, j at 2, the swap gives b, a, c, and the left part 0
    // to 1 is sorted next.
    auto quickSort = [&](auto &self, int l, int r) -> void {
        int i = 0;
        do {
            i = l;
            int j = r;
            // A copy, because the exchanges may move the pivot's key elsewhere.
            const QString pivot = keys[size_t((l + r) / 2)];
            do {
                // The bounds only matter for a comparison that is not a strict order.
                while (i < r && qor::compareText(keys[size_t(i)], pivot) < 0)
                    ++i;
                while (j > l && qor::compareText(keys[size_t(j)], pivot) > 0)
                    --j;
                if (i <= j) {
                    exchange(i, j);
                    ++i;
                    --j;
                }
            } while (i <= j);
            if (l < j)
                self(self, l, j);
            l = i;
        } while (i < r);
    };
    quickSort(quickSort, first, last);
}

int TBibliothek::FirstIncomplete() const
{
    int i = 0;
    while (i < Items.size() && !VocIncomplete(Items[i]))
        ++i;
    // Only a gap counts, an incomplete entry with a complete one right after it. The trailing
    // empty entry therefore gives -1, as does a list without any incomplete entry.
    return i + 1 < Items.size() && !VocIncomplete(Items[i + 1]) ? i : -1;
}

int TBibliothek::FindByPrefix(const QString &text) const
{
    const int count = VocCount(false);
    for (int i = 0; i < count; ++i)
        if (qor::startsWithText(Items[i].Vokabel, text))
            return i;
    return -1;
}

// R carries the search from call to call: after a hit, its Index, Field and Position say where to
// go on. An Index outside the list starts again at the top.
void TBibliothek::SearchNext(TSearchResult &R) const
{
    const int count = int(Items.size());
    R.Found = false;
    if (R.Index >= 0 && R.Index < count) {
        // One past the last hit, so the same place is not found twice; a Position of 0 starts at
        // the first character.
        R.Position = qMax(R.Position, 0) + 1;
    } else {
        R.Index = 0;
        R.Field = 0;
        R.Position = 1;
    }
    // An empty text would be "found" at every position; an empty list has nothing to visit.
    if (R.Text.isEmpty() || count == 0)
        return;
    const int start = R.Index;
    int stop = -1;
    for (;;) {
        R.Position = findInField(searchField(Items[R.Index], R.Field), R.Text, R.Position, R.CaseSensitive);
        if (R.Position > 0) {
            R.Found = true;
            return;
        }
        ++R.Field;
        R.Position = 1;
        if (R.Field >= 5 || R.Field < 0) {
            R.Field = 0;
            ++R.Index;
            // Tested before the wrap below. With 3 entries and a start at 2, the wrap sets stop to
            // 3; the second time Index reaches 3 the search has to end here, or it would wrap for
            // ever.
            if (R.Index == stop)
                return;
            if (R.Index == count) {
                R.Index = 0;
                // The starting entry is visited once more, since the part before the starting
                // position has not been searched yet. From 1 of 3 entries the order is 1, 2, 0, 1.
                stop = start + 1;
            }
        }
    }
}

int TBibliothek::CountByLanguage(bool German) const
{
    const int count = VocCount(false);
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (Items[i].Deutsch == German)
            ++n;
    return n;
}

// Two entries clash when they share the word or the first meaning, also crosswise, the word of one
// being the meaning of the other. Side by side as choices they would look alike or both be right.
bool VokabelClash(const TVokabel &a, const TVokabel &b)
{
    return a.Vokabel == b.Vokabel || a.Bedeutung[0] == b.Bedeutung[0] || a.Vokabel == b.Bedeutung[0] ||
           a.Bedeutung[0] == b.Vokabel;
}

bool VokabelSameKind(const TVokabel &a, const TVokabel &b)
{
    return a.Wortart == b.Wortart && a.Deutsch == b.Deutsch;
}

// Fills the choices from slot 1 on. Slot 0 stays as the caller set it and has to be filled before,
// because each candidate is checked against it and the choices already taken. When both sources
// run out, the remaining slots stay empty.
void TBibliothek::ChooseAlternatives(int t)
{
    if (t < 0 || t >= TaskSlots)
        return;
    TVocAufgabe &T = Aufgaben[size_t(t)];
    for (size_t k = 1; k < T.Auswahl.size(); ++k)
        T.Auswahl[k] = TVokabel();
    size_t k = 1;
    auto offer = [&](const TVokabel &v) {
        // An entry still being typed (no word or no meaning) would be an empty choice.
        if (VocIncomplete(v) || !VokabelSameKind(v, T.Vokabel))
            return;
        for (size_t j = 0; j < k; ++j)
            if (VokabelClash(v, T.Auswahl[j]))
                return;
        T.Auswahl[k++] = v;
    };
    // From a random start once round the source, wrapping from the last entry to the first.
    auto visit = [&](int n, auto entryAt) {
        // With 5 entries and a start at 3 the order is 3, 4, 0, 1, 2, so each is offered at most
        // once.
        int i = qor::random(n);
        for (int m = 0; m < n && k < T.Auswahl.size(); ++m) {
            offer(entryAt(i));
            i = (i + 1) % n;
        }
    };
    visit(VocCount(false), [this](int i) -> const TVokabel & { return Items[i]; });
    // The second source only fills what the list left open. Its count is clamped because the
    // entries lie in an array of fixed size.
    if (k < T.Auswahl.size() && Res)
        visit(qBound(0, Res->Count, TRes::MaxEntries),
              [](int i) -> const TVokabel & { return Res->Items[size_t(i)]; });
}

// Adds a reversed copy of each entry: "maison" with "Haus" and "Heim" becomes "Haus" with "maison"
// and the opposite language flag. The second meaning and the contexts are dropped, the other
// fields kept.
void TBibliothek::Turn(bool FromStart)
{
    if (!Items.isEmpty() && VocIncomplete(Items.last()))
        Items.removeLast();
    const int s = FromStart ? 0 : qMax(Current, 0);
    // Fixed before anything is added, so that the new entries are not turned back in their turn.
    // The loop tests the current size as well, since a handler may shorten the list while messages
    // are pumped.
    const int e = int(Items.size()) - 1;
    for (int i = s; i <= e && i < Items.size(); ++i) {
        const TVokabel &v = Items[i];
        // A full copy, as adding to the list may move its entries and leave v dangling.
        TVokabel turned = v;
        turned.Vokabel = v.Bedeutung[0];
        turned.Bedeutung[0] = v.Vokabel;
        turned.Bedeutung[1].clear();
        turned.Kontext[0].clear();
        turned.Kontext[1].clear();
        turned.BedeutungAnzeigen = {false, false};
        turned.Deutsch = !v.Deutsch;
        AddVokabel(turned);
        qor::processPendingMessages();
    }
    if (Items.isEmpty() || !VocIncomplete(Items.last()))
        AppendEmpty();
    Modified = true;
}

void TBibliothek::Mix()
{
    const int n = VocCount(false);
    if (n < 4)
        return;
    for (int m = 0; m < n; ++m) {
        int a = 0, b = 0;
        do {
            a = qor::random(n);
            b = qor::random(n);
        } while (a == b);
        Items.swapItemsAt(a, b);
    }
    Modified = true;
}

int TBibliothek::RemoveDoubles(bool ShowMessage)
{
    int last = int(Items.size()) - 1;
    if (last < 1) {
        if (ShowMessage)
            qor::courseMessage(QStringLiteral("Nicht genug Vokabeln!"));
        return 0;
    }
    int removed = 0;
    // The pair of the last two entries is left out, as the last one is normally the empty entry.
    // Of equal entries the first stays: A, B, A, empty loses the entry at 2.
    for (int i = 0; i < last - 1; ++i) {
        for (int j = i + 1; j <= last;) {
            if (sameEntry(Items[i], Items[j])) {
                Delete(j);
                ++removed;
                --last;
            } else {
                // Moves on only without a deletion; after one, the next candidate already stands
                // at j.
                ++j;
            }
        }
        qor::processPendingMessages();
        last = qMin(last, int(Items.size()) - 1);
    }
    // An empty entry in the middle equals the trailing one, which then went: it comes back.
    if (Items.isEmpty() || !VocIncomplete(Items.last()))
        AppendEmpty();
    return removed;
}

void TBibliothek::AddLastFile(const QString &name)
{
    // "*" stands for the list's own file. The name is copied because it may refer to an element of
    // LastFiles, which the loop below removes.
    const QString file = name == QLatin1String("*") ? FileName : name;
    if (file.isEmpty())
        return;
    for (qsizetype k = 0; k < LastFiles.size(); ++k) {
        if (qor::sameText(LastFiles[k], file)) {
            LastFiles.removeAt(k);
            break;
        }
    }
    // A name already listed moves to the front instead of appearing twice: adding c to a, b, c
    // gives c, a, b.
    LastFiles.insert(0, file);
    while (LastFiles.size() > TLastFiles::Slots)
        LastFiles.removeLast();
}

QString TBibliothek::GetLastFile(int k) const
{
    return k >= 0 && k < LastFiles.size() ? LastFiles[k] : QString();
}

void TBibliothek::Import(const QString &fileName, const QString &structure, const QString &separator)
{
    // The old entries go before the file is read, so a failed import leaves only the empty entry
    // behind.
    Clear(true);
    Delete(0);
    QByteArray data;
    try {
        data = qor::files::read(fileName);
    } catch (const qor::Error &e) {
        const bool missing = !qor::path::exists(fileName);
        qor::courseMessage((missing ? QStringLiteral("Datei konnte nicht gefunden werden!\n")
                                    : QStringLiteral("Fehler beim Öffnen!\n")) +
                               e.message(),
                           qor::MB_ICONSTOP);
        // The trailing entry comes back: every editing operation expects it.
        AppendEmpty();
        return;
    }
    // The file is read whole when it is opened, so no read can fail between its lines.
    const QString text = qor::fromCp1252(data);
    try {
        qor::limits::checkText(text, fileName);
    } catch (const qor::limits::LimitExceeded &e) {
        qor::courseMessage(e.message(), qor::MB_ICONSTOP);
        AppendEmpty();
        return;
    }
    ImportLines(text, structure, separator);
    FileName = fileName;
    if (qor::isLoggedIn())
        UpdateScores();
    if (Items.isEmpty() || !VocIncomplete(Items.last()))
        AppendEmpty();
    // Comes last, so that nothing done while filling the list marks a fresh import as changed.
    Modified = false;
}

void TBibliothek::ImportLines(const QString &text, const QString &structure, const QString &separator)
{
    QStringList columns, fields;
    SplitFields(structure, QStringLiteral(","), columns);
    for (const QString &line : qor::textLines(text)) {
        SplitFields(line, separator, fields);
        TVokabel v;
        v.Schwierigkeit = 2;
        // Surplus columns or fields are ignored. A column whose name matches none below is
        // skipped, which lets a structure pass over unwanted fields.
        const qsizetype n = qMin(columns.size(), fields.size());
        for (qsizetype c = 0; c < n; ++c) {
            const QString &column = columns[c];
            const QString &field = fields[c];
            quint8 number = 0;
            if (column == QLatin1String("Vokabel")) {
                v.Vokabel = field;
            } else if (column == QLatin1String("Bedeutung")) {
                // Repeated columns fill the first meaning, then the second, and the rest is
                // appended there: a, b, c, d give "a" and "b; c; d".
                if (v.Bedeutung[0].isEmpty())
                    v.Bedeutung[0] = field;
                else if (v.Bedeutung[1].isEmpty())
                    v.Bedeutung[1] = field;
                else
                    v.Bedeutung[1] += QStringLiteral("; ") + field;
            } else if (column == QLatin1String("Wortart")) {
                // A number above 7 becomes 0, while a field that cannot be parsed leaves the
                // default; the difficulty below falls back to 2 in the same way.
                if (qor::parseLowByte(field, number))
                    v.Wortart = number <= 7 ? number : 0;
            } else if (column == QLatin1String("Schwierigkeit")) {
                if (qor::parseLowByte(field, number))
                    v.Schwierigkeit = number <= 4 ? number : 2;
            } else if (column == QLatin1String("Deutsch")) {
                v.Deutsch = field == QLatin1String("-1") || field == QLatin1String("+") ||
                            field == QLatin1String("1");
            } else if (column == QLatin1String("Kontext")) {
                // The first free context takes the field; once both are filled, a further one is
                // dropped.
                for (int k : {0, 1}) {
                    if (v.Kontext[size_t(k)].isEmpty()) {
                        v.Kontext[size_t(k)] = field;
                        v.BedeutungAnzeigen[size_t(k)] = true;
                        break;
                    }
                }
            }
        }
        if (v.Vokabel.isEmpty() || v.Bedeutung[0].isEmpty())
            continue;
        NormalizeMeaningSeparators(v.Bedeutung[0]);
        NormalizeMeaningSeparators(v.Bedeutung[1]);
        AddVokabel(v);
    }
}

QString TBibliothek::GetVokabelText(int n) const
{
    if (n < 0 || n >= Items.size())
        return QString();
    return WordPrefix(Items[n]) + Items[n].Vokabel;
}

QString TBibliothek::GetBedeutungen(int n) const
{
    if (n < 0 || n >= Items.size())
        return QString();
    return meaningList(Items[n]);
}

QString TBibliothek::DisplayTitle() const
{
    const QString &N = FileName;
    if (N.isEmpty())
        return QStringLiteral("(Unbenannte Bibliothek)");
    if (N.size() <= 80)
        return N;
    const QString driveName = driveOf(N);
    // The uncut drive is kept beside the shortened one, because its length is needed to cut it off
    // the folder path.
    QString drive = driveName;
    ShortenText(drive, 12);
    drive += u'\\';
    // The folders between the drive and the file name (for a network path too, whose drive part
    // holds backslashes of its own).
    QString dir = qor::path::folderOf(N).mid(driveName.size());
    if (dir.startsWith(u'\\'))
        dir.remove(0, 1);
    QString name = qor::path::fileNameOf(N);
    ShortenText(name, 40);
    if (drive.size() + dir.size() + name.size() <= 80)
        return drive + dir + name;
    // Removes the first folder, "Kurs\Lektion\" becoming "Lektion\", and does nothing without a
    // backslash. One folder always goes, since "...\" has to stand for something.
    auto dropFolder = [&dir] { dir.remove(0, dir.indexOf(u'\\') + 1); };
    dropFolder();
    // The 4 is the length of "...\". The name still counts with its cut of 40 here, so folders go
    // only until that fits.
    while (drive.size() + 4 + dir.size() + name.size() > 80 && dir.contains(u'\\'))
        dropFolder();
    name = qor::path::fileNameOf(N);
    // The name is cut afresh from its full length to the room left: "C:\" and "Lektion\" leave 76
    // - 3 - 8 = 65 characters, 80 in all.
    ShortenText(name, int(76 - drive.size() - dir.size()));
    return drive + QStringLiteral("...\\") + dir + name;
}

namespace qor {

// Splits at CR, LF or CR LF. Blank lines inside are kept, but a break at the very end adds none:
// "a\r\n\r\nb\n" gives "a", "" and "b".
QStringList textLines(const QString &text)
{
    QStringList lines;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        lines.append(text.mid(pos, end - pos));
        pos = end;
        if (pos < text.size())
            pos += (text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n') ? 2 : 1;
    }
    return lines;
}

} // namespace qor

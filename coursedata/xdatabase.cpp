/*
 * Keeps a two-way dictionary in memory: one entry list per direction, each with its own cursor,
 * modified flag, file name, order state and key index. Most methods act on the list that Direction
 * selects. Edits record what they disturb, and look-ups repair it late: seek has checkOrder settle
 * the order, FindKey builds its index on first use. Results holds plain pointers to entries the
 * lists own, so an entry must leave Results before it is destroyed. Files are read as compressed
 * NUL-separated fields or as text with three lines an entry; saves write the compressed form.
 */
#include "coursedata/xdatabase.h"

#include "coursedata/accents.h"
#include "coursedata/collation.h"
#include "coursedata/coursemessage.h"
#include "coursedata/folders.h"
#include "coursedata/lookupkey.h"
#include "coursedata/meanings.h"
#include "coursedata/nulfields.h"
#include "coursedata/voclib.h"
#include "coursedata/wordgender.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/readlimits.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"

#include <algorithm>

TXDatabase *Database = nullptr;

namespace {

// Word classes run from 1 to 8, and whatever cannot be read as one becomes 1. "0" misses the quick
// test, parses as 0 and gives 1; "258" keeps its low byte 2 and gives 2.
quint8 parseType(QStringView text)
{
    if (text.size() == 1 && text[0] >= u'1' && text[0] <= u'8')
        return quint8(text[0].unicode() - u'0');
    quint8 value = 0;
    if (!qor::parseLowByte(text.toString(), value) || value < 1 || value > 8)
        return 1;
    return value;
}

// The apostrophe is not among the separators, so a whole-word search for "école" misses "l'école"
// but finds "(l')école", where the bracket separates. 0xBF is the inverted question mark.
bool isWordSeparator(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'!':
    case u'(':
    case u')':
    case u',':
    case u'-':
    case u'.':
    case u'/':
    case u';':
    case u'?':
    case u'[':
    case u']':
    case 0xBF:
        return true;
    default:
        return false;
    }
}

// The first occurrence of the text (exact case) that qualifies: any with whole words off, else one
// that starts the field or follows a separator and ends the field or is followed by one. A plain
// loop: the fields are short, and a search visits every field of both directions.
bool hasHit(QStringView field, QStringView text, bool wholeWords)
{
    const qsizetype n = text.size();
    // Negative when the text is longer than the field, and then the loop below does not run.
    const qsizetype last = field.size() - n;
    if (n == 0)
        return false;
    const char16_t *f = field.utf16();
    const char16_t *t = text.utf16();
    const char16_t first = t[0];
    for (qsizetype pos = 0; pos <= last; ++pos) {
        // The first character is compared alone, which rejects most positions before the rest is
        // looked at. With a one-character text the rest has length 0 and counts as equal.
        if (f[pos] != first || std::char_traits<char16_t>::compare(f + pos + 1, t + 1, size_t(n - 1)) != 0)
            continue;
        if (!wholeWords)
            return true;
        // A hit inside a longer word does not end the search: "port" in "aéroport, port" fails at
        // position 4, after an "o", and succeeds at position 10.
        const qsizetype end = pos + n;
        if ((pos == 0 || isWordSeparator(QChar(f[pos - 1]))) &&
            (end >= field.size() || isWordSeparator(QChar(f[end]))))
            return true;
    }
    return false;
}

// Returns the line at pos and moves pos behind its line end: for "a\r\nb" pos goes from 0 to 3 and
// then to 4. At the end of the text it returns an empty line and pos stays, so callers loop on pos
// < text.size().
QString splitLine(const QString &text, qsizetype &pos)
{
    qsizetype end = pos;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    QString line = text.mid(pos, end - pos);
    if (end < text.size())
        end += (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1;
    pos = end;
    return line;
}

} // namespace

TXDatabase::TXDatabase() = default;
TXDatabase::~TXDatabase() = default;

// Calls the listener directly, so list, cursor and flags must already be in their new state when a
// method gets here.
void TXDatabase::Changed()
{
    if (OnChange)
        OnChange(this);
}

// Each direction keeps its own cursor, so switching there and back returns to the same entry.
void TXDatabase::SetDirection(bool German)
{
    if (German == IsGermanFrench())
        return;
    Direction = 1 - Direction;
    // Tested after the switch, so that Count speaks of the new list.
    if (Current[Direction] > Count())
        Current[Direction] = 0;
    Changed();
}

QString TXDatabase::DirectionName() const
{
    return Direction == 1 ? QStringLiteral("Deutsch-Französisch") : QStringLiteral("Französisch-Deutsch");
}

QString TXDatabase::DirectionShortName() const
{
    return Direction == 1 ? QStringLiteral("Deutsch-F") : QStringLiteral("Französisch-D");
}

// The shared range check behind the getters and setters. Current itself can be -1, after Last on
// an empty list, and then comes out as "no entry" like an index past the end.
int TXDatabase::indexOf(int n) const
{
    const int i = n == -1 ? Current[Direction] : n;
    return i >= 0 && i < Count() ? i : -1;
}

// The lists hold unique_ptr, so the address of an entry stays the same while the list grows or is
// sorted. Results and checkOrder rely on that. The pointer ends with the removal of the entry.
TXDBEintrag *TXDatabase::entry(int n) const
{
    const int i = indexOf(n);
    return i < 0 ? nullptr : Entries[Direction][size_t(i)].get();
}

QString TXDatabase::GetVokabel(int n) const
{
    // -2 and -3: the entries before and after the current one, kept inside the list, as a
    // library answers them (the editor lines the two up).
    if (n == -2)
        n = qMax(Current[Direction] - 1, 0);
    else if (n == -3)
        n = qMin(Current[Direction] + 1, Count() - 1);
    // In an empty list -3 has become -1 by now; entry takes that for the current entry, finds
    // none, and the answer is an empty string.
    const TXDBEintrag *e = entry(n);
    return e ? e->Vokabel : QString();
}

QString TXDatabase::GetBedeutung(int n) const
{
    const TXDBEintrag *e = entry(n);
    return e ? e->Bedeutung : QString();
}

quint8 TXDatabase::GetWortart(int n) const
{
    const TXDBEintrag *e = entry(n);
    // Without an entry the answer is 1, the same fallback parseType uses, so callers get a class
    // within 1..8.
    return e ? e->Wortart : 1;
}

void TXDatabase::SetVokabel(int n, const QString &text)
{
    if (TXDBEintrag *e = entry(n)) {
        // Only a different word can break the order or the key index. AfterEdit rather than
        // AfterLoad keeps checkOrder from moving entries about while the user is editing.
        if (e->Vokabel != text) {
            m_order[Direction] = Order::AfterEdit;
            keysChanged();
        }
        e->Vokabel = text;
        Modified[Direction] = true;
        Changed();
    }
}

// Order and key index depend on the word alone, so new meanings leave both as they are.
void TXDatabase::SetBedeutung(int n, const QString &text)
{
    if (TXDBEintrag *e = entry(n)) {
        e->Bedeutung = text;
        Modified[Direction] = true;
        Changed();
    }
}

void TXDatabase::SetWortart(int n, quint8 type)
{
    if (TXDBEintrag *e = entry(n)) {
        e->Wortart = type;
        Modified[Direction] = true;
        Changed();
    }
}

// Not a silent test: an incomplete entry, or none at all, also brings up the message.
bool TXDatabase::EntryComplete() const
{
    const TXDBEintrag *e = entry(-1);
    if (e && !e->Vokabel.isEmpty() && !e->Bedeutung.isEmpty())
        return true;
    qor::courseMessage(QStringLiteral("Der aktuelle Eintrag ist nicht vollständig!"));
    return false;
}

// Outside the list the answer is empty, whereas GetVokabel with -2 or -3 stops at the first or
// last entry.
QString TXDatabase::NeighbourWord(int Offset) const
{
    const int i = Current[Direction] + Offset;
    return i >= 0 && i < Count() ? Entries[Direction][size_t(i)]->Vokabel : QString();
}

void TXDatabase::First()
{
    Current[Direction] = 0;
    Changed();
}

void TXDatabase::Last()
{
    // Gives -1 for an empty list, which indexOf answers as no entry and the inserting and checking
    // methods clamp to 0.
    Current[Direction] = Count() - 1;
    Changed();
}

void TXDatabase::Next()
{
    if (Current[Direction] + 1 < Count()) {
        ++Current[Direction];
        Changed();
    }
}

void TXDatabase::Prior()
{
    if (Current[Direction] > 0) {
        --Current[Direction];
        Changed();
    }
}

bool TXDatabase::RandomEntry(bool AllowAll)
{
    const auto &list = Entries[Direction];
    if (list.empty())
        return false;
    auto admitted = [&](int i) { return AllowAll || list[size_t(i)]->Wortart < 5; };
    // Without AllowAll phrases, adverbs and prepositions are drawn again; when the direction holds
    // nothing else the draw ends instead of repeating for ever.
    for (int tries = 0;; ++tries) {
        // The list is walked once, at the 65th draw. If an entry below class 5 turns up, further
        // draws must reach one sooner or later; if not, the cursor has not moved and the answer is
        // false.
        if (tries == 64 &&
            std::none_of(list.begin(), list.end(), [](const auto &e) { return e->Wortart < 5; }))
            return false;
        const int i = qor::random(Count());
        if (admitted(i)) {
            Current[Direction] = i;
            Changed();
            return true;
        }
    }
}

// Trims both texts and parses the class. InsertSorted takes its values as given and does not come
// through here.
std::unique_ptr<TXDBEintrag> TXDatabase::NewEntry(const QString &word, const QString &type,
                                                  const QString &meanings)
{
    auto e = std::make_unique<TXDBEintrag>();
    e->Vokabel = word.trimmed();
    e->Bedeutung = meanings.trimmed();
    e->Wortart = parseType(type);
    return e;
}

// Appends without looking at the neighbours or calling Changed, which suits bulk reading; the
// caller notifies when it is done.
void TXDatabase::AddEntry(const QString &word, const QString &type, const QString &meanings)
{
    Entries[Direction].push_back(NewEntry(word, type, meanings));
    keysChanged();
    Modified[Direction] = true;
    // The new word may not belong at the end, so the next checkOrder has to look again. A list
    // marked AfterEdit keeps that mark and is not sorted for this.
    if (m_order[Direction] == Order::Sorted)
        m_order[Direction] = Order::AfterLoad;
}

// Places an entry at a position the caller chose, clamped to the list. The cursor keeps its number
// and Changed is not called.
void TXDatabase::InsertEntry(int at, std::unique_ptr<TXDBEintrag> e)
{
    auto &list = Entries[Direction];
    at = qBound(0, at, Count());
    const auto less = [](const TXDBEintrag &a, const TXDBEintrag &b) {
        return qor::textLess(a.Vokabel, b.Vokabel);
    };
    // Must be worked out before the insertion, which moves e away. Equal words next to each other
    // count as in order, since neither is less than the other.
    const bool inOrder =
        (at == 0 || !less(*e, *list[size_t(at - 1)])) && (at == Count() || !less(*list[size_t(at)], *e));
    list.insert(list.begin() + at, std::move(e));
    keysChanged();
    if (m_order[Direction] == Order::Sorted && !inOrder)
        m_order[Direction] = Order::AfterLoad;
    Modified[Direction] = true;
}

// The empty entry goes in front of the current one, and a cursor within the list keeps its number,
// so it now names the new entry, ready for typing.
void TXDatabase::InsertNew()
{
    auto &list = Entries[Direction];
    const int at = qBound(0, Current[Direction], Count());
    auto e = std::make_unique<TXDBEintrag>();
    list.insert(list.begin() + at, std::move(e));
    keysChanged();
    // Below the top the empty word stands behind other words. AfterEdit stops the next look-up
    // from sorting it away from the cursor before it is filled in.
    if (at > 0)
        m_order[Direction] = Order::AfterEdit;
    Modified[Direction] = true;
    Changed();
}

// The new entry goes behind words equal to it: "b" put into "a", "b", "b", "d" lands at index 3.
// It becomes the current entry and its index is returned.
int TXDatabase::InsertSorted(const QString &word, const QString &meanings, quint8 type)
{
    checkOrder();
    auto &list = Entries[Direction];
    auto e = std::make_unique<TXDBEintrag>();
    e->Vokabel = word;
    e->Bedeutung = meanings;
    e->Wortart = type;
    const auto notGreater = [&](const auto &x) { return !qor::textLess(word, x->Vokabel); };
    // Edited out of order, the list is walked: the entry still goes before the first greater word.
    const auto at = m_order[Direction] == Order::Sorted
                        ? std::partition_point(list.begin(), list.end(), notGreater)
                        : std::find_if_not(list.begin(), list.end(), notGreater);
    const int i = int(at - list.begin());
    list.insert(at, std::move(e));
    keysChanged();
    Current[Direction] = i;
    Modified[Direction] = true;
    Changed();
    return i;
}

void TXDatabase::DeleteCurrent()
{
    auto &list = Entries[Direction];
    int &cur = Current[Direction];
    if (cur >= 0 && cur < Count()) {
        // Must come before erase, which destroys the entry and would leave a dangling pointer in
        // Results.
        Results.removeAll(list[size_t(cur)].get());
        list.erase(list.begin() + cur);
        keysChanged();
        // After deleting the last entry the cursor moves to the new last one: with five entries
        // and cur 4, four remain and cur becomes 3. Elsewhere the following entry slides under the
        // cursor.
        if (cur == Count() && cur > 0)
            --cur;
    }
    Modified[Direction] = true;
    Changed();
}

void TXDatabase::DeleteAll()
{
    Current[Direction] = 0;
    // Removed one by one instead of clearing Results, because a search over both directions may
    // have put entries of the other list there, and those stay valid.
    for (const auto &e : Entries[Direction])
        Results.removeAll(e.get());
    Entries[Direction].clear();
    keysChanged();
    // An empty list is in order by definition.
    m_order[Direction] = Order::Sorted;
    Modified[Direction] = true;
    Changed();
}

// The sort is stable, so homographs keep the order they had among themselves. In contrast to the
// sorting in checkOrder, this one counts as a modification of the dictionary.
void TXDatabase::Sort()
{
    auto &list = Entries[Direction];
    if (list.size() > 1)
        std::stable_sort(list.begin(), list.end(),
                         [](const auto &a, const auto &b) { return qor::textLess(a->Vokabel, b->Vokabel); });
    keysChanged();
    m_order[Direction] = Order::Sorted;
    Modified[Direction] = true;
    Changed();
}

// Brings the order state up to date before a look-up. A list that proves sorted becomes Sorted
// whatever its mark was, so an edit that did no harm costs one walk. An unsorted list is sorted
// when marked AfterLoad and left alone when marked AfterEdit. Modified is not set, so a look-up
// alone never leads to a question about saving.
void TXDatabase::checkOrder()
{
    Order &order = m_order[Direction];
    if (order == Order::Sorted)
        return;
    auto &list = Entries[Direction];
    const auto less = [](const auto &a, const auto &b) { return qor::textLess(a->Vokabel, b->Vokabel); };
    if (std::is_sorted(list.begin(), list.end(), less)) {
        order = Order::Sorted;
    } else if (order == Order::AfterLoad) {
        // A file another program sorted: bring it into our order once, the current entry kept.
        const TXDBEintrag *current = entry(-1);
        // Sorting moves the owning pointers and not the entries, so the address taken before still
        // identifies the current entry, and the loop below finds its new index.
        std::stable_sort(list.begin(), list.end(), less);
        keysChanged();
        for (size_t i = 0; current && i < list.size(); ++i)
            if (list[i].get() == current)
                Current[Direction] = int(i);
        order = Order::Sorted;
    }
    // Edited out of order: the step-by-step seek below stays right for what the user sees.
}

// Gives the index of the first word not less than the one sought, or the last index when every
// word is less. In "a", "c", "e" both "d" and "z" give 2 with found false. An empty list gives 0,
// which is no valid index, so callers test Count first.
int TXDatabase::seek(const QString &word, bool &found)
{
    found = false;
    const auto &list = Entries[Direction];
    if (list.empty())
        return 0;
    checkOrder();
    int i = 0;
    if (m_order[Direction] == Order::Sorted) {
        // The last entry is left out of the range, so the result is a valid index even when each
        // word is less than the one sought.
        auto it = std::partition_point(list.begin(), list.end() - 1,
                                       [&](const auto &e) { return qor::textLess(e->Vokabel, word); });
        i = int(it - list.begin());
    } else {
        while (i < Count() - 1 && qor::textLess(list[size_t(i)]->Vokabel, word))
            ++i;
    }
    // found follows sameText, which need not mean identical spelling; findInRun compares exactly
    // for that reason.
    found = qor::sameText(list[size_t(i)]->Vokabel, word);
    return i;
}

// Looks through the homographs from i on for one of the wanted class. The entry at i may differ in
// spelling from the word, since seek matches by sameText, so it is stepped over instead of ending
// the run; from i + 1 on the first different word ends it.
int TXDatabase::findInRun(int i, const QString &word, int type) const
{
    const auto &list = Entries[Direction];
    for (int j = i; j < Count() && (j == i || list[size_t(j)]->Vokabel == word); ++j)
        if (list[size_t(j)]->Wortart == type && list[size_t(j)]->Vokabel == word)
            return j;
    return -1;
}

// An index is no proof that the word exists: when it is absent, the place where seek stopped is
// returned. -1 comes only for an empty word or an empty list. A type of -1 accepts any class, and
// a class not found falls back to the first match.
int TXDatabase::IndexOf(const QString &word, int type)
{
    if (word.isEmpty() || Count() == 0)
        return -1;
    bool found = false;
    const int i = seek(word, found);
    if (!found || type == -1)
        return i;
    const int j = findInRun(i, word, type);
    return j >= 0 ? j : i;
}

// Moves to the word or, if it is missing, to the nearest place. An empty word goes to the top and
// leaves Results as they were.
void TXDatabase::BrowseTo(const QString &word, int type)
{
    if (word.isEmpty()) {
        Current[Direction] = 0;
        Changed();
        return;
    }
    if (Count() == 0)
        return;
    bool found = false;
    int cur = seek(word, found);
    if (found && type != -1) {
        const int j = findInRun(cur, word, type);
        if (j >= 0)
            cur = j;
    }
    showAround(cur);
}

// Makes cur current and fills Results with up to nine entries, one before it and seven after. At
// either end the window slides instead of shrinking. With 100 entries, cur 0 shows 0..8; cur 98
// starts as 97..105, moves back by 6 and shows 91..99 with ResultIndex 7. cur must be a valid
// index.
void TXDatabase::showAround(int cur)
{
    Current[Direction] = cur;
    Results.clear();
    int lo = cur - 1, hi = cur + 7;
    if (lo < 0) {
        hi -= lo;
        lo = 0;
    }
    if (hi > Count() - 1) {
        lo -= hi - (Count() - 1);
        hi = Count() - 1;
    }
    // A list of fewer than nine entries pushes lo below 0: with four entries and cur 0 it reaches
    // -5 before this line.
    lo = qMax(lo, 0);
    for (int i = lo; i <= hi; ++i)
        Results.append(Entries[Direction][size_t(i)].get());
    ResultIndex = cur - lo;
    Changed();
}

// Finds the entry that best fits a word by its look-up key, or -1 when no entry has the key. The
// index maps each folded key to list positions and is built on the first call. Positions go out of
// date with any insertion, removal or sort, which is why those methods call keysChanged.
int TXDatabase::FindKey(const QString &word, int type)
{
    const QString key = qor::LookupKey(word);
    if (key.isEmpty() || Count() == 0)
        return -1;
    const QString folded = key.toCaseFolded();
    const auto &list = Entries[Direction];
    auto &index = m_keys[size_t(Direction)];
    // An index made before words changed behind its back answers indexes whose keys differ: made
    // anew once then.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!index) {
            index.emplace();
            index->reserve(Count());
            for (int i = 0; i < Count(); ++i)
                (*index)[qor::FoldedLookupKey(list[size_t(i)]->Vokabel)].append(i);
        }
        const QList<int> candidates = index->value(folded);
        const qor::WordGender gender = qor::GenderOf(word);
        int best = -1, bestScore = -1;
        bool stale = false;
        for (int i : candidates) {
            // Each candidate is checked against the list as it is now, so an outdated position is
            // noticed before it is scored.
            if (i >= Count() || qor::FoldedLookupKey(list[size_t(i)]->Vokabel) != folded) {
                stale = true;
                break;
            }
            // The word class first, then the homograph of the word's gender ("(le) livre" is
            // "livre (m)", not "livre (f)"), then the same case.
            const qor::WordGender other = qor::GenderOf(list[size_t(i)]->Vokabel);
            const bool known = gender != qor::WordGender::Unknown && other != qor::WordGender::Unknown;
            const int genderScore = !qor::GendersAgree(gender, other) ? 0 : known ? 2 : 1;
            // The weights keep the three tests apart: gender and case together reach at most 2 * 2
            // + 1 = 5, less than the 8 for the class, and one step of gender (2) outweighs case
            // (1). A contradicting gender lowers the score without excluding the entry, so a lone
            // "livre (f)" still answers "(le) livre".
            const int score = (list[size_t(i)]->Wortart == type ? 8 : 0) + genderScore * 2 +
                              (qor::LookupKey(list[size_t(i)]->Vokabel) == key ? 1 : 0);
            // A strict comparison, so of equal scores the first in list order stays.
            if (score > bestScore) {
                best = i;
                bestScore = score;
            }
        }
        if (!stale)
            return best;
        index.reset();
    }
    return -1;
}

// True when an entry has the word's key. Otherwise the view still moves, to the alphabetical
// neighbourhood of the key, or of the word itself when its key is empty, and the answer is false.
bool TXDatabase::BrowseToKey(const QString &word, int type)
{
    const int found = FindKey(word, type);
    if (found >= 0) {
        showAround(found);
        return true;
    }
    const QString key = qor::LookupKey(word);
    BrowseTo(key.isEmpty() ? word : key, type);
    return false;
}

// Goes to the entry with exactly this word and these meanings. Failing the meanings, the first
// entry with the word is taken; failing the word, nothing moves. The walk from the top needs no
// sorted list, but homographs are compared only as long as they stand together.
void TXDatabase::GoToEntry(const QString &word, const QString &meanings)
{
    if (word.isEmpty())
        return;
    // Already there: returning early also spares the listener a call.
    if (const TXDBEintrag *e = entry(-1); e && e->Vokabel == word && e->Bedeutung == meanings)
        return;
    const auto &list = Entries[Direction];
    int i = 0;
    while (i < Count() && list[size_t(i)]->Vokabel != word)
        ++i;
    if (i == Count())
        return;
    Current[Direction] = i;
    for (int j = i; j < Count() && list[size_t(j)]->Vokabel == word; ++j) {
        if (list[size_t(j)]->Bedeutung == meanings) {
            Current[Direction] = j;
            break;
        }
    }
    Changed();
}

// Fills Results in list order and does not call Changed, so showing the hits is left to the
// caller.
void TXDatabase::Search(const QString &text, bool WholeWords, bool German, bool AllDirections,
                        bool IgnoreAccents)
{
    Results.clear();
    // An empty text occurs nowhere; it would otherwise list the whole dictionary.
    if (text.isEmpty())
        return;
    // Without accents the text and each field are compared as written without them; the plain
    // search reads the fields in place.
    if (IgnoreAccents)
        searchFields(qor::WithoutAccents(text), WholeWords, German, AllDirections,
                     [](const QString &f) { return qor::WithoutAccents(f); });
    else
        searchFields(text, WholeWords, German, AllDirections,
                     [](const QString &f) -> const QString & { return f; });
}

// The text must already have gone through the same conversion as fieldOf applies to the fields, or
// accented letters would never match.
template<typename FieldOf>
void TXDatabase::searchFields(const QString &text, bool WholeWords, bool German, bool AllDirections,
                              FieldOf fieldOf)
{
    if (!AllDirections) {
        // The headword is searched when its language is the wanted one: German-French with German
        // on looks at the words, French-German with German on at the meanings.
        const bool searchWord = IsGermanFrench() == German;
        for (const auto &e : Entries[Direction])
            if (hasHit(fieldOf(searchWord ? e->Vokabel : e->Bedeutung), text, WholeWords))
                Results.append(e.get());
        return;
    }
    // The field is word + " " + meanings, searched without building it: a hit lies in the word
    // (the blank after it counts as the field's end), in the meanings (the blank before them as
    // the start), or reaches across the blank, which needs a blank in the text.
    QList<qsizetype> blanks;
    for (qsizetype k = 0; k < text.size(); ++k)
        if (text[k] == u' ')
            blanks.append(k);
    // Tries each blank of the text as the joint. For "livre Buch" in an entry "le livre" with
    // "Buch; Band", the word ends with "livre" and the meanings begin with "Buch"; for whole words
    // the blank before "livre" and the semicolon after "Buch" then count as limits.
    auto acrossJoin = [&](const QString &word, const QString &meanings) {
        for (qsizetype k : blanks) {
            const QStringView head = QStringView(text).first(k), tail = QStringView(text).sliced(k + 1);
            if (!word.endsWith(head) || !meanings.startsWith(tail))
                continue;
            const qsizetype start = word.size() - head.size();
            if (!WholeWords || ((start == 0 || isWordSeparator(word[start - 1])) &&
                                (tail.size() == meanings.size() || isWordSeparator(meanings[tail.size()]))))
                return true;
        }
        return false;
    };
    for (const auto &list : Entries) {
        for (const auto &e : list) {
            // decltype(auto) keeps a reference where fieldOf hands back the field itself and a
            // value where it builds a new string, so the plain search copies nothing.
            decltype(auto) word = fieldOf(e->Vokabel);
            decltype(auto) meanings = fieldOf(e->Bedeutung);
            if (hasHit(word, text, WholeWords) || hasHit(meanings, text, WholeWords) ||
                (!blanks.isEmpty() && acrossJoin(word, meanings))) {
                Results.append(e.get());
                // The limit covers both lists together and the list with index 0 is read first, so
                // its hits can use up the room before the other is reached.
                if (Results.size() >= MaxAllDirectionResults)
                    return;
            }
        }
    }
}

// Reads a dictionary into the current direction, adding to the entries already there. The
// extension decides how failures are told: for .qor and .rqo they are shown as a message and the
// method carries on to its end, for other names they are thrown to the caller. In both cases the
// file name is dropped.
void TXDatabase::LoadFromFile(const QString &name)
{
    const int d = Direction;
    FileName[d] = name;
    const QString ext = qor::path::extensionOf(name);
    const bool compressedName = ext == QLatin1String(".qor") || ext == QLatin1String(".rqo");
    auto failed = [&](const qor::Error &why) {
        // The unread file must not be the one a later save overwrites.
        FileName[d].clear();
        qor::courseMessage(QStringLiteral("Fehler beim Laden des Wörterbuchs!\n") +
                               qor::files::loadFailure(name, why),
                           qor::MB_ICONSTOP);
    };
    std::optional<QByteArray> bytes;
    if (compressedName) {
        try {
            bytes = qor::files::read(name);
        } catch (const qor::FileError &e) {
            failed(e);
        }
    } else {
        // A text file that cannot be read is the caller's error; its name is not kept either.
        try {
            bytes = qor::files::read(name);
        } catch (const qor::Error &) {
            FileName[d].clear();
            throw;
        }
    }
    if (bytes) {
        // Saves always write the compressed form, whatever the name, so compressed data are
        // recognised by their header.
        std::optional<qor::FormatError> damage;
        if (qor::zlib::hasZlibHeader(*bytes)) {
            try {
                // ReadEntries makes its checks before it adds anything, so a failure here leaves
                // no half-read entries in front of the attempt to read the same bytes as text.
                ReadEntries(qor::limits::inflateFile(*bytes, name), name);
            } catch (const qor::limits::LimitExceeded &e) {
                // Data too large to read are no text either.
                if (!compressedName) {
                    FileName[d].clear();
                    throw;
                }
                failed(e);
            } catch (const qor::FormatError &e) {
                damage = e;
            }
        } else {
            damage = qor::FormatError(QStringLiteral("Die Datei ist keine komprimierte Wörterbuchdatei."));
        }
        // Damage is dealt with after the try block, so that a missing header and a failed
        // decompression take the same path: a message for a compressed name, an attempt as text
        // for another.
        if (damage) {
            if (compressedName) {
                failed(*damage);
            } else {
                try {
                    ReadTextEntries(*bytes, name);
                } catch (const qor::Error &) {
                    FileName[d].clear();
                    throw;
                }
            }
        }
    }
    // Reading went through the same routines as editing and set the flag, so it is cleared here;
    // otherwise every load would lead to a question about saving.
    Modified[d] = false;
    m_order[d] = Order::AfterLoad;
    Changed();
}

// The bare reading step: it records no file name, leaves Modified set, and lets errors pass to the
// caller.
void TXDatabase::ReadCompressed(const QString &name)
{
    ReadEntries(qor::limits::inflateFile(qor::files::read(name), name), name);
}

// Works in two passes: the first cuts the data into views and checks them against the bounds, the
// second builds the entries. The views point into data, which must stay alive until the end.
void TXDatabase::ReadEntries(QByteArrayView data, const QString &file)
{
    // Empty data still give one entry, so the direction is not left empty. Its class "0" is turned
    // into 1 by parseType.
    if (data.isEmpty()) {
        AddEntry(QStringLiteral("_leer"), QStringLiteral("0"), QStringLiteral("leer"));
        return;
    }
    // The bounds are checked before anything is built or added.
    struct Fields
    {
        QByteArrayView word, type, meanings;
    };
    QList<Fields> read;
    qor::NulFieldReader fields(data);
    while (!fields.atEnd()) {
        Fields f;
        f.word = fields.next();
        f.type = fields.next();
        bool ended = false;
        f.meanings = fields.next(&ended);
        // An unfinished last entry that has a word is kept with the meanings read so far.
        if (!ended && f.word.isEmpty())
            break; // the data end inside an entry that has no word
        qor::limits::checkEntries(read.size() + 1, file);
        qor::limits::checkField(qMax(f.word.size(), f.meanings.size()), file);
        read.append(f);
    }
    auto &list = Entries[Direction];
    list.reserve(list.size() + size_t(read.size()));
    for (const Fields &f : std::as_const(read)) {
        auto e = std::make_unique<TXDBEintrag>();
        e->Vokabel = qor::fromCp1252(f.word).trimmed();
        e->Bedeutung = qor::fromCp1252(f.meanings).trimmed();
        // The usual single digit is taken straight from the bytes; other forms are converted and
        // left to parseType.
        e->Wortart = f.type.size() == 1 && f.type[0] >= '1' && f.type[0] <= '8'
                         ? quint8(f.type[0] - '0')
                         : parseType(qor::fromCp1252(f.type));
        list.push_back(std::move(e));
    }
    keysChanged();
    Modified[Direction] = true;
    m_order[Direction] = Order::AfterLoad;
}

// Three lines make an entry: word, class, meanings. If the text ends within an entry, splitLine
// supplies empty lines for what is lacking.
void TXDatabase::ReadTextEntries(QByteArrayView data, const QString &file)
{
    const QString text = qor::fromCp1252(data);
    // Checked before anything is added, so that a file past a bound adds nothing.
    qsizetype pos = 0, lines = 0;
    while (pos < text.size()) {
        qor::limits::checkField(splitLine(text, pos).size(), file);
        qor::limits::checkEntries(++lines / 3, file);
    }
    pos = 0;
    while (pos < text.size()) {
        const QString word = splitLine(text, pos);
        const QString type = splitLine(text, pos);
        const QString meanings = splitLine(text, pos);
        AddEntry(word, type, meanings);
    }
}

// The counterpart of ReadEntries: word, class digit and meanings, each closed by a NUL. Masking
// the direction with 1 keeps the index within the two lists.
QByteArray TXDatabase::EntryData(int direction) const
{
    const auto &list = Entries[size_t(direction & 1)];
    qsizetype size = 0;
    for (const auto &e : list)
        size += e->Vokabel.size() + e->Bedeutung.size() + 4;
    QByteArray data;
    data.reserve(size);
    for (const auto &e : list) {
        qor::appendNulField(data, e->Vokabel);
        // One character: readers step over exactly one type character and its NUL.
        data += char('0' + (e->Wortart >= 1 && e->Wortart <= 8 ? e->Wortart : 1));
        data += '\0';
        qor::appendNulField(data, e->Bedeutung);
    }
    return data;
}

// The answer is true whenever the method returns; a failed write shows as an exception, which
// SaveWithDialog catches.
bool TXDatabase::WriteCompressed(const QString &name) const
{
    qor::files::writeAtomic(name, qor::zlib::deflate(EntryData(Direction), 1), qor::files::ReadOnly::Clear);
    return true;
}

// True means that the caller may go on, also after the user declined to save. False comes only
// from mayWrite, which is asked after the user has agreed.
bool TXDatabase::SaveIfModified(const std::function<bool()> &mayWrite)
{
    if (ReadOnlyMode)
        return true;
    if (Modified[0] || Modified[1]) {
        if (qor::courseMessage(
                QStringLiteral(
                    "Das Wörterbuch wurde verändert. Sollen diese Veränderungen gespeichert werden?"),
                qor::MB_YESNO | qor::MB_ICONQUESTION) == qor::IDNO)
            return true;
        if (mayWrite && !mayWrite())
            return false;
    }
    // SaveWithDialog acts on the current direction, hence the assignment; Direction stands at 1
    // afterwards. An unmodified direction returns from it without a question.
    for (int d : {0, 1}) {
        Direction = d;
        SaveWithDialog();
    }
    return true;
}

// Repeats until the file is written or the user gives up the changes with No. Without a file name
// the write is skipped and the question comes at once.
void TXDatabase::SaveWithDialog()
{
    const int d = Direction;
    const QString D = DirectionName();
    // Emptied first, so that afterwards it names a file only if this call has written one.
    SavedName[d].clear();
    QString name = FileName[d];
    if (!Modified[d])
        return;
    for (;;) {
        QString why; // the failure's file and reason, on a line of its own
        if (!name.isEmpty()) {
            try {
                WriteCompressed(name);
                // Name and flags change only once the write has succeeded, so a failed attempt
                // leaves the direction modified and under its old name.
                FileName[d] = name;
                SavedName[d] = name;
                Modified[d] = false;
                qor::courseMessage(QStringLiteral("Das Wörterbuch %1 wurde erfolgreich gespeichert.").arg(D),
                                   qor::MB_ICONINFORMATION);
                return;
            } catch (const qor::Error &e) {
                why = e.message() + u'\n';
            }
        }
        if (qor::courseMessage(
                QStringLiteral("Das Wörterbuch %1 konnte nicht gespeichert werden. \n%2Soll es an "
                               "einem anderen Ort gespeichert werden?\n\nAchtung: Bei Nein gehen "
                               "alle Veränderungen verloren.")
                    .arg(D, why),
                qor::MB_YESNO | qor::MB_ICONQUESTION) == qor::IDNO)
            return;
        qor::FileDialogOptions options;
        options.title = QStringLiteral("Wörterbuch %1 speichern").arg(D);
        options.fileName = qor::path::fileNameOf(name);
        options.initialFolder = qor::path::folderOf(name);
        options.filter = QStringLiteral("QOR Wörterbücher (*.qor)|*.qor");
        options.overwritePrompt = true;
        // Cancelled: the same name is tried again, and only No leaves without saving.
        if (std::optional<QString> chosen = qor::ui().saveFile(options)) {
            name = *chosen;
            if (qor::path::extensionOf(name).isEmpty())
                name += QStringLiteral(".qor");
        }
    }
}

namespace {

// The lines of an import file: CR LF, CR and LF each end one; a final line end adds no empty line.
QStringList importLines(const QString &text)
{
    QStringList lines;
    qsizetype pos = 0;
    while (pos < text.size())
        lines.append(splitLine(text, pos));
    return lines;
}

// The formal fault of a meaning list as its message, or empty.
QString meaningFault(const QString &m)
{
    QString s = m;
    // Each round removes the first bracket pair, so the text shrinks until no bracket is left or a
    // fault shows. In "a [b [c] d]" open is 2, close 7 and nested 5, which lies before close and
    // is a fault.
    for (;;) {
        const qsizetype open = s.indexOf(u'['), close = s.indexOf(u']');
        if (open < 0 && close < 0)
            break;
        const qsizetype nested = s.indexOf(u'[', open + 1);
        if (open < 0 || close < open || (nested >= 0 && nested < close))
            return QStringLiteral("Defekte eckige Klammer in der Bedeutung entdeckt!");
        s.remove(open, close - open + 1);
    }
    // A simple flag is enough because nesting was rejected above. "Haus, Hof" is reported, "Haus
    // [klein, alt]" is not.
    bool inBrackets = false;
    for (QChar c : m) {
        if (c == u'[')
            inBrackets = true;
        else if (c == u']')
            inBrackets = false;
        else if (c == u',' && !inBrackets)
            return QStringLiteral("Verdächtiges Komma in der Bedeutung entdeckt!");
    }
    // "a; b" passes; "a;b" and "a ; b" are both reported with the same message. Semicolons within
    // brackets are tested as well.
    for (qsizetype i = 0; i < m.size(); ++i) {
        if (m[i] != u';')
            continue;
        // A semicolon at the very end lacks its blank as well.
        if (i + 1 >= m.size() || m[i + 1] != u' ' || (i > 0 && m[i - 1] == u' '))
            return QStringLiteral("Ein Leerzeichen fehlt nach einem Semikolon!");
    }
    return QString();
}

} // namespace

// Needs a valid index. The cursor is not adjusted and Changed is not called; FindDoubles does both
// where needed after its loop.
void TXDatabase::removeEntry(int i)
{
    auto &list = Entries[Direction];
    Results.removeAll(list[size_t(i)].get());
    list.erase(list.begin() + i);
    keysChanged();
    Modified[Direction] = true;
}

// Replaces both directions by the contents of four text files that share a prefix: 1a and 1b hold
// direction 0, 2a and 2b direction 1. The a file has the words with their classes, the b file the
// meanings. All checks and the user's consent come before the first deletion.
void TXDatabase::ImportText()
{
    qor::FileDialogOptions options;
    options.fileName = QStringLiteral("*.txt");
    options.mustExist = true;
    const QStringList chosen = qor::ui().openFiles(options);
    if (chosen.isEmpty())
        return;
    const QString path = chosen.first();
    // The prefix ends two characters before the first "." of the file name ("wb1a.txt": "wb"). A
    // "." in a folder name does not count: it would cut the folder.
    const QString folder = qor::path::folderOf(path);
    const QString name = qor::path::fileNameOf(path);
    const qsizetype dot = name.indexOf(u'.');
    const QString prefix = dot >= 2 ? folder + name.left(dot - 2) : path;
    const std::array<QString, 4> names = {
        prefix + QStringLiteral("1a.txt"), prefix + QStringLiteral("1b.txt"),
        prefix + QStringLiteral("2a.txt"), prefix + QStringLiteral("2b.txt")};
    for (const QString &file : names) {
        if (!qor::path::fileExists(file)) {
            qor::courseMessage(QStringLiteral("Zu importierende Dateien wurden nicht gefunden!"));
            return;
        }
    }
    if (qor::courseMessage(QStringLiteral("Importieren des Wörterbuchs löscht das aktuelle!"),
                           qor::MB_OKCANCEL) != qor::IDOK)
        return;
    // Read before anything is emptied: a file that cannot be read leaves both directions whole.
    std::array<QString, 4> texts;
    try {
        for (size_t k = 0; k < names.size(); ++k) {
            texts[k] = qor::fromCp1252(qor::files::read(names[k]));
            qor::limits::checkText(texts[k], names[k]);
        }
    } catch (const qor::Error &e) {
        qor::courseMessage(e.message(), qor::MB_ICONSTOP);
        return;
    }
    // DeleteAll and ImportPair act on the current direction, so it is switched first. For d = 1
    // the texts with index 2 and 3 are used. A fault in one direction does not keep the other from
    // being imported.
    for (int d : {0, 1}) {
        Direction = d;
        Changed();
        DeleteAll();
        if (!ImportPair(texts[size_t(2 * d)], texts[size_t(2 * d + 1)]))
            qor::courseMessage(QStringLiteral("Fehler beim Import"), d == 0 ? 0 : qor::MB_OKCANCEL);
    }
    qor::courseMessage(QStringLiteral("Dateien wurden importiert."));
}

// Line i of the first text belongs to line i of the second; surplus lines of the longer one are
// ignored. After a faulty line the answer is false, and the entries added before it stay.
bool TXDatabase::ImportPair(const QString &aText, const QString &bText)
{
    const QStringList a = importLines(aText), b = importLines(bText);
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString &line = a[i];
        // A line has one class character, a tab and the word: "1", tab, "livre" gives class "1"
        // and, from index 2, "livre".
        if (line.size() < 2 || line[1] != u'\t')
            return false;
        AddEntry(line.mid(2), line.left(1), b[i]);
    }
    return true;
}

// Starts at the current entry and stops at the first fault, making that entry current. A repeated
// call therefore goes on from there once the fault is corrected. False means that no fault was
// found from the cursor to the end.
bool TXDatabase::CheckMeanings()
{
    for (int i = qMax(Current[Direction], 0); i < Count(); ++i) {
        const QString fault = meaningFault(Entries[Direction][size_t(i)]->Bedeutung);
        if (fault.isEmpty())
            continue;
        Current[Direction] = i;
        // The listener is told before the message appears, so the display can already show the
        // entry the message is about.
        Changed();
        qor::courseMessage(fault);
        return true;
    }
    return false;
}

// Compares neighbours only, so equal words must stand next to each other to be noticed. Of two
// entries with the same word and class, one without meanings is removed; the first pair that needs
// a decision ends the run and becomes current.
void TXDatabase::FindDoubles()
{
    if (Count() < 2)
        return;
    auto &list = Entries[Direction];
    int removed = 0;
    int stoppedAt = -1;
    for (int i = 1; i < Count(); ++i) {
        const TXDBEintrag &before = *list[size_t(i - 1)], &here = *list[size_t(i)];
        if (before.Vokabel != here.Vokabel)
            continue;
        QString a = before.Bedeutung, b = here.Bedeutung;
        const bool same = SameMeaningSets(a, b, true);
        // The same word in two classes is normal as long as the meanings differ; identical
        // meanings suggest that one of the classes is wrong.
        if (before.Wortart != here.Wortart) {
            if (!same)
                continue;
            qor::courseMessage(QStringLiteral("Möglicher Fehler bei den Wortarten entdeckt."),
                               qor::MB_ICONINFORMATION);
            stoppedAt = i;
            break;
        }
        if (b.isEmpty()) {
            removeEntry(i);
        } else if (a.isEmpty()) {
            removeEntry(i - 1);
        } else {
            // Both entries have meanings, and dropping either could lose some, so the choice is
            // left to the user.
            stoppedAt = i;
            break;
        }
        ++removed;
    }
    qor::courseMessage(QStringLiteral("%1 Einträge wurden automatisch entfernt.").arg(removed));
    if (stoppedAt >= 0) {
        Current[Direction] = stoppedAt;
        Changed();
    } else if (Current[Direction] >= Count()) {
        // Removals may have left the cursor past the end; qMax keeps it at 0 if nothing remains.
        Current[Direction] = qMax(Count() - 1, 0);
    }
}

#include "trainer/trainerdatabase.h"

#include "coursedata/accents.h"
#include "coursedata/bibliothek.h"
#include "coursedata/collation.h"
#include "coursedata/meanings.h"
#include "coursedata/voclib.h"
#include "engine/xpage.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/readlimits.h"
#include "platform/storedtext.h"
#include "platform/winpath.h"
#include "trainer/common/meaningtext.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// The lines of a text, each trimmed of blanks and control characters as the library reader trims.
QStringList trimmedLines(const QString &text)
{
    QStringList lines = qor::textLines(text);
    for (QString &line : lines) {
        qsizetype from = 0, to = line.size();
        while (from < to && line[from].unicode() <= 32)
            ++from;
        while (to > from && line[to - 1].unicode() <= 32)
            --to;
        line = line.mid(from, to - from);
    }
    return lines;
}

QStringList meaningItems(const QString &meanings)
{
    QStringList items;
    if (meanings.isEmpty())
        return items;
    SplitMeaningList(meanings, items);
    items.removeAll(QString());
    return items;
}

bool holdsMeaning(const QStringList &items, const QString &meaning)
{
    return std::any_of(items.begin(), items.end(),
                       [&](const QString &m) { return qor::sameText(m, meaning); });
}

bool inOrder(const std::vector<std::unique_ptr<TXDBEintrag>> &list)
{
    return std::is_sorted(list.begin(), list.end(),
                          [](const auto &a, const auto &b) { return qor::textLess(a->Vokabel, b->Vokabel); });
}

} // namespace

qor::WordList qor::readWordList(QByteArrayView Data, const QString &Name)
{
    WordList list;
    // A word list saved as UTF-8 (or with a byte-order mark) is read as what it is.
    qor::text::Encoding encoding = qor::text::Encoding::Cp1252;
    bool decoded = true;
    const QString text = qor::text::decode(Data, encoding, decoded);
    if (!decoded) {
        list.Error = QStringLiteral(u"%1: Die Datei ist kein lesbarer Text.").arg(qor::path::display(Name));
        return list;
    }
    // Ten lines an entry, as in a library.
    qor::limits::checkText(text, Name, 10);
    const QStringList lines = trimmedLines(text);
    qsizetype i = 0;
    while (i < lines.size()) {
        // A library's header comments stand where an entry would begin.
        if (lines[i].startsWith(QLatin1String("// "))) {
            ++i;
            continue;
        }
        // Blank lines at the end of the file hold no entry.
        if (std::all_of(lines.begin() + i, lines.end(), [](const QString &l) { return l.isEmpty(); }))
            break;
        auto line = [&](int k) { return i + k < lines.size() ? lines[i + k] : QString(); };
        WordListEntry e;
        e.Vokabel = line(0);
        const QString first = line(1), second = line(2);
        e.Bedeutung =
            first.isEmpty() || second.isEmpty() ? first + second : first + QStringLiteral("; ") + second;
        quint8 wortart = 0;
        if (!qor::parseLowByte(line(7), wortart)) {
            list.Error = QStringLiteral(u"%1: Die Wortart in Zeile %2 ist keine Zahl.")
                             .arg(qor::path::display(Name))
                             .arg(i + 8);
            return list;
        }
        e.Wortart = wortart;
        e.Deutsch = line(8) != QLatin1String("0");
        // An entry without word or meanings gives the dictionary nothing to look up or show.
        if (!e.Vokabel.isEmpty() && !e.Bedeutung.isEmpty())
            list.Entries.append(e);
        i += 10;
    }
    return list;
}

void TTrainerDatabase::SearchPage(TXPage *page)
{
    if (!page)
        return;
    Page = page;
    const bool withoutAccents = SearchFor(page->GetVariable(QStringLiteral("Suchen")).trimmed(),
                                          page->IsCondition(QStringLiteral("ganze")));
    page->SetCondition(QStringLiteral("ergebnis"), true);
    page->SetVariable(QStringLiteral("ergebnis"), withoutAccents && !Results.isEmpty()
                                                      ? WithoutAccentsCountText(int(Results.size()))
                                                      : ResultCountText(int(Results.size())));
    ShowResultPage(0);
}

bool TTrainerDatabase::SearchFor(const QString &text, bool WholeWords)
{
    Search(text, WholeWords, false, true);
    // A German keyboard makes accents hard to type: "ecole" finds "école" the second time.
    const bool withoutAccents = Results.isEmpty() && !text.isEmpty();
    if (withoutAccents)
        Search(text, WholeWords, false, true, true);
    // The search walks French-German first and stops at its limit: the entries of the searched word
    // itself would come after every entry that merely mentions it, or not at all ("eau" is in more
    // than 228 French words). They come first, the others keep their order.
    const QList<TXDBEintrag *> own = WordEntries(text, withoutAccents);
    Results.removeIf([&own](TXDBEintrag *e) { return own.contains(e); });
    Results = own + Results;
    if (Results.size() > MaxAllDirectionResults)
        Results.resize(MaxAllDirectionResults);
    return withoutAccents;
}

QList<TXDBEintrag *> TTrainerDatabase::WordEntries(const QString &text, bool IgnoreAccents)
{
    QList<TXDBEintrag *> out;
    if (text.isEmpty())
        return out;
    auto letters = [](const QString &t) { return qor::WithoutAccents(t).toCaseFolded(); };
    auto as = [&](const QString &t) { return IgnoreAccents ? qor::WithoutAccents(t) : t; };
    const QString typed = as(text);
    // The words that begin with the text, accents and case aside, stand together in the course's
    // order ("ÉAU" before "eau (f)"); a short text begins thousands of them, so the walk stops after
    // a few hundred.
    constexpr int Walk = 500;
    const QString prefix = letters(text);
    const int saved = Direction;
    for (int d : {0, 1}) {
        Direction = d;
        const int from = IndexOf(text, -1);
        if (from < 0)
            continue;
        const auto &list = Entries[size_t(d)];
        for (int i = from; i < Count() && i < from + Walk; ++i) {
            const QString word = as(list[size_t(i)]->Vokabel);
            if (!letters(word.left(text.size() + 2)).startsWith(prefix))
                break;
            if (word.compare(typed, Qt::CaseInsensitive) == 0 ||
                word.startsWith(typed + QStringLiteral(" ("), Qt::CaseInsensitive))
                out.append(list[size_t(i)].get());
        }
    }
    Direction = saved;
    // The word as typed before its other case ("lesen" before "Lesen"), and the course's own word
    // before the free source's homographs: the course writes a noun's meaning with its article, so
    // "maison (f)": "(das) Haus" comes before "maison": "hausgemacht", "livre (m)" before "livre (f)".
    static const QRegularExpression article(QStringLiteral("^\\((der|die|das|le|la|l'|les)\\) "));
    const auto place = [&](const TXDBEintrag *e) {
        const QString word = as(e->Vokabel);
        const bool asTyped = word == typed || word.startsWith(typed + QStringLiteral(" ("));
        return (asTyped ? 0 : 2) + (article.match(e->Bedeutung).hasMatch() ? 0 : 1);
    };
    std::stable_sort(out.begin(), out.end(),
                     [&](const TXDBEintrag *a, const TXDBEintrag *b) { return place(a) < place(b); });
    return out;
}

QString TTrainerDatabase::ResultCountText(int count)
{
    if (count == 0)
        return QStringLiteral("Kein Eintrag gefunden!");
    if (count == 1)
        return QStringLiteral("1 Eintrag gefunden.");
    return QStringLiteral(u"%1 Einträge gefunden.").arg(count);
}

QString TTrainerDatabase::WithoutAccentsCountText(int count)
{
    return QStringLiteral(u"Genau so geschrieben: kein Eintrag. Ohne Rücksicht auf Akzente: ") +
           ResultCountText(count);
}

int TTrainerDatabase::ResultPageCount() const
{
    return int((Results.size() + ResultsPerPage - 1) / ResultsPerPage);
}

QString TTrainerDatabase::ResultListText(int n) const
{
    QString text;
    if (n < 0 || n >= ResultPageCount())
        return text;
    const qsizetype last = qMin<qsizetype>(qsizetype(n) * ResultsPerPage + ResultsPerPage, Results.size());
    for (qsizetype i = qsizetype(n) * ResultsPerPage; i < last; ++i) {
        const TXDBEintrag &e = *Results[i];
        text += QStringLiteral("<+vok>") + RecordingLink(e.Vokabel) + QStringLiteral(" <x4><+bed>") +
                FormatMeanings(e.Bedeutung, true, false) + QStringLiteral("<br>");
    }
    return text;
}

QString TTrainerDatabase::ResultNavigationText(int n) const
{
    const int pages = ResultPageCount();
    if (pages <= 1)
        return QString();
    QStringList links;
    for (int p = 1; p <= pages; ++p)
        links.append(p - 1 == n ? QStringLiteral("[%1]").arg(p)
                                : QStringLiteral(u"<a href=\"§sr%1\" >%1</a>").arg(p));
    return links.join(u' ');
}

void TTrainerDatabase::ShowResultPage(int n)
{
    if (!Page)
        return;
    Page->SetVariable(QStringLiteral("sr"), ResultListText(n));
    Page->SetVariable(QStringLiteral("srnav"), ResultNavigationText(n));
    Page->SetXFile(SearchPageFile);
}

void TTrainerDatabase::FindInsertPosition(const QString &word, int wordClass)
{
    const auto &list = Entries[Direction];
    const int count = Count();
    int i = qBound(0, Current[Direction], count);
    if (count > 0) {
        if (i == count)
            --i;
        while (i > 0 && !qor::textLess(list[size_t(i)]->Vokabel, word))
            --i;
        // Past the last entry when the word sorts after all, so that it is inserted at the end.
        while (i < count && qor::textLess(list[size_t(i)]->Vokabel, word))
            ++i;
    }
    Current[Direction] = i;
    if (i == count || wordClass <= 0 || !qor::sameText(list[size_t(i)]->Vokabel, word))
        return;
    for (int j = i; j < count && (j == i || list[size_t(j)]->Vokabel == word); ++j) {
        if (list[size_t(j)]->Vokabel == word && list[size_t(j)]->Wortart == wordClass) {
            Current[Direction] = j;
            return;
        }
    }
}

void TTrainerDatabase::seedInsertPosition(const QString &word)
{
    const auto &list = Entries[Direction];
    const auto it = std::partition_point(list.begin(), list.end(),
                                         [&](const auto &e) { return qor::textLess(e->Vokabel, word); });
    Current[Direction] = int(it - list.begin());
}

int TTrainerDatabase::ImportWordList(const QString &FileName)
{
    if (!qor::path::fileExists(FileName))
        return -1;
    const qor::WordList words = qor::readWordList(qor::files::read(FileName), FileName);
    // All or nothing: a list merged up to its damage could not be told apart from a whole one.
    if (!words.Error.isEmpty())
        throw qor::FormatError(words.Error);
    // A direction in order is searched by halves; the walk from the current entry then confirms the
    // place in two steps instead of crossing the dictionary for every word.
    std::array<bool, 2> sorted = {inOrder(Entries[0]), inOrder(Entries[1])};
    int counted = 0;
    for (const qor::WordListEntry &w : words.Entries) {
        const int direction = w.Deutsch ? 1 : 0;
        if (direction != Direction) {
            Direction = direction;
            Current[Direction] = 0;
        }
        // The dictionary keeps the word class plus one, 1..8.
        const int wortart = w.Wortart + 1 <= 8 ? w.Wortart + 1 : 1;
        if (sorted[size_t(Direction)])
            seedInsertPosition(w.Vokabel);
        FindInsertPosition(w.Vokabel, wortart);
        const int at = Current[Direction];
        TXDBEintrag *e = at < Count() ? Entries[Direction][size_t(at)].get() : nullptr;
        auto insert = [&] {
            InsertEntry(at, NewEntry(w.Vokabel, QString::number(wortart), w.Bedeutung));
            ++counted;
        };
        if (!e || e->Vokabel != w.Vokabel) {
            insert();
            continue;
        }
        QStringList present = meaningItems(e->Bedeutung);
        QStringList missing;
        for (const QString &m : meaningItems(w.Bedeutung)) {
            if (!holdsMeaning(present, m) && !holdsMeaning(missing, m))
                missing.append(m);
        }
        if (missing.isEmpty())
            continue;
        if (e->Wortart == wortart) {
            for (const QString &m : std::as_const(missing))
                e->Bedeutung += (e->Bedeutung.isEmpty() ? QString() : QStringLiteral("; ")) + m;
            Modified[size_t(Direction)] = true;
            ++counted;
        } else {
            insert();
        }
    }
    if (counted > 0)
        Changed();
    return counted;
}

bool TTrainerDatabase::SaveBoth(QString *Failure)
{
    bool saved = true;
    for (int d : {0, 1}) {
        if (!Modified[size_t(d)])
            continue;
        // Changes with no file to go to are as lost as a failed write.
        if (FileName[size_t(d)].isEmpty()) {
            saved = false;
            continue;
        }
        Direction = d;
        try {
            WriteCompressed(FileName[size_t(d)]);
            Modified[size_t(d)] = false;
        } catch (const qor::Error &e) {
            saved = false;
            if (Failure)
                *Failure = e.message();
        }
    }
    return saved;
}

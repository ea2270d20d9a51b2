#include "engine/exerciseset.h"

#include "engine/baseservices.h"
#include "engine/pagedocument.h"
#include "engine/parser.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/uiservices.h"

#include <algorithm>
#include <climits>

namespace {

const QString kItemMark = QStringLiteral("<EX>");
const QString kEndMark = QStringLiteral("</EX>");

// Draws before a generator that keeps answering recent items is given up on.
constexpr int kMaxDraws = 1000;

// The value after a keyword (in any case), up to the next blank or the end of the text.
QString valueAfter(const QString &Text, const QString &Keyword, bool &Found)
{
    const qsizetype at = Text.indexOf(Keyword, 0, Qt::CaseInsensitive);
    Found = at >= 0;
    if (!Found)
        return {};
    const qsizetype start = at + Keyword.size();
    const qsizetype blank = Text.indexOf(u' ', start);
    return blank < 0 ? Text.mid(start) : Text.mid(start, blank - start);
}

} // namespace

bool ExerciseSet::Read(const QString &Text)
{
    if (!Text.startsWith(QLatin1String("QOR!")))
        return false;
    if (PicksLeft == -1) {
        int picks = 0;
        if (!ParseInteger(Text.mid(4, 2), picks))
            throw qor::FormatError(QStringLiteral("Falsches Format (Anzahl)"));
        PicksLeft = picks;
    }
    Items.clear();
    Recent.clear();
    Current = -1;
    Header.clear();
    Trailer.clear();

    const qsizetype body = qMin(Text.size(), qsizetype(6));
    qsizetype mark = Text.indexOf(kItemMark, body);
    if (mark < 0) {
        // No item at all: the whole text is the frame, and the set is empty.
        Header = TrimBlanks(Text.mid(body));
        return true;
    }
    Header = TrimBlanks(Text.mid(body, mark - body));
    qsizetype start = mark + kItemMark.size();
    for (;;) {
        mark = Text.indexOf(kItemMark, start);
        if (mark >= 0) {
            Items.append(TrimBlanks(Text.mid(start, mark - start)));
            start = mark + kItemMark.size();
            continue;
        }
        const qsizetype end = Text.indexOf(kEndMark, start);
        if (end >= 0) {
            Items.append(TrimBlanks(Text.mid(start, end - start)));
            Trailer = Text.mid(end + kEndMark.size());
        } else {
            // Without "</EX>" the rest is the last item; taken as the trailer too, the item would
            // stand twice on its page.
            Items.append(TrimBlanks(Text.mid(start)));
        }
        return true;
    }
}

bool ExerciseSet::Choose(int Index)
{
    const int count = Count();
    if (count == 0)
        return false;
    if (PicksLeft > INT_MIN)
        --PicksLeft;
    if (Index < 0 || Index >= count) {
        auto isRecent = [this](int item) {
            return std::find(Recent.begin(), Recent.end(), item) != Recent.end();
        };
        // With 20 items or fewer every item can be recent: the oldest entries make room, so the choice
        // ends and still avoids the items shown last.
        auto allRecent = [&] {
            for (int item = 0; item < count; ++item)
                if (!isRecent(item))
                    return false;
            return true;
        };
        while (!Recent.empty() && allRecent())
            Recent.pop_front();
        Index = -1;
        for (int draw = 0; draw < kMaxDraws && Index < 0; ++draw) {
            const int item = qor::random(count);
            if (!isRecent(item))
                Index = item;
        }
        for (int item = 0; item < count && Index < 0; ++item)
            if (!isRecent(item))
                Index = item;
        Recent.push_back(Index);
        while (Recent.size() > size_t(kRecentSize))
            Recent.pop_front();
    }
    Current = Index;
    return true;
}

QString ExerciseSet::PageText() const
{
    QString text = Header;
    if (Current >= 0 && Current < Count())
        text += Items[Current];
    text += Trailer;
    text.append(QChar(0));
    return text;
}

ExerciseLink ParseExerciseLink(const QString &Target)
{
    ExerciseLink link;
    link.HasEx = Target.contains(QLatin1String("EX "), Qt::CaseInsensitive);
    bool found = false;
    if (!ParseInteger(valueAfter(Target, QStringLiteral("PICK="), found), link.Picks) || !found)
        link.Picks = -1;
    link.File = valueAfter(Target, QStringLiteral("FILE="), found);
    const QString next = valueAfter(Target, QStringLiteral("WEITER="), found);
    link.Continuation = found ? next : QStringLiteral("#weiter");
    return link;
}

// --- the page's exercise set ------------------------------------------------------------------

bool PageDocument::ShowExerciseSet(const QString &Text)
{
    if (!CurrentSet.Read(Text)) {
        ShowMessageBox(QStringLiteral("Falsches Format (ID)"), qor::MB_ICONEXCLAMATION);
        return false;
    }
    return PickExercise(-1);
}

bool PageDocument::PickExercise(int Index)
{
    qor::randomize();
    MultipleAnswerShown = false;
    if (!CurrentSet.Choose(Index)) {
        ShowMessageBox(QStringLiteral("Keine Aufgaben vorhanden!"), qor::MB_ICONINFORMATION);
        return false;
    }
    ShowExercise();
    return true;
}

void PageDocument::ShowExercise()
{
    // The flag holds only while the item's page is built, also when its markup fails.
    struct ItemShown
    {
        bool &flag;
        explicit ItemShown(bool &f) : flag(f) { flag = true; }
        ~ItemShown() { flag = false; }
    } shown(ExerciseItemShown);
    ClearPage();
    SetAlias(QStringLiteral("#next"), CurrentSet.PicksLeft > 0 ? QStringLiteral("ex") : QString());
    BuildPage(CurrentSet.PageText());
}

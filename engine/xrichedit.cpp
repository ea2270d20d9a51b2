/*
 * Runs a typed-answer field: it edits the text, checks it on Enter and works out how close a wrong
 * answer came. Typing and deleting go through ReplaceSelection, which keeps one red flag beside
 * each character, and the view is then told to repaint. Enter looks for an exact match first;
 * failing that, MatchAnswer collects the shared characters, NearEnough judges them and
 * ColourMismatches marks what does not fit.
 */
#include "engine/xrichedit.h"

#include "engine/accents.h"
#include "platform/clock.h"

#include <algorithm>

namespace {

// Characters the hint mask always shows: they separate the words of an answer.
const QString kNeverMasked = QStringLiteral(" !',-.?");

bool isPlaceholder(QChar c)
{
    return c == u'.' || c == u'_';
}

} // namespace

TXRichEdit::TXRichEdit()
{
    Resize();
}

TXRichEdit::~TXRichEdit() = default;

void TXRichEdit::SetMargin(int Value)
{
    if (Value == m_margin)
        return;
    m_margin = Value;
    Resize();
}

void TXRichEdit::SetHilfe(const QString &Value)
{
    if (Value == QLatin1String("*")) {
        // The mask is made from the answers held now, so SetLsg has to come first; with no answers
        // the hint is empty.
        m_hilfe = MakeHint(m_lsg.value(0));
        return;
    }
    if (Value != m_hilfe)
        m_hilfe = Value;
}

void TXRichEdit::SetLsg(const QStringList &Value)
{
    m_lsg = Value;
    m_attempts = 0;
}

void TXRichEdit::SetBounds(const QRect &Value)
{
    m_bounds = Value;
    Resize();
    if (View)
        View->place(Value);
}

void TXRichEdit::SetVisible(bool Value)
{
    m_visible = Value;
    if (View)
        View->setShown(Value);
}

bool TXRichEdit::TakeFocus()
{
    return View ? View->takeFocus() : m_visible;
}

void TXRichEdit::Resize()
{
    m_formatRect =
        QRect(0, 0, m_bounds.width(), m_bounds.height()).adjusted(m_margin, m_margin, -m_margin, -m_margin);
    Changed();
}

void TXRichEdit::Changed()
{
    if (View)
        View->Invalidate();
}

// --- the text ------------------------------------------------------------------------------------

void TXRichEdit::SetVerdict(const QString &Verdict, bool NearMiss)
{
    m_verdict.clear();
    m_nearMiss = NearMiss;
    m_missingAt = -1;
    if (Verdict.isEmpty())
        return;
    // CheckAnswer has already counted the current attempt, so the first miss reports 4 tries left.
    const int left = kMaxAttempts - m_attempts;
    m_verdict = Verdict + (left == 1 ? QStringLiteral(" Noch 1 Versuch.")
                                     : QStringLiteral(" Noch %1 Versuche.").arg(left));
}

void TXRichEdit::SetText(const QString &Value)
{
    SetVerdict({}, false);
    m_text = Value;
    m_red = QList<bool>(Value.size(), false);
    m_anchor = m_caret = 0;
    Changed();
}

void TXRichEdit::SetSel(int Start, int Length)
{
    const int size = int(m_text.size());
    // Both ends are clamped separately: SetSel(-2, 5) selects 0 to 3, not five characters.
    m_anchor = qBound(0, Start, size);
    m_caret = qBound(0, Start + qMax(0, Length), size);
    Changed();
}

void TXRichEdit::MoveCaret(int Position, bool Extend)
{
    m_caret = qBound(0, Position, int(m_text.size()));
    if (!Extend)
        m_anchor = m_caret;
    Changed();
}

// Text and red flags change together, or the colours would slip onto other characters. It does not
// tell the view; the callers do that once their whole edit is done.
void TXRichEdit::ReplaceSelection(const QString &Value)
{
    SetVerdict({}, false); // the learner corrects: the verdict was read
    const int start = SelStart();
    const int length = SelLength();
    m_text.replace(start, length, Value);
    m_red.remove(start, length);
    m_red.insert(start, Value.size(), false); // typed text is black, even after a red character
    m_anchor = m_caret = start + int(Value.size());
}

void TXRichEdit::Backspace()
{
    if (ReadOnly)
        return;
    // Without a selection the character before the caret becomes one, so a single path deletes
    // both. At position 0 the selection stays empty and only the verdict goes.
    if (SelLength() == 0 && m_caret > 0)
        m_anchor = m_caret - 1;
    ReplaceSelection({});
    Changed();
}

void TXRichEdit::DeleteForward()
{
    if (ReadOnly)
        return;
    if (SelLength() == 0 && m_caret < m_text.size())
        m_anchor = m_caret + 1;
    ReplaceSelection({});
    Changed();
}

void TXRichEdit::InsertText(const QString &Value)
{
    if (ReadOnly)
        return;
    // Filtering drops line breaks from pasted text. Unlike KeyPress, this leaves the placeholders
    // after the caret alone.
    QString text;
    for (QChar c : Value)
        if (IsValidChar(c))
            text.append(c);
    ReplaceSelection(text);
    Changed();
}

// --- keys ----------------------------------------------------------------------------------------

bool TXRichEdit::IsValidChar(QChar Key) const
{
    return Key.unicode() > 31 && Key.unicode() != 127;
}

void TXRichEdit::KeyPress(QChar Key)
{
    if (!IsValidChar(Key) || ReadOnly)
        return;
    ReplaceSelection(QString(Key));
    // The typed character takes the place of the hint mask's placeholder after it.
    if (m_caret < m_text.size() && isPlaceholder(m_text[m_caret])) {
        // With the caret after the K of "K_tze", typing "a" first gives "Ka_tze", and removing the
        // placeholder gives "Katze".
        m_text.remove(m_caret, 1);
        m_red.remove(m_caret, 1);
    }
    Changed();
}

void TXRichEdit::KeyDown(int Key)
{
    if (ReadOnly)
        return;
    // The page's handlers may clear the page, which lets the field go: it stays until this returns.
    const std::shared_ptr<TXRichEdit> keep = weak_from_this().lock();
    m_caretPosition = SelStart();
    switch (Key) {
    case kKeyReturn:
        CheckAnswer();
        break;
    case kKeyF1:
        if (m_caretPosition > 0)
            CycleAccent();
        break;
    case kKeyF2:
    case kKeyF12: {
        SetText(m_hilfe);
        // The caret goes to the first placeholder, position 1 in "K___e", so typing can fill the
        // mask at once; without a placeholder it goes to the end.
        qsizetype at = -1;
        for (qsizetype i = 0; i < m_text.size() && at < 0; ++i)
            if (isPlaceholder(m_text[i]))
                at = i;
        MoveCaret(at < 0 ? int(m_text.size()) : int(at), false);
        break;
    }
    default:
        break;
    }
}

void TXRichEdit::Paste(const QString &Clipboard)
{
    InsertText(Clipboard);
}

void TXRichEdit::CycleAccent()
{
    const int at = SelStart() - 1;
    if (at < 0 || at >= m_text.size())
        return;
    // A null character means there is nothing to cycle to; text, colour and verdict then stay as
    // they are.
    const QChar next = NextAccent(m_text[at], AnswerAccentGroups());
    if (next.isNull())
        return;
    SetVerdict({}, false);
    m_text[at] = next;
    m_red[at] = false;
    m_anchor = m_caret = at + 1;
    Changed();
}

// An empty text gives up at once, and the fifth attempt is no longer tested for a near miss. A
// right or final answer hides the field before the handlers run, with OnReturn ahead of OnRichtig
// or OnFalsch; a near miss calls OnBeinahe alone.
void TXRichEdit::CheckAnswer()
{
    ++m_attempts;
    const QString typed = m_text;
    m_lastAnswer = typed;
    if (typed.isEmpty())
        m_attempts = kMaxAttempts;
    else if (m_lsg.contains(typed)) {
        SetVisible(false);
        if (OnReturn)
            OnReturn(this);
        if (OnRichtig)
            OnRichtig(this);
        return;
    }
    if (m_attempts < kMaxAttempts) {
        QString best;
        int winner = -1;
        for (qsizetype k = 0; k < m_lsg.size(); ++k) {
            const QString m = MatchAnswer(typed, m_lsg[k]);
            // The answer sharing the most characters wins; on a tie the earlier one in the list
            // stays.
            if (NearEnough(m, m_lsg[k], typed) && (winner < 0 || m.size() > best.size())) {
                best = m;
                winner = int(k);
            }
        }
        if (winner >= 0) {
            // The text stays for correction; red characters alone would say nothing where a
            // character is missing.
            SetVerdict(QStringLiteral("Fast richtig!"), true);
            // This must follow SetVerdict, which resets the missing position that may be set here.
            ColourMismatches(best, m_lsg[winner]);
            if (OnBeinahe)
                OnBeinahe(this);
            return;
        }
        // SetText clears the verdict, so the new one is set afterwards and the view is told once
        // more.
        SetText(QString());
        // An emptied field alone does not say why: the learner is told, and how many tries are left.
        SetVerdict(QStringLiteral("Leider falsch."), false);
        Changed();
        if (OnReturn)
            OnReturn(this);
        return;
    }
    SetVisible(false);
    if (OnReturn)
        OnReturn(this);
    if (OnFalsch)
        OnFalsch(this);
}

// Walks the typed text and M side by side; a typed character that is not the next one of M turns
// red. "Katte" against "Katze" has M = "Kate": the second t turns red and the caret goes to 3.
// "Kate" has the same M and no red, so position 3 is reported as missing.
void TXRichEdit::ColourMismatches(const QString &M, const QString &S)
{
    const QString &t = m_lastAnswer;
    int p = 0;
    while (p < t.size() && p < S.size() && t[p] == S[p])
        ++p;
    // A wrong accent at the first difference is stepped over, because F1 changes the character
    // before the caret.
    if (p < t.size() && p < S.size() && IsAccentVariant(t[p], S[p]))
        ++p;
    qsizetype next = 0; // the next character of M not yet matched
    bool anyRed = false;
    for (qsizetype i = 0; i < t.size() && i < m_red.size(); ++i) {
        if (next < M.size() && M[next] == t[i]) {
            ++next;
        } else {
            m_red[i] = true;
            anyRed = true;
        }
    }
    m_anchor = m_caret = qMin(p, int(m_text.size()));
    if (!anyRed)
        m_missingAt = m_caret;
    Changed();
}

// --- matching ------------------------------------------------------------------------------------

QString MakeHint(const QString &Answer)
{
    const int n = int(Answer.size());
    if (n == 0)
        return {};
    // So short an answer is masked whole: "ja" gives "__".
    if (n <= 2)
        return QString(n, u'_');
    // "Katze" becomes "K___e", while "und" becomes "u__".
    const int last = n == 3 ? n : n - 1;
    QString hint = Answer;
    for (int i = 2; i <= last; ++i) { // positions count from 1
        if (kNeverMasked.contains(Answer[i - 1]))
            continue;
        if (i >= 5 && qor::random(5) == 3)
            continue;
        hint[i - 1] = u'_';
    }
    return hint;
}

QString ReverseText(const QString &Text)
{
    QString reversed = Text;
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

QString LongestChain(const QString &A, const QString &B)
{
    // Starts beyond half of B are not tried, so a B of one character gives an empty chain.
    const int n = qMin(int(B.size()) / 2, 5);
    QString best;
    for (int start = 1; start <= n; ++start) {
        QString chain;
        qsizetype p = 1; // positions in B count from 1
        for (qsizetype a = start; a <= A.size() && p <= B.size(); ++a) {
            const QChar c = A[a - 1];
            // A character not found within the window is skipped and p stays. With A = "ab" and B
            // = "axxxxb", p is 2 after the a, the window covers 2 to 5, and the b at 6 is missed.
            for (qsizetype q = p; q <= p + 3 && q <= B.size(); ++q) {
                if (B[q - 1] == c) {
                    chain.append(c);
                    p = q + 1;
                    break;
                }
            }
        }
        if (chain.size() > best.size())
            best = chain;
    }
    return best;
}

// Strips the common prefix, then the common suffix, and searches only what is left for a chain.
// "Kutze" against "Katze" gives "K" and "tze"; "u" and "a" share nothing, so the result is "Ktze".
QString MatchAnswer(const QString &T, const QString &S)
{
    if (T.isEmpty() || S.isEmpty())
        return {};
    QString t = T;
    QString s = S;
    // The beginning they share, leaving at least two characters of the solution.
    qsizetype k = 0;
    const qsizetype maxPrefix = qMax<qsizetype>(0, s.size() - 2);
    while (k < maxPrefix && k < t.size() && t[k] == s[k])
        ++k;
    const QString prefix = s.left(k);
    t.remove(0, k);
    s.remove(0, k);

    // The end they share, compared from the second-to-last character: the last ones count as
    // agreeing whenever the ones before them do. Positions count from 1; both at 0 agree, any other
    // position outside a text agrees with nothing.
    QString suffix;
    if (!t.isEmpty() && !s.isEmpty()) {
        auto agree = [&](qsizetype i) {
            const qsizetype pt = t.size() - i;
            const qsizetype ps = s.size() - i;
            if (pt == 0 && ps == 0)
                return true;
            if (pt < 1 || ps < 1)
                return false;
            return t[pt - 1] == s[ps - 1];
        };
        qsizetype i = 1;
        while (agree(i) && i < s.size())
            ++i;
        // Since i starts at 1, it already counts the last character that was not compared: for
        // "utze" and "atze" the z and t agree, i ends at 3 and the suffix is "tze".
        if (i > 1) {
            suffix = s.right(i);
            t.chop(i);
            s.chop(i);
        }
    }

    QString middle;
    if (!t.isEmpty() && !s.isEmpty()) {
        auto take = [&middle](const QString &chain) {
            if (chain.size() > middle.size())
                middle = chain;
        };
        // The window and the starts make LongestChain depend on the order of its arguments and on
        // direction, so both orders are tried forwards and backwards; the reversed results are
        // turned back into reading order.
        take(LongestChain(t, s));
        take(LongestChain(s, t));
        take(ReverseText(LongestChain(ReverseText(t), ReverseText(s))));
        take(ReverseText(LongestChain(ReverseText(s), ReverseText(t))));
    }
    return prefix + middle + suffix;
}

bool NearEnough(const QString &M, const QString &S, const QString &T)
{
    const qsizetype t = T.size();
    const qsizetype s = S.size();
    // The length may run from 3 below to 5 above that of S. Six typed characters need four shared
    // ones: 12 < 13 holds, but with three 12 < 10 fails.
    return t > s - 4 && t < s + 6 && 2 * t < 3 * M.size() + 1;
}

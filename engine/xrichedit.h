#pragma once

#include "engine/pagehost.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TXRichEdit;

// The widget that shows a typed-answer field. The page's widget factory makes it; the field tells it
// what changed, and it feeds the field the keys the learner types.
class RichEditView : public qor::PageWidget
{
public:
    // The field it shows and feeds; it keeps only a weak reference.
    virtual void Attach(const std::shared_ptr<TXRichEdit> &Edit) = 0;
    // Text, caret, colours or look changed.
    virtual void Invalidate() = 0;
};

// The one-line field in which the learner types an answer on a page, without a window: the accepted
// answers, the text with its red characters, caret and selection, and the rules of a check. Enter
// checks the text: right, a near miss (the characters that do not fit turn red, the text stays for
// correction) or wrong (the text goes); the fifth Enter gives up. F2 and F12 show the hint mask, F1
// cycles the accent of the character before the caret. The page reacts to the events.
class TXRichEdit : public std::enable_shared_from_this<TXRichEdit>
{
public:
    TXRichEdit();
    virtual ~TXRichEdit();
    TXRichEdit(const TXRichEdit &) = delete;
    TXRichEdit &operator=(const TXRichEdit &) = delete;

    // Key codes of KeyDown, as the platform numbers them.
    static constexpr int kKeyReturn = 13;
    static constexpr int kKeyF1 = 112;
    static constexpr int kKeyF2 = 113;
    static constexpr int kKeyF12 = 123;
    static constexpr int kMaxAttempts = 5;
    static constexpr int kRed = 255; // 0x00BBGGRR

    // --- published ------------------------------------------------------------------------------
    int Margin() const { return m_margin; }
    void SetMargin(int Value);
    std::function<void(TXRichEdit *Sender)> OnRichtig; // the answer is right
    std::function<void(TXRichEdit *Sender)> OnFalsch;  // given up
    std::function<void(TXRichEdit *Sender)> OnBeinahe; // a near miss
    std::function<void(TXRichEdit *Sender)> OnReturn;  // an attempt was handled
    QString Hilfe() const { return m_hilfe; }
    // "*" makes the hint mask of the first accepted answer.
    void SetHilfe(const QString &Value);
    QString Command; // the reaction command; empty for gaps without one
    const QStringList &Lsg() const { return m_lsg; }
    // The accepted answers; the attempts start again.
    void SetLsg(const QStringList &Value);

    // --- state ----------------------------------------------------------------------------------
    QString LastAnswer() const { return m_lastAnswer; }
    int CaretPosition() const { return m_caretPosition; } // the selection start at the last key-down
    int Attempts() const { return m_attempts; }
    quint8 Done = 0;   // set by the page when the field's exercise is finished
    int RunIndex = -1; // the page run the field stands in; -1 for a field of its own (EDIT)

    // --- look and place (the view shows them) ---------------------------------------------------
    QRect Bounds() const { return m_bounds; }
    void SetBounds(const QRect &Value);
    bool Visible() const { return m_visible; }
    void SetVisible(bool Value);
    bool TakeFocus();
    bool ReadOnly = false;
    bool Border = true; // a single border, drawn sunken
    // Without a border and in the colour of the page under it the field would not show: a thin
    // frame shows where to type.
    bool Frame = false;
    int Color = 0xFFFFFF; // background, 0x00BBGGRR
    QFont Font;
    int FontColor = 0;     // 0x00BBGGRR
    bool Centered = false; // the text stands in the middle
    QString Hint;          // the tooltip
    bool ShowHint = false;
    RichEditView *View = nullptr; // not owned

    // --- the text -------------------------------------------------------------------------------
    QString Text() const { return m_text; }
    // New text in black, the caret at its start.
    void SetText(const QString &Value);
    bool IsRed(int Index) const { return Index >= 0 && Index < m_red.size() && m_red[Index]; }
    // The verdict on the last Enter while attempts are left: a wrong answer or a near miss, and how
    // many tries remain; editing the text ends it.
    QString Verdict() const { return m_verdict; }
    bool NearMiss() const { return m_nearMiss; }
    // After a near miss that coloured nothing red (a character left out): where one is missing; -1
    // otherwise.
    int MissingAt() const { return m_missingAt; }
    int SelStart() const { return qMin(m_anchor, m_caret); }
    int SelLength() const { return qAbs(m_caret - m_anchor); }
    int Caret() const { return m_caret; }
    void SetSel(int Start, int Length);
    // Moves the caret; Extend keeps the anchor (a selection).
    void MoveCaret(int Position, bool Extend);
    // Editing keys: they work on the selection when there is one.
    void Backspace();
    void DeleteForward();
    // Replaces the selection; control characters are left out.
    void InsertText(const QString &Value);

    // --- keys -----------------------------------------------------------------------------------
    // False for the control characters 0..31 and 127.
    virtual bool IsValidChar(QChar Key) const;
    // A typed character: it takes the place of a "." or "_" of the hint mask after it.
    void KeyPress(QChar Key);
    // Enter checks the answer, F1 cycles the accent, F2 and F12 show the hint.
    void KeyDown(int Key);
    // The pasted text goes in as typed text would.
    void Paste(const QString &Clipboard);

    // The inner formatting rectangle: the client area inset by Margin.
    QRect FormatRect() const { return m_formatRect; }

private:
    void Resize();
    void Changed();
    void CheckAnswer();
    void CycleAccent();
    void ColourMismatches(const QString &M, const QString &S);
    void ReplaceSelection(const QString &Value);
    // The verdict with the attempts left, or none.
    void SetVerdict(const QString &Verdict, bool NearMiss);

    int m_margin = 2;
    QString m_hilfe;
    QStringList m_lsg;
    QString m_lastAnswer;
    int m_caretPosition = 0;
    int m_attempts = 0;
    QRect m_bounds{0, 0, 121, 21};
    QRect m_formatRect;
    bool m_visible = false;
    QString m_text;
    QList<bool> m_red;
    QString m_verdict;
    bool m_nearMiss = false;
    int m_missingAt = -1;
    int m_anchor = 0;
    int m_caret = 0;
};

// The hint mask of an answer: the first character stays, the others become "_" except blanks and
// ! ' , - . ?; the last one stays unless the answer has three characters, and from the fifth on a
// character stays with a chance of 1 in 5.
QString MakeHint(const QString &Answer);
// The characters that the typed text T and the solution S share: a common beginning, a common end
// and the longest chain between them.
QString MatchAnswer(const QString &T, const QString &S);
// The characters of A found in order in B, each within the next four characters of B; the longest
// over the first starts in A.
QString LongestChain(const QString &A, const QString &B);
QString ReverseText(const QString &Text);
// The typed text T is a near miss of S with the shared characters M: of about the right length, and
// the shared characters make at least two thirds of it.
bool NearEnough(const QString &M, const QString &S, const QString &T);

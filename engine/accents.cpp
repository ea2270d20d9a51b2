/*
 * Cycles accents by table lookup: a group is a string whose character order is the cycling order.
 * NextAccent finds the group through AccentGroupOf, and CycleAccentBeforeCaret writes the result
 * back into the text. The caller picks the group list, except in IsAccentVariant, which uses the
 * answer groups.
 */
#include "engine/accents.h"

const QStringList &InputAccentGroups()
{
    static const QStringList groups = {
        QStringLiteral("aáàâäæ"), QStringLiteral("AÁÀÂÄÆ"), QStringLiteral("eéèêë"),
        QStringLiteral("EÉÈÊË"),  QStringLiteral("iíìîï"),  QStringLiteral("IÍÌÎÏ"),
        QStringLiteral("oóòôöœ"), QStringLiteral("OÓÒÔÖŒ"), QStringLiteral("uúùûü"),
        QStringLiteral("UÚÙÛÜ"),  QStringLiteral("nñ"),     QStringLiteral("NÑ"),
        QStringLiteral("cç"),     QStringLiteral("CÇ"),     QStringLiteral("?¿!¡"),
    };
    return groups;
}

const QStringList &AnswerAccentGroups()
{
    // Appended last, so an index into the input groups means the same group here.
    static const QStringList groups = InputAccentGroups() + QStringList{QStringLiteral("sß")};
    return groups;
}

int AccentGroupOf(QChar C, const QStringList &Groups)
{
    for (qsizetype g = 0; g < Groups.size(); ++g)
        if (Groups[g].contains(C))
            return int(g);
    return -1;
}

QChar NextAccent(QChar C, const QStringList &Groups)
{
    const int g = AccentGroupOf(C, Groups);
    if (g < 0)
        return QChar();
    const QString &group = Groups[g];
    const qsizetype at = group.indexOf(C);
    // In "eéèêë", é at 1 gives (1 + 1) % 5 = 2, è; ë at 4 gives 0, e.
    return group[(at + 1) % group.size()];
}

bool IsAccentVariant(QChar A, QChar B)
{
    for (const QString &group : AnswerAccentGroups())
        if (group.contains(A) && group.contains(B))
            return true;
    return false;
}

bool CycleAccentBeforeCaret(QString &Text, int &Caret, int SelStart, int SelLength, const QStringList &Groups)
{
    // With a selection the last selected character turns; without one the character before the caret.
    const int at = SelLength > 0 ? SelStart + SelLength - 1 : Caret - 1;
    // Caret 0 without a selection gives -1 and stops here.
    if (at < 0 || at >= Text.size())
        return false;
    const QChar next = NextAccent(Text[at], Groups);
    if (next.isNull())
        return false;
    Text[at] = next;
    Caret = at + 1;
    return true;
}

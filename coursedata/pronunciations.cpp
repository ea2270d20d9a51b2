/*
 * Reads a list of words with their phonemes and puts those phonemes into a text as "[[...]]"
 * markup. parse checks the lines and sorts the entries; matches walks a text from left to right,
 * asking entryAt outside existing markup, and both markUp and foundIn build on its result, so they
 * agree on what counts as found. The matches point into m_entries and are used up within one call,
 * while foundIn hands out copies.
 */
#include "coursedata/pronunciations.h"

#include "platform/errors.h"

#include <QSet>
#include <algorithm>

namespace qor {

namespace {

const QString kOpen = QStringLiteral("[[");
const QString kClose = QStringLiteral("]]");

// Letters, digits and apostrophes make words; a blank, a hyphen or a mark ends one.
bool inWord(QChar c)
{
    // Decides where a word ends: "eau" is found in "eau-de-vie" but not in "l'eau".
    return c.isLetterOrNumber() || c == u'\'' || c == u'\u2019';
}

} // namespace

Pronunciations Pronunciations::parse(const QString &source, const QString &where)
{
    Pronunciations list;
    QSet<QString> texts;
    // Empty lines are kept by the split, so i + 1 is the line number in the source.
    const QStringList lines = QString(source).remove(u'\r').split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QString at = QStringLiteral("%1, line %2: ").arg(where).arg(i + 1);
        const QStringList fields = line.split(u'\t');
        // No tab or more than one leaves the phonemes empty, so the one check below rejects these
        // lines as well.
        QString phonemes = fields.size() == 2 ? fields[1].trimmed() : QString();
        const bool spokenAsWritten = phonemes.startsWith(u'=');
        if (spokenAsWritten)
            phonemes = phonemes.mid(1).trimmed();
        if (phonemes.isEmpty())
            throw FormatError(at + QStringLiteral("expected a word, a tab and its phonemes"));
        const Entry entry{fields[0], phonemes, spokenAsWritten};
        // entryAt calls front() on the text unchecked and matches moves on by its length, so an
        // empty text must not get in.
        if (entry.text.isEmpty() || !entry.text.front().isLetter() || !entry.text.back().isLetter())
            throw FormatError(at + QStringLiteral("a word must begin and end with a letter: ") + entry.text);
        if (entry.phonemes.contains(kOpen) || entry.phonemes.contains(kClose))
            throw FormatError(at + QStringLiteral("the phonemes must not hold the markup's brackets"));
        if (texts.contains(entry.text))
            throw FormatError(at + QStringLiteral("the word is given twice: ") + entry.text);
        texts.insert(entry.text);
        list.m_entries.append(entry);
    }
    // entryAt returns the first entry that fits, so the longer ones have to be tried first.
    std::stable_sort(list.m_entries.begin(), list.m_entries.end(),
                     [](const Entry &a, const Entry &b) { return a.text.size() > b.text.size(); });
    return list;
}

const Pronunciations::Entry *Pronunciations::entryAt(const QString &text, qsizetype i) const
{
    if (i > 0 && inWord(text[i - 1]))
        return nullptr;
    for (const Entry &entry : m_entries) {
        const qsizetype end = i + entry.text.size();
        if (end > text.size() || (end < text.size() && inWord(text[end])))
            continue;
        // Only the first letter may differ: "bus" fits "Bus" but not "BUS".
        const QChar first = text[i];
        if ((first == entry.text.front() || first == entry.text.front().toUpper()) &&
            QStringView(text).sliced(i + 1, entry.text.size() - 1) == QStringView(entry.text).sliced(1))
            return &entry;
    }
    return nullptr;
}

QList<Pronunciations::Match> Pronunciations::matches(const QString &text) const
{
    QList<Match> found;
    qsizetype i = 0;
    while (i < text.size()) {
        if (QStringView(text).sliced(i).startsWith(kOpen)) {
            // Markup that is never closed takes the rest of the text with it.
            const qsizetype close = text.indexOf(kClose, i + kOpen.size());
            i = close < 0 ? text.size() : close + kClose.size();
        } else if (const Entry *entry = entryAt(text, i)) {
            found.append({i, entry});
            i += entry->text.size();
        } else {
            ++i;
        }
    }
    return found;
}

QString Pronunciations::markUp(const QString &text) const
{
    QString result;
    qsizetype done = 0;
    for (const Match &match : matches(text)) {
        // done stays where it is, so the word is copied along with the next piece of plain text.
        if (match.entry->spokenAsWritten)
            continue;
        result += QStringView(text).sliced(done, match.position - done);
        result += kOpen + match.entry->phonemes + kClose;
        done = match.position + match.entry->text.size();
    }
    result += QStringView(text).sliced(done);
    return result;
}

QList<Pronunciations::Entry> Pronunciations::foundIn(const QString &text) const
{
    QList<Entry> found;
    for (const Match &match : matches(text))
        found.append(*match.entry);
    return found;
}

} // namespace qor

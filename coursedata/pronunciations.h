#pragma once

#include <QList>
#include <QString>

namespace qor {

// The course's own pronunciations for the voice that speaks its recordings (espeak-ng, voice fr):
// words and phrases its French rules read wrongly or take for English, each with the phonemes to
// say instead. Only the text given to the voice carries them, in its phoneme markup "[[...]]"; what
// the course shows, and the texts it finds recordings by, stay as written. Words that trip up rules
// like them but that the voice says right stand in the list too, so that the pronunciation check
// holds the voice to them; those stay as written, and the voice keeps its own linking.
class Pronunciations
{
public:
    struct Entry
    {
        QString text;                 // a word or phrase as the course writes it
        QString phonemes;             // espeak-ng's phoneme names, as `espeak-ng -x` prints them
        bool spokenAsWritten = false; // the voice says it so by itself: checked, not marked up
    };

    // One entry a line: the text, a tab and the phonemes, which begin with "=" where the voice says
    // the text so by itself; blank lines and lines beginning with "#" are notes. A text must begin
    // and end with a letter and may be given once. Anything else is a FormatError naming WHERE and
    // the line.
    static Pronunciations parse(const QString &source, const QString &where);

    // Longest text first: a phrase wins over a word it begins with.
    const QList<Entry> &entries() const { return m_entries; }

    // TEXT with every listed word or phrase that stands alone in it in phoneme markup, but for those
    // spoken as written. A hyphen parts words and an apostrophe does not (the voice would spell an
    // elided "s'" left before the markup); a listed text also matches with a capital first letter,
    // as it opens a sentence. Markup already in the text is kept as it is.
    QString markUp(const QString &text) const;

    // The entries that TEXT holds as markUp would find them, outside its phoneme markup, in order
    // (those spoken as written too).
    QList<Entry> foundIn(const QString &text) const;

private:
    struct Match
    {
        qsizetype position;
        const Entry *entry;
    };
    QList<Match> matches(const QString &text) const;
    const Entry *entryAt(const QString &text, qsizetype i) const;

    QList<Entry> m_entries;
};

} // namespace qor

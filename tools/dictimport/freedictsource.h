#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The FreeDict dictionaries as Debian installs them (dictd: NAME.index and NAME.dict.dz), read into
// articles: the head word, its part of speech and gender, and its senses, each with its
// translations and what the source's explanation says of it (colloquial, figurative, ...).
namespace qor::dictimport {

enum class Language { French, German };

// What the source says of a sense. The first five carry a note in the course's style; Restricted
// (rare, regional, literary, a sense derived from another) only keeps the sense from leading;
// Elsewhere (the German of Namibia) is no sense for the course's learners at all.
enum SenseMark : quint8 {
    Vulgar = 1,
    Pejorative = 2,
    Colloquial = 4,
    Figurative = 8,
    Dated = 16,
    Restricted = 32,
    Elsewhere = 64,
};

// The course's short note for the strongest mark with one ("(vulg.)", "(abw.)", "(ugs.)",
// "(fig.)", "(veraltet)"); empty for none.
QString markNote(quint8 marks);
// The marks of a sense from its explanation: the German source names them before a colon
// ("umgangssprachlich, abwertend: ...") or, now and then, as its first words ("abwertend für ein
// Getränk"), the French one in parentheses at the start ("(Figuré) (Familier) ...").
quint8 explanationMarks(const QString &explanation, Language language);

struct SourceSense
{
    QStringList translations;
    quint8 marks = 0;
    bool reflexive = false; // the reflexive verb's sense; the reader gives it an article of its own
    bool field = false;     // explained as a field's ("(Couture)"): the word's plain senses lead
};

struct SourceArticle
{
    QString word;
    QString pos;    // the part-of-speech tag ("n", "v", "adj", ...); empty when the source gives none
    QString gender; // of a noun: "m", "f" or "mf"
    int type = 0;   // the dictionary's word class 1..8
    QList<SourceSense> senses;
};

struct SourceDictionary
{
    Language language = Language::French;
    QList<SourceArticle> articles;
    QString info;    // the source's own description and licence
    int skipped = 0; // articles without a word, a translation or a class the course takes
};

// A .dict.dz file is gzip (dictzip adds only an extra header field). Throws FormatError.
QByteArray gunzip(const QByteArray &data);
// The articles of an index and its inflated data. Throws FormatError for an index that points
// beyond the data.
SourceDictionary parseDictd(const QByteArray &index, const QByteArray &data, Language language);
// FOLDER\NAME.index and FOLDER\NAME.dict.dz. Throws FileError or FormatError.
SourceDictionary readDictd(const QString &folder, const QString &name, Language language);

// The word class (1..8, the library's class plus one) of a part-of-speech tag; 0: not taken.
// A phrase with a verb or without a tag is a phrase class (5 with a verb, 6 without).
int wordClassOfTag(const QString &tag, bool phrase);
// Whether a tag names the class itself (noun, verb, adjective, adverb, preposition), rather than the
// class being a guess from no tag or a tag for small words.
bool namesAClass(const QString &tag);

} // namespace qor::dictimport

#include "tools/dictimport/dictionarybuilder.h"

#include "coursedata/collation.h"
#include "coursedata/lookupkey.h"
#include "platform/cp1252.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

namespace qor::dictimport {

namespace {

// A meaning's place: compared element by element, the smaller first.
using Rank = std::array<int, 7>;

// The few pairs the free source gets wrong where nothing in its data tells, each with why.
struct SourceError
{
    int direction; // 0 French-German, 1 German-French
    const char *word, *meaning;
};
constexpr SourceError sourceErrors[] = {
    {0, "baiser", "aalen"},       // a gloss of the source beside "ficken" that no sense bears out
    {0, "falloir", "schulden"},   // "il faut" is never owing
    {0, "gros", "gut"},           // a gloss of "gros" no sense of it bears out
    {0, "voici", "da bald"},      // a garbled gloss
    {1, "alles", "autant"},       // "alles" is "tout"; "autant" is "ebenso viel"
    {1, "einige", "beaucoup de"}, // "einige" is "quelques", never many
    {1, "gut", "gros"},           // only with a measure ("eine gute Stunde"); alone it misleads
    {1, "küssen", "baiser"},      // the verb is vulgar today; the source gives it plain for kissing
    {1, "reichen", "enrichir"},   // that is "bereichern"
    {1, "Spitz", "apogée"},       // the dog ("loulou"); the summit is "Spitze"
    {1, "trotzdem", "bien que"},  // "bien que" is "obwohl"
    {1, "Zettel", "trame"},       // in weaving the "Zettel" is the warp, "chaîne"; "trame" is the weft
};

// The pairs where the free source gives a slang, crude or pejorative meaning of a common word
// without its register (a register elsewhere in its data, if at all, names another sense): each
// takes the mark it has, so it carries its note and comes after the plain meanings. Rows of one
// word share the first row's why. A slang word whose every meaning is slang as well ("flic":
// "Bulle") needs none, nor a meaning the course gives.
struct SourceRegister
{
    int direction; // 0 French-German, 1 German-French
    const char *word, *meaning;
    quint8 mark;
};

constexpr SourceRegister sourceRegisters[] = {
    {0, "boire", "saufen", Colloquial},      // drinking to excess; "boire" is "trinken"
    {0, "chatte", "Fotze", Vulgar},          // the obscene sense; the female cat is plain
    {0, "chatte", "Muschi", Vulgar},         // as above
    {0, "chouette", "klasse", Colloquial},   // the adjective is spoken French; the owl is plain
    {0, "chouette", "toll", Colloquial},     // as above
    {0, "con", "bescheuert", Vulgar},        // an insult in every sense
    {0, "con", "Fotze", Vulgar},             // as above
    {0, "con", "Penner", Vulgar},            // as above
    {0, "crever", "krepieren", Colloquial},  // dying as slang; bursting is plain
    {0, "crever", "verrecken", Vulgar},      // as above
    {0, "joueur", "Zocker", Colloquial},     // the gambler, as slang; the player is plain
    {0, "merde", "Mist", Vulgar},            // vulgar in every sense
    {0, "merde", "Scheißdreck", Vulgar},     // as above
    {0, "merde", "Scheiße", Vulgar},         // as above
    {0, "poulet", "Bulle", Colloquial},      // the police officer; the chicken is plain
    {0, "putain", "Hure", Vulgar},           // an insult and a curse
    {0, "se casser", "abhauen", Colloquial}, // leaving as slang; breaking is plain
    {0, "tante", "Schwuchtel", Pejorative},  // a slur; the aunt is plain
    {1, "arbeiten", "bosser", Colloquial},   // the plain word is "travailler"
    {1, "Buch", "bouquin", Colloquial},      // the plain word is "livre"
    {1, "Bulle", "cogne", Colloquial},       // the police officer; the bull ("taureau") is plain
    {1, "Bulle", "flic", Colloquial},        // as above
    {1, "Bulle", "keuf", Colloquial},        // as above
    {1, "Bulle", "poulaga", Colloquial},     // as above
    {1, "Bulle", "perdreau", Colloquial},    // as above
    {1, "Bulle", "poulet", Colloquial},      // as above
    {1, "Ding", "truc", Colloquial},         // the plain word is "chose"
    {1, "Hintern", "cul", Vulgar},           // cruder than "Hintern"; "derrière" is its match
    {1, "Kerl", "mec", Colloquial},          // "type" is the plain word
    {1, "Knete", "fric", Colloquial},        // money; modelling clay is plain
    {1, "Knete", "thune", Colloquial},       // as above
    {1, "Kohle", "fric", Colloquial},        // money; coal is plain
    {1, "Mist", "merde", Vulgar},            // cruder than "Mist"; the dung is "fumier"
    {1, "Schnecke", "nana", Colloquial},     // the girl; the snail is plain
    {1, "Schwein", "salopard", Vulgar},      // the insult; the animal is "cochon"
    {1, "verstehen", "piger", Colloquial},   // the plain word is "comprendre"
    {1, "Wagen", "bagnole", Colloquial},     // the plain word is "voiture"
};

// The first element of a rank: who says so.
enum Group {
    ByLibrary = 0,
    ByWordList = 1,
    ByCourseReverse = 2,
    BySource = 3,
    ByOtherDirection = 5,
    ByMarkedSense = 6,
};

bool isPhrase(const QString &text)
{
    return text.trimmed().contains(u' ');
}

// Of a part-of-speech tag: a proper name's.
bool isName(const QString &pos)
{
    return pos == QLatin1String("pn");
}

bool startsUpper(const QString &text)
{
    return !text.isEmpty() && text.front().isUpper();
}

// A French verb is given by its infinitive, reflexive or not: "assis" or "caractérisé" is none.
bool looksLikeFrenchInfinitive(const QString &text)
{
    QString t = text;
    if (t.startsWith(QLatin1String("se ")))
        t = t.mid(3);
    else if (t.startsWith(QLatin1String("s'")) || t.startsWith(u"s\u2019"))
        t = t.mid(2);
    const QString first = t.section(u' ', 0, 0);
    return first.endsWith(QLatin1String("er")) || first.endsWith(QLatin1String("ir")) ||
           first.endsWith(QLatin1String("re")) || first.endsWith(u"\u00efr");
}

// "se promener", "s’asseoir", "sich freuen": a verb with its reflexive pronoun and nothing else.
bool isReflexiveVerb(const QString &word)
{
    for (const QLatin1String pronoun : {QLatin1String("se "), QLatin1String("sich ")})
        if (word.startsWith(pronoun) && !word.mid(pronoun.size()).contains(u' '))
            return true;
    return (word.startsWith(QLatin1String("s'")) || word.startsWith(u"s\u2019")) && !word.contains(u' ');
}

int wordCount(const QString &text)
{
    return int(text.split(u' ', Qt::SkipEmptyParts).size());
}

QString firstWord(const QString &text)
{
    return text.section(u' ', 0, 0, QString::SectionSkipEmpty).toCaseFolded();
}

// Words, folded: letters, digits, apostrophes and hyphens.
QStringList tokens(const QString &text)
{
    QStringList out;
    QString current;
    for (QChar c : text) {
        if (c.isLetterOrNumber() || c == u'\'' || c == u'\u2019' || c == u'-') {
            current += c;
        } else if (!current.isEmpty()) {
            out.append(current.toCaseFolded());
            current.clear();
        }
    }
    if (!current.isEmpty())
        out.append(current.toCaseFolded());
    out.removeDuplicates();
    return out;
}

// "bonne" beside "bon": the feminine of a French adjective, which a German adjective's meanings
// need not repeat.
const std::array<std::pair<QStringView, QStringView>, 14> &feminineEndings()
{
    static const std::array<std::pair<QStringView, QStringView>, 14> endings = {{
        {u"", u"e"},
        {u"", u"ne"},
        {u"", u"le"},
        {u"", u"te"},
        {u"f", u"ve"},
        {u"x", u"se"},
        {u"eur", u"euse"},
        {u"teur", u"trice"},
        {u"er", u"ère"},
        {u"eau", u"elle"},
        {u"c", u"che"},
        {u"et", u"ète"},
        {u"c", u"que"},
        {u"g", u"gue"},
    }};
    return endings;
}

bool isFeminineOf(const QString &f, const QString &m)
{
    for (const auto &[masculine, feminine] : feminineEndings())
        if (m.endsWith(masculine) && f == m.chopped(masculine.size()) + feminine.toString())
            return true;
    return false;
}

// The one class of a set of word classes as bits (1 << class); 0 for none or several.
int single(quint16 classes)
{
    return classes && !(classes & (classes - 1)) ? std::countr_zero(classes) : 0;
}

bool isAffix(const QString &t, const QString &word)
{
    return (t.startsWith(u'-') && !word.startsWith(u'-')) || (t.endsWith(u'-') && !word.endsWith(u'-'));
}

QString withGender(const QString &word, const QString &gender)
{
    return gender.isEmpty() ? word : word + QStringLiteral(" (") + gender + u')';
}

struct Article
{
    QString word, key, gender, pos;
    int type = 0;
    QList<SourceSense> senses;
    QList<int> rank; // a sense's place among the unmarked senses; marked senses after all
    // Each translation's key with its first sense and place. A list: articles hold a few, and a
    // hash each would cost more than the search.
    struct Place
    {
        QString key;
        int sense, index;
    };
    QList<Place> first;

    const Place *find(const QString &k) const
    {
        for (const Place &p : first)
            if (p.key == k)
                return &p;
        return nullptr;
    }
};

struct BackHit
{
    int rank = 0, index = 0;
    quint8 marks = 0;
    int article = -1;
};

struct Candidate
{
    QString text, key;
    quint8 marks = 0;
    Rank rank{};
    bool sure = true; // the course's, or one the other direction translates back
};

enum class Origin { Course, Source, Reversed };

struct Entry
{
    QString word, key, gender;
    int type = 1;
    Origin origin = Origin::Source;
    int article = -1;
    int sourceMeanings = 0; // meanings its source articles gave
    bool name = false;      // a proper name's: common words never join it
    QList<Candidate> candidates;
};

class Builder
{
public:
    Builder(const SourceDictionary &fraDeu, const SourceDictionary &deuFra, const QList<CourseEntry> &course)
        : m_course(course)
    {
        m_sources[0] = &fraDeu;
        m_sources[1] = &deuFra;
    }

    BuiltDictionary run()
    {
        const qsizetype articles = m_sources[0]->articles.size() + m_sources[1]->articles.size();
        m_keys.reserve(articles * 4);
        for (int d : {0, 1}) {
            m_artsByKey[size_t(d)].reserve(articles);
            m_entriesByKey[size_t(d)].reserve(articles * 2);
            m_common[size_t(d)].reserve(articles);
        }
        for (const SourceError &x : sourceErrors)
            m_sourceErrors.insert(QString::number(x.direction) + key(QString::fromUtf8(x.word)) + u'|' +
                                  key(QString::fromUtf8(x.meaning)));
        for (const SourceRegister &x : sourceRegisters)
            m_sourceRegisters.insert(QString::number(x.direction) + key(QString::fromUtf8(x.word)) + u'|' +
                                         key(QString::fromUtf8(x.meaning)),
                                     x.mark);
        prepareArticles();
        countWords();
        addCourse();
        for (int d : {0, 1})
            addSourceSenses(d);
        for (int d : {0, 1})
            addOtherDirection(d);
        BuiltDictionary out;
        for (int d : {0, 1})
            out.directions[size_t(d)] = finish(d);
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            out.figures.append(QStringLiteral("%1: %2").arg(it.key()).arg(it.value()));
        return out;
    }

private:
    const QString &key(const QString &text)
    {
        auto it = m_keys.find(text);
        if (it == m_keys.end())
            it = m_keys.insert(text, FoldedLookupKey(text));
        return *it;
    }

    // Articles of one word, class and gender are one; an article without a class tag takes the
    // class the course gives its word, else the one its translations agree on in the other source
    // ("dans" -> "in", a preposition).
    void prepareArticles()
    {
        // Word classes as bits (1 << class): most words have one.
        std::array<QSet<QString>, 2> words;
        std::array<QHash<QString, quint16>, 2> tagged;
        for (int d : {0, 1}) {
            for (const SourceArticle &a : m_sources[d]->articles) {
                words[size_t(d)].insert(a.word.toCaseFolded());
                if (namesAClass(a.pos))
                    tagged[size_t(d)][key(a.word)] |= quint16(1u << a.type);
            }
        }
        for (const CourseEntry &e : m_course)
            m_courseClasses[e.german ? 1 : 0][key(e.word)] |= quint16(1u << e.type);

        for (int d : {0, 1}) {
            const int o = 1 - d;
            const Language target = d == 0 ? Language::German : Language::French;
            QHash<QString, int> merged; // key, gender, class -> article
            m_arts[size_t(d)].reserve(m_sources[d]->articles.size());
            for (const SourceArticle &s : m_sources[d]->articles) {
                const QString k = key(s.word);
                // A reflexive verb is a verb, not a phrase ("se promener", "sich freuen").
                int type = s.type == 5 && isReflexiveVerb(s.word) ? 2 : s.type;
                if (!namesAClass(s.pos)) {
                    if (const int given = single(m_courseClasses[size_t(d)].value(k))) {
                        type = given;
                    } else if (!s.senses.isEmpty()) {
                        std::array<int, 9> votes{};
                        int all = 0;
                        for (const QString &t : s.senses.first().translations) {
                            if (const int c = single(tagged[size_t(o)].value(key(t)))) {
                                ++votes[size_t(c)];
                                ++all;
                            }
                        }
                        for (int c : {7, 8})
                            if (votes[size_t(c)] * 2 > all)
                                type = c;
                    }
                    if (type != s.type)
                        ++m_counts[QStringLiteral("word class from the course or the other source")];
                } else if (d == 0 && type == 1) {
                    // A "noun" none of whose translations is a German noun is tagged wrongly
                    // ("prudent": "vorsichtig"): it takes the class the other source gives them.
                    std::array<int, 9> votes{};
                    int words = 0, others = 0;
                    for (const SourceSense &sense : s.senses) {
                        for (const QString &t : sense.translations) {
                            if (isPhrase(t))
                                continue;
                            ++words;
                            if (!startsUpper(t))
                                ++others, ++votes[size_t(single(tagged[size_t(o)].value(key(t))))];
                        }
                    }
                    // Only an infinitive becomes a verb: "brasage" is the soldering, whatever "löten" says.
                    if (words > 0 && others == words)
                        for (int c : {2, 3, 4, 7, 8})
                            if (votes[size_t(c)] * 2 > words && (c != 2 || looksLikeFrenchInfinitive(s.word)))
                                type = c;
                    if (type != s.type)
                        ++m_counts[QStringLiteral("word class from the other source, the tag's being wrong")];
                }
                // Only a French noun keeps its gender: "biscornu" is no noun once it is an adjective.
                const QString gender = d == 0 && type == 1 ? s.gender : QString();
                // A proper name is no sense of a common word ("Mort", death as a person, is no
                // sense of "mort").
                const QString id = k + u'|' + gender + u'|' + QString::number(type) +
                                   (isName(s.pos) ? QStringLiteral("|name") : QString());
                auto it = merged.find(id);
                if (it == merged.end()) {
                    it = merged.insert(id, int(m_arts[size_t(d)].size()));
                    // German nouns keep no gender: the German-French half never shows one.
                    m_arts[size_t(d)].append({s.word, k, gender, s.pos, type, {}, {}, {}});
                }
                Article &a = m_arts[size_t(d)][*it];
                for (SourceSense sense : s.senses) {
                    if (sense.marks & Elsewhere) {
                        ++m_counts[QStringLiteral("senses of the German of elsewhere")];
                        continue;
                    }
                    sense.translations =
                        joinSplitPhrases(sense.translations, s.word, target, words[size_t(o)]);
                    sense.translations.removeDuplicates();
                    a.senses.append(sense);
                }
            }
            for (qsizetype i = 0; i < m_arts[size_t(d)].size(); ++i) {
                Article &a = m_arts[size_t(d)][i];
                int unmarked = 0;
                for (qsizetype s = 0; s < a.senses.size(); ++s) {
                    a.rank.append(a.senses[s].marks ? 1000 + int(s) : unmarked++);
                    for (qsizetype t = 0; t < a.senses[s].translations.size(); ++t) {
                        const QString &k = key(a.senses[s].translations[t]);
                        if (!k.isEmpty() && !a.find(k))
                            a.first.append({k, int(s), int(t)});
                    }
                }
                m_artsByKey[size_t(d)][a.key].append(int(i));
            }
        }
    }

    // How common a word is: the source articles whose head word holds it plus the other source's
    // translations that hold it. Rough, but "Tour" is well ahead of "Drehbank".
    void countWords()
    {
        for (int d : {0, 1}) {
            for (const SourceArticle &a : m_sources[d]->articles) {
                for (const QString &t : tokens(a.word))
                    ++m_common[size_t(d)][t];
                for (const SourceSense &s : a.senses)
                    for (const QString &tr : s.translations)
                        for (const QString &t : tokens(tr))
                            ++m_common[size_t(1 - d)][t];
            }
        }
    }

    int commonness(int language, const QString &text)
    {
        const int n = m_common[size_t(language)].value(key(text));
        return int(std::log2(n + 1.0) / 2);
    }

    // The gender the French source gives a noun, when it gives one.
    QString sourceGender(const QString &k, int preferredArticle = -1)
    {
        if (preferredArticle >= 0 && !m_arts[0][preferredArticle].gender.isEmpty())
            return m_arts[0][preferredArticle].gender;
        QSet<QString> genders;
        for (int i : m_artsByKey[0].value(k))
            if (m_arts[0][i].type == 1 && !m_arts[0][i].gender.isEmpty())
                genders.insert(m_arts[0][i].gender);
        return genders.size() == 1 ? *genders.begin() : QString();
    }

    // A word's place among the translations of its translation t in the other direction: the
    // articles of t in the word's class first, else any of t's articles.
    std::optional<BackHit> back(int d, const QString &wordKey, const QString &tKey, int type)
    {
        const QList<int> all = m_artsByKey[size_t(1 - d)].value(tKey);
        QList<int> same;
        for (int i : all)
            if (m_arts[size_t(1 - d)][i].type == type)
                same.append(i);
        std::optional<BackHit> best;
        for (int i : same.isEmpty() ? all : same) {
            const Article &x = m_arts[size_t(1 - d)][i];
            const Article::Place *hit = x.find(wordKey);
            if (!hit)
                continue;
            const BackHit h{x.rank[hit->sense], hit->index, x.senses[hit->sense].marks, i};
            if (!best || std::pair(h.rank, h.index) < std::pair(best->rank, best->index))
                best = h;
        }
        return best;
    }

    // The class of a word that translates a word of the given class: the same, but a single word is
    // no phrase: it takes the class the course gives it, else its source's ("abwaschen" for "faire
    // la vaisselle" is a verb).
    int classOfMeaning(int d, const QString &meaning, int type)
    {
        if ((type != 5 && type != 6) || isPhrase(LookupKey(meaning)))
            return type;
        quint16 classes = m_courseClasses[size_t(d)].value(key(meaning));
        if (!single(classes))
            for (int i : m_artsByKey[size_t(d)].value(key(meaning)))
                classes |= quint16(1u << m_arts[size_t(d)][i].type);
        return single(classes) ? single(classes) : type == 5 ? 2 : 4;
    }

    bool isFeminineAdjective(const QString &word)
    {
        for (const auto &[masculine, feminine] : feminineEndings()) {
            if (!word.endsWith(feminine))
                continue;
            const QString m = word.chopped(feminine.size()) + masculine.toString();
            for (int i : m_artsByKey[0].value(key(m)))
                if (m_arts[0][i].type == 3 && m_arts[0][i].word != word)
                    return true;
        }
        return false;
    }

    // Whether a translation can be of the word's class by its form: a German noun has a capital
    // ("Ort" is no meaning of "ailleurs", "Fremdsprache" none of the adjective "étranger"), so a
    // German word without one is no noun where the article gives nouns too ("mitten" for
    // "milieu"); a German verb ends in "n", a French verb is an infinitive ("assis" is no meaning
    // of "sitzen"); a French word the other source knows as a noun only is no adverb or
    // preposition.
    bool ofTheWordsClass(int d, const Article &a, const QString &t, const QList<int> &others, bool nouns)
    {
        if (d == 0) {
            if (isPhrase(t))
                return true;
            switch (a.type) {
            case 1:
                return startsUpper(t) || !nouns || !t.front().isLetter();
            case 2:
                return !startsUpper(t) && t.endsWith(u'n');
            case 3:
            case 7:
            case 8:
                return !startsUpper(t);
            default:
                return true;
            }
        }
        if (a.type == 2)
            return isPhrase(t) || looksLikeFrenchInfinitive(t);
        if ((a.type == 7 || a.type == 8) && !isPhrase(t) && !others.isEmpty())
            return std::any_of(others.begin(), others.end(), [&](int x) { return m_arts[0][x].type != 1; });
        return true;
    }

    // What the other source says of a word in every sense it gives it ("alsbald": "veraltend"),
    // preferring its articles of the class asked.
    quint8 wordMarks(int o, const QString &k, int type)
    {
        const QList<int> all = m_artsByKey[size_t(o)].value(k);
        QList<int> same;
        for (int i : all)
            if (m_arts[size_t(o)][i].type == type)
                same.append(i);
        quint8 common = 0xff;
        bool any = false;
        for (int i : same.isEmpty() ? all : same) {
            for (const SourceSense &s : m_arts[size_t(o)][i].senses) {
                if (!s.marks)
                    return 0;
                common &= s.marks;
                any = true;
            }
        }
        return any ? (common ? common : quint8(Restricted)) : 0;
    }

    QList<int> entriesOf(int d, const QString &k, int type)
    {
        QList<int> out;
        for (int i : m_entriesByKey[size_t(d)].value(k))
            if (m_entries[size_t(d)][i].type == type && !m_entries[size_t(d)][i].name)
                out.append(i);
        return out;
    }

    int createEntry(int d, const QString &word, const QString &k, const QString &gender, int type,
                    Origin origin)
    {
        const int i = int(m_entries[size_t(d)].size());
        Entry &e = m_entries[size_t(d)].emplace_back();
        e.word = word;
        e.key = k;
        e.gender = gender;
        e.type = type;
        e.origin = origin;
        m_entriesByKey[size_t(d)][k].append(i);
        return i;
    }

    // The entry of a course word: one of the same word, class and gender, or a new one; a word
    // without a gender joins the one entry of its word that has one.
    int courseEntry(int d, const QString &word, const QString &gender, int type)
    {
        const QString k = key(word);
        const QList<int> same = entriesOf(d, k, type);
        for (int i : same)
            if (m_entries[size_t(d)][i].gender == gender)
                return i;
        if (gender.isEmpty() && same.size() == 1)
            return same.first();
        return createEntry(d, word, k, gender, type, Origin::Course);
    }

    void add(int d, int entry, const QString &text, quint8 marks, Rank rank, bool sure = true)
    {
        if (text.isEmpty() || !fitsCp1252(text))
            return;
        const QString &k = key(text);
        if (k.isEmpty())
            return;
        Entry &e = m_entries[size_t(d)][entry];
        if (rank[0] >= BySource) {
            const QString pair = QString::number(d) + e.key + u'|' + k;
            if (m_sourceErrors.contains(pair)) {
                ++m_counts[QStringLiteral("pairs the source gets wrong")];
                return;
            }
            // A meaning the source gives without its register takes it, and its place with it.
            if (const quint8 mark = m_sourceRegisters.value(pair); mark && !(marks & mark)) {
                ++m_counts[QStringLiteral("translations given the register the source leaves out")];
                // A marked rank's second element tells a note; an unmarked one moves up behind it.
                if (rank[0] == ByMarkedSense)
                    rank[1] = 1;
                else
                    rank = Rank{ByMarkedSense, 1, rank[1], rank[2], rank[3], rank[4], rank[5]};
                marks |= mark;
            }
        }
        // A reflexive verb's meaning is reflexive with its pronoun or without: "se dépêcher" is
        // "sich beeilen" and "beeilen" once, written with the pronoun.
        const QLatin1String pronoun = d == 0 ? QLatin1String("sich ") : QLatin1String("se ");
        const bool reflexive = e.key.startsWith(d == 0 ? QLatin1String("se ") : QLatin1String("sich "));
        const QString bare = k.startsWith(pronoun) ? k.mid(pronoun.size()) : k;
        for (Candidate &c : e.candidates) {
            if (c.key == k || (reflexive && (c.key == bare || c.key == pronoun + bare))) {
                sure = sure || c.sure;
                if (rank < c.rank) {
                    if (c.key == k)
                        c.text = text;
                    c.marks = marks;
                    c.rank = rank;
                }
                if (c.key != k && k.startsWith(pronoun)) {
                    c.text = text;
                    c.key = k;
                }
                c.sure = sure;
                return;
            }
        }
        e.candidates.append({text, k, marks, rank, sure});
    }

    // The course first: each entry in its direction with its own meanings; each of its meanings
    // gets the course word in the other direction, as a word of the same class (a phrase's single
    // word meaning takes the class its own source gives it).
    void addCourse()
    {
        for (int d : {0, 1})
            m_entries[size_t(d)].reserve(m_arts[size_t(d)].size() + m_arts[size_t(1 - d)].size());
        int n = 0;
        for (const CourseEntry &e : m_course) {
            const int d = e.german ? 1 : 0, o = 1 - d;
            const QString gender =
                d == 0 && e.type == 1
                    ? (courseGender(e.word).isEmpty() ? sourceGender(key(e.word)) : courseGender(e.word))
                    : QString();
            const QString word = dictionaryWord(e.word, e.type, d == 0, gender);
            const int entry = courseEntry(d, word, gender, e.type);
            for (qsizetype j = 0; j < e.meanings.size(); ++j) {
                const QString &m = e.meanings[j];
                if (m.trimmed().isEmpty())
                    continue;
                const int type = classOfMeaning(o, m, e.type);
                const QString mGender =
                    o == 0 && type == 1 ? (courseGender(m).isEmpty() ? sourceGender(key(m)) : courseGender(m))
                                        : QString();
                const QString mWord = dictionaryWord(m, type, o == 0, mGender);
                if (e.library)
                    add(d, entry, keepCommas(m.trimmed()), 0, {ByLibrary, n, int(j), 0, 0, 0, 0});
                else
                    add(d, entry, keepCommas(dictionaryWord(m, e.type, o == 0, mGender)), 0,
                        {ByWordList, n, int(j), 0, 0, 0, 0});
                const int reverse = courseEntry(o, mWord, mGender, type);
                add(o, reverse, keepCommas(word), 0,
                    {ByCourseReverse, j == 0 ? 0 : 1, e.library ? 0 : 1, n, int(j), 0, 0});
            }
            ++n;
        }
    }

    // The entry a source article adds its senses to: the course's entry of the same word, class
    // and gender, or of the word and class where neither the course nor the source tells two
    // genders apart (the course's gender wins); else one of its own.
    int sourceEntry(int d, int article)
    {
        const Article &a = m_arts[size_t(d)][article];
        if (isName(a.pos)) {
            // A proper name keeps an entry of its own, written as it is ("Mort" beside "mort (f)").
            const QString written = withGender(a.word, a.gender);
            for (int i : m_entriesByKey[size_t(d)].value(a.key))
                if (m_entries[size_t(d)][i].word == written && m_entries[size_t(d)][i].type == a.type)
                    return i;
            const int i = createEntry(d, written, a.key, a.gender, a.type, Origin::Source);
            m_entries[size_t(d)][i].name = true;
            return i;
        }
        const QList<int> same = entriesOf(d, a.key, a.type);
        for (int i : same)
            if (m_entries[size_t(d)][i].gender == a.gender)
                return i;
        int sourceGenders = 0;
        for (int i : m_artsByKey[size_t(d)].value(a.key))
            sourceGenders += m_arts[size_t(d)][i].type == a.type && !m_arts[size_t(d)][i].gender.isEmpty();
        // A noun the source gives no gender joins the one entry of its word ("feu" joins "feu (m)").
        if (same.size() == 1 && (sourceGenders <= 1 || a.gender.isEmpty()))
            return same.first();
        return createEntry(d, withGender(a.word, a.gender), a.key, a.gender, a.type, Origin::Source);
    }

    // A French translation in the German-French direction with its gender, where the source tells it.
    QString frenchMeaning(const QString &t, int type, int confirmingArticle)
    {
        if (type != 1 || t.endsWith(u')'))
            return keepCommas(t);
        return keepCommas(withGender(t, sourceGender(key(t), confirmingArticle)));
    }

    void addSourceSenses(int d)
    {
        const int o = 1 - d;
        // Nouns without a gender after the others, so that they find the entry of their word.
        QList<int> order;
        for (bool ungendered : {false, true})
            for (qsizetype ai = 0; ai < m_arts[size_t(d)].size(); ++ai)
                if ((d == 0 && m_arts[size_t(d)][ai].type == 1 && m_arts[size_t(d)][ai].gender.isEmpty()) ==
                    ungendered)
                    order.append(int(ai));
        for (int ai : order) {
            const Article &a = m_arts[size_t(d)][ai];
            const int entry = sourceEntry(d, ai);
            if (m_entries[size_t(d)][entry].article < 0)
                m_entries[size_t(d)][entry].article = ai;

            struct Kept
            {
                QString text;
                int index;
                std::optional<BackHit> hit;
            };
            struct Sense
            {
                int index;
                QList<Kept> kept;
                bool confirmed, unconfirmed;
            };
            QList<Sense> senses;
            QSet<QString> seen;
            bool nouns = false; // a German noun among the article's translations
            for (const SourceSense &s : a.senses) {
                for (const QString &t : s.translations)
                    nouns = nouns || (!isPhrase(t) && startsUpper(t));
            }
            for (qsizetype si = 0; si < a.senses.size(); ++si) {
                const SourceSense &s = a.senses[si];
                Sense sense{int(si), {}, false, false};
                bool known = false;
                for (qsizetype i = 0; i < s.translations.size(); ++i) {
                    const QString &t = s.translations[i];
                    const QString &tk = key(t);
                    if (tk.isEmpty() || isAffix(t, a.word)) {
                        ++m_counts[QStringLiteral("translations that are a prefix or suffix")];
                        continue;
                    }
                    const QList<int> others = m_artsByKey[size_t(o)].value(tk);
                    if (!isPhrase(a.word) && !isPhrase(t) && !others.isEmpty()) {
                        QSet<int> classes;
                        for (int x : others)
                            classes.insert(m_arts[size_t(o)][x].type);
                        // A verb for a noun or an adjective, or the other way round, is a piece
                        // of a phrase ("einig" = "mettre" from "se mettre d'accord"); a French
                        // adverb is no adjective ("ehrlich" = "sincèrement"; a German adverb often
                        // is one, "vorbei" for "passé"), nor a noun an adverb.
                        if ((a.type != 2 && classes == QSet<int>{2}) ||
                            (a.type == 2 && !classes.contains(2)) ||
                            (d == 1 && a.type == 3 && classes == QSet<int>{7}) ||
                            (a.type == 7 && classes == QSet<int>{1})) {
                            ++m_counts[QStringLiteral("translations of another word class")];
                            continue;
                        }
                    }
                    if (!isPhrase(a.word) && !ofTheWordsClass(d, a, t, others, nouns)) {
                        ++m_counts[QStringLiteral("translations whose form tells another word class")];
                        continue;
                    }
                    if (d == 1 && a.type == 3 &&
                        std::any_of(s.translations.begin(), s.translations.end(),
                                    [&](const QString &m) { return m != t && isFeminineOf(t, m); })) {
                        ++m_counts[QStringLiteral("feminine forms beside their adjective")];
                        continue;
                    }
                    known = known || !others.isEmpty();
                    sense.kept.append({t, int(i), back(d, a.key, tk, a.type)});
                }
                if (sense.kept.isEmpty())
                    continue;
                for (const Kept &k : sense.kept)
                    sense.confirmed = sense.confirmed || (k.hit && !seen.contains(key(k.text)));
                sense.unconfirmed = !sense.confirmed && known;
                for (const Kept &k : sense.kept)
                    seen.insert(key(k.text));
                senses.append(sense);
            }
            const bool someConfirmed =
                std::any_of(senses.begin(), senses.end(), [](const Sense &s) { return s.confirmed; });
            for (const Sense &sense : senses) {
                if (sense.unconfirmed && someConfirmed) {
                    m_counts[QStringLiteral("translations of senses the other direction does not confirm")] +=
                        int(sense.kept.size());
                    continue;
                }
                const bool lead = std::any_of(sense.kept.begin(), sense.kept.end(), [](const Kept &k) {
                    return k.hit && k.hit->rank == 0 && k.hit->index == 0;
                });
                // The German source numbers a word's senses main sense first, the French one often
                // by their history; there a sense with common words, or whose translation leads
                // back to the word, goes first ("tour": "Tour" before "Drehbank").
                int weight = lead;
                if (d == 0) {
                    int common = 0;
                    for (const Kept &k : sense.kept)
                        common = std::max(common, commonness(o, k.text));
                    weight += common;
                }
                for (const Kept &k : sense.kept) {
                    // A translation that does not lead back takes what the other source says of
                    // it in every sense it gives ("alsbald": "veraltend").
                    const quint8 marks = a.senses[sense.index].marks |
                                         (k.hit ? k.hit->marks : wordMarks(o, key(k.text), a.type));
                    const QString text = d == 1 ? frenchMeaning(k.text, a.type, k.hit ? k.hit->article : -1)
                                                : keepCommas(k.text);
                    const int place = a.rank[sense.index];
                    // Within a sense, a translation that leads back to the word before one that
                    // does not ("poids": "Gewicht" before "Belastung"). A sense the French source
                    // gives for a field comes after the plain ones ("timbre": "Briefmarke" before
                    // the music's "Klang"); its translations stay meanings that other words confirm.
                    const int backPlace = k.hit ? 0 : 1;
                    add(d, entry, text, marks,
                        marks ? Rank{ByMarkedSense, !markNote(marks).isEmpty(), -weight, place, backPlace,
                                     k.index, 0}
                              : Rank{BySource, a.senses[sense.index].field, -weight, place, backPlace,
                                     k.index, 0},
                        k.hit.has_value());
                    ++m_entries[size_t(d)][entry].sourceMeanings;
                }
            }
        }
    }

    // Translations only the other direction gives, for words the source of their own direction
    // lacks ("eau", "sterben") or has in another class only. Taken where they translate the word
    // itself: not from a phrase onto a single word, of the word's own class, from the first
    // translation of a main sense or from a sense the other direction confirms, and not from a
    // French adjective's feminine beside its masculine.
    void addOtherDirection(int d)
    {
        const int o = 1 - d;
        for (qsizetype xi = 0; xi < m_arts[size_t(o)].size(); ++xi) {
            const Article &x = m_arts[size_t(o)][xi];
            for (qsizetype si = 0; si < x.senses.size(); ++si) {
                const SourceSense &s = x.senses[si];
                std::optional<bool> confirmed;
                for (qsizetype i = 0; i < s.translations.size(); ++i) {
                    const QString &t = s.translations[i];
                    const QString &tk = key(t);
                    if (tk.isEmpty() || isAffix(t, QString()))
                        continue;
                    if (d == 1 && x.type == 3 && isFeminineAdjective(x.word)) {
                        ++m_counts[QStringLiteral("reversed: a feminine form beside its adjective")];
                        continue;
                    }
                    if (isPhrase(x.word) && !isPhrase(t)) {
                        ++m_counts[QStringLiteral("reversed: a phrase onto a single word")];
                        continue;
                    }
                    const bool mainFirst = i == 0 && x.rank[si] == 0;
                    if (!mainFirst) {
                        if (!confirmed) {
                            confirmed = std::any_of(
                                s.translations.begin(), s.translations.end(),
                                [&](const QString &u) { return back(o, x.key, key(u), x.type).has_value(); });
                        }
                        if (!*confirmed) {
                            ++m_counts[QStringLiteral(
                                "reversed: from a sense the other direction does not confirm")];
                            continue;
                        }
                    }
                    const int type = classOfMeaning(d, t, x.type);
                    QList<int> targets = entriesOf(d, tk, type);
                    int target = -1;
                    if (targets.isEmpty()) {
                        if (m_entriesByKey[size_t(d)].contains(tk)) {
                            ++m_counts[QStringLiteral("reversed: the word is of another class")];
                            continue;
                        }
                        target = createEntry(d, t, tk, QString(), type, Origin::Reversed);
                        m_entries[size_t(d)][target].name = isName(x.pos);
                        ++m_counts[QStringLiteral("entries made from the other direction alone")];
                    } else {
                        // A word with an article of its own keeps to it: the other direction's
                        // translations onto it are mostly pieces of phrases the source split
                        // ("se mettre en route" as "démarrer, mettre, partir, route").
                        // Unless its article gave it nothing ("inquiéter": "Sorge, unruhig").
                        targets.removeIf([&](int e) {
                            return m_entries[size_t(d)][e].article >= 0 &&
                                   m_entries[size_t(d)][e].sourceMeanings > 0;
                        });
                        if (targets.size() != 1)
                            continue;
                        target = targets.first();
                    }
                    // A name is no meaning of a common word ("Chèvre" is none of "Schaf"), and
                    // French writes names with a capital: "Main" (the river) is no meaning of
                    // "main".
                    if ((isName(x.pos) && !m_entries[size_t(d)][target].name) ||
                        (d == 0 && startsUpper(t) != startsUpper(m_entries[0][target].word))) {
                        ++m_counts[QStringLiteral("reversed: a name onto a common word or the other way")];
                        continue;
                    }
                    const QString text = keepCommas(d == 1 ? withGender(x.word, x.gender) : x.word);
                    const int common = commonness(o, x.word);
                    // Sure where the word is the other word's first translation ("côté": "Seite",
                    // where the German source has no "Seite") or the word's own source gives it too.
                    const QList<int> own = m_artsByKey[size_t(d)].value(tk);
                    const bool sure =
                        mainFirst || std::any_of(own.begin(), own.end(), [&](int a) {
                            return m_arts[size_t(d)][a].type == type && m_arts[size_t(d)][a].find(x.key);
                        });
                    add(d, target, text, s.marks,
                        s.marks ? Rank{ByMarkedSense, !markNote(s.marks).isEmpty(), 1, -common, !mainFirst,
                                       x.rank[si], int(i)}
                                : Rank{ByOtherDirection, -common, !mainFirst, x.rank[si], int(i), 0, 0},
                        sure);
                }
            }
        }
    }

    // A name whose meanings its common word has already ("Chien", the sign, is "Hund" as "chien"
    // is) only repeats it on the page.
    bool saysNothingNew(int d, const Entry &name) const
    {
        for (int i : m_entriesByKey[size_t(d)].value(name.key)) {
            const Entry &e = m_entries[size_t(d)][i];
            if (e.name || e.type != name.type)
                continue;
            if (std::all_of(name.candidates.begin(), name.candidates.end(), [&](const Candidate &n) {
                    return std::any_of(e.candidates.begin(), e.candidates.end(),
                                       [&](const Candidate &c) { return c.key == n.key; });
                }))
                return true;
        }
        return false;
    }

    QList<BuiltEntry> finish(int d)
    {
        QList<const Entry *> order;
        for (const Entry &e : m_entries[size_t(d)])
            if (!e.candidates.isEmpty())
                order.append(&e);
        // The course's entry first among the entries of one word, as the search lists them.
        std::stable_sort(order.begin(), order.end(), [](const Entry *x, const Entry *y) {
            const int c = compareText(x->word, y->word);
            return c != 0 ? c < 0 : (x->origin == Origin::Course && y->origin != Origin::Course);
        });
        QList<BuiltEntry> out;
        out.reserve(order.size());
        int meanings = 0;
        for (const Entry *e : order) {
            if (e->name && saysNothingNew(d, *e)) {
                ++m_counts[QStringLiteral("names that say what their common word says")];
                continue;
            }
            QList<Candidate> c = e->candidates;
            std::stable_sort(c.begin(), c.end(),
                             [](const Candidate &x, const Candidate &y) { return x.rank < y.rank; });
            BuiltEntry b{e->word, e->type, {}};
            // After the first meaning, only the meanings the course gives or the other direction
            // translates back stay where there are any: the source's unconfirmed ones are where
            // wrong and crude meanings hide ("gros": "gut", "souhaiter": "heißen").
            if (std::any_of(c.begin(), c.end(), [](const Candidate &m) { return m.sure; })) {
                const qsizetype before = c.size();
                for (qsizetype i = c.size() - 1; i >= 1; --i)
                    if (!c[i].sure)
                        c.removeAt(i);
                m_counts[QStringLiteral("unconfirmed meanings after the first beside confirmed ones")] +=
                    int(before - c.size());
            }
            for (const Candidate &m : c) {
                const QString note = m.rank[0] == ByMarkedSense ? markNote(m.marks) : QString();
                b.meanings.append(note.isEmpty() || m.text.endsWith(note) ? m.text : m.text + u' ' + note);
            }
            meanings += int(b.meanings.size());
            out.append(b);
        }
        const QString side = d == 0 ? QStringLiteral("French-German") : QStringLiteral("German-French");
        m_counts[side + QStringLiteral(" entries")] = int(out.size());
        m_counts[side + QStringLiteral(" meanings")] = meanings;
        return out;
    }

    const SourceDictionary *m_sources[2] = {};
    const QList<CourseEntry> &m_course;
    std::array<QList<Article>, 2> m_arts;
    std::array<QHash<QString, QList<int>>, 2> m_artsByKey;
    std::array<QHash<QString, int>, 2> m_common;
    std::array<QHash<QString, quint16>, 2> m_courseClasses; // word classes as bits (1 << class)
    std::array<QList<Entry>, 2> m_entries;
    std::array<QHash<QString, QList<int>>, 2> m_entriesByKey;
    QHash<QString, QString> m_keys;
    QMap<QString, int> m_counts;
    QSet<QString> m_sourceErrors;             // direction, word key, "|", meaning key
    QHash<QString, quint8> m_sourceRegisters; // the same key -> the mark the source leaves out
};

bool startsWithOneOf(const QString &text, std::initializer_list<QLatin1String> words)
{
    const QString first = firstWord(text);
    return std::any_of(words.begin(), words.end(), [&](QLatin1String w) { return first == w; });
}

// Whether a French course word writes its reflexive pronoun elided: "s'amuser", "(s')asseoir",
// "s'il te plaît".
bool elidesItsPronoun(const QString &courseWord)
{
    QString t = courseWord.trimmed().toLower();
    t.replace(u'\u2019', u'\'');
    return t.startsWith(QLatin1String("s'")) || t.contains(QLatin1String("(s')"));
}

} // namespace

QString courseGender(const QString &word)
{
    static const QRegularExpression mark(QStringLiteral("\\s\\((m|f|mf|mpl|fpl)\\)\\s*$"));
    if (const QRegularExpressionMatch m = mark.match(word); m.hasMatch())
        return m.captured(1);
    const QString w = word.trimmed().toLower();
    for (const QLatin1String a :
         {QLatin1String("(le) "), QLatin1String("le "), QLatin1String("(un) "), QLatin1String("un ")})
        if (w.startsWith(a))
            return QStringLiteral("m");
    for (const QLatin1String a :
         {QLatin1String("(la) "), QLatin1String("la "), QLatin1String("(une) "), QLatin1String("une ")})
        if (w.startsWith(a))
            return QStringLiteral("f");
    return QString();
}

QString dictionaryWord(const QString &courseWord, int type, bool french, const QString &knownGender)
{
    QString word = LookupKey(courseWord);
    // The key writes "s'" as "se "; the dictionary writes the word as French does ("s'amuser").
    if (french && word.startsWith(QLatin1String("se ")) && elidesItsPronoun(courseWord))
        word = QStringLiteral("s'") + word.mid(3);
    if (!french || type != 1)
        return word;
    const QString gender = courseGender(courseWord);
    return withGender(word, gender.isEmpty() ? knownGender : gender);
}

QString keepCommas(const QString &phrase)
{
    if (!phrase.contains(u','))
        return phrase;
    QString t = phrase;
    t.replace(QStringLiteral(", "), QStringLiteral("[,] "));
    static const QRegularExpression bare(QStringLiteral(",(?!\\])"));
    t.replace(bare, QStringLiteral("[,]"));
    return t;
}

QStringList joinSplitPhrases(const QStringList &pieces, const QString &headword, Language language,
                             const QSet<QString> &otherWords)
{
    // Only a saying splits this way: a head word of three words or more, or one with a comma.
    const bool saying = headword.contains(QLatin1String(", ")) || wordCount(headword) >= 3;
    if (!saying || pieces.size() < 2)
        return pieces;
    const bool german = language == Language::German;
    auto continues = [&](const QString &piece) {
        return german ? startsWithOneOf(piece,
                                        {QLatin1String("dann"), QLatin1String("so"), QLatin1String("und"),
                                         QLatin1String("aber"), QLatin1String("doch"), QLatin1String("denn"),
                                         QLatin1String("sondern"), QLatin1String("des")})
                      : startsWithOneOf(piece,
                                        {QLatin1String("et"), QLatin1String("mais"), QLatin1String("donc"),
                                         QLatin1String("alors"), QLatin1String("puis")});
    };
    auto subordinate = [&](const QString &piece) {
        return german ? startsWithOneOf(
                            piece, {QLatin1String("wenn"), QLatin1String("wer"), QLatin1String("was"),
                                    QLatin1String("wie"), QLatin1String("wo"), QLatin1String("als"),
                                    QLatin1String("ob"), QLatin1String("weil"), QLatin1String("dass"),
                                    QLatin1String("je"), QLatin1String("solange"), QLatin1String("nachdem"),
                                    QLatin1String("wem"), QLatin1String("wen")})
                      : startsWithOneOf(piece,
                                        {QLatin1String("quand"), QLatin1String("qui"), QLatin1String("si"),
                                         QLatin1String("comme"), QLatin1String("lorsque"),
                                         QLatin1String("plus"), QLatin1String("tant"), QLatin1String("tel")});
    };
    // A saying of two parts ("aide-toi, le ciel t’aidera") translates into two parts too: the second
    // goes on ("dann hilft dir Gott") or is built like the first ("ein Mann, ein Wort").
    const bool twoParts = headword.contains(QLatin1String(", "));
    const bool mirrored = twoParts && pieces.size() == 2 && wordCount(pieces[0]) >= 2 &&
                          wordCount(pieces[1]) >= 2 && wordCount(pieces[0]) <= 4 &&
                          std::abs(wordCount(pieces[0]) - wordCount(pieces[1])) <= 1;
    QStringList out{pieces.first()};
    bool joinedLast = false;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString &prev = out.last(), &cur = pieces[i];
        const bool join = otherWords.contains((prev + QStringLiteral(", ") + cur).toCaseFolded()) ||
                          mirrored || (twoParts && continues(cur)) ||
                          (!joinedLast && subordinate(prev) && !subordinate(cur) && wordCount(prev) >= 2);
        if (join)
            out.last() += QStringLiteral(", ") + cur;
        else
            out.append(cur);
        joinedLast = join;
    }
    return out;
}

BuiltDictionary buildDictionary(const SourceDictionary &fraDeu, const SourceDictionary &deuFra,
                                const QList<CourseEntry> &course)
{
    return Builder(fraDeu, deuFra, course).run();
}

} // namespace qor::dictimport

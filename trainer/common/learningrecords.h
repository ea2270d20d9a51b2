#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <array>

class QImage;

// One learning record of the logged-in user: a word with its last five results and the last five
// ways it was asked, newest first.
struct TXUserVoc
{
    // "<" (German entry) or ">" (foreign entry), the word class in decimal, the trimmed word.
    QString Key;
    // Up to 5 score characters: code 65 + points of one result ("A" 0, "Z" 25, "2" -15).
    QString Scores;
    // Up to 5 mode letters: "e" typed, "m" multiple choice, "f" Free Fall, "v" Las Vegas.
    QString Modes;

    bool operator==(const TXUserVoc &) const = default;
};

namespace qor {

constexpr int MaxRecordedResults = 5;
constexpr int HistogramBins = 21;
using Histogram = std::array<int, HistogramBins>;

// The histograms of the statistics page, in the order of the picture codes "absolut", "relativ",
// "deutsch" and "fremd".
enum HistogramKind {
    AbsoluteHistogram = 0,
    RelativeHistogram = 1,
    GermanHistogram = 2,
    ForeignHistogram = 3
};

// The figures of the statistics page and the session log, from one computation.
struct UserStatistics
{
    int perfa = 0; // average score of all records
    int perfr = 0; // average relative score
    int perfd = 0; // average score of the German-side ("<") records
    int perff = 0; // average score of the foreign-side (">") records
    int nrd = 0;   // number of "<" records
    int nrf = 0;   // number of ">" records
    int pe = 0;    // shares in percent of the mode letters e, m, v, f among all kept letters
    int pm = 0;
    int pv = 0;
    int pf = 0;
    std::array<Histogram, 4> histograms{};
};

// The key a word's record is kept under. Control characters become blanks, so that no key can
// break the NUL framing of the user file.
QString recordKey(const QString &word, bool german, int wordClass);

// The score character of a result. Clamped to the codes 33..255: a lower code would be a blank,
// a control character or NUL, which trimming or the file's NUL framing would swallow.
QChar scoreCharacter(int points);
// Points of one score character (its code page 1252 code - 65).
int scorePoints(QChar scoreChar);

// Sum of the points, clamped to -100..100; 0 for an empty text.
int scoreValue(QStringView scores);
// Sum of the mode letters' weights (e 20, f 16, m 12, v 8, anything else 10); 100 for no letters.
int modeWeight(QStringView modes);
// The record's score and its score relative to how hard it was asked, both -100..100.
void relativeScore(const TXUserVoc &record, int &score, int &relative);

// The bin 0..20 of a score: -100 is bin 0, 0 bin 10, 100 bin 20.
int histogramBin(int value);

UserStatistics computeStatistics(const QList<TXUserVoc> &records);

// Red behind the negative half, dark grey behind the positive one, a white bar per bin scaled to
// recordCount; without records only the two halves.
void drawHistogram(QImage &image, const Histogram &bins, int recordCount);

} // namespace qor

#include "trainer/common/learningrecords.h"

#include "platform/clock.h"
#include "platform/cp1252.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace qor {

QString recordKey(const QString &word, bool german, int wordClass)
{
    QString text = word;
    for (QChar &ch : text)
        if (ch.unicode() < 32)
            ch = u' ';
    // Only blanks go at the ends, as the file reader trims: a word ending in a no-break space keeps
    // it and still finds the record stored for it.
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return (german ? QStringLiteral("<") : QStringLiteral(">")) + QString::number(wordClass) +
           text.sliced(first, last - first);
}

QChar scoreCharacter(int points)
{
    const int code = std::clamp(65 + points, 33, 255);
    return QChar(cp1252ToUnicode(static_cast<unsigned char>(code)));
}

int scorePoints(QChar scoreChar)
{
    const int code = unicodeToCp1252(scoreChar.unicode());
    // A character outside the code page cannot come from a user file; count it as 0 points.
    return code < 0 ? 0 : code - 65;
}

int scoreValue(QStringView scores)
{
    int sum = 0;
    for (QChar ch : scores)
        sum += scorePoints(ch);
    return std::clamp(sum, -100, 100);
}

int modeWeight(QStringView modes)
{
    if (modes.isEmpty())
        return 100;
    int sum = 0;
    for (QChar ch : modes) {
        switch (ch.unicode()) {
        case u'e':
            sum += 20;
            break;
        case u'f':
            sum += 16;
            break;
        case u'm':
            sum += 12;
            break;
        case u'v':
            sum += 8;
            break;
        default:
            sum += 10;
        }
    }
    return sum;
}

void relativeScore(const TXUserVoc &record, int &score, int &relative)
{
    score = scoreValue(record.Scores);
    relative = std::clamp(MulDiv(score, 100, modeWeight(record.Modes)), -100, 100);
}

int histogramBin(int value)
{
    return (std::clamp(value, -100, 100) * 21 + 2100) / 201;
}

UserStatistics computeStatistics(const QList<TXUserVoc> &records)
{
    UserStatistics s;
    if (records.isEmpty())
        return s;

    int scoreSum = 0, relativeSum = 0, germanSum = 0, foreignSum = 0;
    int e = 0, m = 0, v = 0, f = 0, letters = 0;
    for (const TXUserVoc &record : records) {
        if (record.Key.isEmpty())
            continue;
        int score = 0, relative = 0;
        relativeScore(record, score, relative);
        ++s.histograms[AbsoluteHistogram][histogramBin(score)];
        ++s.histograms[RelativeHistogram][histogramBin(relative)];
        for (QChar ch : record.Modes) {
            e += ch == u'e';
            m += ch == u'm';
            v += ch == u'v';
            f += ch == u'f';
        }
        letters += record.Modes.size();
        scoreSum += score;
        relativeSum += relative;
        if (record.Key.startsWith(u'<')) {
            ++s.histograms[GermanHistogram][histogramBin(score)];
            ++s.nrd;
            germanSum += score;
        } else {
            ++s.histograms[ForeignHistogram][histogramBin(score)];
            ++s.nrf;
            foreignSum += score;
        }
    }
    // The averages count every record, also one without a key (it is never written back).
    const int count = int(records.size());
    s.perfa = scoreSum / count;
    s.perfr = relativeSum / count;
    s.perfd = s.nrd ? germanSum / s.nrd : 0;
    s.perff = s.nrf ? foreignSum / s.nrf : 0;
    // No letters at all: every share is 0 (the division would answer -1).
    auto share = [letters](int n) { return letters ? MulDiv(n, 100, letters) : 0; };
    s.pe = share(e);
    s.pm = share(m);
    s.pv = share(v);
    s.pf = share(f);
    return s;
}

void drawHistogram(QImage &image, const Histogram &bins, int recordCount)
{
    if (image.isNull())
        return;
    const int w = image.width();
    const int h = image.height();
    QPainter painter(&image);
    // Rectangles as the platform fills them: right and bottom edges excluded.
    auto fill = [&painter](int left, int top, int right, int bottom, const QColor &color) {
        if (right > left && bottom > top)
            painter.fillRect(QRect(left, top, right - left, bottom - top), color);
    };
    fill(0, 0, w / 2, h + 1, QColor(255, 0, 0));
    fill(w / 2, 0, w, h + 1, QColor(0x33, 0x33, 0x33));
    // Without records the chart stands empty, not as a black hole in the page.
    for (int i = 0; recordCount > 0 && i < HistogramBins; ++i) {
        // Figures of an earlier computation may stand for more records than there are now.
        const int bar = std::clamp(MulDiv(bins[i], h, recordCount), 0, h);
        fill(MulDiv(i, w, HistogramBins), h - bar, MulDiv(i + 1, w, HistogramBins), h, Qt::white);
    }
}

} // namespace qor

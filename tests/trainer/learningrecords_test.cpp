/*
 * Checks how learning records are scored, keyed, summed up and drawn. A record is three strings: a
 * key, a string of score letters and a string of mode letters. Letters become points and a
 * relative score, histogramBin turns such a score into a bin, computeStatistics counts the bins
 * and drawHistogram paints them, so the later tests build on values that the earlier ones pin. The
 * tests call the functions directly with fixed tables and need no user, folder or fixture.
 */
#include "trainer/common/learningrecords.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace qor;

// The score is the sum of the letters' points, limited to 100: Z counts 25, so five of them make
// 125 and come out as 100. The relative score sets the points against the summed weights of the
// modes, with limits at 100 and -100.
TEST(LearningRecords, ScoreValueAndRelativeScore)
{
    struct Case
    {
        const char *name;
        QString scores, modes;
        int score, relative;
    };
    // The numbers in brackets are relative scores before the limit or the rounding: 25 points in
    // mode v are 25 * 100 / 8 = 312.5, which ends as 100, and -15 points in two e are -15 * 100 /
    // 40 = -37.5, which ends as -38.
    const Case cases[] = {
        {"nothing recorded", "", "", 0, 0},
        {"five times Z is clamped", "ZZZZZ", "eeeee", 100, 100},
        {"five times 2", "22222", "eeeee", -75, -75},
        {"four Z in Las Vegas (313)", "ZZZZ", "vvvv", 100, 100},
        {"two Z typed (125)", "ZZ", "ee", 50, 100},
        {"five K typed", "KKKKK", "eeeee", 50, 50},
        {"one Z in Las Vegas (313)", "Z", "v", 25, 100},
        {"one 2 in Las Vegas (-187.5)", "2", "v", -15, -100},
        {"half away from zero (-37.5)", "2", "ee", -15, -38},
        {"unknown letters weigh 10", "KK", "xx", 20, 100},
        {"mixed ways (125)", "ZK", "mf", 35, 100},
        {"no letters weigh 100", "ZZ", "", 50, 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scoreValue(c.scores), c.score);
        // No case expects -1, so a result that relativeScore left unset would fail.
        int score = -1, relative = -1;
        relativeScore(TXUserVoc{QStringLiteral("<0x"), c.scores, c.modes}, score, relative);
        EXPECT_EQ(score, c.score);
        EXPECT_EQ(relative, c.relative);
    }
    // The weights add up letter by letter, with 10 for the unknown x. An empty string weighs 100,
    // as much as five e, which is why ZZ without modes stays at 50.
    EXPECT_EQ(modeWeight(u"efmvx"), 20 + 16 + 12 + 8 + 10);
    EXPECT_EQ(modeWeight(u""), 100);
}

// Points are stored as one character counted from A. Beyond the limits of -32 and 190 the true
// value is lost: 1000 points read back as 190.
TEST(LearningRecords, ScoreCharactersStayPrintable)
{
    struct Case
    {
        int points;
        char16_t character;
        int readBack;
    };
    const Case cases[] = {
        {0, u'A', 0},     {25, u'Z', 25},   {-15, u'2', -15},
        {-32, u'!', -32}, {-33, u'!', -32}, // a blank would be trimmed away
        {-65, u'!', -32},                   // NUL would end the string in the file
        {63, u'€', 63},                     // 0x80 in the code page
        {190, u'ÿ', 190}, {191, u'ÿ', 190}, {1000, u'ÿ', 190},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.points);
        const QChar ch = scoreCharacter(c.points);
        // The offset counts in bytes of the code page, while the comparison is in Unicode: 65 + 63
        // is 0x80, the place of the euro sign, whose char16_t is 0x20AC.
        EXPECT_EQ(ch.unicode(), c.character);
        EXPECT_EQ(scorePoints(ch), c.readBack);
    }
}

TEST(LearningRecords, RecordKeys)
{
    EXPECT_EQ(recordKey(QStringLiteral("  chat "), true, 3), QStringLiteral("<3chat"));
    EXPECT_EQ(recordKey(QStringLiteral("maison"), false, 0), QStringLiteral(">0maison"));
    // The length is passed because the NUL would otherwise end the string after "a". Inside a word
    // NUL and tab turn into blanks instead of being removed.
    EXPECT_EQ(recordKey(QString::fromLatin1("a\0b\tc", 5), false, 1), QStringLiteral(">1a b c"));
    EXPECT_EQ(recordKey(QStringLiteral("\tchat\r\n"), false, 1), QStringLiteral(">1chat"));
    // Trimmed like the strings read from the user file: other spaces stay.
    EXPECT_EQ(recordKey(QStringLiteral(u"\u00A0chat\u00A0 "), false, 1),
              QStringLiteral(u">1\u00A0chat\u00A0"));
}

TEST(LearningRecords, HistogramBins)
{
    struct Case
    {
        int value, bin;
    };
    // The edges do not lie on round values: -91 is still in bin 0 and 91 still in bin 19. Values
    // outside -100 to 100 go to the outermost bins.
    const Case cases[] = {{-100, 0}, {-91, 0}, {-90, 1},  {-5, 9},   {0, 10},  {5, 10},
                          {91, 19},  {92, 20}, {100, 20}, {-250, 0}, {250, 20}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(histogramBin(c.value), c.bin);
    }
}

TEST(LearningRecords, Statistics)
{
    const UserStatistics none = computeStatistics({});
    EXPECT_EQ(none.perfa, 0);
    EXPECT_EQ(none.pe, 0);
    EXPECT_EQ(none.histograms[AbsoluteHistogram], Histogram{});

    // The relative scores follow from the weights: -30 * 100 / (20 + 12) = -93.75 becomes -94, and
    // 10 * 100 / 16 = 62.5 becomes 63.
    const QList<TXUserVoc> records = {
        {QStringLiteral(">1maison"), QStringLiteral("ZZZZZ"), QStringLiteral("vvvvv")}, // 100, rel 100
        {QStringLiteral("<3chat"), QStringLiteral("22"), QStringLiteral("em")},         // -30, rel -94
        {QStringLiteral("<0le"), QStringLiteral("K"), QStringLiteral("f")},             // 10, rel 63
        {QString(), QStringLiteral("ZZZZZ"), QStringLiteral("eeeee")},                  // counted, not summed
    };
    const UserStatistics s = computeStatistics(records);
    EXPECT_EQ(s.nrd, 2);
    EXPECT_EQ(s.nrf, 1);
    // The record without a key raises the divisor to 4 but adds nothing: 80 / 4 = 20, not 180 / 4
    // = 45.
    EXPECT_EQ(s.perfa, (100 - 30 + 10) / 4);
    EXPECT_EQ(s.perfr, (100 - 94 + 63) / 4);
    EXPECT_EQ(s.perfd, -20 / 2);
    EXPECT_EQ(s.perff, 100);
    // Letters: 5 v, 1 e, 1 m, 1 f of 8.
    EXPECT_EQ(s.pv, 63);
    // The five e of the record without a key are left out as well. 12.5 rounds up to 13, so the
    // four shares add up to 102.
    EXPECT_EQ(s.pe, 13);
    EXPECT_EQ(s.pm, 13);
    EXPECT_EQ(s.pf, 13);
    EXPECT_EQ(s.histograms[AbsoluteHistogram][20], 1);
    EXPECT_EQ(s.histograms[AbsoluteHistogram][histogramBin(-30)], 1);
    EXPECT_EQ(s.histograms[AbsoluteHistogram][histogramBin(10)], 1);
    EXPECT_EQ(s.histograms[RelativeHistogram][histogramBin(-94)], 1);
    EXPECT_EQ(s.histograms[GermanHistogram][histogramBin(10)], 1);
    EXPECT_EQ(s.histograms[ForeignHistogram][20], 1);
    int total = 0;
    for (int n : s.histograms[AbsoluteHistogram])
        total += n;
    // Four records but three entries: the one without a key falls into no bin.
    EXPECT_EQ(total, 3);

    // Records without any mode letter: the shares are 0, not -1.
    const UserStatistics noLetters =
        computeStatistics({{QStringLiteral("<0a"), QStringLiteral("B"), QString()}});
    EXPECT_EQ(noLetters.pe, 0);
    EXPECT_EQ(noLetters.pm, 0);
    EXPECT_EQ(noLetters.pv, 0);
    EXPECT_EQ(noLetters.pf, 0);
}

TEST(LearningRecords, DrawHistogramPixels)
{
    const QRgb untouched = qRgb(0, 0, 255);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb grey = qRgb(0x33, 0x33, 0x33);
    const QRgb white = qRgb(255, 255, 255);

    QImage image(210, 100, QImage::Format_RGB32); // bins 10 pixels wide
    image.fill(untouched);
    Histogram bins{};
    bins[0] = 1;
    bins[20] = 2;
    bins[14] = 1;
    // One record of four fills a quarter of the 100 rows, 75 to 99; bin 14 covers the columns 140
    // to 149.
    drawHistogram(image, bins, 4);

    struct Probe
    {
        const char *name;
        int x, y;
        QRgb colour;
    };
    const Probe probes[] = {
        {"red half above a bar", 5, 74, red},
        {"bar of bin 0 (a quarter)", 5, 75, white},
        {"bar of bin 0 at the bottom", 9, 99, white},
        {"next bin is empty", 10, 99, red},
        {"left of the middle", 104, 0, red},
        {"right of the middle", 105, 0, grey},
        {"empty bin 10", 105, 99, grey},
        {"bin 14 (a quarter)", 145, 75, white},
        {"bin 14 ends before bin 15", 150, 99, grey},
        {"bin 20 (half)", 205, 50, white},
        {"above bin 20", 209, 49, grey},
    };
    for (const Probe &p : probes) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(image.pixel(p.x, p.y), p.colour);
    }

    // Without records the two halves show and no bar, whatever an earlier computation left in
    // the bins.
    QImage empty(210, 100, QImage::Format_RGB32);
    empty.fill(untouched);
    drawHistogram(empty, bins, 0);
    for (int x = 0; x < 210; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(empty.pixel(x, 0), x < 105 ? red : grey);
        EXPECT_EQ(empty.pixel(x, 99), x < 105 ? red : grey);
    }

    // More counted than there are records now: bars stop at the top.
    QImage tall(21, 10, QImage::Format_RGB32);
    tall.fill(untouched);
    drawHistogram(tall, bins, 1);
    // Two counted for one record would need 20 rows in an image of 10.
    EXPECT_EQ(tall.pixel(20, 0), white);
}

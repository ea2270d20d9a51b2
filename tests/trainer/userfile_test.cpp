/*
 * Pins down how a user file is read and written, and how durations and the session log line are
 * formatted. Test texts are turned into bytes, parsed into a content object holding identity,
 * learning seconds and records, and then built back into bytes for comparison. Well-formed input
 * must come back unchanged, while older or damaged input is accepted and rewritten in the normal
 * form. The duration functions are also tested alone, since the time field accepts more spellings
 * than the writer produces. The tests share only the byte helper and don't depend on their order.
 */
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "trainer/common/userfile.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// NUL-separated parts as bytes ("|" stands for NUL), Windows-1252.
QByteArray nul(const QString &text)
{
    // Encoding comes first so that the replacement works on the final bytes, one for one. A
    // literal bar therefore can't appear as data in a test text.
    QByteArray bytes = toCp1252(text);
    bytes.replace('|', '\0');
    return bytes;
}

} // namespace

TEST(UserFile, WellFormedFilesRoundTripByteForByte)
{
    struct Case
    {
        const char *name;
        QString bytes;
        QString identity;
        qint64 seconds;
        int records;
    };
    // These inputs are already in the form the writer produces: two-digit time parts, a time field
    // present and a NUL after each string. Without that the byte comparison below could not hold.
    // Hours are not wrapped at 24, so 123:04:05 is 123 * 3600 + 4 * 60 + 5 seconds.
    const Case cases[] = {
        {"records of both sides", QStringLiteral("Anna:geheim|!02:30:15|>1maison|K|v|<3chat|ZZA|eem|"),
         QStringLiteral("Anna:geheim"), 2 * 3600 + 30 * 60 + 15, 2},
        {"no password", QStringLiteral("Bob:|!00:00:00|"), QStringLiteral("Bob:"), 0, 0},
        {"more than a day", QStringLiteral("Bob:x|!26:00:00|"), QStringLiteral("Bob:x"), 26 * 3600, 0},
        {"hundreds of hours", QStringLiteral("Bob:x|!123:04:05|"), QStringLiteral("Bob:x"), 123 * 3600 + 245,
         0},
        {"code page 1252", QStringLiteral(u"Jürgen:pässe|!00:01:00|<2für|€2|ef|"),
         QStringLiteral(u"Jürgen:pässe"), 60, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = nul(c.bytes);
        const UserFileContent content = parseUserFile(bytes);
        EXPECT_EQ(content.identity, c.identity);
        EXPECT_EQ(content.learningSeconds, c.seconds);
        EXPECT_EQ(content.records.size(), c.records);
        EXPECT_EQ(buildUserFile(content), bytes);
    }

    // Relies on the first case staying the one with two records. Records keep their file order,
    // and the leading > or < remains part of the first string.
    const UserFileContent both = parseUserFile(nul(cases[0].bytes));
    EXPECT_EQ(both.records[0],
              (TXUserVoc{QStringLiteral(">1maison"), QStringLiteral("K"), QStringLiteral("v")}));
    EXPECT_EQ(both.records[1],
              (TXUserVoc{QStringLiteral("<3chat"), QStringLiteral("ZZA"), QStringLiteral("eem")}));
}

TEST(UserFile, ReaderQuirks)
{
    struct Case
    {
        const char *name;
        QString bytes;
        QString identity;
        qint64 seconds;
        QList<TXUserVoc> records;
        // Left empty to skip the writer check, as the empty file case does.
        QString written; // what the writer makes of it
    };
    // A missing time field counts as zero and is added on writing. A stray last byte is dropped,
    // but a record that breaks off after its second string is kept with an empty third one. A
    // first string of one blank is trimmed to nothing, so that record is read but left out when
    // writing.
    const Case cases[] = {
        {"old file without learning time",
         QStringLiteral("Anna:x|<0a|B|e|"),
         QStringLiteral("Anna:x"),
         0,
         {{QStringLiteral("<0a"), QStringLiteral("B"), QStringLiteral("e")}},
         QStringLiteral("Anna:x|!00:00:00|<0a|B|e|")},
        {"empty file", QString(), QString(), 0, {}, {}},
        {"a last single byte is not a record",
         QStringLiteral("A:|!00:00:01|<0a|B|e|x"),
         QStringLiteral("A:"),
         1,
         {{QStringLiteral("<0a"), QStringLiteral("B"), QStringLiteral("e")}},
         QStringLiteral("A:|!00:00:01|<0a|B|e|")},
        {"a record cut short",
         QStringLiteral("A:|!00:00:00|<0a|B"),
         QStringLiteral("A:"),
         0,
         {{QStringLiteral("<0a"), QStringLiteral("B"), QString()}},
         QStringLiteral("A:|!00:00:00|<0a|B||")},
        {"a record without a key is read, not written",
         QStringLiteral("A:|!00:00:00| |C|m|<0a|B|e|"),
         QStringLiteral("A:"),
         0,
         {{QString(), QStringLiteral("C"), QStringLiteral("m")},
          {QStringLiteral("<0a"), QStringLiteral("B"), QStringLiteral("e")}},
         QStringLiteral("A:|!00:00:00|<0a|B|e|")},
        {"short time forms",
         QStringLiteral("A:|! 2:5 |"),
         QStringLiteral("A:"),
         2 * 3600 + 5 * 60,
         {},
         QStringLiteral("A:|!02:05:00|")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const UserFileContent content = parseUserFile(nul(c.bytes));
        EXPECT_EQ(content.identity, c.identity);
        EXPECT_EQ(content.learningSeconds, c.seconds);
        EXPECT_EQ(content.records, c.records);
        if (!c.written.isEmpty()) {
            EXPECT_EQ(buildUserFile(content), nul(c.written));
        }
    }

    // The identity is taken as it stands; the strings of a record are trimmed.
    const UserFileContent trimmed = parseUserFile(nul(QStringLiteral("A:|!00:00:00| <0a \x01|\tB |e |")));
    // Must stop the test on failure, because the next check indexes the list.
    ASSERT_EQ(trimmed.records.size(), 1);
    // Trimming removes the tab and the \x01 control character as well as blanks.
    EXPECT_EQ(trimmed.records[0],
              (TXUserVoc{QStringLiteral("<0a"), QStringLiteral("B"), QStringLiteral("e")}));

    // A time field that is present but unreadable, even an empty one after the exclamation mark,
    // throws instead of counting as zero. In 1:60:00 the minutes are out of range.
    for (const QString &bad :
         {QStringLiteral("A:|!gestern|"), QStringLiteral("A:|!1:60:00|"), QStringLiteral("A:|!|")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(parseUserFile(nul(bad)), FormatError);
    }
}

TEST(UserFile, LearningTimeIsADuration)
{
    struct Case
    {
        qint64 seconds;
        const char *text;
    };
    // Checked in both directions, so formatting and parsing must be exact inverses here. Hours
    // grow to a third digit when needed: 100 * 3600 + 61 gives 100:01:01.
    const Case cases[] = {{0, "00:00:00"},
                          {59, "00:00:59"},
                          {2 * 3600, "02:00:00"},
                          {26 * 3600, "26:00:00"},
                          {100 * 3600 + 61, "100:01:01"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatDuration(c.seconds), QString::fromLatin1(c.text));
        EXPECT_EQ(parseDuration(QString::fromLatin1(c.text)), c.seconds);
    }
    // Negative durations are clamped to zero.
    EXPECT_EQ(formatDuration(-5), QStringLiteral("00:00:00"));

    // Older files hold a time of day in the system's long time format, also from a 12-hour clock.
    const Case timesOfDay[] = {{14 * 3600, "2:00:00 PM"},
                               {30 * 60, "12:30:00 AM"},
                               {12 * 3600 + 5, "12:00:05 pm"},
                               {11 * 3600 + 60, "11:01 a.m."},
                               {9 * 3600, "09:00:00AM"}};
    for (const Case &c : timesOfDay) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDuration(QString::fromLatin1(c.text)), c.seconds);
    }
    // With a marker the hour must lie between 1 and 12, so 26:00:00 PM fails although plain
    // 26:00:00 is valid. Failure is an empty result, which keeps it distinct from a real duration
    // of zero.
    for (const char *bad : {"", "12", "1:2:3:4", "-1:00:00", "1:00:60", "zwei", "0:10:00 AM", "13:00:00 PM",
                            "26:00:00 PM", "2:00:00 XM"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseDuration(QString::fromLatin1(bad)).has_value());
    }
}

TEST(UserFile, SessionLogLine)
{
    // The values expose formatting details: 25 hours must not roll over into a day, single-digit
    // date and time parts are padded, and the negative percentage keeps its sign. The line ends in
    // CR LF.
    SessionFigures figures;
    figures.logIn = QDateTime(QDate(2026, 1, 5), QTime(9, 7, 3));
    figures.seconds = 25 * 3600 + 2;
    figures.typed = 12;
    figures.multipleChoice = 3;
    figures.vegas = 0;
    figures.freeFall = 7;
    figures.perfa = -4;
    figures.perfr = 31;
    figures.records = 250;
    EXPECT_EQ(sessionLogLine(figures),
              QStringLiteral(
                  "05.01.2026 09:07:03 25:00:02 Eintippen:\t12\tMult. Ch.:\t3\tLas Vegas:\t0\tFree Fall:\t7\t"
                  "Performance Insgesamt: abs: -4% rel: 31% 250 verschiedene Vokabeln\r\n"));
}

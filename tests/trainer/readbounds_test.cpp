// The trainer's readers bound what they take from a file and name it when it passes a bound.
#include "platform/readlimits.h"
#include "trainer/common/userfile.h"
#include "trainer/trainerbibliothek.h"
#include "trainer/trainerdatabase.h"
#include "trainer/xverben.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::limits;

// Each reader gets its bytes directly, and the path goes along as the name the message must carry.
// A row passes only when its reader throws LimitExceeded with exactly the expected text, so a
// refusal with another message fails too.
TEST(ReadBounds, TrainerFilesPastABoundNameTheFile)
{
    const QString file = QStringLiteral("Z:\\daten\\datei");
    // One character past the bound. The last check of this test uses exactly MaxLineChars and must
    // pass, so the limit is inclusive.
    const QByteArray longLine(MaxLineChars + 1, 'x');
    // A user file's strings: identity, learning time, then three a record.
    const QByteArray record("k\0s\0m\0", 6);
    struct Case
    {
        const char *name;
        std::function<void()> read;
        QString message;
    };
    // The lambdas capture by reference and run in the loop below, while file, longLine and record
    // are still alive. Literals with embedded zeros get an explicit length, such as 13 for "A:",
    // "!00:00:00" and their two terminators, because a length found by scanning would stop at the
    // first zero.
    const Case cases[] = {
        {"a user file with an endless string",
         [&] { parseUserFile(QByteArray("A:\0", 3) + QByteArray(MaxFieldChars + 1, 'k'), file); },
         fieldTooLong(file)},
        {"a user file with a million and one records",
         [&] { parseUserFile(QByteArray("A:\0!00:00:00\0", 13) + record.repeated(MaxEntries + 1), file); },
         tooManyEntries(file)},
        {"a verb file with an endless line", [&] { parseVerbFile("(c)\r\n" + longLine, file); },
         lineTooLong(file)},
        {"a verb file of empty lines", [&] { parseVerbFile(QByteArray((MaxEntries + 1) * 10, '\n'), file); },
         tooManyEntries(file)},
        {"a selection with an endless line", [&] { selectionFileLines("a.asc\r\n" + longLine, file); },
         lineTooLong(file)},
        {"a word list of empty lines", [&] { readWordList(QByteArray((MaxEntries + 1) * 10, '\n'), file); },
         tooManyEntries(file)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            // Not fatal, so the remaining rows still run after one reader accepts its input.
            ADD_FAILURE() << "not refused";
        } catch (const LimitExceeded &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // Just inside the bounds everything is read.
    EXPECT_EQ(parseUserFile(QByteArray("A:\0!00:00:00\0", 13) + record.repeated(3), file).records.size(), 3);
    EXPECT_EQ(selectionFileLines("a.asc\r\n" + QByteArray(MaxLineChars, 'x'), file).size(), 2);
}

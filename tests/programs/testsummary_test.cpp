// ./test's summary: ctest counts a skipped test as passed, so the summary names every test that did
// not run with the reason the test gave, and never says "all green" over them.
#include "tests/support/temp_folder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

using qor::test::TempFolder;

// Skips only in the child the test below starts, with a reason of its own.
TEST(SkipLog, WritesTheSkippedTestWithItsReason)
{
    // Parent and child run this same test, and the variable tells them apart; without it each
    // child would start another. The reason holds a line break and extra spaces on purpose.
    if (qEnvironmentVariableIsSet("QOR_SKIP_LOG_CHILD"))
        GTEST_SKIP() << "the file system\n  cannot be mounted";

    TempFolder tmp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QOR_SKIP_LOG_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QOR_SKIPPED_LOG"), tmp.nativePath(QStringLiteral("skipped.txt")));
    QProcess child;
    child.setProcessEnvironment(env);
    // The child is this very test binary, limited by the filter to this one test.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SkipLog.WritesTheSkippedTestWithItsReason")});
    ASSERT_TRUE(child.waitForFinished(60000));
    // A skipped test is no failure, so the exit code alone cannot show that something did not run.
    EXPECT_EQ(child.exitCode(), 0);
    // The line break and the spaces after it shrink to one space, so each skipped test takes
    // exactly one line of the log.
    EXPECT_EQ(tmp.read(QStringLiteral("skipped.txt")),
              "SkipLog.WritesTheSkippedTestWithItsReason: the file system cannot be mounted\n");
}

// One run of the summary script: the two logs and the exit code it is given, and what its output
// must and must not hold.
struct SummaryCase
{
    const char *name;
    const char *ctestLog;
    // One line per skipped test, its name and reason parted by a colon; empty when none was
    // skipped.
    const char *skipLog;
    int exitCode;
    QStringList expected; // lines the summary must hold, in this order
    // Texts that may stand nowhere in the output.
    QStringList absent;
};

TEST(TestSummary, NamesEveryTestThatDidNotRunWithItsReason)
{
    // Files.FullDisk comes first here, yet the second row expects ChangeWatch.Removal/0 first, as
    // in its skip log.
    const char *skippedRun = "100% tests passed, 0 tests failed out of 3\n"
                             "Total Test time (real) =   1.00 sec\n"
                             "\n"
                             "The following tests did not run:\n"
                             "\t  7 - Files.FullDisk (Skipped)\n"
                             "\t 12 - ChangeWatch.Removal/0 (Skipped)\n";
    // In the second row the forbidden text ends with a line break, because the permitted closing
    // line begins with the same words and goes on with "but".
    const SummaryCase cases[] = {
        {"all ran",
         "100% tests passed, 0 tests failed out of 3\n",
         "",
         0,
         {QStringLiteral("test: all green")},
         {QStringLiteral("did not run")}},
        {"two skipped with reasons",
         skippedRun,
         "ChangeWatch.Removal/0: no change reports on overlay\nFiles.FullDisk: mount refused\n",
         0,
         {QStringLiteral("did not run, so not checked here (2):"),
          QStringLiteral("  ChangeWatch.Removal/0: no change reports on overlay"),
          QStringLiteral("  Files.FullDisk: mount refused"),
          QStringLiteral("test: all green but the tests that did not run (above)")},
         {QStringLiteral("test: all green\n")}},
        // A name that only begins like another test's must not take that test's reason.
        {"reason of a longer name",
         skippedRun,
         "Files.FullDiskTwice: other\n",
         0,
         {QStringLiteral("  Files.FullDisk: no reason reported")},
         {QStringLiteral("other")}},
        {"failed and skipped",
         "67% tests passed, 1 tests failed out of 3\n"
         "The following tests did not run:\n"
         "\t  7 - Files.FullDisk (Skipped)\n"
         "The following tests FAILED:\n"
         "\t  9 - Ini.Read (Failed)\n",
         "Files.FullDisk: mount refused\n",
         8,
         {QStringLiteral("  Files.FullDisk: mount refused"), QStringLiteral("test: FAILED"),
          QStringLiteral("9 - Ini.Read (Failed)")},
         {QStringLiteral("all green")}},
    };
    for (const SummaryCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        tmp.write(QStringLiteral("ctest.log"), c.ctestLog);
        tmp.write(QStringLiteral("skipped.txt"), c.skipLog);
        QProcess p;
        // The script is found through QOR_TEST_SOURCE_DIR, which has to be set for this test, and
        // it takes the two log files and the exit code in this order.
        p.start(QStringLiteral("bash"),
                {qEnvironmentVariable("QOR_TEST_SOURCE_DIR") + QStringLiteral("/scripts/test-summary"),
                 tmp.nativePath(QStringLiteral("ctest.log")), tmp.nativePath(QStringLiteral("skipped.txt")),
                 QString::number(c.exitCode)});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // Each search starts behind the previous hit, which is what checks the order: in the last
        // row "test: FAILED" counts only after the reason for Files.FullDisk.
        qsizetype from = 0;
        for (const QString &line : c.expected) {
            const qsizetype at = out.indexOf(line, from);
            EXPECT_GE(at, 0) << "missing or out of order: " << line.toStdString() << "\n"
                             << out.toStdString();
            // After a miss the position stays where it was, so the remaining lines are still
            // looked for and reported one by one.
            if (at >= 0)
                from = at + line.size();
        }
        // These are searched in the whole output, not just behind the last hit.
        for (const QString &text : c.absent)
            EXPECT_FALSE(out.contains(text)) << text.toStdString() << "\n" << out.toStdString();
    }
}

} // namespace

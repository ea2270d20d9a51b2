// The main of every test suite: an application object on the offscreen platform (unless a test run
// asks for another), the font substitutes, and GoogleTest.
#include "platform/fonts.h"
#include "platform/passwordhash.h"
#include "tests/support/recording_shell.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A skipped test passes in ctest's count, so ./test would print "all green" over a check that did
// not run. With QOR_SKIPPED_LOG set, each skip appends "Suite.Test: reason" there for its summary.
class SkipLog : public ::testing::EmptyTestEventListener
{
public:
    explicit SkipLog(QString file) : m_file(std::move(file)) {}

    void OnTestEnd(const ::testing::TestInfo &test) override
    {
        const ::testing::TestResult *result = test.result();
        if (!result->Skipped())
            return;
        QString reason;
        for (int i = 0; i < result->total_part_count(); ++i)
            if (const auto &part = result->GetTestPartResult(i); part.skipped() && part.message())
                reason = QString::fromUtf8(part.message()).simplified();
        const QString line =
            QStringLiteral("%1.%2: %3\n")
                .arg(QString::fromUtf8(test.test_suite_name()), QString::fromUtf8(test.name()),
                     reason.isEmpty() ? QStringLiteral("no reason given") : reason);
        // One short append per line: the suites run side by side and share the file.
        QFile log(m_file);
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write(line.toUtf8());
    }

private:
    QString m_file;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The folders the tests read their fixtures and the built course from, also when a suite is
    // started by hand rather than through ctest.
    if (qEnvironmentVariableIsEmpty("QOR_TEST_SOURCE_DIR"))
        qputenv("QOR_TEST_SOURCE_DIR", QOR_TEST_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("QOR_COURSE_DIR"))
        qputenv("QOR_COURSE_DIR", QOR_TEST_COURSE_DIR);
    // No test may touch the real user's settings.
    if (qEnvironmentVariableIsEmpty("QOR_CONFIG_HOME"))
        qputenv("QOR_CONFIG_HOME", "/nonexistent/qor-test-config");
    ::testing::InitGoogleTest(&argc, argv);
    if (const QString skipLog = qEnvironmentVariable("QOR_SKIPPED_LOG"); !skipLog.isEmpty())
        ::testing::UnitTest::GetInstance()->listeners().Append(new SkipLog(skipLog));
    QApplication app(argc, argv);
    qor::installFontSubstitutes();
    // Password hashes at the lowest cost their algorithm takes (one pass over 8 KiB): the tests log
    // in hundreds of times, and a hash verifies at the cost written in it.
    qor::password::setCost({1, 8 * 1024});
    // No test may start the desktop's browser or document viewer.
    qor::test::RecordingShell noShell;
    return RUN_ALL_TESTS();
}

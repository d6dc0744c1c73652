/*
 * Lets a child process die on purpose under a running reporter, then checks from the parent what
 * it left on disk. The report file is what links the two, since the child's objects end with it,
 * and each test has a scratch folder of its own. The first test goes on to a second reporter on
 * the same folder, which logs the pending report and deletes it.
 */
#include "AppDelegate/CrashReporter.h"
#include "tests/Common/Storage/LogCapture.h"
#include "tests/support/ScratchFolder.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

// Goes by error codes, so a folder that does not exist gives an empty list instead of an
// exception, and the size checks then fail with a plain message.
std::vector<std::filesystem::path> reportsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> reports;
    std::error_code error;
    for (std::filesystem::directory_iterator walk(folder, error), end; !error && walk != end; walk.increment(error))
        reports.push_back(walk->path());
    return reports;
}

TEST(CrashReporterDeathTest, AFaultLeavesAReportThatTheNextStartLogsAndRemoves) {
    ScratchFolder scratch;
    const auto folder = scratch / "CrashReports";

    // The block runs in a child process that must be killed by the signal itself: a handler that
    // wrote the report and then exited normally would fail here.
    EXPECT_EXIT(
        {
            CrashReporter reporter(folder);
            CrashScope scope;
            scope.tags["streamer"] = "2.3.4";
            scope.userID = "user-5";
            scope.attachments.push_back("/logs/VelkorMac.log");
            reporter.start({}, scope);
            std::raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "");

    const auto reports = reportsIn(folder);
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ScratchFolder::read(reports[0]);
    EXPECT_NE(report.find("signal: 11 (SIGSEGV)"), std::string::npos);
    EXPECT_NE(report.find("environment: production"), std::string::npos);
    EXPECT_NE(report.find("tag streamer: 2.3.4"), std::string::npos);
    EXPECT_NE(report.find("user: user-5"), std::string::npos);
    EXPECT_NE(report.find("attachment: /logs/VelkorMac.log"), std::string::npos);
    EXPECT_NE(report.find("backtrace:\n"), std::string::npos);
    // At least one frame follows the heading.
    EXPECT_GT(report.size(), report.find("backtrace:\n") + 12);

    LogCapture log;
    CrashReporter next(folder);
    EXPECT_EQ(next.logPendingReports(), 1u);
    EXPECT_EQ(log.matching("Crash report of an earlier run").size(), 1u);
    EXPECT_TRUE(reportsIn(folder).empty());
    // The first call removed the report, so a second one finds nothing and the same crash is not
    // logged twice.
    EXPECT_EQ(next.logPendingReports(), 0u);
}

TEST(CrashReporterDeathTest, AUserWhoSignsInAfterTheStartIsNamedInTheReport) {
    ScratchFolder scratch;
    const auto folder = scratch / "CrashReports";
    // The scope handed to start names no user, so the id in the report can only come from setUser.
    EXPECT_EXIT(
        {
            CrashReporter reporter(folder);
            reporter.start({}, CrashScope{});
            reporter.setUser("10001");
            std::raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "");
    const auto reports = reportsIn(folder);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(ScratchFolder::read(reports[0]).find("user: 10001"), std::string::npos);
}

TEST(CrashReporterDeathTest, AnAbortIsReportedAndStillEndsTheProcessAsAnAbort) {
    ScratchFolder scratch;
    const auto folder = scratch / "CrashReports";
    EXPECT_EXIT(
        {
            CrashReporter reporter(folder);
            reporter.start({}, {});
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), "");
    const auto reports = reportsIn(folder);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(ScratchFolder::read(reports[0]).find("(SIGABRT)"), std::string::npos);
}

} // namespace

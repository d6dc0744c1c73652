/*
 * Follows lines from the logging calls to the two places they end up: the file, where each gets
 * time, level, file, function and line, and the system log, which gets the bare message and a
 * severity. Writing is queued, so tests call Log::flush() before reading, except where an error
 * call waits by itself. The clock starts at 2026-01-01 00:00:00 and stands still unless advanced,
 * which makes whole files comparable as text.
 */
#include "tests/Common/Log/LogTestFixture.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

using LogTest = LogTestFixture;

TEST_F(LogTest, WarningWritesOneLineInTheFileFormat) {
    Log::warning("hi", "bar()", "/x/Foo.cpp", 12);
    Log::flush();

    ASSERT_THAT(logFileNames(), ElementsAre("VelkorMac_2026-01-01_00:00:00.log"));
    EXPECT_EQ(logText(logFileNames()[0]), "[2026-01-01 00:00:00.000] [warning] Foo.cpp bar():12 hi\n");
    const auto entries = systemLog->entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "hi");
    EXPECT_EQ(entries[0].severity, SystemLog::Severity::warning);
}

TEST_F(LogTest, LevelsAboveInfoAreWrittenAndDebugAndVerboseAreDropped) {
    Log::error("e", "f()", "a.cpp", 1);
    Log::warning("w", "f()", "a.cpp", 2);
    Log::info("i", "f()", "a.cpp", 3);
    Log::debug("d", "f()", "a.cpp", 4);
    Log::verbose("v", "f()", "a.cpp", 5);
    Log::debug("d2");
    Log::verbose("v2");
    Log::flush();

    // Seven is the three low bits, one for each level written here; debug and verbose need the two
    // bits above them.
    EXPECT_EQ(Log::levelMask(), 7u);
    EXPECT_EQ(logText(logFileNames().at(0)), "[2026-01-01 00:00:00.000] [error] a.cpp f():1 e\n"
                                             "[2026-01-01 00:00:00.000] [warning] a.cpp f():2 w\n"
                                             "[2026-01-01 00:00:00.000] [info] a.cpp f():3 i\n");
    EXPECT_THAT(systemLog->messages(), ElementsAre("e", "w", "i"));
    EXPECT_EQ(systemLog->entries()[0].severity, SystemLog::Severity::error);
    EXPECT_EQ(systemLog->entries()[2].severity, SystemLog::Severity::info);
}

TEST_F(LogTest, WithEveryLevelAllowedDebugAndVerboseCarryTheirWords) {
    // The fixture has already set up logging with the configured mask, so it is shut down before
    // setup runs again with all five bits on.
    Log::shutdown();
    setUpLog(0x1F);
    Log::debug("d", "f()", "a.cpp", 4);
    Log::verbose("v", "f()", "a.cpp", 5);
    Log::flush();

    EXPECT_EQ(logText(logFileNames().at(0)), "[2026-01-01 00:00:00.000] [debug] a.cpp f():4 d\n"
                                             "[2026-01-01 00:00:00.000] [verbose] a.cpp f():5 v\n");
}

TEST_F(LogTest, CallSiteIsTakenFromTheCaller) {
    // __LINE__ + 1 must name the very next line: anything inserted between the two breaks the
    // test. TestBody is the method GoogleTest generates for the test.
    const unsigned line = __LINE__ + 1;
    Log::info("from the call site");
    Log::flush();

    EXPECT_EQ(logText(logFileNames().at(0)), "[2026-01-01 00:00:00.000] [info] LogTests.cpp TestBody():" +
                                                 std::to_string(line) + " from the call site\n");
}

TEST_F(LogTest, AbsentMessageKeepsTheOtherFieldsAndABareFileNameIsUsedWhole) {
    // This line and the two calls after it must stay together, because those calls are expected at
    // line and line + 1. Both an empty optional and a null pointer give an empty message, with the
    // space before it still written.
    const unsigned line = __LINE__ + 1;
    Log::info(std::optional<std::string>());
    Log::info(static_cast<const char*>(nullptr));
    Log::info("m", "", "Foo.cpp", 7);
    Log::flush();

    const std::string prefix = "[2026-01-01 00:00:00.000] [info] LogTests.cpp TestBody():";
    EXPECT_EQ(logText(logFileNames().at(0)), prefix + std::to_string(line) + " \n" + prefix + std::to_string(line + 1) +
                                                 " \n" + "[2026-01-01 00:00:00.000] [info] Foo.cpp :7 m\n");
}

TEST_F(LogTest, MessagesAreWrittenAsTheyStandNeverReadAsFormats) {
    // Had the message been used as a format string, the braces or percent signs would have been
    // replaced or rejected.
    Log::info("{} {0} %s %n 100%", "f()", "a.cpp", 1);
    Log::flush();

    EXPECT_EQ(logText(logFileNames().at(0)), "[2026-01-01 00:00:00.000] [info] a.cpp f():1 {} {0} %s %n 100%\n");
    EXPECT_THAT(systemLog->messages(), ElementsAre("{} {0} %s %n 100%"));
}

TEST_F(LogTest, LineTimeIsTheTimeOfWritingOnTheDispatchClock) {
    // 3723.25 seconds are 1 h, 2 min and 3.25 s.
    testLoop().advance(3723.25);
    Log::info("later", "f()", "a.cpp", 1);
    Log::flush();

    EXPECT_THAT(logText(logFileNames().at(0)), HasSubstr("[2026-01-01 01:02:03.250] [info]"));
}

TEST_F(LogTest, ErrorIsOnDiskWhenTheCallReturnsAfterEveryEarlierLine) {
    for (int i = 0; i < 200; ++i)
        Log::info("queued " + std::to_string(i), "f()", "a.cpp", 1);
    Log::error("failed", "f()", "a.cpp", 2);

    // No flush: the error call itself must have waited.
    const std::string text = logText(logFileNames().at(0));
    size_t previous = 0;
    for (int i = 0; i < 200; ++i) {
        // The space before and the newline after make the match exact, so that "queued 1" is not
        // found in "queued 10".
        const size_t at = text.find(" queued " + std::to_string(i) + "\n");
        ASSERT_NE(at, std::string::npos) << i;
        ASSERT_GE(at, previous);
        previous = at;
    }
    EXPECT_THAT(text, EndsWith("[error] a.cpp f():2 failed\n"));
}

TEST_F(LogTest, LinesOfEachThreadKeepTheirOrder) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 300; ++i)
                Log::info(std::to_string(t) + ":" + std::to_string(i), "f()", "a.cpp", 1);
        });
    for (auto& thread : threads)
        thread.join();
    Log::flush();

    const std::string text = logText(logFileNames().at(0));
    for (int t = 0; t < 4; ++t) {
        size_t previous = 0;
        for (int i = 0; i < 300; ++i) {
            const size_t at = text.find(" " + std::to_string(t) + ":" + std::to_string(i) + "\n");
            ASSERT_NE(at, std::string::npos);
            // Lines of different threads may mix freely; only the order within one thread is
            // checked.
            ASSERT_GT(at, previous);
            previous = at;
        }
    }
}

TEST_F(LogTest, NothingIsWrittenWithoutSetup) {
    Log::shutdown();
    Log::error("lost", "f()", "a.cpp", 1);
    Log::info("lost", "f()", "a.cpp", 1);
    Log::flush();

    // Listing a missing folder would throw, so Logs must exist by now even though no line was ever
    // written.
    EXPECT_THAT(logFileNames(), IsEmpty());
    EXPECT_THAT(systemLog->messages(), IsEmpty());
}

TEST_F(LogTest, LatestFilesAreTheNewestRegularFilesNewestFirst) {
    const auto now = std::filesystem::file_time_type::clock::now();
    // Write times are set by hand, so the order does not hang on how fast the test runs; logs.zip
    // is the newest of the visible files.
    const auto write = [&](const std::string& name, int minutesAgo) {
        ScratchFolder::write(logs() / name, "x");
        std::filesystem::last_write_time(logs() / name, now - std::chrono::minutes(minutesAgo));
    };
    write("VelkorMac_2025-12-31_10:00:00.log", 30);
    write("logs.zip", 10);
    write("VelkorMac_2025-12-31_09:00:00.log", 50);
    // The newest of all, yet left out of the results, as is the folder made next.
    write(".hidden", 1);
    std::filesystem::create_directories(logs() / "streamerLog");

    EXPECT_THAT(Log::getLatestFiles(3), ElementsAre(logs() / "logs.zip", logs() / "VelkorMac_2025-12-31_10:00:00.log",
                                                    logs() / "VelkorMac_2025-12-31_09:00:00.log"));
    EXPECT_THAT(Log::getLatestFiles(2), ElementsAre(logs() / "logs.zip", logs() / "VelkorMac_2025-12-31_10:00:00.log"));
    EXPECT_THAT(Log::getLatestFiles(0), IsEmpty());
}

TEST_F(LogTest, LatestFilesOfAMissingFolderIsEmptyWithOneErrorLine) {
    std::filesystem::remove_all(logs());

    EXPECT_THAT(Log::getLatestFiles(3), IsEmpty());
    const auto messages = systemLog->messages();
    ASSERT_EQ(messages.size(), 1u);
    // Only the fixed start is compared; the reason after the colon is left open.
    EXPECT_THAT(messages[0],
                testing::StartsWith("Error while enumerating files in directory " + logs().string() + ": "));
    EXPECT_EQ(systemLog->entries()[0].severity, SystemLog::Severity::error);
}

} // namespace

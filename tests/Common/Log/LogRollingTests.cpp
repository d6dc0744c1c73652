/*
 * Runs the logger against files prepared on disk and a clock moved by hand, to show when it writes
 * on in a file, when it starts another and which old files it deletes. place() sets up what an
 * earlier run left, start() then sets up logging, and the first line written settles the choice of
 * file. Log::flush() comes before the folder is looked at, because info lines are written in the
 * background.
 */
#include "tests/Common/Log/LogTestFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/CaseName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

constexpr uint64_t kMiB = 1024 * 1024;

class LogRollingTest : public LogTestFixture {
protected:
    // Logging starts with the first line, so files placed here are what a relaunch finds.
    void SetUp() override {}

    void start() { setUpLog(Log::kConfiguredLevelMask); }

    void place(const std::string& name, uint64_t size) {
        std::filesystem::create_directories(logs());
        // resize_file needs an existing file; it then stretches the empty file with zero bytes to
        // the exact size.
        ScratchFolder::write(logs() / name, "");
        std::filesystem::resize_file(logs() / name, size);
    }

    static void line(const std::string& text) { Log::info(text, "f()", "a.cpp", 1); }
    // The time of a line is read when it is written, so a line must be out before the clock moves on.
    static void lineNow(const std::string& text) {
        line(text);
        Log::flush();
    }
};

TEST_F(LogRollingTest, ANewFileStartsOnceTheCurrentOneIsADayOld) {
    start();
    lineNow("first");
    // 86399 seconds is one short of a day, so the file is kept; the next second makes it 86400 and
    // the limit is reached.
    testLoop().advance(86399);
    lineNow("same day");
    testLoop().advance(1);
    lineNow("next day");

    ASSERT_THAT(logFileNames(), ElementsAre("VelkorMac_2026-01-01_00:00:00.log", "VelkorMac_2026-01-02_00:00:00.log"));
    EXPECT_THAT(logText("VelkorMac_2026-01-01_00:00:00.log"), HasSubstr(" same day\n"));
    EXPECT_EQ(logText("VelkorMac_2026-01-02_00:00:00.log"), "[2026-01-02 00:00:00.000] [info] a.cpp f():1 next day\n");
}

TEST_F(LogRollingTest, ANewFileStartsOnceTheCurrentOneReachesFiveMebibytes) {
    start();
    const std::string payload(64 * 1024, 'x');
    for (int i = 0; i < 81; ++i)
        line(std::to_string(i) + payload);
    Log::flush();

    // Same second, so the second file takes the clash counter.
    ASSERT_THAT(logFileNames(),
                ElementsAre("VelkorMac_2026-01-01_00:00:00 2.log", "VelkorMac_2026-01-01_00:00:00.log"));
    const auto firstSize = std::filesystem::file_size(logs() / "VelkorMac_2026-01-01_00:00:00.log");
    EXPECT_GE(firstSize, 5 * kMiB);
    // The line that crosses the limit stays in the old file, so the excess is at most one line:
    // the payload plus under 100 bytes of prefix.
    EXPECT_LT(firstSize, 5 * kMiB + payload.size() + 100);
    const std::string second = logText("VelkorMac_2026-01-01_00:00:00 2.log");
    EXPECT_THAT(second, HasSubstr(" 80xxx"));
    EXPECT_THAT(second, Not(HasSubstr(" 79xxx")));
}

struct Relaunch {
    const char* name;
    const char* newest;
    uint64_t size;
    bool writesOn;
};

class LogRelaunchTest : public LogRollingTest, public testing::WithParamInterface<Relaunch> {};

TEST_P(LogRelaunchTest, WritesOnInTheNewestFileOnlyWhileItIsUnderBothLimits) {
    place("VelkorMac_2025-12-30_12:00:00.log", 10);
    place(GetParam().newest, GetParam().size);
    start();
    line("relaunched");
    Log::flush();

    const bool inNewest = logText(GetParam().newest).find(" relaunched\n") != std::string::npos;
    EXPECT_EQ(inNewest, GetParam().writesOn);
    EXPECT_EQ(logFileNames().size(), GetParam().writesOn ? 2u : 3u);
    EXPECT_THAT(logText("VelkorMac_2025-12-30_12:00:00.log"), Not(HasSubstr("relaunched")));
}

// The clock starts at 2026-01-01 00:00:00, so 00:00:01 on the day before is 86399 seconds old and
// still used, while 00:00:00 is a full day old. Size works the same way: 5 MiB - 1 is used, 5 MiB
// is not.
INSTANTIATE_TEST_SUITE_P(
    Limits, LogRelaunchTest,
    testing::Values(Relaunch{"anHourOldAndSmall", "VelkorMac_2025-12-31_23:00:00.log", 10, true},
                    Relaunch{"anHourOldJustUnderFiveMiB", "VelkorMac_2025-12-31_23:00:00.log", 5 * kMiB - 1, true},
                    Relaunch{"anHourOldAtFiveMiB", "VelkorMac_2025-12-31_23:00:00.log", 5 * kMiB, false},
                    Relaunch{"justUnderADayOld", "VelkorMac_2025-12-31_00:00:01.log", 10, true},
                    Relaunch{"aDayOld", "VelkorMac_2025-12-31_00:00:00.log", 10, false}),
    caseName<Relaunch>);

TEST_F(LogRollingTest, ANewFileBeyondFiftyDeletesTheOldestLogFileOnly) {
    for (int day = 1; day <= 50; ++day) {
        char name[64];
        // Days 1 to 30 give 2 to 31 October and day 31 gives 1 October; days 32 to 50 give 1 to 19
        // November, so the 50 names are all different.
        std::snprintf(name, sizeof(name), "VelkorMac_2025-10-%02d_08:00:00.log", day % 31 + 1);
        if (day > 31)
            std::snprintf(name, sizeof(name), "VelkorMac_2025-11-%02d_08:00:00.log", day - 31);
        place(name, 100);
    }
    place("VelkorMac_2025-12-31_00:00:00.log", 6 * kMiB); // too big to write on
    place("logs.zip", 100);
    place("VelkorMac.txt", 100);
    place("other.log", 100);
    std::filesystem::create_directories(logs() / "streamerLog");
    place("streamerLog/VelkorMac_2000-01-01_00:00:00.log", 100);
    start();
    line("new");
    Log::flush();

    const auto names = logFileNames();
    EXPECT_EQ(names.size(), 50u);
    EXPECT_EQ(names.back(), "VelkorMac_2026-01-01_00:00:00.log");
    // 51 old files, one new: the two oldest go.
    EXPECT_THAT(names, Not(testing::Contains("VelkorMac_2025-10-01_08:00:00.log")));
    EXPECT_THAT(names, Not(testing::Contains("VelkorMac_2025-10-02_08:00:00.log")));
    EXPECT_THAT(names, testing::Contains("VelkorMac_2025-10-03_08:00:00.log"));
    for (const char* kept : {"logs.zip", "VelkorMac.txt", "other.log", "streamerLog/VelkorMac_2000-01-01_00:00:00.log"})
        EXPECT_TRUE(std::filesystem::exists(logs() / kept)) << kept;
}

TEST_F(LogRollingTest, FilesBeyondTwentyMebibytesInAllAreDeleted) {
    // 24 MiB in three files is over the limit; deleting the oldest leaves 16 MiB, and the newest,
    // at 8 MiB, is too big to write on.
    place("VelkorMac_2025-12-28_00:00:00.log", 8 * kMiB);
    place("VelkorMac_2025-12-29_00:00:00.log", 8 * kMiB);
    place("VelkorMac_2025-12-30_00:00:00.log", 8 * kMiB);
    start();
    line("new");
    Log::flush();

    EXPECT_THAT(logFileNames(), ElementsAre("VelkorMac_2025-12-29_00:00:00.log", "VelkorMac_2025-12-30_00:00:00.log",
                                            "VelkorMac_2026-01-01_00:00:00.log"));
}

} // namespace

/*
 * Covers how log files are named, recognised, ordered, created and deleted. A name carries the
 * creation time to the second plus an optional clash counter, and sorting relies on that name, so
 * the tests build names from a fixed start time and check the path back from name to time. Tests
 * that touch the disk work in a ScratchFolder of their own.
 */
#include "Common/Log/LogFileManager.h"
#include "Platform/Clock.h"
#include "tests/support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

constexpr double kNewYear = ManualClock::kDefaultWallStart; // 2026-01-01 00:00:00 UTC

TEST(LogFileManagerTest, NamesCarryTheLocalCreationTimeWithColons) {
    EXPECT_EQ(LogFileManager::newLogFileName(kNewYear), "VelkorMac_2026-01-01_00:00:00.log");
    // Sixty-two days after 1 January 2026 is 4 March (31 + 28 days reach 1 March, 3 more make the
    // 4th), and 7.9 seconds are cut to 07, not rounded.
    EXPECT_EQ(LogFileManager::newLogFileName(kNewYear + 62 * 86400 + 9 * 3600 + 5 * 60 + 7.9),
              "VelkorMac_2026-03-04_09:05:07.log");
}

TEST(LogFileManagerTest, RecognisesOnlyItsOwnFiles) {
    for (const char* name : {"VelkorMac_2026-01-01_00:00:00.log", "VelkorMac_2026-01-01_00:00:00 2.log",
                             "VelkorMac.log", "VelkorMacAnything.log"})
        EXPECT_TRUE(LogFileManager::isLogFile(name)) << name;
    for (const char* name : {"VelkorMac_2026-01-01_00:00:00.log.zip", "other.log", "velkormac_x.log", "VelkorMac.txt",
                             "streamerLog", "VelkorMac"})
        EXPECT_FALSE(LogFileManager::isLogFile(name)) << name;
}

TEST(LogFileManagerTest, ParsesTheCreationTimeAndClashCounterOfAName) {
    // A name without a counter counts as 1, which is why the first clash is numbered 2.
    EXPECT_EQ(LogFileManager::parseLogFileName("VelkorMac_2026-01-01_00:00:00.log"), std::make_pair(kNewYear, 1));
    EXPECT_EQ(LogFileManager::parseLogFileName("VelkorMac_2026-01-01_00:00:00 12.log"), std::make_pair(kNewYear, 12));
    // Rejected in turn: no time, text straight after the time, a space in place of the underscore,
    // a one-digit month, and a space with no counter behind it.
    for (const char* name : {"VelkorMac.log", "VelkorMac_2026-01-01_00:00:00x.log", "VelkorMac_2026-01-01 00:00:00.log",
                             "VelkorMac_2026-1-01_00:00:00.log", "VelkorMac_2026-01-01_00:00:00 .log"})
        EXPECT_FALSE(LogFileManager::parseLogFileName(name).has_value()) << name;
}

TEST(LogFileManagerTest, AClashWithinTheSameSecondAddsACounter) {
    ScratchFolder scratch;
    LogFileManager manager(scratch.path());

    const auto first = manager.createNewLogFile(kNewYear);
    // Half a second later still gives the same name, since names stop at whole seconds.
    const auto second = manager.createNewLogFile(kNewYear + 0.5);
    const auto third = manager.createNewLogFile(kNewYear);

    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->filename(), "VelkorMac_2026-01-01_00:00:00.log");
    EXPECT_EQ(second->filename(), "VelkorMac_2026-01-01_00:00:00 2.log");
    EXPECT_EQ(third->filename(), "VelkorMac_2026-01-01_00:00:00 3.log");
    EXPECT_EQ(std::filesystem::file_size(*first), 0u);
}

TEST(LogFileManagerTest, SortsNewestFirstByNameTimeThenCounter) {
    ScratchFolder scratch;
    for (const char* name : {"VelkorMac_2026-01-01_00:00:00 2.log", "VelkorMac_2025-12-31_00:00:00.log",
                             "VelkorMac_2026-01-01_00:00:00.log", "VelkorMac_2026-01-01_00:00:00 10.log", "a.zip"})
        ScratchFolder::write(scratch / name, "x");

    std::vector<std::string> names;
    for (const auto& info : LogFileManager(scratch.path()).sortedLogFileInfos())
        names.push_back(info.path.filename().string());

    // Counters compare as numbers, so 10 comes before 2, and a.zip is left out.
    EXPECT_THAT(names, ElementsAre("VelkorMac_2026-01-01_00:00:00 10.log", "VelkorMac_2026-01-01_00:00:00 2.log",
                                   "VelkorMac_2026-01-01_00:00:00.log", "VelkorMac_2025-12-31_00:00:00.log"));
}

TEST(LogFileManagerTest, CreationIsGivenUpWhenTheFolderCannotBeMade) {
    ScratchFolder scratch;
    // A plain file takes the folder's path, so the folder cannot be created and the result is
    // nullopt.
    ScratchFolder::write(scratch / "Logs", "a file where the folder should be");

    EXPECT_FALSE(LogFileManager(scratch / "Logs").createNewLogFile(kNewYear).has_value());
}

TEST(LogFileManagerTest, AFolderRemovedUnderneathIsMadeAgain) {
    ScratchFolder scratch;

    const auto created = LogFileManager(scratch / "Logs").createNewLogFile(kNewYear);

    ASSERT_TRUE(created.has_value());
    EXPECT_TRUE(std::filesystem::is_regular_file(*created));
}

TEST(LogFileManagerTest, TheCurrentFileIsKeptWhateverItsNameOrSize) {
    ScratchFolder scratch;
    ScratchFolder::write(scratch / "VelkorMac_2026-01-02_00:00:00.log", std::string(40, 'x'));
    ScratchFolder::write(scratch / "VelkorMac_2026-01-01_00:00:00.log", std::string(10, 'x'));
    LogFileManager manager(scratch.path(), 50, 30);

    // The two files hold 40 + 10 = 50 bytes, over the 30 allowed. The file named as current stays
    // although it is the older by name; the newer one goes.
    manager.deleteOldLogFiles(scratch / "VelkorMac_2026-01-01_00:00:00.log");

    EXPECT_TRUE(std::filesystem::exists(scratch / "VelkorMac_2026-01-01_00:00:00.log"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "VelkorMac_2026-01-02_00:00:00.log"));
}

} // namespace

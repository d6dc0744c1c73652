#include "Common/Tools/DownLoadFileManager.h"
#include "Common/Tools/FilePathUtils.h"
#include "Common/Tools/StoreLocalFile.h"
#include "Platform/Paths.h"
#include "tests/Common/Log/LogTestFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

namespace fs = std::filesystem;

namespace {

// A stored record as the caches keep them.
struct Shelf {
    static constexpr std::string_view archiveClassName = "Shelf";
    std::string contents;
    bool archivable = true;

    std::optional<std::string> archive() const { return archivable ? std::optional(contents) : std::nullopt; }
    static std::optional<Shelf> unarchive(std::string_view text) {
        if (text.starts_with("broken"))
            return std::nullopt;
        return Shelf{std::string(text)};
    }
};

struct Crate {
    static constexpr std::string_view archiveClassName = "Crate";
    std::optional<std::string> archive() const { return "crate"; }
    static std::optional<Crate> unarchive(std::string_view) { return Crate{}; }
};

class LocalFilesTest : public LogTestFixture {
protected:
    void SetUp() override {
        Paths::setRootForTesting(scratch / "root");
        // Debug lines are where read failures go; let them through to see them.
        setUpLog(0x1F);
    }
    void TearDown() override {
        FilePathUtils::setProgramFolderName({});
        Paths::setRootForTesting({});
        LogTestFixture::TearDown();
    }

    [[nodiscard]] fs::path support() const { return scratch / "root" / "data" / "Velkor"; }
    std::vector<std::string> logged() {
        Log::flush();
        return systemLog->messages();
    }
};

TEST_F(LocalFilesTest, ASubFolderIsCreatedOnceAndItsPathReturned) {
    FilePathUtils::setProgramFolderName("com.velkor.app");
    const fs::path expected = support() / "com.velkor.app" / "kv";

    EXPECT_EQ(FilePathUtils::applicationSupportPath("kv", true), expected.string());
    ScratchFolder::write(expected / "inside", "kept");
    EXPECT_EQ(FilePathUtils::applicationSupportPath("kv", true), expected.string());

    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(ScratchFolder::read(expected / "inside"), "kept");
}

TEST_F(LocalFilesTest, WithoutCreateAMissingPathBecomesAnEmptyFile) {
    fs::create_directories(support());

    const std::string path = FilePathUtils::applicationSupportPath("cache.json", false);

    EXPECT_EQ(path, (support() / "cache.json").string());
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(LocalFilesTest, AnExistingFileIsLeftInPlaceWhenAFolderIsAskedFor) {
    ScratchFolder::write(support() / "kv", "a file");

    EXPECT_EQ(FilePathUtils::applicationSupportPath("kv", true), (support() / "kv").string());

    EXPECT_EQ(ScratchFolder::read(support() / "kv"), "a file");
}

TEST_F(LocalFilesTest, DownloadsGoIntoSarnothInDocumentsElseInTheTemporaryFolder) {
    EXPECT_EQ(DownLoadFileManager::downloadFolder(), Paths::temporary() / "Sarnoth" / "");

    fs::create_directories(Paths::documents());
    EXPECT_EQ(DownLoadFileManager::downloadFolder(), Paths::documents() / "Sarnoth" / "");
    EXPECT_FALSE(fs::exists(Paths::documents() / "Sarnoth"));
}

TEST_F(LocalFilesTest, AStoredObjectReadsBackAndReplacesThePreviousOne) {
    const fs::path file = scratch / "shelf.archive";

    StoreLocalFile::saveDataToFile(Shelf{"first"}, file);
    StoreLocalFile::saveDataToFile(Shelf{"second\nwith\0bytes"}, file);
    const auto read = StoreLocalFile::getDataFromFile<Shelf>(file, {"Shelf"});

    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->contents, "second\nwith\0bytes");
    EXPECT_THAT(logged(), IsEmpty());
}

TEST_F(LocalFilesTest, AFailedSaveLeavesThePreviousFileAndIsLoggedAsAnError) {
    const fs::path file = scratch / "shelf.archive";
    StoreLocalFile::saveDataToFile(Shelf{"kept"}, file);

    StoreLocalFile::saveDataToFile(Shelf{"lost", false}, file);
    StoreLocalFile::saveDataToFile(Shelf{"lost"}, scratch / "missing" / "shelf.archive");

    EXPECT_EQ(StoreLocalFile::getDataFromFile<Shelf>(file, {"Shelf"})->contents, "kept");
    EXPECT_FALSE(fs::exists(scratch / "missing"));
    const auto entries = systemLog->entries();
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& entry : entries) {
        EXPECT_THAT(entry.message, StartsWith("本地-写入文件失败-"));
        EXPECT_EQ(entry.severity, SystemLog::Severity::error);
    }
}

TEST_F(LocalFilesTest, ReadingYieldsNothingForWhatIsNotTheAllowedType) {
    const fs::path shelf = scratch / "shelf.archive";
    const fs::path crate = scratch / "crate.archive";
    StoreLocalFile::saveDataToFile(Shelf{"x"}, shelf);
    StoreLocalFile::saveDataToFile(Crate{}, crate);
    ScratchFolder::write(scratch / "junk", "not an archive at all");
    ScratchFolder::write(scratch / "truncated", "VelkorArchive 1\nShelf");
    StoreLocalFile::saveDataToFile(Shelf{"broken contents"}, scratch / "broken");

    // Allowed, but not the type asked for: nothing, and nothing to log.
    EXPECT_FALSE(StoreLocalFile::getDataFromFile<Shelf>(crate, {"Shelf", "Crate"}).has_value());
    EXPECT_THAT(logged(), IsEmpty());

    EXPECT_FALSE(StoreLocalFile::getDataFromFile<Shelf>(shelf, {"Crate"}).has_value());
    EXPECT_FALSE(StoreLocalFile::getDataFromFile<Shelf>(scratch / "junk", {"Shelf"}).has_value());
    EXPECT_FALSE(StoreLocalFile::getDataFromFile<Shelf>(scratch / "truncated", {"Shelf"}).has_value());
    EXPECT_FALSE(StoreLocalFile::getDataFromFile<Shelf>(scratch / "broken", {"Shelf"}).has_value());
    Log::flush();
    const auto entries = systemLog->entries();
    ASSERT_EQ(entries.size(), 4u);
    for (const auto& entry : entries) {
        EXPECT_THAT(entry.message, StartsWith("本地-读取文件失败-"));
        EXPECT_EQ(entry.severity, SystemLog::Severity::debug);
    }
}

TEST_F(LocalFilesTest, AMissingFileReadsAsNothingWithoutALogLine) {
    EXPECT_FALSE(StoreLocalFile::getDataFromFile<Shelf>(scratch / "nothing-here", {"Shelf"}).has_value());
    EXPECT_THAT(logged(), IsEmpty());
}

} // namespace

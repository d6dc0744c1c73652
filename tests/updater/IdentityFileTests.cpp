/*
 * Runs IdentityFile::take on files that differ in mode, place, type or content, and checks both
 * what it returns and whether the file is gone afterwards. Each case builds its file in a scratch
 * folder of its own, and the folder "Updater" inside it is the one take is told to expect.
 */
#include "tests/support/ScratchFolder.h"
#include "updater/Common/IdentityFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace VelkorUpdater;
namespace fs = std::filesystem;

namespace {

TEST(IdentityFileTest, OnlyAPrivateRegularFileInTheExpectedFolderIsReadAndDeleted) {
    const std::string ids = R"({"userID":"u","deviceID":"d"})";
    struct Case {
        const char* name;
        std::function<fs::path(const ScratchFolder&)> make;
        // Reading and deleting are checked apart because they can differ: a file that passes the
        // checks on the file itself but holds something else is deleted and still gives no ids.
        bool read;
        bool deleted;
    };
    const Case cases[] = {
        {"private file",
         [&](const ScratchFolder& s) {
             ScratchFolder::write(s / "Updater/id.json", ids);
             ::chmod((s / "Updater/id.json").c_str(), 0600);
             return s / "Updater/id.json";
         },
         true, true},
        {"readable by others",
         [&](const ScratchFolder& s) {
             ScratchFolder::write(s / "Updater/id.json", ids);
             ::chmod((s / "Updater/id.json").c_str(), 0644);
             return s / "Updater/id.json";
         },
         false, false},
        {"another folder",
         [&](const ScratchFolder& s) {
             // The expected folder has to exist here, so that the refusal comes from where the
             // file lies and not from a missing folder.
             fs::create_directories(s / "Updater");
             ScratchFolder::write(s / "elsewhere/id.json", ids);
             ::chmod((s / "elsewhere/id.json").c_str(), 0600);
             return s / "elsewhere/id.json";
         },
         false, false},
        {"a link to a private file",
         [&](const ScratchFolder& s) {
             ScratchFolder::write(s / "elsewhere/id.json", ids);
             ::chmod((s / "elsewhere/id.json").c_str(), 0600);
             fs::create_directories(s / "Updater");
             fs::create_symlink(s / "elsewhere/id.json", s / "Updater/id.json");
             return s / "Updater/id.json";
         },
         false, false},
        {"a folder",
         [&](const ScratchFolder& s) {
             fs::create_directories(s / "Updater/id.json");
             return s / "Updater/id.json";
         },
         false, false},
        {"not the ids",
         [&](const ScratchFolder& s) {
             // This is valid JSON in a private file at the right place, but an array and not an
             // object with the two ids.
             ScratchFolder::write(s / "Updater/id.json", "[1,2]");
             ::chmod((s / "Updater/id.json").c_str(), 0600);
             return s / "Updater/id.json";
         },
         false, true},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        const fs::path file = c.make(scratch);
        const auto identity = IdentityFile::take(file, scratch / "Updater");
        EXPECT_EQ(identity.has_value(), c.read) << c.name;
        if (identity) {
            EXPECT_EQ(identity->userID, "u");
            EXPECT_EQ(identity->deviceID, "d");
        }
        // symlink_status looks at the link itself. A plain exists(file) follows it and would also
        // report a link as gone when only its target had been deleted.
        EXPECT_EQ(!fs::exists(fs::symlink_status(file)), c.deleted) << c.name;
    }
}

} // namespace

/*
 * Gives Installation::resolve the program path, folder and name that a caller claims, together
 * with the updater's own path, and checks that a result comes back only when they all describe the
 * installation the updater belongs to. Different spellings of that installation have to lead to
 * the same canonical root.
 */
#include "tests/support/ScratchFolder.h"
#include "updater/Installer/Installation.h"

#include <gtest/gtest.h>

using namespace VelkorUpdater;
namespace fs = std::filesystem;

namespace {

TEST(InstallationTest, OnlyTheUpdatersOwnInstallationIsNamed) {
    ScratchFolder scratch;
    const fs::path root = scratch / "velkor";
    ScratchFolder::write(root / "bin/VelkorUpdater", "");
    ScratchFolder::write(root / "bin/Velkor", "");
    ScratchFolder::write(scratch / "other/bin/Velkor", "");
    // A second name for the same root: paths through it differ as text but have to resolve to the
    // same installation.
    fs::create_directory_symlink(root, scratch / "alias");
    const fs::path own = root / "bin/VelkorUpdater";
    const std::string bin = (root / "bin").string();
    struct Case {
        const char* name;
        // The strings stand in the order in which resolve takes them: whole path, folder, name.
        std::string appPath, appFolder, appName;
        bool named;
    };
    const Case cases[] = {
        {"as the program writes them", bin + "/Velkor", bin + "/", "Velkor", true},
        {"folder without a slash", bin + "/Velkor", bin, "Velkor", true},
        {"through a link", (scratch / "alias/bin/Velkor").string(), (scratch / "alias/bin/").string(), "Velkor", true},
        {"with a dot-dot", bin + "/../bin/Velkor", bin + "/", "Velkor", true},
        {"another installation", (scratch / "other/bin/Velkor").string(), (scratch / "other/bin/").string(), "Velkor",
         false},
        {"program outside the folder", (scratch / "other/bin/Velkor").string(), bin + "/", "Velkor", false},
        {"name and path disagree", bin + "/Velkor", bin + "/", "VelkorUpdater", false},
        {"name with a slash", bin + "/Velkor", bin + "/", "../bin/Velkor", false},
        {"system folder", "/usr/bin/Velkor", "/usr/bin/", "Velkor", false},
        {"empty", "", "", "", false},
    };
    for (const auto& c : cases) {
        const auto installation = Installation::resolve(c.appPath, c.appFolder, c.appName, own);
        EXPECT_EQ(installation.has_value(), c.named) << c.name;
        if (installation) {
            EXPECT_EQ(installation->root, fs::canonical(root)) << c.name;
            EXPECT_EQ(installation->program(), fs::canonical(root) / "bin/Velkor");
            // The kept copy lies beside the root and not inside it: for a root /x/velkor it is
            // /x/velkor.previous, so the suffix is added to the string and not joined as a path.
            EXPECT_EQ(installation->previous().string(), fs::canonical(root).string() + ".previous");
        }
    }
}

TEST(InstallationTest, AnUpdaterOutsideABinFolderNamesNothing) {
    ScratchFolder scratch;
    ScratchFolder::write(scratch / "VelkorUpdater", "");
    ScratchFolder::write(scratch / "Velkor", "");
    const std::string folder = scratch.path().string();
    // Path, folder and name agree here and the updater lies right beside the program, which leaves
    // the missing bin folder as the reason for the refusal.
    EXPECT_FALSE(Installation::resolve(folder + "/Velkor", folder + "/", "Velkor", scratch / "VelkorUpdater"));
}

} // namespace

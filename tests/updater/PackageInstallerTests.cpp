#include "Platform/linux/InstallSystem_linux.h"
#include "tests/updater/UpdaterFixtures.h"
#include "tests/updater/UpdaterTestSupport.h"
#include "updater/Installer/PackageInstaller.h"

#include <gmock/gmock.h>

using namespace VelkorUpdater;
using namespace UpdaterFixtures;
namespace fs = std::filesystem;

namespace {

std::string versionAt(const fs::path& root) {
    return ScratchFolder::read(root / "share/velkor/version");
}

// Refuses the swap, as a file system without it does.
class NoExchangeSystem final : public LinuxInstallSystem {
public:
    std::optional<Error> exchange(const fs::path&, const fs::path&) override {
        return Error("InstallSystem", EINVAL, "cannot exchange: Invalid argument");
    }
};

class PackageInstallerTest : public UpdaterTest {
protected:
    void SetUp() override {
        UpdaterTest::SetUp();
        writeInstallation(root, "1", fixtureProgram());
        fs::create_directories(root / "bin");
    }

    PackageInstaller installer(std::shared_ptr<InstallSystem> system = std::make_shared<LinuxInstallSystem>()) {
        return PackageInstaller(Installation{fs::canonical(root), "Velkor"}, std::move(system),
                                [this](InstallStep step) { steps.push_back(step); });
    }

    fs::path package(const std::vector<ZipEntry>& entries) {
        const fs::path file = scratch / "updater.zip";
        fs::remove(file);
        EXPECT_TRUE(makeZip(file, entries));
        return file;
    }

    fs::path root = scratch / "velkor";
    std::vector<InstallStep> steps;
    ProgramOutput output;
};

TEST_F(PackageInstallerTest, SwapsInTheNewInstallationAfterStoppingTheProgramAndKeepsTheOldOne) {
    const pid_t running = output.start(root / "bin/Velkor");
    ASSERT_EQ(output.nextFixtureVersion(), "1");
    auto subject = installer();
    EXPECT_EQ(subject.install(package(installationEntries("", "2", fixtureProgram()))), std::nullopt);
    EXPECT_TRUE(WIFEXITED(waitForExit(running)));
    EXPECT_EQ(versionAt(root), "2");
    EXPECT_EQ(versionAt(root.string() + ".previous"), "1");
    EXPECT_FALSE(fs::exists(root.string() + ".staging"));
    EXPECT_EQ(steps, (std::vector{InstallStep::unpack, InstallStep::stagedCheck, InstallStep::programStop,
                                  InstallStep::exchange, InstallStep::keepPrevious}));

    // The next update replaces the one copy kept.
    EXPECT_EQ(subject.install(package(installationEntries("", "3", fixtureProgram()))), std::nullopt);
    EXPECT_EQ(versionAt(root), "3");
    EXPECT_EQ(versionAt(root.string() + ".previous"), "2");
}

TEST_F(PackageInstallerTest, FindsTheInstallationAtTheTopOrInTheFirstFolderThatHoldsTheProgram) {
    struct Case {
        const char* name;
        std::vector<ZipEntry> entries;
        std::string installed;
    };
    auto inFolders = installationEntries("b-velkor/", "b", fixtureProgram());
    for (auto& entry : installationEntries("c-velkor/", "c", fixtureProgram()))
        inFolders.push_back(entry);
    inFolders.push_back({"a-notes/readme", "no program here"});
    const Case cases[] = {
        {"top level", installationEntries("", "top", fixtureProgram()), "top"},
        {"one folder", installationEntries("Velkor-2/", "folder", fixtureProgram()), "folder"},
        {"several folders", inFolders, "b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(installer().install(package(c.entries)), std::nullopt) << c.name;
        EXPECT_EQ(versionAt(root), c.installed) << c.name;
        EXPECT_FALSE(fs::exists(root.string() + ".staging")) << c.name;
    }
}

TEST_F(PackageInstallerTest, AFailedStepLeavesTheInstalledProgramWholeAndRunning) {
    struct Case {
        const char* name;
        std::vector<ZipEntry> entries;
        std::shared_ptr<InstallSystem> system;
        std::string_view failure;
        bool stopped;
    };
    auto escaping = installationEntries("", "2", fixtureProgram());
    escaping.push_back({"../x", "escaped"});
    auto linked = installationEntries("", "2", fixtureProgram());
    linked.push_back({"lib/link", "/etc/passwd", S_IFLNK | 0777});
    auto notExecutable = installationEntries("", "2", fixtureProgram());
    notExecutable[1].mode = S_IFREG | 0644;
    const Case cases[] = {
        {"entry outside", escaping, std::make_shared<LinuxInstallSystem>(), PackageInstaller::kUnpackFailed, false},
        {"link", linked, std::make_shared<LinuxInstallSystem>(), PackageInstaller::kUnpackFailed, false},
        {"no program",
         {{"share/velkor/version", "2"}},
         std::make_shared<LinuxInstallSystem>(),
         PackageInstaller::kNothingUnpacked,
         false},
        {"program not executable", notExecutable, std::make_shared<LinuxInstallSystem>(),
         PackageInstaller::kNothingUnpacked, false},
        {"exchange refused", installationEntries("", "2", fixtureProgram()), std::make_shared<NoExchangeSystem>(),
         PackageInstaller::kCopyFailed, true},
    };
    for (const auto& c : cases) {
        const pid_t running = output.start(root / "bin/Velkor");
        ASSERT_EQ(output.nextFixtureVersion(), "1");
        const auto failure = installer(c.system).install(package(c.entries));
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->shortText, c.failure) << c.name;
        EXPECT_EQ(versionAt(root), "1") << c.name;
        EXPECT_FALSE(fs::exists(root.string() + ".staging")) << c.name;
        EXPECT_FALSE(fs::exists(scratch / "x")) << c.name;
        EXPECT_FALSE(fs::exists(root.string() + ".previous")) << c.name;
        if (!c.stopped) {
            EXPECT_EQ(::kill(running, 0), 0) << c.name;
            ::kill(running, SIGTERM);
        }
        waitForExit(running);
    }
}

TEST_F(PackageInstallerTest, RollbackPutsTheReplacedInstallationBack) {
    auto subject = installer();
    EXPECT_TRUE(subject.rollback().has_value());
    ASSERT_EQ(subject.install(package(installationEntries("", "2", fixtureProgram()))), std::nullopt);
    EXPECT_EQ(subject.rollback(), std::nullopt);
    EXPECT_EQ(versionAt(root), "1");
    EXPECT_EQ(versionAt(root.string() + ".previous"), "2");
}

TEST_F(PackageInstallerTest, LeftoversOfAnInterruptedRunGoFirst) {
    ScratchFolder::write(root.string() + ".staging/half/unpacked", "x");
    auto subject = installer();
    subject.clearLeftovers();
    EXPECT_FALSE(fs::exists(root.string() + ".staging"));
    EXPECT_EQ(versionAt(root), "1");
}

TEST_F(PackageInstallerTest, StoppingEndsOnlyThisInstallationsProgramAndKillsOneThatIgnoresTheRequest) {
    const fs::path other = scratch / "other";
    writeInstallation(other, "other", fixtureProgram());
    ScratchFolder::write(root / "share/velkor/stubborn", "");
    const pid_t stubborn = output.start(root / "bin/Velkor");
    ASSERT_EQ(output.nextFixtureVersion(), "1");
    const pid_t unrelated = output.start(other / "bin/Velkor");
    ASSERT_EQ(output.nextFixtureVersion(), "other");

    LinuxInstallSystem().stopProgram(fs::canonical(root / "bin/Velkor"), 0.05);
    const int status = waitForExit(stubborn);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(::kill(unrelated, 0), 0);
    ::kill(unrelated, SIGTERM);
    EXPECT_TRUE(WIFEXITED(waitForExit(unrelated)));
}

} // namespace

/*
 * Runs PackageInstaller on real folders, zip packages and running fixture programs, and checks
 * which version is installed afterwards, which steps were reported and how a failure is described.
 * An install unpacks into a ".staging" folder beside the root, stops the program, exchanges the
 * two folders and keeps the old one as ".previous". Failures are brought about by bad packages, by
 * systems that refuse the exchange, or by folders and mounts that cannot be written. Tests that
 * need a mount or an unwritable folder are skipped where neither can be had.
 */
#include "Platform/linux/InstallSystem_linux.h"
#include "tests/updater/UpdaterFixtures.h"
#include "tests/updater/UpdaterTestSupport.h"
#include "updater/Installer/PackageInstaller.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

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

// Refuses the swap with this error number.
class RefusingExchangeSystem final : public LinuxInstallSystem {
public:
    explicit RefusingExchangeSystem(int code) : code_(code) {}
    std::optional<Error> exchange(const fs::path&, const fs::path&) override {
        return Error("InstallSystem", code_, "cannot exchange: " + std::string(std::strerror(code_)));
    }

private:
    int code_;
};

// A folder nobody may write while it lives: without write permission, and for root (whom permissions do not stop)
// immutable where the file system allows it. False when neither holds here.
class UnwritableFolder final {
public:
    explicit UnwritableFolder(fs::path folder) : folder_(std::move(folder)) {
        ::chmod(folder_.c_str(), 0555);
        // Mode bits do not hold root back, so root needs the immutable flag as well, and setting
        // that takes a privilege other users lack.
        if (::geteuid() == 0)
            setImmutable(true);
        // Trying to create something is the real test of the folder: the mode or the flag may have
        // had no effect on this file system.
        const fs::path probe = folder_ / ".probe";
        std::error_code error;
        holds_ = !fs::create_directory(probe, error);
        if (!holds_)
            fs::remove(probe, error);
    }
    // The flag has to go first, because an immutable folder refuses the change of mode. The
    // constructor works in the opposite order for the same reason.
    ~UnwritableFolder() {
        if (immutable_)
            setImmutable(false);
        ::chmod(folder_.c_str(), 0755);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    explicit operator bool() const { return holds_; }

private:
    void setImmutable(bool on) {
        const int descriptor = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (descriptor < 0)
            return;
        int flags = 0;
        // The flags are read first so that only the one bit changes. immutable_ follows only a
        // call that succeeded, so the destructor clears nothing that was not set here.
        if (::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            if (::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0)
                immutable_ = on;
        }
        ::close(descriptor);
    }

    fs::path folder_;
    bool immutable_ = false;
    bool holds_ = false;
};

class PackageInstallerTest : public UpdaterTest {
protected:
    void SetUp() override {
        UpdaterTest::SetUp();
        writeInstallation(root, "1", fixtureProgram());
        fs::create_directories(root / "bin");
    }

    // Each call builds a new installer for the same root, but all of them report into the one
    // steps list, which grows until a test clears it.
    PackageInstaller installer(std::shared_ptr<InstallSystem> system = std::make_shared<LinuxInstallSystem>()) {
        return PackageInstaller(Installation{fs::canonical(root), "Velkor"}, std::move(system),
                                [this](InstallStep step) { steps.push_back(step); });
    }

    // The same file name serves every package, so a second call replaces the package that an
    // earlier call returned.
    fs::path package(const std::vector<ZipEntry>& entries) {
        const fs::path file = scratch / "updater.zip";
        fs::remove(file);
        EXPECT_TRUE(makeZip(file, entries));
        return file;
    }

    fs::path root = scratch / "velkor";
    std::vector<InstallStep> steps;
    // Its destructor kills the programs that announced themselves, so an assertion that ends a
    // test early does not leave those running.
    ProgramOutput output;
};

TEST_F(PackageInstallerTest, SwapsInTheNewInstallationAfterStoppingTheProgramAndKeepsTheOldOne) {
    const pid_t running = output.start(root / "bin/Velkor");
    // Waiting for the announcement matters beyond the version: the fixture blocks SIGTERM before
    // it writes, so from here on a stop request is taken by its sigwait and it exits normally, as
    // WIFEXITED expects below.
    ASSERT_EQ(output.nextFixtureVersion(), "1");
    auto subject = installer();
    EXPECT_EQ(subject.install(package(installationEntries("", "2", fixtureProgram()))), std::nullopt);
    EXPECT_TRUE(WIFEXITED(waitForExit(running)));
    EXPECT_EQ(versionAt(root), "2");
    EXPECT_EQ(versionAt(root.string() + ".previous"), "1");
    EXPECT_FALSE(fs::exists(root.string() + ".staging"));
    // Compared before the second install, which adds its own steps to the same list.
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
    // This folder sorts before the other two although it is added last. It holds no program, so
    // the search has to pass over it and take b-velkor, not c-velkor.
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
        // True where the failure comes only at the exchange, after the program has been asked to
        // end.
        bool stopped;
    };
    auto escaping = installationEntries("", "2", fixtureProgram());
    escaping.push_back({"../x", "escaped"});
    auto linked = installationEntries("", "2", fixtureProgram());
    linked.push_back({"lib/link", "/etc/passwd", S_IFLNK | 0777});
    auto notExecutable = installationEntries("", "2", fixtureProgram());
    // Entry 1 of installationEntries is bin/Velkor, so this line depends on the order of that
    // list. Mode 0644 takes away the execute bits.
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
        // Where "../x" would land: the staging folder is scratch/velkor.staging, and one step up
        // from it is scratch.
        EXPECT_FALSE(fs::exists(scratch / "x")) << c.name;
        EXPECT_FALSE(fs::exists(root.string() + ".previous")) << c.name;
        if (!c.stopped) {
            EXPECT_EQ(::kill(running, 0), 0) << c.name;
            ::kill(running, SIGTERM);
        }
        // Collects the child in both cases; the next round starts a program of its own.
        waitForExit(running);
    }
}

// An installation this user cannot write is refused before anything is touched, and the folder is named.
TEST_F(PackageInstallerTest, AnInstallationFolderThatCannotBeWrittenIsNamed) {
    // The package has to be made before the folder is locked, because the zip is written into
    // scratch, the very folder that becomes unwritable.
    const fs::path zip = package(installationEntries("", "2", fixtureProgram()));
    const fs::path folder = fs::canonical(root).parent_path();
    // Declared outside the block so that the checks run after the folder has become writable
    // again.
    std::optional<PackageInstaller::Failure> failure;
    {
        UnwritableFolder unwritable(folder);
        if (!unwritable)
            GTEST_SKIP() << "no folder can be made unwritable here";
        failure = installer().install(zip);
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->shortText, PackageInstaller::kFolderNotWritable);
    EXPECT_EQ(failure->unwritableFolder, folder);
    EXPECT_EQ(versionAt(root), "1");
}

// Every cause that keeps the installation from being replaced names its folder, whenever it shows.
TEST_F(PackageInstallerTest, EveryCauseThatKeepsTheInstallationFolderFromBeingReplacedNamesIt) {
    const fs::path zip = package(installationEntries("", "2", fixtureProgram()));
    // Here the named folder is the installation itself, while the test above expects its parent.
    const fs::path folder = fs::canonical(root);
    // Each of these numbers has to give kFolderNotWritable, unlike EINVAL from NoExchangeSystem,
    // which gives kCopyFailed. The version stays "1" after each round, so the next one starts from
    // the same state.
    for (const int code : {EACCES, EPERM, EROFS, EBUSY, EXDEV, ENOSPC, EDQUOT}) {
        const auto failure = installer(std::make_shared<RefusingExchangeSystem>(code)).install(zip);
        ASSERT_TRUE(failure) << std::strerror(code);
        EXPECT_EQ(failure->shortText, PackageInstaller::kFolderNotWritable) << std::strerror(code);
        EXPECT_EQ(failure->unwritableFolder, folder) << std::strerror(code);
        EXPECT_EQ(versionAt(root), "1") << std::strerror(code);
    }
}

// A disk that fills while the package is unpacked (another program took its space) names the folder and the full
// disk, and leaves the installation as it was.
TEST_F(PackageInstallerTest, ADiskThatFillsWhileUnpackingNamesTheFolderAndTheCause) {
    const fs::path disk = scratch / "disk";
    fs::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64m") != 0)
        GTEST_SKIP() << "no mount here";
    // Unmounts on every way out, including an assertion that returns early, and before the
    // fixture's members are destroyed. MNT_DETACH works even while something still uses the mount.
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    const fs::path installed = disk / "velkor";
    writeInstallation(installed, "1", fixtureProgram());
    // Another program leaves 256 KiB of the disk; the package unpacks to more.
    struct statvfs volume {};
    // Measured after the installation was written, so the free space already allows for it.
    ASSERT_EQ(::statvfs(disk.c_str(), &volume), 0);
    const uint64_t free = uint64_t(volume.f_bavail) * volume.f_frsize;
    // Keeps the unsigned subtraction below from wrapping around to a huge size.
    ASSERT_GT(free, 256u * 1024);
    ScratchFolder::write(disk / "filler", std::string(free - 256 * 1024, 'f'));
    auto entries = installationEntries("", "2", fixtureProgram());
    // 1 MiB is four times the space left, so unpacking cannot finish. The zip itself lies in
    // scratch, outside this disk, and takes none of its room.
    std::string large(1024 * 1024, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = char((i * 7919) >> 3);
    entries.push_back({"share/velkor/large.bin", large});

    // Built by hand because installer() is bound to root, and this installation lies on the small
    // disk.
    PackageInstaller subject(Installation{fs::canonical(installed), "Velkor"}, std::make_shared<LinuxInstallSystem>());
    const auto failure = subject.install(package(entries));
    ASSERT_TRUE(failure);
    // The folder named is the parent of the installation, since the staging folder is created
    // there.
    EXPECT_EQ(failure->unwritableFolder, fs::canonical(disk));
    EXPECT_EQ(failure->cause, ENOSPC) << failure->detail;
    EXPECT_EQ(versionAt(installed), "1");
    EXPECT_FALSE(fs::exists(installed.string() + ".staging"));
}

// An installation folder that is a mount, or on a read-only one, is refused before anything is unpacked or stopped.
TEST_F(PackageInstallerTest, AnInstallationFolderThatIsAMountOrReadOnlyIsRefusedAndNamedBeforeAnythingIsTouched) {
    const fs::path zip = package(installationEntries("", "2", fixtureProgram()));
    const fs::path folder = fs::canonical(root);
    for (const bool readOnly : {false, true}) {
        // The mount covers the installation that SetUp wrote, so a new one is written into it
        // below. At the end of each round the unmount uncovers the old one again.
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16m") != 0)
            GTEST_SKIP() << "no mount here";
        struct Unmount {
            fs::path at;
            ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
        } unmount{folder};
        writeInstallation(folder, "1", fixtureProgram());
        if (readOnly) {
            // Only now, after the files are written, can the mount become read-only.
            ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        }
        const pid_t running = output.start(folder / "bin/Velkor");
        ASSERT_EQ(output.nextFixtureVersion(), "1");
        // Steps of earlier installs would stay in the list; the check below has to speak of this
        // install alone.
        steps.clear();
        const auto failure = installer().install(zip);
        ASSERT_TRUE(failure) << readOnly;
        EXPECT_EQ(failure->shortText, PackageInstaller::kFolderNotWritable) << readOnly;
        EXPECT_EQ(failure->unwritableFolder, folder) << readOnly;
        EXPECT_TRUE(steps.empty()) << readOnly;
        EXPECT_FALSE(fs::exists(folder.string() + ".staging")) << readOnly;
        EXPECT_EQ(::kill(running, 0), 0) << "the program was stopped";
        ::kill(running, SIGTERM);
        // The program runs from the mount, so it is waited for before the unmount at the end of
        // the round.
        waitForExit(running);
    }
}

TEST_F(PackageInstallerTest, RollbackPutsTheReplacedInstallationBack) {
    auto subject = installer();
    // Nothing has been replaced yet, so there is no ".previous" to put back, and a failure is
    // returned.
    EXPECT_TRUE(subject.rollback().has_value());
    ASSERT_EQ(subject.install(package(installationEntries("", "2", fixtureProgram()))), std::nullopt);
    EXPECT_EQ(subject.rollback(), std::nullopt);
    EXPECT_EQ(versionAt(root), "1");
    // Rollback exchanges the two and discards neither: after the install the root holds 2 and
    // ".previous" 1, after the rollback the root holds 1 and ".previous" 2.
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
    // Has to be in place before the start, because the fixture looks for it only once.
    ScratchFolder::write(root / "share/velkor/stubborn", "");
    const pid_t stubborn = output.start(root / "bin/Velkor");
    // Each announcement is read before the next program starts, so versions and process ids cannot
    // be confused.
    ASSERT_EQ(output.nextFixtureVersion(), "1");
    const pid_t unrelated = output.start(other / "bin/Velkor");
    ASSERT_EQ(output.nextFixtureVersion(), "other");

    LinuxInstallSystem().stopProgram(fs::canonical(root / "bin/Velkor"), 0.05);
    const int status = waitForExit(stubborn);
    // The fixture keeps SIGTERM blocked and never waits for it, so only SIGKILL, which cannot be
    // blocked, ends it. The wait status shows which signal did.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(::kill(unrelated, 0), 0);
    ::kill(unrelated, SIGTERM);
    EXPECT_TRUE(WIFEXITED(waitForExit(unrelated)));
}

} // namespace

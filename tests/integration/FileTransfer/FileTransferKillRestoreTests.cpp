// A client killed half-way through a transfer it resumed from a stored record, and a new client restoring the
// same record: the result is byte-identical and nothing temporary is left. The clients are child processes
// against DevService and a simulated device that live in this process.

#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/Tools/Hash.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "DevService/SimDevice/SimFileSystem.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferFileUntil.h"
#include "Module/FileTransfer/FileManager/FileTransferManager/FileTransferStatusListModel.h"
#include "Platform/linux/LmdbEnvironment.h"
#include "Quarn/quarn.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/FileTransfer/FileTransferWindowDoubles.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace FileTransferWindowDoubles;

namespace {

// 64 MiB is 67,108,864 bytes, so the first client is killed once it reports 33,554,432 or more.
constexpr uint64_t kFileSize = 64ull << 20;
constexpr uint64_t kKillAt = kFileSize / 2;

// One client process whose standard output is a pipe read line by line.
class Child {
public:
    // A failed pipe or spawn is reported only through started(), which callers have to check
    // before anything else.
    Child(const fs::path& storeFolder, const fs::path& errorLog) {
        int fds[2];
        // Both ends close on exec, so the child keeps just the copy that dup2 puts on its standard
        // output. A write end inherited by another process would hold back the end of file.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        // Error output goes to a file, which the assertions print on failure, and so stays out of
        // the lines parsed from standard output.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        const std::string program = FT_RESUME_CHILD;
        const std::string folder = storeFolder.string();
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
        // posix_spawn returns an error number and may leave any value in pid_ on failure, so -1 is
        // put back by hand.
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The parent has closed its own write end by now, so the child's exit shows up here as end
        // of file.
        out_ = fds[0];
    }
    // A test that returns early on a failed assertion still kills and reaps its client here, so no
    // process outlives it.
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            (void)wait();
        }
        if (out_ >= 0)
            ::close(out_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0; }

    // The lines written since the last call; nothing waits.
    std::vector<std::string> lines() {
        // The zero timeout makes poll answer at once. POLLHUP counts too, because output left in
        // the pipe after the child's exit still has to be read; read then returns 0 and ends the
        // loop.
        pollfd ready{out_, POLLIN, 0};
        while (::poll(&ready, 1, 0) > 0 && (ready.revents & (POLLIN | POLLHUP))) {
            char chunk[4096];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0)
                break;
            pending_.append(chunk, size_t(n));
        }
        std::vector<std::string> whole;
        // A read may stop in the middle of a line, so the tail waits in pending_ for its newline:
        // "bytes 12" followed by "34" and a newline gives the single line "bytes 1234".
        for (size_t end; (end = pending_.find('\n')) != std::string::npos; pending_.erase(0, end + 1))
            whole.push_back(pending_.substr(0, end));
        return whole;
    }

    // Call this only while started() is true: with pid_ at -1 the signal would go to every process
    // this user may signal. It does not wait, so wait() has to follow to collect the status.
    void killNow() { ::kill(pid_, SIGKILL); }
    // The wait status.
    int wait() {
        int status = 0;
        (void)::waitpid(pid_, &status, 0);
        // The number of a reaped process may be used again by the system, so it is forgotten here
        // and the destructor sends it no signal.
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
};

std::string sha256Of(const fs::path& path) {
    return Hash::sha256(read(path));
}

} // namespace

class FileTransferKillRestoreTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        ASSERT_NE(DevServiceSignaling::broker(), nullptr);
        device = joinedDevice();
        ASSERT_TRUE(device);
        // The clients are started only after the device has its room, because they work against
        // that device.
        ASSERT_TRUE(testLoop().runUntil([&] { return device->roomState() == ConnectionControlledRoomCreated; },
                                        std::chrono::seconds(10)));
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped at a failed assertion, and device may still be
        // null then.
        if (device)
            device->leave();
        APIIntegrationTest::TearDown();
    }

    void store(const FileTransferStatusListModel& record) {
        // The environment and the manager are local, so this function keeps no hold on the store
        // folder once it returns and a client opens it.
        auto environment = LmdbEnvironment::open(storeFolder);
        ASSERT_TRUE(environment);
        FileTransferStoreManager manager([environment](const std::string& id) { return environment->store(id); },
                                         [] { return std::optional<std::string>("10001"); });
        manager.saveModels(std::vector<FileTransferStatusListModel>{record}, std::nullopt, kDevice);
    }

    // Runs the device's clock while the child works; each line it writes goes to `onLine`, which answers true
    // once it has seen enough.
    bool follow(Child& child, const std::function<bool(const std::string&)>& onLine) {
        bool enough = false;
        // The round count bounds the wait for a client that hangs: 100,000 rounds of 2 ms advance
        // the loop's clock by 200 seconds, and then the answer is false.
        for (int i = 0; i < 100000 && !enough; ++i) {
            testLoop().advance(0.002);
            (void)testLoop().runUntil([] { return false; }, std::chrono::milliseconds(1));
            for (const auto& line : child.lines()) {
                lines.push_back(line);
                // Once onLine has answered true it is not called again, but the rest of the batch
                // is still kept, so lines.back() may be newer than the line that ended the wait.
                enough = enough || onLine(line);
            }
        }
        return enough;
    }

    // A first client killed once it reported half the file, then a second one that must finish.
    void killHalfWayThenRestore() {
        {
            // The enclosing block ends the first client before the second one starts on the same
            // store folder.
            Child first(storeFolder, scratch / "first.log");
            ASSERT_TRUE(first.started());
            uint64_t reached = 0;
            ASSERT_TRUE(follow(first, [&](const std::string& line) {
                if (line.starts_with("bytes "))
                    reached = std::stoull(line.substr(6));
                // A line that is not a byte count also ends the wait, so a client that finishes or
                // fails early is caught at once by the check on the last line.
                return reached >= kKillAt || !line.starts_with("bytes ");
            })) << read(scratch / "first.log");
            ASSERT_TRUE(lines.back().starts_with("bytes ")) << lines.back();
            first.killNow();
            const int status = first.wait();
            // A client that had already exited by itself would show an exit status here; death by
            // SIGKILL proves it was still running when stopped.
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        }
        Child second(storeFolder, scratch / "second.log");
        ASSERT_TRUE(second.started());
        std::string last;
        ASSERT_TRUE(follow(second, [&](const std::string& line) {
            last = line;
            if (line.starts_with("bytes ")) {
                const uint64_t bytes = std::stoull(line.substr(6));
                // The first count is kept and the second overwritten: "bytes 9" then "bytes 12"
                // leaves 9 and 12.
                secondRun.first = secondRun.first.value_or(bytes);
                secondRun.second = bytes;
            }
            // Byte counts keep the wait going. The first other line ends it and has to be "done";
            // after that the process must also exit with 0.
            return !line.starts_with("bytes ");
        })) << read(scratch / "second.log");
        EXPECT_EQ(last, "done") << read(scratch / "second.log");
        EXPECT_EQ(second.wait(), 0);
    }

    fs::path storeFolder = scratch / "KeyValueStore";
    std::shared_ptr<SimDevice> device;
    // Holds the lines of both clients in turn; nothing clears it between them.
    std::vector<std::string> lines;
    // The second client's first and last byte counts.
    std::pair<std::optional<uint64_t>, uint64_t> secondRun;
};

TEST_F(FileTransferKillRestoreTest, AnUploadKilledHalfWayIsFinishedByTheNextProcessByteIdentical) {
    const fs::path source = scratch / "Local" / "big.bin";
    write(source, randomBytes(kFileSize, 21));
    FileTransferStatusListModel record;
    record.index = 31;
    record.transferType = FileTransferListType::local;
    // The record starts at zero progress, so the first client has the whole file ahead of it.
    record.status = FileTransferStatusModel::paused(true, 0);
    record.transferUrl = FileTransferFileUntil::fileURL(source);
    record.name = "big.bin";
    record.size = int64_t(kFileSize);
    record.acceptPath = ":/Default";
    // The device's temporary folder is looked up by this same id at the end of the test.
    record.uuidSting = "kill-upload-31";
    record.totalByte = kFileSize;
    auto file = std::make_shared<FileTransferGroupFileInfo>(record.transferUrl);
    file->relPath = "big.bin";
    file->size = kFileSize;
    record.fileInfos = std::vector<std::shared_ptr<FileTransferGroupFileInfo>>{file};
    store(record);

    killHalfWayThenRestore();
    // An upload counts this run's bytes: the second run only sent what the device did not hold yet.
    EXPECT_LE(secondRun.second, kFileSize - kKillAt);
    const fs::path arrived = device->fileSystem().defaultFolder() / "big.bin";
    ASSERT_TRUE(fs::exists(arrived));
    EXPECT_EQ(sha256Of(arrived), sha256Of(source));
    // A removed folder and an empty one both pass; only pieces left inside it fail the test.
    const fs::path temp = device->fileSystem().uploadTempFolder(record.uuidSting);
    EXPECT_TRUE(!fs::exists(temp) || fs::is_empty(temp));
}

TEST_F(FileTransferKillRestoreTest, ADownloadKilledHalfWayIsFinishedByTheNextProcessByteIdentical) {
    const fs::path remote = device->fileSystem().defaultFolder() / "big.bin";
    const std::string bytes = randomBytes(kFileSize, 22);
    write(remote, bytes);
    // An earlier run got the first 8 MiB before the window closed.
    const uint64_t earlier = 8ull << 20;
    const fs::path downloads = scratch / "Downloads";
    const fs::path twin = downloads / "big.bin.downloading";
    // The partial file has to be a true beginning of the remote bytes. The rest is added after it,
    // so any other content would break the final hash comparison.
    write(twin, bytes.substr(0, earlier));
    FileTransferStatusListModel record;
    record.index = 32;
    record.transferType = FileTransferListType::remote;
    // 8 MiB of 64 MiB is a progress of 0.125.
    record.status = FileTransferStatusModel::paused(true, float(earlier) / float(kFileSize));
    record.transferUrl = ":/Default\\big.bin";
    record.name = "big.bin";
    record.size = int64_t(kFileSize);
    record.acceptPath = downloads.string();
    record.totalByte = kFileSize;
    // The offset is given twice, here and as the file's resumePoint, and both equal the partial
    // file's length of 8,388,608 bytes.
    record.lastTransferedByte = earlier;
    auto file = std::make_shared<FileTransferGroupFileInfo>("big.bin", FileTransferFileUntil::fileURL(twin));
    file->relPath = "big.bin";
    file->size = kFileSize;
    // The time is read from the remote file itself, which therefore has to be written before this
    // point; 0 is used when no time is available.
    file->modifiedTime = uint64_t(FileTransferFileUntil::getFileDetailInfo(remote).modificationTime.value_or(0));
    file->resumePoint = earlier;
    record.fileInfos = std::vector<std::shared_ptr<FileTransferGroupFileInfo>>{file};
    store(record);

    killHalfWayThenRestore();
    // The restored run starts from the record's point, not from the start.
    EXPECT_GT(secondRun.first.value_or(0), earlier);
    ASSERT_TRUE(fs::exists(downloads / "big.bin"));
    EXPECT_EQ(sha256Of(downloads / "big.bin"), Hash::sha256(bytes));
    // The walk covers the whole download tree, so a partial file left in a subfolder is found as
    // well.
    for (const auto& entry : fs::recursive_directory_iterator(downloads))
        EXPECT_FALSE(entry.path().string().ends_with(".downloading")) << entry.path();
}

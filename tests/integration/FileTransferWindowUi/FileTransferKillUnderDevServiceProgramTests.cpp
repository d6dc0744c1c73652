// A program killed with SIGKILL half-way through a download it started from its window, and the next start of the
// program: the DevService program and both program processes run as they do for a user (the window opened through
// the program's wiring, its task list kept on disk). The restored row finishes the file under its own name from
// the bytes the killed one left, and no partial file stays behind.

#include "tests/support/ScratchFolder.h"

#include <QProcess>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>

#ifndef VELKOR_DEVSERVICE_PROGRAM
#define VELKOR_DEVSERVICE_PROGRAM "DevService"
#endif
#ifndef VELKOR_WINDOW_CHILD
#define VELKOR_WINDOW_CHILD "filetransfer_window_child"
#endif

namespace kill_restart {

namespace fs = std::filesystem;

constexpr char kDevice[] = "dev-win-01";

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        found.push_back(entry.path().lexically_relative(folder).string());
    std::sort(found.begin(), found.end());
    return found;
}

class FileTransferKillUnderDevServiceProgram : public testing::Test {
protected:
    void SetUp() override {
        service.setProgram(VELKOR_DEVSERVICE_PROGRAM);
        service.setArguments({"--port", "0", "--state",
                              QString::fromStdString((scratch.path() / "state.json").string()), "--simulate-devices"});
        service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        service.start();
        ASSERT_TRUE(service.waitForStarted(10000));
        std::string address, caFile;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((address.empty() || caFile.empty() || drive.empty()) && std::chrono::steady_clock::now() < until) {
            if (!service.canReadLine() && !service.waitForReadyRead(200))
                continue;
            while (service.canReadLine()) {
                const std::string line = service.readLine().trimmed().toStdString();
                const auto take = [&](const std::string& prefix, std::string& into) {
                    if (line.starts_with(prefix))
                        into = line.substr(prefix.size());
                };
                take("DevService listening on ", address);
                take("CA file: ", caFile);
                take(std::string("Simulated device ") + kDevice + " (", drive);
            }
        }
        const auto at = drive.find(", drive C: at ");
        ASSERT_NE(at, std::string::npos) << drive;
        drive = drive.substr(at + std::string(", drive C: at ").size());
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELKOR_SERVICE_URL", QString::fromStdString(address));
        environment.insert("VELKOR_CA_FILE", QString::fromStdString(caFile));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        fs::create_directories(local);
        fs::create_directories(store);
    }
    void TearDown() override {
        if (service.state() != QProcess::NotRunning) {
            service.terminate();
            if (!service.waitForFinished(10000))
                service.kill();
        }
    }

    // A program process; `onLine` sees each line it writes and answers true once it has seen enough.
    bool runProgram(QProcess& program, const QStringList& arguments,
                    const std::function<bool(const std::string&)>& onLine, int seconds) {
        program.setProcessEnvironment(environment);
        program.setProgram(VELKOR_WINDOW_CHILD);
        program.setArguments(
            QStringList{QString::fromStdString(store.string()), QString::fromStdString(local.string())} + arguments);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start();
        if (!program.waitForStarted(10000))
            return false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (!program.canReadLine() && !program.waitForReadyRead(200)) {
                if (program.state() == QProcess::NotRunning)
                    return false;
                continue;
            }
            while (program.canReadLine()) {
                const std::string line = program.readLine().trimmed().toStdString();
                last = line;
                if (onLine(line))
                    return true;
            }
        }
        return false;
    }

    QProcess service;
    QProcessEnvironment environment;
    std::string drive;
    ScratchFolder scratch;
    fs::path local = scratch.path() / "local";
    fs::path store = scratch.path() / "KeyValueStore";
    std::string last;
};

TEST_F(FileTransferKillUnderDevServiceProgram, ADownloadKilledMidWayResumesUnderItsOwnNameAtTheNextStart) {
    constexpr std::size_t kSize = std::size_t(96) << 20;
    std::string bytes(kSize, '\0');
    std::mt19937_64 engine(73);
    for (std::size_t i = 0; i + 8 <= kSize; i += 8) {
        const uint64_t word = engine();
        std::memcpy(bytes.data() + i, &word, 8);
    }
    ScratchFolder::write(fs::path(drive) / "Default" / "big.bin", bytes);

    {
        QProcess first;
        uint64_t reached = 0;
        ASSERT_TRUE(runProgram(
            first, {"download", "big.bin"},
            [&](const std::string& line) {
                if (!line.starts_with("bytes "))
                    return true;
                reached = std::stoull(line.substr(6));
                return reached >= kSize / 3;
            },
            180))
            << last;
        ASSERT_TRUE(last.starts_with("bytes ")) << "the download ended before the kill: " << last;
        ::kill(pid_t(first.processId()), SIGKILL);
        ASSERT_TRUE(first.waitForFinished(10000));
        EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
    }
    const auto partial = local / "big.bin.downloading";
    ASSERT_TRUE(fs::exists(partial)) << "the killed program left its partial file";
    const auto kept = fs::file_size(partial);
    ASSERT_LT(kept, kSize);

    QProcess second;
    ASSERT_TRUE(runProgram(
        second, {"restore"}, [](const std::string& line) { return !line.starts_with("bytes "); }, 300))
        << last;
    EXPECT_EQ(last, "done");
    // It then quits as the program does and returns from main.
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(names(local), std::vector<std::string>{"big.bin"});
    EXPECT_TRUE(readAll(local / "big.bin") == bytes) << "the file is whole and byte-identical";
}

} // namespace kill_restart

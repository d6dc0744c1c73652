#include "MorvithSDK/Morvith.h"
#include "MorvithSDK/NetworkManager.h"
#include "MorvithSDK/StoredLogsFile.h"
#include "tests/MorvithSDK/MorvithTestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Morvith;

namespace {

// Runs the body in a child process and returns how the child ended (the wait status).
int inChild(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

std::vector<std::vector<std::string>> storedNames(const std::filesystem::path& path) {
    std::vector<std::vector<std::string>> result;
    auto batches = StoredLogsFile::decode(ScratchFolder::read(path));
    if (!batches)
        return result;
    for (const auto& batch : *batches) {
        auto& names = result.emplace_back();
        for (const auto& e : decodeBatch(batch).value_or(std::vector<Event>()))
            names.push_back(e.name);
    }
    return result;
}

// Sets the shared facade up as the program does, with a transport that never connects.
void setUpShared(const std::filesystem::path& storedPath) {
    auto config = std::make_shared<MorvithConfig>();
    config->setVantorURL("https://127.0.0.1:1");
    config->setPath("/api/v1/event/report/batch");
    config->retryTime = 0;
    auto transport = std::make_shared<MorvithTest::FakeTransport>();
    for (int i = 0; i < 8; ++i)
        transport->fail();
    ::Morvith::Morvith::shared().setup(config, ::Morvith::Morvith::Environment{transport, storedPath, true});
}

std::filesystem::path gMarker;
void earlierHandler(int) {
    const int fd = ::open(gMarker.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0)
        ::close(fd);
    ::_exit(42);
}

using Names = std::vector<std::vector<std::string>>;

} // namespace

TEST(MorvithCrash, SIGUSR1StoresKeptAndPendingEventsAndEndsTheProcess) {
    ScratchFolder folder;
    const auto path = folder / "StoredLogs.plist";
    const int status = inChild([&] {
        setUpShared(path);
        push(MorvithTest::okEvent("a", {{"state_num", 1}}));
        push(MorvithTest::okEvent("b", {{"state_num", 1}}));
        MorvithTest::settle(::Morvith::Morvith::shared().networkManager()->requestQueue());
        push(MorvithTest::okEvent("c", {{"state_num", 1}}));
        ::raise(SIGUSR1);
        ::_exit(3);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGUSR1);
    EXPECT_EQ(storedNames(path), (Names{{"a", "b"}, {"c"}}));
}

TEST(MorvithCrash, AFaultStoresThePendingEventsThenTheDefaultActionRuns) {
    ScratchFolder folder;
    const auto path = folder / "StoredLogs.plist";
    const int status = inChild([&] {
        setUpShared(path);
        push(MorvithTest::okEvent("pending", {{"state_num", 1}}));
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_EQ(storedNames(path), (Names{{"pending"}}));
}

TEST(MorvithCrash, AnUncaughtExceptionStoresThePendingEvents) {
    ScratchFolder folder;
    const auto path = folder / "StoredLogs.plist";
    const int status = inChild([&] {
        setUpShared(path);
        push(MorvithTest::okEvent("pending", {{"state_num", 1}}));
        // Off the test's own thread, whose exceptions the test framework would catch.
        std::thread([] { throw std::runtime_error("unhandled"); }).join();
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_EQ(storedNames(path), (Names{{"pending"}}));
}

TEST(MorvithCrash, TheHandlerInstalledEarlierStillRuns) {
    ScratchFolder folder;
    const auto path = folder / "StoredLogs.plist";
    gMarker = folder / "earlier-ran";
    const int status = inChild([&] {
        std::signal(SIGUSR1, earlierHandler);
        setUpShared(path);
        push(MorvithTest::okEvent("pending", {{"state_num", 1}}));
        ::raise(SIGUSR1);
        ::_exit(3);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 42);
    EXPECT_TRUE(std::filesystem::exists(gMarker));
    EXPECT_EQ(storedNames(path), (Names{{"pending"}}));
}

TEST(MorvithCrash, NothingPendingWritesNoFile) {
    ScratchFolder folder;
    const auto path = folder / "StoredLogs.plist";
    const int status = inChild([&] {
        setUpShared(path);
        ::raise(SIGUSR1);
        ::_exit(3);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(std::filesystem::exists(path));
}

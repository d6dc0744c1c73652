#include "Platform/DispatchQueue.h"
#include "Platform/linux/Workspace_linux.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <condition_variable>
#include <fcntl.h>
#include <fstream>
#include <gmock/gmock.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A program that writes its arguments (each followed by the record separator) next to itself, then waits until
// the test writes a line into its pipe.
std::filesystem::path standIn(const ScratchFolder& scratch) {
    const auto path = scratch / "Recorder";
    ScratchFolder::write(path, "#!/bin/sh\nprintf '%s\\036' \"$@\" > \"$0.args\"\nread line < \"$0.fifo\"\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    ::mkfifo((path.string() + ".fifo").c_str(), 0600);
    return path;
}

std::vector<std::string> recorded(const std::filesystem::path& program) {
    std::vector<std::string> arguments;
    std::string text = ScratchFolder::read(program.string() + ".args");
    size_t start = 0;
    for (size_t end; (end = text.find('\036', start)) != std::string::npos; start = end + 1)
        arguments.push_back(text.substr(start, end - start));
    return arguments;
}

// Lets the stand-in end: opening the pipe waits until it reads.
void release(const std::filesystem::path& program) {
    std::ofstream(program.string() + ".fifo") << "go\n";
}

struct Outcome {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> exited;
    void waitForExits(size_t count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return exited.size() >= count; });
    }
};

std::pair<std::optional<int>, std::optional<Error>> open(LinuxWorkspace& workspace, const std::filesystem::path& path,
                                                         WorkspaceOpenConfiguration configuration) {
    std::optional<std::pair<std::optional<int>, std::optional<Error>>> answer;
    workspace.openApplication(path, configuration, [&](std::optional<int> pid, std::optional<Error> error) {
        DispatchQueue::main().async([&answer, pid, error] { answer.emplace(pid, error); });
    });
    EXPECT_TRUE(testLoop().runUntil([&] { return answer.has_value(); }));
    return answer.value_or(std::pair<std::optional<int>, std::optional<Error>>{});
}

TEST(LinuxWorkspace, StartsTheProgramWithItsArgumentsAndDoesNotStartItTwiceWhileItRuns) {
    ScratchFolder scratch;
    const auto program = standIn(scratch);
    LinuxWorkspace workspace;
    Outcome outcome;
    workspace.setExitObserver([&](int pid, int) {
        std::lock_guard lock(outcome.mutex);
        outcome.exited.push_back(pid);
        outcome.changed.notify_all();
    });
    WorkspaceOpenConfiguration configuration;
    configuration.arguments = {"changeLog", "a\nb", "url", "https://x.test/p?q=1&r", ""};

    const auto first = open(workspace, program, configuration);
    ASSERT_TRUE(first.first);
    EXPECT_FALSE(first.second);
    const auto again = open(workspace, program, configuration);
    EXPECT_EQ(again.first, first.first);

    release(program);
    outcome.waitForExits(1);
    EXPECT_THAT(recorded(program), testing::ElementsAre("changeLog", "a\nb", "url", "https://x.test/p?q=1&r", ""));
    EXPECT_EQ(outcome.exited.front(), *first.first);

    const auto later = open(workspace, program, configuration);
    ASSERT_TRUE(later.first);
    EXPECT_NE(later.first, first.first);
    release(program);
    outcome.waitForExits(2);
}

TEST(LinuxWorkspace, AMissingOrNonExecutableProgramIsReported) {
    ScratchFolder scratch;
    LinuxWorkspace workspace;
    const auto missing = open(workspace, scratch / "Nothing", {});
    ASSERT_TRUE(missing.second);
    EXPECT_TRUE(missing.second->is(WorkspaceError::domain, WorkspaceError::notFound));

    ScratchFolder::write(scratch / "Plain", "text");
    std::filesystem::permissions(scratch / "Plain", std::filesystem::perms::owner_read);
    const auto plain = open(workspace, scratch / "Plain", {});
    ASSERT_TRUE(plain.second);
    EXPECT_TRUE(plain.second->is(WorkspaceError::domain, WorkspaceError::notExecutable));
    EXPECT_FALSE(plain.first);
}

} // namespace

namespace {

std::optional<Error> openURL(LinuxWorkspace& workspace, const std::string& url) {
    std::optional<std::optional<Error>> answer;
    workspace.openURL(url, [&](std::optional<Error> error) {
        DispatchQueue::main().async([&answer, error] { answer.emplace(error); });
    });
    EXPECT_TRUE(testLoop().runUntil([&] { return answer.has_value(); }));
    return answer.value_or(std::nullopt);
}

TEST(LinuxWorkspace, WebAddressesGoToTheOpenerAsOneArgumentAndNothingElseDoes) {
    ScratchFolder scratch;
    const auto opener = scratch / "Opener";
    ScratchFolder::write(opener, "#!/bin/sh\nprintf '%s\\036' \"$@\" > \"$0.args\"\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    LinuxWorkspace workspace;
    workspace.setURLOpener(opener.string());

    const std::string url = "https://127.0.0.1:8443/oauth/authorize?a=1&b=$(touch%20x);c";
    EXPECT_FALSE(openURL(workspace, url));
    EXPECT_TRUE(testLoop().runUntil([&] { return std::filesystem::exists(opener.string() + ".args"); }));
    EXPECT_TRUE(testLoop().runUntil([&] { return recorded(opener).size() == 1; }));
    EXPECT_THAT(recorded(opener), testing::ElementsAre(url));

    for (const char* refused : {"file:///etc/passwd", "/etc/passwd", "--help", "https://a b", "javascript:x", ""}) {
        auto error = openURL(workspace, refused);
        ASSERT_TRUE(error) << refused;
        EXPECT_TRUE(error->is(WorkspaceError::domain, WorkspaceError::unsupportedURL)) << refused;
    }
    workspace.setURLOpener((scratch / "missing").string());
    auto missing = openURL(workspace, "https://example.test/");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->is(WorkspaceError::domain, WorkspaceError::launchFailed));
}

TEST(LinuxWorkspace, ALocalFolderGoesToTheOpenerOnlyWhenItExistsByItsAbsolutePath) {
    ScratchFolder scratch;
    const auto opener = scratch / "Opener";
    ScratchFolder::write(opener, "#!/bin/sh\nprintf '%s\\036' \"$@\" > \"$0.args\"\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    LinuxWorkspace workspace;
    workspace.setURLOpener(opener.string());
    const auto openPath = [&](const std::filesystem::path& path) {
        std::optional<std::optional<Error>> answer;
        workspace.openPath(path, [&](std::optional<Error> error) {
            DispatchQueue::main().async([&answer, error] { answer.emplace(error); });
        });
        EXPECT_TRUE(testLoop().runUntil([&] { return answer.has_value(); }));
        return answer.value_or(std::nullopt);
    };
    const auto folder = scratch / "Received files";
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(openPath(folder));
    EXPECT_TRUE(testLoop().runUntil([&] { return recorded(opener).size() == 1; }));
    EXPECT_THAT(recorded(opener), testing::ElementsAre(folder.string()));
    for (const char* refused : {"--help", "relative/folder", ""})
        EXPECT_TRUE(openPath(refused)) << refused;
    EXPECT_TRUE(openPath(scratch / "missing"));
}

} // namespace

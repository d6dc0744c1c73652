#include "Common/Common/ProgramContext.h"

#include <gtest/gtest.h>

namespace {

class RecordingContext final : public ProgramContext {
public:
    std::shared_ptr<Workspace> workspace() const override { return nullptr; }
    void setupRootWindow(bool show) override { rootWindowShown = show; }
    void closeAllUserWindows(std::function<void()> completion) override { completion(); }
    void disconnectHomeStreamer() override {}
    void setCrashReportUser(const std::string& userId) override { crashUser = userId; }
    void setUploadLogEventCollectId(std::optional<std::string> collectId) override { collectId_ = collectId; }
    std::shared_ptr<ShellWindowController> rootWindowController() const override { return nullptr; }
    bool hasControlWindows() const override { return false; }
    bool hasStatusArea() const override { return true; }
    std::vector<ShellWindow*> windows() const override { return {}; }
    void openAutoManagedWindow(const std::string&) override {}
    void terminate() override {}

    std::optional<bool> rootWindowShown;
    std::string crashUser;
    std::optional<std::string> collectId_;
};

TEST(ProgramContext, ModulesReachTheInstalledProgramUntilItEnds) {
    auto program = std::make_shared<RecordingContext>();
    ProgramContext::install(program);
    ASSERT_EQ(ProgramContext::current(), program);
    ProgramContext::current()->setCrashReportUser("10001");
    EXPECT_EQ(program->crashUser, "10001");

    // The program owns itself; a context that ended is never called.
    program.reset();
    EXPECT_EQ(ProgramContext::current(), nullptr);
}

} // namespace

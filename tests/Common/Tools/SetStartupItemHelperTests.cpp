#include "Common/Tools/SetStartupItemHelper.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeLoginItem.h"
#include "Platform/linux/LoginItem_linux.h"
#include "tests/Common/Log/LogTestFixture.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using LoginStatus = LoginItem::Status;

namespace {

class SetStartupItemHelperTest : public LogTestFixture {
protected:
    // The outcome the completion got and what reached the stored setting.
    struct Outcome {
        std::vector<bool> completions;
        std::vector<bool> stored;
    };

    SetStartupItemHelper helper() {
        return SetStartupItemHelper(item, [this](bool value) { outcome.stored.push_back(value); });
    }
    SetStartupItemHelper::Completion completion() {
        return [this](bool value) { outcome.completions.push_back(value); };
    }
    std::vector<FakeSystemLog::Entry> logged() {
        Log::flush();
        return systemLog->entries();
    }

    std::shared_ptr<FakeLoginItem> item = std::make_shared<FakeLoginItem>();
    Outcome outcome;
};

TEST_F(SetStartupItemHelperTest, SwitchingOnAndOffStoresTheNewStateAndLogs) {
    helper().setAutoStartUsingServiceManagement(true, completion());
    helper().setAutoStartUsingServiceManagement(false, completion());

    EXPECT_THAT(outcome.completions, ElementsAre(true, true));
    EXPECT_THAT(outcome.stored, ElementsAre(true, false));
    EXPECT_EQ(item->registerCalls, 1);
    EXPECT_EQ(item->unregisterCalls, 1);
    Log::flush();
    EXPECT_THAT(systemLog->messages(), ElementsAre("[auto start] 使用 SMAppService 开启开机启动成功",
                                                   "[auto start] 使用 SMAppService 关闭开机启动成功"));
}

TEST_F(SetStartupItemHelperTest, AFailedSwitchCompletesFalseAndLeavesTheSettingAlone) {
    item->failure = Error("LoginItem", 13, "Permission denied");

    helper().setAutoStartUsingServiceManagement(true, completion());

    EXPECT_THAT(outcome.completions, ElementsAre(false));
    EXPECT_TRUE(outcome.stored.empty());
    const auto entries = logged();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "[auto start] SMAppService 设置开机启动失败: Permission denied");
    EXPECT_EQ(entries[0].severity, SystemLog::Severity::error);
}

TEST_F(SetStartupItemHelperTest, StatusIsOnOnlyWhenEnabledAndIsStored) {
    const std::tuple<LoginStatus, bool, const char*> cases[] = {
        {LoginStatus::enabled, true, "[auto start] SMAppService 查询结果: 自启动已启用"},
        {LoginStatus::notRegistered, false, "[auto start] SMAppService 查询结果: 自启动未注册"},
        {LoginStatus::requiresApproval, false, "[auto start] SMAppService 查询结果: 自启动需要用户批准"},
        {LoginStatus::notFound, false, "[auto start] SMAppService 查询结果: 自启动服务未找到"},
    };
    for (const auto& [status, on, line] : cases) {
        item->state = status;
        outcome = {};
        const size_t before = logged().size();

        helper().checkAutoStartStatusUsingServiceManagement(completion());

        EXPECT_THAT(outcome.completions, ElementsAre(on)) << line;
        EXPECT_THAT(outcome.stored, ElementsAre(on)) << line;
        const auto entries = logged();
        ASSERT_EQ(entries.size(), before + 1);
        EXPECT_EQ(entries.back().message, line);
        EXPECT_EQ(entries.back().severity, SystemLog::Severity::info);
    }
}

// Launch at login end to end on the real autostart entry, with HOME pointing at a scratch folder.
class LaunchAtLoginTest : public SetStartupItemHelperTest {
protected:
    void SetUp() override {
        SetStartupItemHelperTest::SetUp();
        save("HOME", savedHome);
        save("XDG_CONFIG_HOME", savedConfig);
        ::setenv("HOME", (scratch / "home").c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        restore("HOME", savedHome);
        restore("XDG_CONFIG_HOME", savedConfig);
        SetStartupItemHelperTest::TearDown();
    }

    static void save(const char* name, std::optional<std::string>& into) {
        if (const char* value = std::getenv(name))
            into = value;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::optional<std::string> savedHome;
    std::optional<std::string> savedConfig;
};

TEST_F(LaunchAtLoginTest, EnableThenStatusThenDisableThenStatus) {
    auto login = std::make_shared<LinuxLoginItem>("com.velkor.test", "/opt/Velkor/bin/Velkor", "Velkor");
    SetStartupItemHelper helper(login, [this](bool value) { outcome.stored.push_back(value); });
    const auto entry = scratch / "home" / ".config" / "autostart" / "com.velkor.test.desktop";

    helper.setAutoStartUsingServiceManagement(true, completion());
    ASSERT_TRUE(std::filesystem::exists(entry));
    EXPECT_THAT(ScratchFolder::read(entry), testing::HasSubstr("\nExec=/opt/Velkor/bin/Velkor -startup\n"));
    helper.checkAutoStartStatusUsingServiceManagement(completion());
    EXPECT_EQ(login->status(), LoginStatus::enabled);

    helper.setAutoStartUsingServiceManagement(false, completion());
    EXPECT_FALSE(std::filesystem::exists(entry));
    helper.checkAutoStartStatusUsingServiceManagement(completion());
    EXPECT_EQ(login->status(), LoginStatus::notRegistered);

    EXPECT_THAT(outcome.completions, ElementsAre(true, true, true, false));
    EXPECT_THAT(outcome.stored, ElementsAre(true, true, false, false));
}

} // namespace

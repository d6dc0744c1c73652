#include "Platform/Paths.h"
#include "Platform/linux/LoginItem_linux.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

using Status = LoginItem::Status;

namespace {

class LinuxLoginItemTest : public testing::Test {
protected:
    void SetUp() override { Paths::setRootForTesting(scratch.path()); }
    void TearDown() override { Paths::setRootForTesting({}); }

    [[nodiscard]] std::filesystem::path entry() const {
        return scratch / "config" / "autostart" / "com.velkor.app.desktop";
    }

    ScratchFolder scratch;
    LinuxLoginItem item{"com.velkor.app", "/opt/My Apps/Velkor", "Velkor"};
};

TEST_F(LinuxLoginItemTest, ExecArgumentsAreQuotedAndEscapedForADesktopEntry) {
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/velkor", "/usr/bin/velkor"},
        {"/opt/My Apps/velkor", "\"/opt/My Apps/velkor\""},
        {"/opt/100%/velkor", "/opt/100%%/velkor"},
        {"/opt/a\"b", "\"/opt/a\\\\\"b\""},
        {"/opt/a$b`c", "\"/opt/a\\\\$b\\\\`c\""},
        {"/opt/a\\b", "\"/opt/a\\\\\\\\b\""},
        {"/opt/a\nb", "\"/opt/a\\nb\""},
        {"/opt/it's;here", "\"/opt/it's;here\""},
        {"", "\"\""},
    };
    for (const auto& [argument, expected] : cases)
        EXPECT_EQ(LinuxLoginItem::execArgument(argument), expected) << argument;
}

TEST_F(LinuxLoginItemTest, RegisteringWritesAnEntryThatStartsTheProgramWithStartup) {
    EXPECT_EQ(item.status(), Status::notRegistered);

    ASSERT_FALSE(item.registerItem().has_value());

    EXPECT_EQ(ScratchFolder::read(entry()), "[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Velkor\n"
                                            "Exec=\"/opt/My Apps/Velkor\" -startup\n"
                                            "Terminal=false\n"
                                            "X-GNOME-Autostart-enabled=true\n");
    EXPECT_EQ(item.status(), Status::enabled);
    // Registering again just rewrites it.
    EXPECT_FALSE(item.registerItem().has_value());
    EXPECT_EQ(item.status(), Status::enabled);
}

TEST_F(LinuxLoginItemTest, UnregisteringRemovesTheEntryAndIsFineWithoutOne) {
    ASSERT_FALSE(item.registerItem().has_value());

    EXPECT_FALSE(item.unregisterItem().has_value());
    EXPECT_FALSE(std::filesystem::exists(entry()));
    EXPECT_EQ(item.status(), Status::notRegistered);
    EXPECT_FALSE(item.unregisterItem().has_value());
}

TEST_F(LinuxLoginItemTest, StatusComesFromTheEntryAsTheDesktopWouldReadIt) {
    const std::string exec = "Exec=\"/opt/My Apps/Velkor\" -startup\n";
    const std::pair<std::string, Status> cases[] = {
        {"[Desktop Entry]\nType=Application\n" + exec, Status::enabled},
        {"# note\n[Desktop Entry]\n  " + exec + "Hidden=false\n", Status::enabled},
        {"[Desktop Entry]\n" + exec + "Hidden=true\n", Status::requiresApproval},
        {"[Desktop Entry]\n" + exec + "X-GNOME-Autostart-enabled=false\n", Status::requiresApproval},
        {"[Desktop Entry]\nExec=/old/place/Velkor -startup\n", Status::notFound},
        {"[Other Group]\n" + exec, Status::notFound},
        {"[Desktop Entry]\nType=Application\n[Desktop Action x]\n" + exec, Status::notFound},
        {"garbage", Status::notFound},
    };
    for (const auto& [text, expected] : cases) {
        ScratchFolder::write(entry(), text);
        EXPECT_EQ(item.status(), expected) << text;
    }
}

TEST_F(LinuxLoginItemTest, RegisteringFailsWhenTheAutostartFolderCannotBeMade) {
    ScratchFolder::write(scratch / "config" / "autostart", "a file in the way");

    const auto error = item.registerItem();

    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->is(LinuxLoginItem::errorDomain));
    EXPECT_EQ(item.status(), Status::notRegistered);
}

} // namespace

// The wake button, the tips strip and the failure notice on Qt: clicks, loading and the ring, hover, the notice's
// close button and links.

#include "Common/Common/ProgramContext.h"
#include "Common/UI/CustomLabel.h"
#include "Extension/RotatingImageView.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanButton.h"
#include "Module/NowDevice/View/WakeOnLan/NowDeviceWakeOnLanFailCell.h"
#include "Platform/Workspace.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"
#include "tests/Module/NowDevice/DesktopCard/NowDeviceViewsFixture.h"

#include <QTest>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

class WakeButtonTest : public NowDeviceViewsTest {
protected:
    void SetUp() override {
        NowDeviceViewsTest::SetUp();
        button.resize(88, 88);
        button.mouseDown = [this] { ++presses; };
    }
    void click() { QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(44, 44)); }

    NowDeviceWakeOnLanButton button;
    int presses = 0;
};

TEST_F(WakeButtonTest, AClickShowsTheRingAndTheCountdownTextEndsIt) {
    EXPECT_TRUE(button.iconShown());
    EXPECT_FALSE(button.ringShown());

    click();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button.isLoading());
    EXPECT_FALSE(button.iconShown());
    EXPECT_TRUE(button.ringShown());
    EXPECT_TRUE(button.ringSpinning());
    // The ring shows at once, before any time arrives.
    EXPECT_FALSE(button.timeShown());

    // A second click while loading starts nothing.
    click();
    EXPECT_EQ(presses, 1);

    button.setCountdownText("02:00");
    EXPECT_TRUE(button.timeShown());
    EXPECT_EQ(button.timeText(), QStringLiteral("02:00"));
    const double before = button.loadingImage()->angle();
    testLoop().advance(0.2);
    button.setCountdownText("01:59");
    // One spin carries on: a second start does not restart the turn.
    EXPECT_NE(button.loadingImage()->angle(), before);
    EXPECT_EQ(button.timeText(), QStringLiteral("01:59"));

    button.setCountdownText("");
    EXPECT_FALSE(button.isLoading());
    EXPECT_TRUE(button.iconShown());
    EXPECT_FALSE(button.ringShown());
    EXPECT_FALSE(button.ringSpinning());
    EXPECT_FALSE(button.timeShown());
    click();
    EXPECT_EQ(presses, 2);
}

TEST_F(WakeButtonTest, HoverScalesTheBoardOnlyWhileIdle) {
    activate(button);
    enter(button, QPoint(44, 44));
    EXPECT_DOUBLE_EQ(button.boardScale(), NowDeviceWakeOnLanButton::kHoverScale);
    click();
    EXPECT_DOUBLE_EQ(button.boardScale(), 1);
    // Loading: neither leaving nor entering again scales the board.
    leave(button);
    enter(button, QPoint(44, 44));
    testLoop().advance(NowDeviceWakeOnLanButton::kHoverDuration);
    EXPECT_DOUBLE_EQ(button.boardScale(), 1);

    button.setCountdownText("");
    enter(button, QPoint(44, 44));
    leave(button);
    testLoop().advance(NowDeviceWakeOnLanButton::kHoverDuration);
    EXPECT_DOUBLE_EQ(button.boardScale(), 1);
}

// The board grows under the pointer only in the key window, and shrinks back when its window stops being key.
TEST_F(NowDeviceViewsTest, TheWakeBoardGrowsOnlyInTheKeyWindow) {
    QWidget window;
    auto* button = new NowDeviceWakeOnLanButton(&window);
    button->resize(88, 88);
    QWidget other;
    window.show();
    activate(other);
    enter(*button, QPoint(44, 44));
    testLoop().advance(NowDeviceWakeOnLanButton::kHoverDuration);
    EXPECT_DOUBLE_EQ(button->boardScale(), 1) << "hover in a window that is not key";
    leave(*button);

    activate(window);
    enter(*button, QPoint(44, 44));
    testLoop().advance(NowDeviceWakeOnLanButton::kHoverDuration);
    EXPECT_DOUBLE_EQ(button->boardScale(), NowDeviceWakeOnLanButton::kHoverScale);
    activate(other);
    testLoop().advance(NowDeviceWakeOnLanButton::kHoverDuration);
    EXPECT_DOUBLE_EQ(button->boardScale(), 1) << "hover kept after the window stopped being key";
}

class OpenedAddresses final : public Workspace {
public:
    void openApplication(const std::filesystem::path&, const WorkspaceOpenConfiguration&, OpenCompletion) override {}
    void openURL(const std::string& url, std::function<void(std::optional<Error>)>) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

class WorkspaceOnlyProgram final : public ProgramContext {
public:
    explicit WorkspaceOnlyProgram(std::shared_ptr<Workspace> workspace) : workspace_(std::move(workspace)) {}
    std::shared_ptr<Workspace> workspace() const override { return workspace_; }
    void setupRootWindow(bool) override {}
    void closeAllUserWindows(std::function<void()> completion) override { completion(); }
    void disconnectHomeStreamer() override {}
    void setCrashReportUser(const std::string&) override {}
    void setUploadLogEventCollectId(std::optional<std::string>) override {}
    std::shared_ptr<ShellWindowController> rootWindowController() const override { return nullptr; }
    bool hasControlWindows() const override { return false; }
    bool hasStatusArea() const override { return true; }
    std::vector<ShellWindow*> windows() const override { return {}; }
    void openAutoManagedWindow(const std::string&) override {}
    void terminate() override {}

private:
    std::shared_ptr<Workspace> workspace_;
};

class FailCellTest : public NowDeviceViewsTest {};

TEST_F(FailCellTest, TheNoticeNamesTheFailureAndItsCloseButtonAsksThePage) {
    const std::unique_ptr<NowDeviceWakeOnLanFailCell> made(NowDeviceTableCell::make<NowDeviceWakeOnLanFailCell>());
    auto& cell = *made;
    cell.resize(680, int(NowDeviceWakeOnLanFailCell::kHeight));
    cell.show();
    EXPECT_EQ(cell.titleLabel()->stringValue().toStdString(), Localizable::NowDevice::WakeOnLan::disable());
    EXPECT_EQ(cell.describeLabel()->stringValue().toStdString(), Localizable::NowDevice::WakeOnLan::Desc::fail());

    // Without the page the button does nothing.
    QTest::mouseClick(cell.closeButton(), Qt::LeftButton);
    cell.delegate = page;
    QTest::mouseClick(cell.closeButton(), Qt::LeftButton);
    EXPECT_THAT(page->calls, ElementsAre("closeWakeOnLanFail"));
}

TEST_F(FailCellTest, EachLinkMarksItsFirstOccurrenceAndOpensItsAddress) {
    const std::unique_ptr<NowDeviceWakeOnLanFailCell> made(NowDeviceTableCell::make<NowDeviceWakeOnLanFailCell>());
    auto& cell = *made;
    const QString full = cell.describeLabel()->stringValue();
    const QString guide = QString::fromStdString(Localizable::NowDevice::WakeOnLan::tutorial());
    const QString support = QString::fromStdString(Localizable::NowDevice::WakeOnLan::Contact::Customer::service());
    const auto& links = cell.describeLabel()->links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links.at(guide), (TextRange{int(full.indexOf(guide)), int(guide.size())}));
    EXPECT_EQ(links.at(support), (TextRange{int(full.indexOf(support)), int(support.size())}));
    EXPECT_EQ(cell.describeLabel()->linkUrl().at(guide).toString().toStdString(),
              NowDeviceWakeOnLanFailCell::tutorialAddress());

    auto workspace = std::make_shared<OpenedAddresses>();
    // The program is held weakly once installed.
    const auto program = std::make_shared<WorkspaceOnlyProgram>(workspace);
    ProgramContext::install(program);
    cell.didClickLink(*cell.describeLabel(), support, links.at(support),
                      QUrl(QString::fromStdString(NowDeviceWakeOnLanFailCell::customerServiceAddress())));
    // A link whose address is no web address opens nothing.
    cell.didClickLink(*cell.describeLabel(), guide, links.at(guide), std::nullopt);
    ProgramContext::install(nullptr);
    EXPECT_THAT(workspace->opened, ElementsAre(NowDeviceWakeOnLanFailCell::customerServiceAddress()));
}

} // namespace

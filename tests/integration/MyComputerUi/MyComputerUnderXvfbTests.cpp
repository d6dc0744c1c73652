// The my-computers page pushed on the tabbed home window's page stack, in a real window on a private X server,
// against DevService's demo account, driven by XTest pointer and key events: a rename through a card menu reaches
// the service and the card shows it; a connect click joins the device's room after its short delay. A screenshot
// of the page goes to VELKOR_SCREENSHOT_DIR, else to the build folder.

#include "Common/Common/DeviceInfo.h"
#include "Common/Popup/PopupViewController.h"
#include "Common/UI/DefaultButton.h"
#include "Common/UI/MyLabel.h"
#include "Module/Home/View/MyConputer/ComputerCardMenuView.h"
#include "Module/Home/View/MyConputer/EditMyComputerNameView.h"
#include "Module/Home/View/MyConputer/HomeMyComputerViewController.h"
#include "Module/Home/View/MyConputer/LocalComputerCellView.h"
#include "Module/Home/View/MyConputer/MobileQRCodeView.h"
#include "Module/Home/View/MyConputer/MyComputerCollectionViewCell.h"
#include "Module/Home/ViewController/HomeTabViewController.h"
#include "Module/Home/ViewController/NavigationControllerWithTitlebar.h"
#include "Module/Home/ViewModel/HomeListViewModel.h"
#include "Module/Home/ViewModel/HomeTabViewModel.h"
#include "Module/Home/Window/HomeWindow.h"
#include "Module/Room/HomeConnectionViewModel.h"
#include "Resources/Localizable.h"
#include "Ruvane/ImageView.h"
#include "Ruvane/MacButton.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbApplication.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cstdlib>
#include <gmock/gmock.h>

#ifndef VELKOR_BUILD_FOLDER
#define VELKOR_BUILD_FOLDER "."
#endif

namespace {

[[maybe_unused]] testing::Environment* const kDesktop = testing::AddGlobalTestEnvironment(new XvfbApplication);

class PlainDevicePage final : public BaseViewController, public HomeDevicePage {
public:
    void setDelegate(std::weak_ptr<HomeDeviceViewControllerDelegate>) override {}
    void reloadData(const std::shared_ptr<DeviceModel>&, const DataResponse<DevicesResponse>&) override {}
    void refreshFileTransferView() override {}
    void removeFileTransGuideView() override {}
};

class MyComputerUnderXvfbTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        if (!XvfbApplication::application)
            GTEST_SKIP() << "no Xvfb";
        APIIntegrationTest::SetUp();
        signIn();
        DeviceInfo::setDeviceID("dev-mac-self");
        sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
            DevServiceDevice mac;
            mac.deviceId = "dev-mac-self";
            mac.alias = "This Mac";
            mac.status = "CONNECTED";
            mac.platform = 4;
            account.devices.push_back(mac);
        });
        sharedDevService().hook().clearRequests();
        x11 = XOpenDisplay(XvfbApplication::xvfb->name().c_str());
        ASSERT_NE(x11, nullptr);

        HomeTabViewController::Parts parts =
            HomeTabViewController::programParts([] { return std::make_shared<PlainDevicePage>(); });
        parts.fetchUnreadCount = [](std::function<void(std::uint32_t)>) {};
        parts.uploadNetworkInfoForWakeOnLan = [] {};
        tab = std::make_shared<HomeTabViewController>(parts);
        stack = std::make_shared<NavigationControllerWithTitlebar>(tab);
        window = std::make_unique<HomeWindow>();
        window->setContentViewController(stack);
        window->show();
        window->move(0, 0);
        window->activateWindow();
        settle(400);
        page = makeHomeMyComputerPage();
        stack->pushViewController(page, false);
        settle(300);
    }
    void TearDown() override {
        if (!XvfbApplication::application)
            return;
        window.reset();
        page.reset();
        stack.reset();
        tab.reset();
        settle(100);
        if (x11)
            XCloseDisplay(x11);
        DeviceInfo::setDeviceID(std::nullopt);
        APIIntegrationTest::TearDown();
    }

    static bool waitFor(const std::function<bool()>& predicate) { return XvfbApplication::waitFor(predicate, 10); }
    // Lets the X server's events arrive, then moves the test clock past the page's short delays.
    static void settle(int milliseconds = 300) {
        XvfbApplication::settle(milliseconds);
        testLoop().advance(1);
        QApplication::processEvents();
    }
    static std::vector<DevServiceRecordedRequest> requestsTo(const std::string& method, const std::string& path) {
        std::vector<DevServiceRecordedRequest> found;
        for (const auto& request : sharedDevService().hook().requests())
            if (request.method == method && request.path == path)
                found.push_back(request);
        return found;
    }
    void click(QWidget* widget) {
        XvfbApplication::click(x11, widget);
        settle(50);
    }
    void type(const std::string& text) {
        XvfbApplication::type(x11, text);
        settle(50);
    }
    void key(KeySym sym) {
        XvfbApplication::key(x11, sym);
        settle(50);
    }
    void screenshot(const QString& name) {
        const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR");
        const QString where = folder ? QString::fromLocal8Bit(folder) : QStringLiteral(VELKOR_BUILD_FOLDER);
        QDir().mkpath(where);
        window->grab().save(where + "/" + name);
    }
    MyComputerCollectionViewCell* card(const QString& name) const {
        for (auto* c : page->visibleCards())
            if (c->nameLabel()->stringValue() == name)
                return c;
        return nullptr;
    }

    Display* x11 = nullptr;
    std::shared_ptr<HomeTabViewController> tab;
    std::shared_ptr<NavigationControllerWithTitlebar> stack;
    std::unique_ptr<HomeWindow> window;
    std::shared_ptr<HomeMyComputerViewController> page;
};

TEST_F(MyComputerUnderXvfbTest, ARenameFromACardMenuReachesTheServiceAndTheCardShowsIt) {
    ASSERT_TRUE(waitFor([&] { return card("Studio PC") != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return page->localComputerCell()->nameLabel()->stringValue() == "This Mac"; }));
    settle(300);
    screenshot("my-computers-page.png");
    const size_t lists = requestsTo("GET", "/api/v1/device/list").size();

    auto* studio = card("Studio PC");
    XvfbApplication::moveTo(x11, studio->mapToGlobal(QPoint(40, 150)));
    // Over the card's body: lit, with its connect button highlighted.
    EXPECT_TRUE(studio->isHovered());
    EXPECT_TRUE(studio->connectButton()->isSelected());
    click(studio->moreButton());
    auto* menu = page->computerCardMenu();
    ASSERT_TRUE(menu->isVisible());
    // The menu covers the card there: the card does not light up under it.
    XvfbApplication::moveTo(x11, menu->detailButton()->mapToGlobal(QPoint(20, 10)));
    XvfbApplication::moveTo(x11, menu->detailButton()->mapToGlobal(QPoint(30, 20)));
    EXPECT_FALSE(studio->isHovered());
    screenshot("my-computers-card-menu.png");
    click(menu->editNameButton());
    ASSERT_TRUE(waitFor([&] { return page->shownPopup() && page->shownPopup()->customView; }));
    auto* edit = dynamic_cast<EditMyComputerNameView*>(page->shownPopup()->customView.data());
    ASSERT_NE(edit, nullptr);
    settle(300);
    // Without a window manager the pop-up's field may not hold the focus yet; the user's click gives it.
    if (!edit->textInput()->hasFocus())
        click(edit->textInput());
    ASSERT_TRUE(edit->textInput()->hasFocus());
    key(XK_End);
    for (int i = 0; i < 12; ++i)
        key(XK_BackSpace);
    type("Garage PC");
    screenshot("my-computers-rename.png");
    Ruvane::MacButton* yes = nullptr;
    for (auto* button : page->shownPopup()->actionButtons())
        if (button->attributedTitle().string() == QString::fromStdString(Localizable::Alert::yes()))
            yes = button;
    ASSERT_NE(yes, nullptr);
    click(yes);

    ASSERT_TRUE(waitFor([&] { return requestsTo("PUT", "/api/v1/device/dev-win-01").size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return card("Garage PC") != nullptr; }));
    EXPECT_EQ(sharedDevService().hook().account().device("dev-win-01")->alias, "Garage PC");
    // The card took the new name from the reply, not from a new list.
    EXPECT_EQ(requestsTo("GET", "/api/v1/device/list").size(), lists);
    settle(300);
    screenshot("my-computers-renamed.png");
}

// The home tab joins its selected device's room by itself when the list first comes (the first test in a process
// sees that join too), so the card's own join is known by the room it leaves on the card's model.
TEST_F(MyComputerUnderXvfbTest, ConnectJoinsTheDevicesRoomAfterItsDelay) {
    const std::string join = "/api/v1/room/join/by_device/dev-win-01";
    ASSERT_TRUE(waitFor([&] { return card("Studio PC") != nullptr; }));
    settle(200);
    auto* studio = card("Studio PC");
    ASSERT_TRUE(studio->connectButton()->isEnabled());
    ASSERT_NE(studio->cellModel(), nullptr);
    ASSERT_FALSE(studio->cellModel()->roomInfo.has_value());
    const size_t before = requestsTo("POST", join).size();
    click(studio->connectButton());
    ASSERT_TRUE(waitFor([&] { return studio->cellModel()->roomInfo.has_value(); }));
    const auto joins = requestsTo("POST", join);
    ASSERT_GT(joins.size(), before);
    for (const auto& request : joins)
        EXPECT_EQ(request.body, R"({"force_join":false})");
}

// The page the program builds brings the mobile application's code up in a pop-up, and its close button takes it
// away again.
TEST_F(MyComputerUnderXvfbTest, TheDownloadButtonShowsTheMobileCodeAndItsCloseButtonDismissesIt) {
    ASSERT_TRUE(waitFor([&] { return page->downLoadButton() && page->downLoadButton()->isVisible(); }));
    settle(200);
    click(page->downLoadButton());
    ASSERT_TRUE(waitFor([&] { return page->shownPopup() && page->shownPopup()->customView; }));
    auto* code = dynamic_cast<MobileQRCodeView*>(page->shownPopup()->customView.data());
    ASSERT_NE(code, nullptr);
    ASSERT_TRUE(waitFor([&] { return code->isVisible() && code->qRCodeImageView().isVisible(); }));
    EXPECT_FALSE(code->qRCodeImageView().image().isNull());
    settle(200);
    screenshot("my-computers-mobile-download.png");

    QPointer<MobileQRCodeView> shown(code);
    click(&code->closeButton());
    ASSERT_TRUE(waitFor([&] { return !shown || !shown->isVisible(); }));
}

} // namespace

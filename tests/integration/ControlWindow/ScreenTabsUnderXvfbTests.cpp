// The screen tabs of a control window opened the way the program opens one (ControlDeviceProgramWiring), on a
// private X server against DevService and a simulated device with two screens: the tabs follow the picture when
// the keyboard switches screens, a virtual-display error leaves them as they are, and a right-click opens the
// current tab's menu at the pointer.
#include "Common/Tools/MyToast.h"
#include "Common/UI/MyLabel.h"
#include "Common/UI/ToastLevel.h"
#include "Common/UI/ToastUI.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBar.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabCell.h"
#include "Module/ControlDevice/View/WindowTab/WindowTabHoverView.h"
#include "Module/ControlDevice/ViewModel/ControlStreamerModel.h"
#include "Module/ControlDevice/Window/ControlWindowGeometry.h"
#include "Module/FloatingBall/View/FloatingBallNSMenu.h"
#include "Resources/LocalizedTable.h"
#include "tests/integration/HomeDesktopUnderXvfb.h"

namespace {

// X11 key codes: the kernel's input codes plus 8.
constexpr unsigned kSuper = 133, kControl = 37, kKeyN = 57;

constexpr std::pair<int32_t, int32_t> kFirstScreen{1280, 720};
constexpr std::pair<int32_t, int32_t> kSecondScreen{800, 600};

class ScreenTabsUnderXvfb : public HomeDesktopUnderXvfbTest {
protected:
    // The demo desktop's device comes back with a second screen.
    void SetUp() override {
        HomeDesktopUnderXvfbTest::SetUp();
        if (!XvfbApplication::application || HasFatalFailure())
            return;
        device->leave();
        auto* broker = DevServiceSignaling::broker();
        ASSERT_NE(broker, nullptr);
        ASSERT_TRUE(waitFor([&] { return broker->members(kHomeDevice).controlled == 0; }));
        SimDeviceOptions options;
        options.deviceId = kHomeDevice;
        options.screens = {SimScreen{1, kFirstScreen.first, kFirstScreen.second, "Display 1"},
                           SimScreen{2, kSecondScreen.first, kSecondScreen.second, "Display 2"}};
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kHomeDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));
    }

    // Opened as the home device page opens it, key, with both tabs shown and faded in.
    ControlDeviceWindowController* openWithTwoTabs() {
        auto* window = openControlWindowTo(kHomeDevice);
        if (!window)
            return nullptr;
        window->window()->move(0, 0);
        window->window()->activateWindow();
        EXPECT_TRUE(waitFor([&] { return window->window()->isActiveWindow(); }));
        EXPECT_TRUE(waitFor([&] { return tabs(window).size() == 2; }));
        fadeIn();
        return window;
    }
    [[nodiscard]] static const std::vector<QPointer<WindowTabCell>>& tabs(ControlDeviceWindowController* window) {
        return window->page()->titleBar()->windowTabView()->cells();
    }
    [[nodiscard]] static std::vector<WindowTabCellState> looks(ControlDeviceWindowController* window) {
        std::vector<WindowTabCellState> states;
        for (const auto& cell : tabs(window))
            states.push_back(cell ? cell->cellState() : WindowTabCellState::normal);
        return states;
    }
    static void fadeIn() {
        testLoop().advance(WindowTabView::kFadeDuration);
        XvfbApplication::settle(100);
    }
    void superControl(unsigned keycode) {
        XTestFakeKeyEvent(x11, kSuper, True, CurrentTime);
        XTestFakeKeyEvent(x11, kControl, True, CurrentTime);
        XTestFakeKeyEvent(x11, keycode, True, CurrentTime);
        XTestFakeKeyEvent(x11, keycode, False, CurrentTime);
        XTestFakeKeyEvent(x11, kControl, False, CurrentTime);
        XTestFakeKeyEvent(x11, kSuper, False, CurrentTime);
        XFlush(x11);
    }
};

TEST_F(ScreenTabsUnderXvfb, SuperControlNMovesTheHighlightWithThePicture) {
    auto* window = openWithTwoTabs();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(device->pictureSize(), kFirstScreen);
    using State = WindowTabCellState;
    ASSERT_THAT(looks(window), testing::ElementsAre(State::highlight, State::normal));

    superControl(kKeyN);
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return device->pictureSize() == kSecondScreen; })));
    fadeIn();
    EXPECT_THAT(looks(window), testing::ElementsAre(State::normal, State::highlight));

    // Past the last tab the strip wraps round with the picture.
    superControl(kKeyN);
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return device->pictureSize() == kFirstScreen; })));
    fadeIn();
    EXPECT_THAT(looks(window), testing::ElementsAre(State::highlight, State::normal));
}

// The widget a part of whose rectangle its parents cut off: the first parent, short of the window, whose rectangle
// does not hold it whole; none when it is drawn whole.
QWidget* clippingParent(QWidget* widget) {
    for (QWidget* parent = widget->parentWidget(); parent && parent != widget->window();
         parent = parent->parentWidget())
        if (!parent->rect().contains(QRect(widget->mapTo(parent, QPoint(0, 0)), widget->size())))
            return parent;
    return nullptr;
}

// The current tab's shape reaches a foot past the tab on either side: at the strip's first and last tab the feet are
// drawn whole, neither the strip nor the bar cutting them off.
TEST_F(ScreenTabsUnderXvfb, TheOuterTabsShapesAreDrawnWhole) {
    auto* window = openWithTwoTabs();
    ASSERT_NE(window, nullptr);
    auto* first = tabs(window)[0]->cornerView();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(tabs(window)[0]->cellState(), WindowTabCellState::highlight);
    EXPECT_EQ(clippingParent(first), nullptr);

    superControl(kKeyN);
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return device->pictureSize() == kSecondScreen; })));
    fadeIn();
    auto* last = tabs(window)[1]->cornerView();
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(tabs(window)[1]->cellState(), WindowTabCellState::highlight);
    EXPECT_EQ(clippingParent(last), nullptr);
}

TEST_F(ScreenTabsUnderXvfb, AVirtualDisplayErrorLeavesBothTabsAndTheCurrentOne) {
    // The first full capture setting of the session is answered with a virtual-display error.
    device->setCaptureSettingErrors({{-5, R"({"error_code":3})"}});
    auto* window = openControlWindowTo(kHomeDevice);
    ASSERT_NE(window, nullptr);
    const QString expected =
        QString::fromStdString(LocalizedTable::formatted("Control.Super.Display.Error.Toast.message", "3"));
    ASSERT_TRUE(waitFor([&] {
        auto* back = window->page()->myToast().toastBackView();
        auto* toast = back ? back->findChild<ToastUI*>() : nullptr;
        return toast && toast->label()->stringValue() == expected;
    }));
    fadeIn();

    using State = WindowTabCellState;
    EXPECT_EQ(window->page()->titleBar()->windowTabView()->viewModel().showingCellModels.size(), 2u);
    ASSERT_THAT(looks(window), testing::ElementsAre(State::highlight, State::normal));
    EXPECT_EQ(tabs(window)[0]->cellModel()->screenModel->screenId, 1);
    EXPECT_EQ(device->pictureSize(), kFirstScreen) << "no screen switch came with the error";
}

// With the connection-state panel open, a new screen list that widens the tab strip moves the signal icon; the
// panel and its arrow move with it.
TEST_F(ScreenTabsUnderXvfb, AnOpenStatePanelFollowsTheSignalIconToItsNewPlace) {
    auto* window = openWithTwoTabs();
    ASSERT_NE(window, nullptr);
    auto page = window->page();
    click(page->titleBar()->connectStateBgView());
    QWidget* panel = page->connectStateInfo();
    ASSERT_TRUE(waitFor([&] { return panel->isVisible(); }));
    const double iconBefore = window->connectStateCenter().x;
    ASSERT_EQ(panel->x(), int(ControlWindowGeometry::statePanelLeft(iconBefore)));

    // A third screen: the device answers with a new list.
    window->connectManager()->controlStreamerModel().createVirtualDisplay([] {});
    ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return tabs(window).size() == 3; })));
    fadeIn();
    const double icon = window->connectStateCenter().x;
    ASSERT_GT(icon, iconBefore);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->x(), int(ControlWindowGeometry::statePanelLeft(icon)));
    QWidget* arrow = page->connectStateInfoTopIcon();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->x(), int(icon - 10));
}

// The current tab's menu opens with its top-left corner at the pointer, whichever tab it is.
TEST_F(ScreenTabsUnderXvfb, ARightClickOpensTheTabsMenuAtThePointerOnEveryTab) {
    auto* window = openWithTwoTabs();
    ASSERT_NE(window, nullptr);
    auto& menu = window->page()->floatingBallNSMenu();
    for (int tab = 0; tab < 2; ++tab) {
        if (tab == 1) {
            superControl(kKeyN);
            ASSERT_TRUE(waitFor(sendingFramesUntil(*device, [&] { return device->pictureSize() == kSecondScreen; })));
            fadeIn();
            ASSERT_EQ(tabs(window)[1]->cellState(), WindowTabCellState::highlight);
        }
        WindowTabCell* cell = tabs(window)[size_t(tab)];
        ASSERT_NE(cell, nullptr);
        const QPoint at = cell->mapToGlobal(QPoint(cell->width() / 3, cell->height() / 2));
        moveToGlobal(at);
        XTestFakeButtonEvent(x11, 3, True, CurrentTime);
        XTestFakeButtonEvent(x11, 3, False, CurrentTime);
        XFlush(x11);
        ASSERT_TRUE(waitFor([&] { return menu.isVisible(); })) << "tab " << tab;
        XvfbApplication::settle(100);
        EXPECT_LE((menu.geometry().topLeft() - at).manhattanLength(), 1)
            << "tab " << tab << ": menu at " << menu.geometry().x() << "," << menu.geometry().y() << ", click at "
            << at.x() << "," << at.y();
        menu.close();
        ASSERT_TRUE(waitFor([&] { return !menu.isVisible(); }));
        XvfbApplication::settle(100);
    }
}

} // namespace

// The tabbed home window's device pages in a real window under a private X server, against DevService's demo
// account, driven by XTest pointer, wheel and key events: renaming through the pop-up by typing and Return,
// removing through the alert, a device in a session that can be neither renamed nor removed, the details pop-up,
// the chooser scrolled by wheel, overlay and knob, and the no-device guide. Screenshots go to
// VELKOR_SCREENSHOT_DIR when it is set.

#include "Common/Popup/CommonPopup.h"
#include "Common/Popup/CommonPopupInput.h"
#include "Common/Popup/CommonPopupPanel.h"
#include "Common/Tools/RemoteImageLoader.h"
#include "Common/UI/CustomLabel.h"
#include "Module/ChooseDevice/View/ChooseMainDeviceCell.h"
#include "Module/ChooseDevice/View/ChooseMainDeviceControlBar.h"
#include "Module/ChooseDevice/View/ChooseMainDeviceScrollView.h"
#include "Module/ChooseDevice/View/ChooseMainDeviceView.h"
#include "Module/ChooseDevice/ViewController/ChooseMainDeviceViewController.h"
#include "Module/DeviceManage/Model/DeviceManageListCellModel.h"
#include "Module/DeviceManage/View/DeviceManageBottomActionView.h"
#include "Module/DeviceManage/View/DeviceManageDetailView.h"
#include "Module/DeviceManage/View/DeviceManageListRows.h"
#include "Module/DeviceManage/View/DeviceManageListView.h"
#include "Module/DeviceManage/View/DeviceManageView.h"
#include "Module/DeviceManage/ViewController/DeviceManageViewController.h"
#include "Module/Home/View/MyConputer/ComputerDetailView.h"
#include "Module/Home/View/MyConputer/EditMyComputerNameView.h"
#include "Module/Home/ViewController/ComputerDetailsViewController.h"
#include "Module/NoDevice/View/NoDeviceStepViews.h"
#include "Module/NoDevice/View/NoDeviceView.h"
#include "Module/NoDevice/ViewController/NoDeviceViewController.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cstdlib>
#include <gmock/gmock.h>

namespace {

// Registration has to happen before the tests run, so it hangs on the initialiser of a constant
// nobody reads. gtest takes ownership of the environment, sets it up before the first test and
// tears it down after the last.
[[maybe_unused]] testing::Environment* const kDesktop = testing::AddGlobalTestEnvironment(new XvfbApplication);

// Puts a bare host controller in a real top-level window and sends it input through a second X
// connection, so that presses and keys reach Qt by way of the X server instead of being posted as
// Qt events. The tests hang their pages on home, either in a pop-up or as child controllers.
class DevicePagesUnderXvfbTest : public APIIntegrationTest {
protected:
    // The account is changed before any page exists, so a page's first request already sees this
    // computer, the open session and the name rows. A failed assertion here makes gtest skip the
    // test body, but TearDown still runs.
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and the test body is not run. TearDown is still called,
        // which is why it begins with the same check.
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
            mac.versionName = "3.2.0";
            mac.details = {{"Model", "Mac mini"}, {"System", "macOS 14"}};
            account.devices.push_back(mac);
            // This computer has a session to the Studio PC open.
            account.devices[0].participants.push_back({"client-self", "dev-mac-self", "This Mac", 4, std::nullopt, 5});
            // The service names the name row as the page's own table does.
            const std::string nameTitle = Localizable::Home::Computer::name();
            // The pointers are looked up after the push_back above, which may move the list's
            // elements. Inserting at the front makes the name row number 0, and the rename test
            // relies on that when it takes shownRows()[0].
            for (auto* device : {account.device("dev-win-01"), account.device("dev-and-01")})
                device->details.insert(device->details.begin(), {nameTitle, device->alias});
        });
        // Sign-in has already talked to the service. Dropping those records lets requestsTo()
        // count only what the pages send.
        sharedDevService().hook().clearRequests();
        // This connection is separate from the one Qt holds and serves only to inject input.
        x11 = XOpenDisplay(XvfbApplication::xvfb->name().c_str());
        ASSERT_NE(x11, nullptr);
        window = std::make_unique<QWidget>();
        window->setWindowTitle("Velkor");
        window->resize(1100, 760);
        // Parented before the window is shown, so the view appears together with it. A view added
        // later needs its own show().
        home->view()->setParent(window.get());
        home->view()->setGeometry(window->rect());
        window->show();
        // Screenshots cut the rectangle from (0, 0) to 1100 by 760 out of the screen, which
        // matches the window only while it sits in the corner.
        window->move(0, 0);
        window->activateWindow();
        settle(500);
    }
    // The pop-up goes first, with time to close, because it was shown over a view inside the
    // window. The device ID is static state and is cleared so that the next test does not inherit
    // it.
    void TearDown() override {
        if (!XvfbApplication::application)
            return;
        if (popup) {
            popup->hide();
            settle(400);
        }
        popup.reset();
        window.reset();
        if (x11)
            XCloseDisplay(x11);
        DeviceInfo::setDeviceID(std::nullopt);
        APIIntegrationTest::TearDown();
    }

    // Qt's events are processed before each look at the predicate, so it sees the effect of input
    // that has just arrived. It gives up after ten seconds of real time, and callers turn the
    // result into an assertion.
    static bool waitFor(const std::function<bool()>& predicate) {
        return testLoop().runUntil(
            [&] {
                QApplication::processEvents();
                return predicate();
            },
            std::chrono::seconds(10));
    }
    // Spins the loop for a short while so the X server's events arrive; animations run on the test clock.
    static void settle(int milliseconds = 300) {
        // The wait is measured in real time and capped at five seconds by the limit below, so a
        // longer request would end early. The longest one here is 600 ms.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        (void)testLoop().runUntil(
            [&] {
                QApplication::processEvents();
                return std::chrono::steady_clock::now() >= until;
            },
            std::chrono::seconds(5));
        // The test clock moves by one second per call, whatever the milliseconds asked for. A
        // click() settles twice and so moves it two seconds; a dragBy() settles seven times and
        // moves it seven. Keep this in mind when a page under test has timers.
        testLoop().advance(1);
        QApplication::processEvents();
    }
    // Both strings must match exactly. Callers wait for a count of 1, so a request sent twice
    // between two looks makes the wait run out instead of passing.
    static size_t requestsTo(const std::string& method, const std::string& path) {
        size_t count = 0;
        for (const auto& request : sharedDevService().hook().requests())
            count += request.method == method && request.path == path ? 1 : 0;
        return count;
    }
    // Qt's global position is passed on as X root pixels, which agree only at a scale factor of
    // one. The -1 stands for the screen the pointer is on.
    void moveTo(QPoint global) {
        XTestFakeMotionEvent(x11, -1, global.x(), global.y(), CurrentTime);
        // Xlib buffers requests, and nothing else on this connection would push them out, so
        // without the flush the event could stay in the buffer while settle() waits.
        XFlush(x11);
        settle(100);
    }
    // The point is in the widget's own coordinates and defaults to its centre. The X server
    // delivers the press to whatever window lies there, so the widget must be uncovered and on the
    // screen.
    void click(QWidget* widget, std::optional<QPoint> at = std::nullopt) {
        moveTo(widget->mapToGlobal(at.value_or(QPoint(widget->width() / 2, widget->height() / 2))));
        XTestFakeButtonEvent(x11, 1, True, CurrentTime);
        XTestFakeButtonEvent(x11, 1, False, CurrentTime);
        XFlush(x11);
        settle(200);
    }
    void dragBy(QWidget* widget, QPoint from, int dx) {
        moveTo(widget->mapToGlobal(from));
        XTestFakeButtonEvent(x11, 1, True, CurrentTime);
        XFlush(x11);
        settle(50);
        // The pointer travels in four steps so that the widget sees a drag and not a single jump.
        // Multiplying before dividing makes the last step land exactly on dx: 200 gives 50, 100,
        // 150 and 200.
        for (int step = 1; step <= 4; ++step)
            moveTo(widget->mapToGlobal(from + QPoint(dx * step / 4, 0)));
        XTestFakeButtonEvent(x11, 1, False, CurrentTime);
        XFlush(x11);
        settle(100);
    }
    // X reports a wheel notch as a press and release of a button, 4 for up and 5 for down. One
    // call is one notch over the widget's centre.
    void wheel(QWidget* widget, unsigned button) {
        moveTo(widget->mapToGlobal(QPoint(widget->width() / 2, widget->height() / 2)));
        XTestFakeButtonEvent(x11, button, True, CurrentTime);
        XTestFakeButtonEvent(x11, button, False, CurrentTime);
        XFlush(x11);
        settle(150);
    }
    // Works for letters, digits and spaces. XStringToKeysym expects key names, so a space is
    // mapped by hand, and punctuation such as a full stop would find no key.
    void type(const std::string& text) {
        for (char c : text) {
            const KeySym sym = c == ' ' ? XK_space : XStringToKeysym(std::string(1, c).c_str());
            const KeyCode code = XKeysymToKeycode(x11, sym);
            // Upper and lower case share one key code, so capitals need Shift held around them.
            // For "Garage" the G is sent as Shift down, g down, g up, Shift up, and the rest as
            // plain keys.
            const bool shift = std::isupper(static_cast<unsigned char>(c));
            const KeyCode shiftCode = XKeysymToKeycode(x11, XK_Shift_L);
            if (shift)
                XTestFakeKeyEvent(x11, shiftCode, True, CurrentTime);
            XTestFakeKeyEvent(x11, code, True, CurrentTime);
            XTestFakeKeyEvent(x11, code, False, CurrentTime);
            if (shift)
                XTestFakeKeyEvent(x11, shiftCode, False, CurrentTime);
        }
        XFlush(x11);
        settle(200);
    }
    void key(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(x11, sym);
        XTestFakeKeyEvent(x11, code, True, CurrentTime);
        XTestFakeKeyEvent(x11, code, False, CurrentTime);
        XFlush(x11);
        settle(200);
    }
    // Does nothing when the variable is unset, so an ordinary run writes no files.
    void screenshot(const QString& name) {
        const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR");
        if (!folder)
            return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        // The whole screen: pop-ups and alerts are windows of their own.
        QApplication::primaryScreen()
            ->grabWindow(0, 0, 0, 1100, 760)
            .save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    // Shows a page in a common pop-up over the host page, as the tabbed home window does.
    void showInPopup(const std::shared_ptr<BaseViewController>& page, QSize size) {
        page->view()->resize(size);
        auto input = std::make_shared<CommonPopupInput>();
        input->customViewController = page;
        input->customView = page->view();
        popup = std::make_shared<CommonPopup>(input);
        popup->show(*home);
        settle(400);
    }

    Display* x11 = nullptr;
    std::unique_ptr<QWidget> window;
    std::shared_ptr<BaseViewController> home = std::make_shared<BaseViewController>();
    std::shared_ptr<CommonPopup> popup;
};

class ManagementUnderXvfbTest : public DevicePagesUnderXvfbTest {
protected:
    DeviceManageView& pageView() const { return *page->deviceManageView(); }
    // Searches the list afresh on each call, so callers see the rows as they are now and should
    // not hold on to an old pointer. Rows of another kind or without a model are passed over, and
    // null means that no device has the alias.
    DeviceManageListCell* row(const std::string& alias) const {
        for (auto* r : pageView().listView()->rows())
            if (auto* cell = dynamic_cast<DeviceManageListCell*>(r);
                cell && cell->cellModel() && cell->cellModel()->deviceData->alias == alias)
                return cell;
        return nullptr;
    }
    // Waits for the view model and the detail title to agree, since a check made between the two
    // would still read the previous device's rows. The assertions end only this helper, not the
    // test that calls it. The row's centre must be in view for the click to reach it.
    void choose(const std::string& alias) {
        ASSERT_NE(row(alias), nullptr) << alias;
        click(row(alias));
        ASSERT_TRUE(waitFor([&] {
            auto selected = page->deviceManageViewModel()->userSelectDevice;
            return selected && selected->alias == alias &&
                   pageView().detailView()->topTitle()->stringValue() == QString::fromStdString(alias);
        }));
        settle(200);
    }
    std::shared_ptr<DeviceManageViewController> page = std::make_shared<DeviceManageViewController>();
};

TEST_F(ManagementUnderXvfbTest, RenameByTypingAndReturnRemoveThroughTheAlertAndASessionLocksBoth) {
    showInPopup(page, DeviceManageViewController::kSize);
    ASSERT_TRUE(waitFor([&] { return row("Travel Laptop") != nullptr; }));
    settle(600);
    screenshot("manage-list");

    choose("Studio PC");
    const auto& rows = pageView().detailView()->shownRows();
    ASSERT_FALSE(rows.empty());
    // SetUp opened the session on the account's first device, which this test expects to be the
    // Studio PC. Row 0 is the name row that SetUp put in front.
    EXPECT_FALSE(rows[0]->editButton()->isEnabled());
    EXPECT_FALSE(pageView().actionView()->deleteButton()->isEnabled());
    EXPECT_TRUE(pageView().actionView()->controlTitle()->isVisible());
    screenshot("manage-in-session");

    choose("Pixel Phone");
    ASSERT_TRUE(pageView().detailView()->shownRows()[0]->editButton()->isEnabled());
    click(pageView().detailView()->shownRows()[0]->editButton());
    ASSERT_TRUE(waitFor([&] { return page->editView() && page->editView()->isVisible(); }));
    settle(300);
    // Without a window manager the pop-up's field may not hold the focus yet; the user's click gives it.
    if (!page->editView()->textInput()->hasFocus())
        click(page->editView()->textInput());
    ASSERT_TRUE(page->editView()->textInput()->hasFocus());
    // End puts the cursor behind the last character, and twenty BackSpaces then empty the field.
    // "Pixel Phone" has 11 characters, so nine presses find nothing left to delete; a name of more
    // than twenty would leave a rest in front of the new text.
    key(XK_End);
    for (int i = 0; i < 20; ++i)
        key(XK_BackSpace);
    type("Garage Phone");
    screenshot("manage-rename-popup");
    // Renders the view itself, whatever may cover it on the screen. The folder exists by now
    // because screenshot() has just created it.
    if (const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR"))
        page->editView()->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/manage-rename-view.png"));
    key(XK_Return);
    // The rename is followed through three places: one request sent, the list showing the new
    // alias, and the service's account holding it.
    ASSERT_TRUE(waitFor([&] { return requestsTo("PUT", "/api/v1/device/dev-and-01") == 1; }));
    ASSERT_TRUE(waitFor([&] { return row("Garage Phone") != nullptr; }));
    EXPECT_EQ(sharedDevService().hook().account().device("dev-and-01")->alias, "Garage Phone");
    screenshot("manage-renamed");

    choose("Living Room TV");
    click(pageView().actionView()->deleteButton());
    QMessageBox* alert = nullptr;
    // The box may be a top-level window or a widget inside the test's window, so both are
    // searched, and hidden boxes are ignored. This code runs only after click() has returned, so
    // the alert must not block in an event loop of its own.
    ASSERT_TRUE(waitFor([&] {
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                alert = box;
        for (auto* box : window->findChildren<QMessageBox*>())
            if (box->isVisible())
                alert = box;
        return alert != nullptr;
    }));
    settle(300);
    screenshot("manage-remove-alert");
    QAbstractButton* confirm = nullptr;
    // The button is found by its localised text because the order of a message box's buttons
    // depends on the platform style.
    for (auto* b : alert->buttons())
        if (b->text() == QString::fromStdString(Localizable::confirm()))
            confirm = b;
    ASSERT_NE(confirm, nullptr);
    click(confirm);
    ASSERT_TRUE(waitFor([&] { return requestsTo("POST", "/api/v1/device/dev-tv-01/unbind") == 1; }));
    ASSERT_TRUE(waitFor([&] { return row("Living Room TV") == nullptr; }));
    settle(300);
    screenshot("manage-removed");
}

TEST_F(DevicePagesUnderXvfbTest, TheDetailsPopupShowsTheServicesRows) {
    auto details = std::make_shared<ComputerDetailsViewController>("dev-win-01");
    showInPopup(details, ComputerDetailsViewController::kSize);
    // The id is one of the two whose details SetUp extends with a name row, so a change there can
    // change the number of rows waited for here.
    ASSERT_TRUE(waitFor([&] { return details->detailView()->rows().size() == 5; }));
    settle(300);
    screenshot("details-popup");
}

TEST_F(DevicePagesUnderXvfbTest, TheChooserScrollsByWheelOverlayAndKnobAndChoosesATile) {
    // Records each id the chooser reports. The test keeps its own shared pointer, so the recorder
    // lives through the whole body however the delegate is held.
    struct Told final : ChooseDeviceDelegate {
        std::vector<std::string> ids;
        void didChooseDevice(const std::shared_ptr<DeviceModel>& d) override { ids.push_back(d->deviceID); }
    };
    auto told = std::make_shared<Told>();
    auto chooser = std::make_shared<ChooseMainDeviceViewController>();
    chooser->delegate = told;
    home->addChildViewController(chooser);
    // Setting a parent hides a widget, and the window is already on the screen, so the explicit
    // show() below is needed.
    chooser->view()->setParent(home->view());
    chooser->view()->setGeometry(home->view()->rect());
    chooser->view()->show();
    auto* view = chooser->chooseView();
    // Without a positive maximum offset the strip has nowhere to go, and the scroll checks below
    // would prove nothing.
    ASSERT_TRUE(waitFor([&] { return view->cells().size() >= 5 && view->maxCanOffset() > 0; }));
    settle(500);
    screenshot("chooser");

    // Wheel down: toward the strip's end.
    wheel(view, 5);
    const double afterWheel = view->scrollX();
    EXPECT_GT(afterWheel, 0);
    // A drag on the overlay to the left shows the strip further toward its start.
    dragBy(view->scrollView(), QPoint(500, 560), -1000);
    EXPECT_EQ(view->scrollX(), afterWheel);
    dragBy(view->scrollView(), QPoint(300, 560), 200);
    EXPECT_GT(view->scrollX(), afterWheel);
    // The knob all the way to the right: the strip's end.
    auto* bar = view->scrollView()->controlBar();
    // The knob's offset is read right before the drag, since the earlier scrolling has moved it.
    // Five pixels further right puts the press on the knob and not on its edge.
    dragBy(bar, QPoint(int(bar->state().currentOffset()) + 5, 2), 200);
    // The scroll position is expected in whole pixels, so a maximum of 412.6 would have to give
    // 413.
    EXPECT_EQ(view->scrollX(), std::lround(view->maxCanOffset()));
    settle(200);
    screenshot("chooser-scrolled");

    // A press on the picture of the first visible online tile chooses it.
    ChooseMainDeviceCell* target = nullptr;
    // Qt still calls a tile visible when it is scrolled out of sight, so the point (200, 100) of
    // the tile must also map into the view. The click below lands 20 pixels under that point.
    for (auto* cell : view->cells())
        if (cell->isVisible() && !cell->offlineMask()->isVisible() &&
            view->rect().contains(view->mapFromGlobal(cell->mapToGlobal(QPoint(200, 100)))))
            target = cell;
    ASSERT_NE(target, nullptr);
    click(target, QPoint(200, 120));
    ASSERT_TRUE(waitFor([&] { return !told->ids.empty(); }));
    EXPECT_EQ(told->ids.front(), *target->cellModel()->deviceId);
}

TEST_F(DevicePagesUnderXvfbTest, TheGuideGoesToItsSecondStepAndBack) {
    auto guide = std::make_shared<NoDeviceViewController>();
    home->addChildViewController(guide);
    guide->view()->setParent(home->view());
    guide->view()->setGeometry(home->view()->rect());
    guide->view()->show();
    auto* view = guide->noDeviceView();
    // Set before step two is shown, because the loading state is checked as soon as the step
    // appears.
    view->stepTwoView()->needStartLoading = true;
    settle(300);
    screenshot("guide-step-one");
    click(view->stepOneView()->nextStepButton());
    settle(300);
    EXPECT_FALSE(view->stepOneView()->isVisible());
    EXPECT_TRUE(view->stepTwoView()->isVisible());
    EXPECT_TRUE(view->stepTwoView()->isLoading());
    screenshot("guide-step-two");
    click(view->stepTwoView()->previousStepButton());
    settle(300);
    EXPECT_TRUE(view->stepOneView()->isVisible());
    EXPECT_FALSE(view->stepTwoView()->isVisible());
    // Called on the whole guide while step two is hidden, and still expected to end that step's
    // loading.
    view->stopAnimations();
    EXPECT_FALSE(view->stepTwoView()->isLoading());
}

} // namespace

// The sign-in, home and control windows as the program builds them (the root-window factories, the home and
// control-window wiring) against DevService, offscreen: only the active window looks active. Its title buttons grey
// out when another window takes over and come back when it is active again; the hover looks of its views stay off
// while it is not active, and a window that closed shows no hover left from before when it comes back.
#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ControlDeviceProgramWiring.h"
#include "AppDelegate/ProgramServicesWindows.h"
#include "AppDelegate/QtShellApplication.h"
#include "AppDelegate/SplitHomeProgramWiring.h"
#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/Storage/KeyValueStorageManager.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/Storage/UserManager.h"
#include "Common/UI/AutoManagedWindowController.h"
#include "Common/UI/CustomOutlineBaseCellView.h"
#include "Common/UI/QtWindowController.h"
#include "Common/UI/SheetAttachment.h"
#include "Common/UI/StandardWindowButtonView.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/View/WindowTab/ControlDeviceTitleBar.h"
#include "Module/ControlDevice/ViewController/ControlDeviceTopViewController.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/Window/ControlDeviceShellWindowController.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/WindowRecordDefaults.h"
#include "Module/FloatingBall/View/FixedFloatingBallView.h"
#include "Module/Login/National/ViewModel/LoginManager.h"
#include "Module/SpiltHome/View/SplitHomeToolbarNormalView.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Module/UIStyleSheet/StartWindowController.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/Reachability.h"
#include "Platform/fake/FakeKeychain.h"
#include "Platform/fake/FakeStatusItem.h"
#include "Quarn/quarn.h"
#include "Resources/AssetImage.h"
#include "Ruvane/ImageButton.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/APITestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char kDevice[] = "dev-active-01";

bool waitFor(const std::function<bool()>& predicate, int seconds = 30) {
    return testLoop().runUntil(
        [&] {
            QApplication::processEvents();
            return predicate();
        },
        std::chrono::seconds(seconds));
}

bool shows(const Ruvane::ImageButton* button, const char* name) {
    return button->image().toImage() == assetImage(name).toImage();
}

void enter(QWidget* view) {
    const QPointF centre = QRectF(view->rect()).center();
    QEnterEvent event(centre, view->mapTo(view->window(), centre), view->mapToGlobal(centre));
    QApplication::sendEvent(view, &event);
}

void leave(QWidget* view) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(view, &event);
}

// The kit's views carry no meta-object of their own, so they are found by their C++ type.
template <class T> std::vector<T*> viewsOf(QWidget* window) {
    std::vector<T*> found;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (auto* view = dynamic_cast<T*>(child))
            found.push_back(view);
    return found;
}

// One view of a window with a hover look: how to find it and whether it shows that look now.
struct HoverProbe {
    std::string name;
    QPointer<QWidget> view;
    std::function<bool()> hovered;
};

enum class Root { signIn, home, control };

struct WindowCase {
    Root root;
    const char* name;
    // Whether the window keeps its zoom button disabled.
    bool zoomDisabled;
};

class ActiveWindowLooks : public APIIntegrationTest, public testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override {
        static const bool windowServices = [] {
            ProgramServicesWindows::install();
            return true;
        }();
        (void)windowServices;
        APIIntegrationTest::SetUp();
        Paths::setRootForTesting(scratch.path());
        Keychain::setShared(keychain);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        setNetworkUp(true);
        Reachability::setProbe([] { return true; });
        ConnectErrorRecord::shared().reset();
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});

        AppDelegateServices services;
        services.userManager = &UserManager::shared();
        services.keyValueStorage = &KeyValueStorageManager::shared();
        SplitHomeProgramWiring::installServices(services);
        shell = std::make_shared<QtShellApplication>();
        delegate = std::make_shared<AppDelegate>(shell, std::move(services));
        AppDelegate::setShared(delegate);
        shell->setDelegate(delegate);
        AutoManagedWindowController::setRegistry(shell.get());
        LoginManager::installRefusedTokenSignOut();
        SplitHomeProgramWiring::connect(delegate);
        ControlDeviceProgramWiring::connect(delegate);
    }

    void TearDown() override {
        other.reset();
        if (delegate) {
            for (const auto& session : std::vector(delegate->controlWindowController))
                if (session)
                    session->close();
            (void)waitFor([&] { return delegate->controlWindowController.empty(); }, 20);
            delegate->closeAllUserWindows({});
            if (delegate->windowController)
                delegate->windowController->close();
        }
        DispatchQueue::global().barrierSync([] {});
        if (device)
            device->leave();
        AutoManagedWindowController::setRegistry(nullptr);
        AppDelegate::setShared(nullptr);
        delegate.reset();
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UserManager::resetSharedForTesting();
        KeyValueStorageManager::resetSharedForTesting();
        Keychain::setShared(nullptr);
        Reachability::setProbe(nullptr);
        Paths::setRootForTesting({});
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }

    BaseWindowController* rootController() const {
        auto* wrapped = dynamic_cast<QtWindowController*>(delegate->windowController.get());
        return wrapped ? wrapped->controller() : nullptr;
    }

    // The window of the case, shown and active, with its title buttons.
    QWidget* open(Root root) {
        if (root == Root::signIn) {
            delegate->setupRootWindow(true);
            auto* start = dynamic_cast<StartWindowController*>(rootController());
            buttons = start ? start->windowButtons() : nullptr;
            window = start ? start->window() : nullptr;
        } else if (root == Root::home) {
            signInUser();
            delegate->setupRootWindow(true);
            auto* home = dynamic_cast<SplitHomeWindowController*>(rootController());
            buttons = home ? home->windowButtons() : nullptr;
            window = home ? home->window() : nullptr;
            // The new features' sheet comes over a new home window once; the user closes it.
            QWidget* shown = window;
            (void)waitFor([shown] { return SheetAttachment::shownSheet(shown) != nullptr; }, 3);
            if (QWidget* sheet = shown ? SheetAttachment::shownSheet(shown) : nullptr)
                sheet->close();
        } else {
            signInUser();
            openControlWindow();
        }
        if (!window)
            return nullptr;
        window->activateWindow();
        EXPECT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
        return window;
    }

    void signInUser() {
        signIn();
        UserManager::shared().token.set(*token);
        UserManager::shared().userID.set(*userID);
    }

    void openControlWindow() {
        WindowRecordDefaults records;
        records.setData(WindowInitLocation(records).recordKey(kDevice), "");
        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, 1280, 720, "Display 1"}};
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));
        auto studio = std::make_shared<DeviceModel>(kDevice, "Studio PC", DeviceStatus::connected,
                                                    std::vector<ParticipantsInfo>{}, "", 1);
        ControlDeviceProgramWiring::openControlWindow(delegate, studio);
        ControlDeviceWindowController* session = nullptr;
        ASSERT_TRUE(waitFor([&] {
            for (const auto& entry : delegate->controlWindowController)
                if (auto* shellEntry = dynamic_cast<ControlDeviceShellWindowController*>(entry.get()))
                    session = shellEntry->controller();
            return session && session->page() && session->window() && session->window()->isVisible();
        }));
        buttons = session->page()->controlTitleBarController().standardButtonsView();
        window = session->window();
    }

    // Another window of the program takes the activation, as a second window beside this one would.
    void activateAnotherWindow() {
        other = std::make_unique<QWidget>();
        other->resize(200, 100);
        other->show();
        other->activateWindow();
        ASSERT_TRUE(waitFor([&] { return other->isActiveWindow() && !window->isActiveWindow(); }));
    }

    void activateAgain() {
        window->activateWindow();
        ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
    }

    // The views of the window whose hover follows the window's activation.
    std::vector<HoverProbe> hoverProbes() const {
        std::vector<HoverProbe> probes;
        for (auto* item : viewsOf<SplitHomeToolbarNormalView>(window)) {
            if (!item->isVisible() || item->isDisable() || item->iconName().isEmpty())
                continue;
            probes.push_back({"toolbar item " + item->iconName().toStdString(), item,
                              [item] { return item->iconName().endsWith("_hover"); }});
        }
        for (auto* cell : viewsOf<CustomOutlineBaseCellView>(window)) {
            if (!cell->isVisible() || cell->isSelected() || !cell->hoverBackgroundColor || !cell->isHoverEnable)
                continue;
            QWidget* content = cell->contentView();
            probes.push_back({"sidebar row", content,
                              [cell] { return cell->shownBackgroundColor() == cell->hoverBackgroundColor; }});
        }
        for (auto* ball : viewsOf<FixedFloatingBallView>(window)) {
            if (!ball->isVisible())
                continue;
            probes.push_back({"docked ball", ball,
                              [ball] { return ball->backgroundColor() == FixedFloatingBallView::hoverColor(); }});
        }
        return probes;
    }

    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    std::shared_ptr<QtShellApplication> shell;
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<SimDevice> device;
    std::unique_ptr<QWidget> other;
    QWidget* window = nullptr;
    StandardWindowButtonView* buttons = nullptr;
};

TEST_P(ActiveWindowLooks, AnInactiveWindowGreysItsTitleButtonsAndShowsNoHover) {
    const WindowCase& which = GetParam();
    ASSERT_NE(open(which.root), nullptr) << which.name;
    ASSERT_NE(buttons, nullptr) << which.name;
    auto all = [&] {
        return std::vector<Ruvane::ImageButton*>{buttons->closeButton(), buttons->miniaturizeButton(),
                                                 buttons->zoomButton()};
    };

    // A hover shown while the window is active ends when it stops being active.
    const auto probes = hoverProbes();
    if (which.root != Root::signIn) {
        EXPECT_FALSE(probes.empty()) << which.name << ": no view with a hover look found";
    }
    for (const auto& probe : probes) {
        enter(probe.view);
        EXPECT_TRUE(probe.hovered()) << which.name << ", " << probe.name << ": no hover in the active window";
    }

    activateAnotherWindow();
    EXPECT_FALSE(buttons->isInKey()) << which.name;
    for (auto* button : all())
        EXPECT_TRUE(shows(button, StandardWindowButtonView::kDisabledImage)) << which.name;
    for (const auto& probe : probes) {
        // A list that rebuilt its rows meanwhile has no hover to keep.
        if (!probe.view)
            continue;
        EXPECT_FALSE(probe.hovered()) << which.name << ", " << probe.name << ": hover kept after deactivation";
        leave(probe.view);
        enter(probe.view);
        EXPECT_FALSE(probe.hovered()) << which.name << ", " << probe.name << ": hover in an inactive window";
        leave(probe.view);
    }

    activateAgain();
    EXPECT_TRUE(buttons->isInKey()) << which.name;
    EXPECT_TRUE(shows(buttons->closeButton(), "common_close_default")) << which.name;
    EXPECT_TRUE(shows(buttons->miniaturizeButton(), "common_min_default")) << which.name;
    if (which.zoomDisabled) {
        EXPECT_TRUE(shows(buttons->zoomButton(), StandardWindowButtonView::kDisabledImage)) << which.name;
        EXPECT_FALSE(buttons->zoomButton()->isEnabled()) << which.name;
    } else {
        EXPECT_TRUE(shows(buttons->zoomButton(), "common_zoom_default")) << which.name;
    }
    for (const auto& probe : hoverProbes()) {
        enter(probe.view);
        EXPECT_TRUE(probe.hovered()) << which.name << ", " << probe.name << ": no hover once active again";
        leave(probe.view);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ActiveWindowLooks,
                         testing::Values(WindowCase{Root::signIn, "sign-in window", true},
                                         WindowCase{Root::home, "home window", true},
                                         WindowCase{Root::control, "control window", false}),
                         [](const testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.root == Root::signIn ? "SignIn"
                                                : info.param.root == Root::home ? "Home"
                                                                                : "Control");
                         });

using ClosedWindowLooks = ActiveWindowLooks;

// Hidden while the pointer was over its title buttons and a toolbar item, the home window comes back without
// their hover looks.
TEST_F(ClosedWindowLooks, AHomeWindowHiddenUnderThePointerComesBackWithoutHover) {
    ASSERT_NE(open(Root::home), nullptr);
    ASSERT_NE(buttons, nullptr);
    const auto probes = hoverProbes();
    ASSERT_FALSE(probes.empty());
    enter(buttons);
    ASSERT_TRUE(shows(buttons->closeButton(), "common_close_hover"));
    for (const auto& probe : probes) {
        enter(probe.view);
        ASSERT_TRUE(probe.hovered()) << probe.name;
    }

    // Hidden as a close hides it where the desktop has a tray (without one a hide or a close minimises it).
    delegate->statusItem = std::make_shared<FakeStatusItem>();
    shell->hide();
    ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }));
    delegate->applicationShouldHandleReopen(shell->hasVisibleWindows());
    ASSERT_TRUE(waitFor([&] {
        testLoop().advance(0.5);
        return window->isVisible();
    }));

    EXPECT_FALSE(shows(buttons->closeButton(), "common_close_hover"));
    EXPECT_FALSE(shows(buttons->miniaturizeButton(), "common_min_hover"));
    for (const auto& probe : probes) {
        if (probe.view) {
            EXPECT_FALSE(probe.hovered()) << probe.name << ": hover left from before the close";
        }
    }
}

} // namespace

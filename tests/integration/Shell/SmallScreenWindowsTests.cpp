// The home window's sheets (the new features, Add Apps, Manage Apps) and the transfer window, opened through the
// program's delegate and wiring on a private X server of a low screen or a high scale, framed by openbox, against
// DevService and a simulated device: every button of each lies on the screen, and the transfer window's title bar
// too. The binary is built once per screen (VELKOR_SCREEN_WIDTH × VELKOR_SCREEN_HEIGHT at VELKOR_SCALE).

#include "AppDelegate/FileTransferProgramWiring.h"
#include "AppDelegate/InterfaceProgramWiring.h"
#include "AppDelegate/ProgramServicesWindows.h"
#include "Common/ControllerRoom/ControllerRoomManager.h"
#include "Common/Storage/FileTransferStoreManager+Models.h"
#include "Common/Storage/FileTransferStoreManager.h"
#include "Common/UI/AutoManagedWindowController.h"
#include "Common/UI/CommonMainButton.h"
#include "Common/UI/KitAccessibility.h"
#include "Module/AddApp/ViewController/AddAppViewController.h"
#include "Module/FileTransfer/ViewController/FileTransferViewController.h"
#include "Module/FileTransfer/ViewModel/FileTransferViewModel.h"
#include "Module/FileTransfer/Window/FileTransferWindowController.h"
#include "Module/Home/View/VersionUpdateMessageAlertView.h"
#include "Module/Home/ViewController/VersionUpdateMessageViewController.h"
#include "Module/ManageApp/ViewController/ManageAppViewController.h"
#include "Module/NowDevice/View/SubViews/NowDeviceAppListView.h"
#include "Module/NowDevice/View/SubViews/NowDeviceAppStartSubCell.h"
#include "Module/NowDevice/ViewController/NowDeviceController.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/Window/SplitHomeWindowController.h"
#include "Ruvane/MacButton.h"
#include "tests/integration/SpiltHome/SpiltHomeProgramUnderXvfb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <X11/keysym.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <typeinfo>

namespace fs = std::filesystem;

namespace {

// The screen of this binary, before the application object exists.
const bool kScreen = [] {
    XvfbApplication::screenWidth = VELKOR_SCREEN_WIDTH;
    XvfbApplication::screenHeight = VELKOR_SCREEN_HEIGHT;
    ::setenv("QT_SCALE_FACTOR", VELKOR_SCALE, 1);
    return true;
}();

// openbox framing the windows, and main.cpp's wiring of the application object, before the first window exists.
class FramingAndProgramWiring final : public testing::Environment {
public:
    void SetUp() override {
        if (!XvfbApplication::application)
            return;
        char program[] = "openbox";
        char* argv[] = {program, nullptr};
        if (posix_spawnp(&manager_, "openbox", nullptr, nullptr, argv, environ) != 0)
            manager_ = -1;
        else
            managed = waitForManager();
        InterfaceProgramWiring::install(*XvfbApplication::application);
        ProgramServicesWindows::install();
    }
    void TearDown() override {
        if (manager_ > 0) {
            kill(manager_, SIGTERM);
            int status = 0;
            waitpid(manager_, &status, 0);
        }
    }

    static inline bool managed = false;

private:
    // A window mapped while the manager still starts may be left as it was.
    static bool waitForManager() {
        Display* display = XOpenDisplay(XvfbApplication::xvfb->name().c_str());
        if (!display)
            return false;
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        bool ready = false;
        for (int attempt = 0; attempt < 200 && !ready; ++attempt) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0;
            unsigned long left = 0;
            unsigned char* data = nullptr;
            ready = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                                       &format, &count, &left, &data) == Success &&
                    count == 1;
            if (data)
                XFree(data);
            if (!ready)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        XCloseDisplay(display);
        return ready;
    }

    pid_t manager_ = -1;
};
[[maybe_unused]] testing::Environment* const kFraming = testing::AddGlobalTestEnvironment(new FramingAndProgramWiring);

std::string describe(const QWidget& widget) {
    std::string name = typeid(widget).name();
    if (!widget.objectName().isEmpty())
        name += " '" + widget.objectName().toStdString() + "'";
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget); button && !button->text().isEmpty())
        name += " \"" + button->text().toStdString() + "\"";
    return name;
}

bool isButton(QWidget& widget) {
    return qobject_cast<QAbstractButton*>(&widget) || dynamic_cast<Ruvane::MacButton*>(&widget) ||
           dynamic_cast<AccessibleControl*>(&widget);
}

// The buttons the window shows (those scrolled out of their list are left to the scroll) whose shown part leaves
// the screen.
std::vector<std::string> buttonsOffTheScreen(QWidget& window) {
    std::vector<std::string> off;
    const QRect screen = window.screen()->geometry();
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->isVisible() || !isButton(*child))
            continue;
        const QRegion shown = child->visibleRegion();
        if (shown.isEmpty())
            continue;
        const QRect onScreen = shown.boundingRect().translated(child->mapToGlobal(QPoint(0, 0)));
        if (!screen.contains(onScreen)) {
            std::ostringstream where;
            where << describe(*child) << " at " << onScreen.x() << "," << onScreen.y() << " " << onScreen.width() << "x"
                  << onScreen.height();
            off.push_back(where.str());
        }
    }
    return off;
}

// A click the widget gets from the toolkit, not the X server: the home window is larger than these screens at its
// fixed size, and the quick-start tiles and links of its lower part lie beyond the screen's edges.
void clickInProcess(QWidget* widget) {
    const QPointF local = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items)
        text += "\n  " + item;
    return text;
}

class SmallScreenWindows : public SpiltHomeProgramUnderXvfbTest {
protected:
    void SetUp() override {
        SpiltHomeProgramUnderXvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!FramingAndProgramWiring::managed)
            GTEST_SKIP() << "no openbox";
        // The first-use notice before the add sheet was confirmed earlier.
        KeyValueStorageManager::shared().showGuideForFirstPinApp.set(true);
        local = scratch.path() / "local";
        fs::create_directories(local);
        FileTransferStoreManager::shared().saveModels<FileTransferStatusListModel>({}, std::nullopt, kHomeDevice);
        KeyValueStorageManager::shared().fileTransLocalPath.set({{kHomeDevice, local.string()}});
        shell->setDelegate(delegate);
        AutoManagedWindowController::setRegistry(shell.get());
        FileTransferProgramWiring::connect(delegate);
    }
    void TearDown() override {
        SpiltHomeProgramUnderXvfbTest::TearDown();
        AutoManagedWindowController::setRegistry(nullptr);
    }
    void closeWindows() override {
        if (delegate) {
            const auto transfers = delegate->fileWindowController;
            for (const auto& window : transfers)
                if (window)
                    window->close();
            (void)waitFor([&] { return delegate->fileWindowController.empty(); }, 20);
            if (auto page = nowPage())
                page->clearPopups();
        }
        SpiltHomeProgramUnderXvfbTest::closeWindows();
    }

    [[nodiscard]] SpiltHomeViewController* homeVC() const {
        auto* root = home();
        return root && root->home() ? root->home()->contentVC().get() : nullptr;
    }
    [[nodiscard]] std::shared_ptr<NowDeviceController> nowPage() const {
        auto* vc = homeVC();
        return vc ? std::dynamic_pointer_cast<NowDeviceController>(vc->contentItem()) : nullptr;
    }
    template <class Sheet> [[nodiscard]] std::shared_ptr<Sheet> sheet() const {
        auto* vc = homeVC();
        if (!vc)
            return nullptr;
        for (const auto& presented : vc->presentedViewControllers())
            if (auto found = std::dynamic_pointer_cast<Sheet>(presented))
                return found;
        return nullptr;
    }
    // A sheet once it hangs still under its window's title area.
    void expectButtonsOnTheScreen(QWidget* sheetWindow, const std::string& what) {
        ASSERT_NE(sheetWindow, nullptr) << what;
        XvfbApplication::settle(500);
        screenshot(sheetWindow->window(), QString::fromStdString(what + ".png"));
        const auto off = buttonsOffTheScreen(*sheetWindow);
        EXPECT_TRUE(off.empty()) << what << ": " << off.size() << " buttons off the screen" << listed(off);
    }

    // The window manager's frame of the window, in the X server's pixels: the window's ancestor that is a child
    // of the root, once it is another window than the window itself.
    [[nodiscard]] std::optional<QRect> managerFrame(QWidget* window) const {
        ::Window current = static_cast<::Window>(window->winId());
        ::Window root = 0;
        for (;;) {
            ::Window parent = 0;
            ::Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(x11, current, &root, &parent, &children, &count))
                return std::nullopt;
            if (children)
                XFree(children);
            if (parent == root || parent == 0)
                break;
            current = parent;
        }
        if (current == static_cast<::Window>(window->winId()))
            return std::nullopt;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(x11, current, &attributes))
            return std::nullopt;
        const int border = attributes.border_width;
        return QRect(attributes.x, attributes.y, attributes.width + 2 * border, attributes.height + 2 * border);
    }

    fs::path local;
};

TEST_F(SmallScreenWindows, TheSheetsAndTheTransferWindowKeepEveryButtonAndTheTitleBarOnTheScreen) {
    delegate->setupRootWindow(true);
    ASSERT_NE(home(), nullptr);

    // The new features' sheet over the new home window, on its first slide (with Learn more).
    ASSERT_TRUE(waitFor([&] {
        auto shown = sheet<VersionUpdateMessageViewController>();
        return shown && shown->view()->isVisible() && shown->alertView().actionButton().isVisible();
    }));
    auto whatsNew = sheet<VersionUpdateMessageViewController>();
    expectButtonsOnTheScreen(whatsNew->view()->window(), "whats-new");
    // Escape closes each sheet, as its Cancel would, wherever that is.
    key(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return sheet<VersionUpdateMessageViewController>() == nullptr; }));

    ASSERT_TRUE(waitFor([&] {
        auto page = nowPage();
        return page && page->appListView() && page->appListView()->numberOfItems() > 1 &&
               page->appListView()->appManagerButton()->isVisible();
    }));
    NowDeviceAppListView& quickStart = *nowPage()->appListView();

    // Manage Apps from its link, then Add Apps from the plus tile that ends the grid.
    clickInProcess(quickStart.appManagerButton());
    ASSERT_TRUE(waitFor([&] {
        auto shown = sheet<ManageAppViewController>();
        return shown && shown->view()->isVisible();
    }));
    auto manage = sheet<ManageAppViewController>();
    expectButtonsOnTheScreen(manage->view()->window(), "manage-apps");
    key(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return sheet<ManageAppViewController>() == nullptr; }));

    auto* plus = quickStart.cell(int(quickStart.numberOfItems()) - 1);
    ASSERT_NE(plus, nullptr);
    clickInProcess(plus);
    ASSERT_TRUE(waitFor([&] {
        auto shown = sheet<AddAppViewController>();
        return shown && shown->view()->isVisible();
    }));
    auto add = sheet<AddAppViewController>();
    ASSERT_TRUE(waitFor([&] { return add->addAppModel().allApps.size() == 10; }));
    expectButtonsOnTheScreen(add->view()->window(), "add-apps");
    key(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return sheet<AddAppViewController>() == nullptr; }));

    // The transfer window, framed: its title bar, the part that moves and closes it, and its buttons on the screen.
    auto deviceModel = std::make_shared<DeviceModel>();
    deviceModel->deviceID = kHomeDevice;
    ControllerRoomManager::shared().currentSelectDeviceId = kHomeDevice;
    ControllerRoomManager::shared().switchTo(kHomeDevice);
    auto* transfer = FileTransferProgramWiring::openFileTransferWindow(
        delegate, HomeDeviceViewModel::controlInput(deviceModel, HomeDeviceViewModel::programWindows(), false));
    ASSERT_NE(transfer, nullptr);
    ASSERT_TRUE(waitFor([&] { return !transfer->contentVC().viewModel()->remoteFileDataSource.empty(); }));
    QWidget* window = transfer->window();
    ASSERT_TRUE(waitFor([&] { return managerFrame(window).has_value(); }))
        << "the window manager did not frame the transfer window";
    XvfbApplication::settle(500);
    const auto frame = managerFrame(window);
    ASSERT_TRUE(frame.has_value());
    // A pixel to spare at the far edges: at 1.5 a frame flush with the screen's edge in points rounds outwards.
    const QRect screen(0, 0, XvfbApplication::screenWidth + 1, XvfbApplication::screenHeight + 1);
    EXPECT_TRUE(screen.contains(*frame)) << "frame at " << frame->x() << "," << frame->y() << " " << frame->width()
                                         << "x" << frame->height() << " pixels";
    EXPECT_GE(frame->top(), 0) << "the title bar is above the screen";
    const auto off = buttonsOffTheScreen(*window);
    EXPECT_TRUE(off.empty()) << "transfer window: " << off.size() << " buttons off the screen" << listed(off);
}

} // namespace

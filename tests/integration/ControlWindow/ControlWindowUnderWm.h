#pragma once

// A control window opened the way the program opens it, on a private X server of 1440 × 900 with openbox framing
// the windows, against DevService and a simulated device. Tests skip when Xvfb or openbox is missing. With
// VELKOR_SCREENSHOT_DIR set, picture grabs are saved.

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/ControlDeviceProgramWiring.h"
#include "AppDelegate/ProgramServicesMenu.h"
#include "AppDelegate/QtShellApplication.h"
#include "Bridge/StreamerManager.h"
#include "Common/ControllerRoom/ConnectErrorRecord.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/Tools/RemoteImageLoader.h"
#include "DevService/DevServiceSignaling.h"
#include "DevService/SimDevice/SimDevice.h"
#include "Module/ControlDevice/ViewController/ControlDeviceViewController.h"
#include "Module/ControlDevice/ViewController/RemoteFrameViewController.h"
#include "Module/ControlDevice/Window/ControlDeviceShellWindowController.h"
#include "Module/ControlDevice/Window/ControlDeviceWindowController.h"
#include "Module/ControlDevice/Window/WindowRecordDefaults.h"
#include "Module/FloatingBall/FloatingBallMenuItemData.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Paths.h"
#include "Platform/Reachability.h"
#include "Quarn/MetalView.h"
#include "Quarn/quarn.h"
#include "tests/Module/ControlDevice/SessionTestSupport.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbDisplay.h"
#include "tests/integration/SimDeviceFrames.h"
#include "tests/support/TiedChild.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

inline constexpr char kDevice[] = "dev-win-01";
inline constexpr int kPictureWidth = 1280;
inline constexpr int kPictureHeight = 720;
// The page's picture area starts under the title bar's 40 points and the 1-point line closing it.
inline constexpr int kTitleBar = 40;
inline constexpr int kPictureTop = kTitleBar + 1;

// Xvfb at 1440 × 900 (unless a test binary asks for another screen) with openbox framing the windows. Tests skip when
// either is missing.
class FramedDesktop final : public testing::Environment {
public:
    void SetUp() override {
        xvfb = std::make_unique<XvfbDisplay>(screenWidth, screenHeight);
        if (!xvfb->isRunning())
            return;
        if (prepareScreen && !prepareScreen(xvfb->name())) {
            xvfb.reset();
            return;
        }
        std::vector<char*> argv;
        for (std::string& word : managerCommand)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        manager_ = spawnTiedChild(argv.data());
        if (manager_ <= 0) {
            manager_ = -1;
            return;
        }
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        application = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override {
        application.reset();
        if (manager_ > 0) {
            kill(manager_, SIGTERM);
            int status = 0;
            waitpid(manager_, &status, 0);
        }
        xvfb.reset();
    }

    // A test binary may make the screen another size, and cut it into monitors before the toolkit starts.
    static inline int screenWidth = 1440;
    static inline int screenHeight = 900;
    static inline bool (*prepareScreen)(const std::string& display) = nullptr;
    // Another window manager than openbox, for a test binary that needs one.
    static inline std::vector<std::string> managerCommand = {"openbox"};

    static inline std::unique_ptr<XvfbDisplay> xvfb;
    static inline std::unique_ptr<QApplication> application;

private:
    pid_t manager_ = -1;
    int argc_ = 1;
    char name_[8] = "velkor";
    char* argv_[2] = {name_, nullptr};
};
[[maybe_unused]] inline testing::Environment* const kFramedDesktop =
    testing::AddGlobalTestEnvironment(new FramedDesktop);

inline bool waitFor(const std::function<bool()>& predicate, int seconds = 30) {
    return testLoop().runUntil(
        [&] {
            QApplication::processEvents();
            return predicate();
        },
        std::chrono::seconds(seconds));
}

inline void settle(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    (void)waitFor([&] { return std::chrono::steady_clock::now() >= until; }, 5);
}

// The synthetic screen 1: red 110 and green 100 everywhere, the white bar that moves across it, or the two blended
// where the scaled bar's edges fall between pixels.
inline bool isPicture(QRgb pixel) {
    const double towardsWhiteByRed = (qRed(pixel) - 110) / 145.0;
    const double towardsWhiteByGreen = (qGreen(pixel) - 100) / 155.0;
    return towardsWhiteByRed > -0.05 && towardsWhiteByGreen > -0.05 &&
           std::abs(towardsWhiteByRed - towardsWhiteByGreen) < 0.06;
}

inline bool isBlack(QRgb pixel) {
    return qRed(pixel) <= 8 && qGreen(pixel) <= 8 && qBlue(pixel) <= 8;
}

// Where the picture lies in the grabbed area, found along the middle row and column.
inline QRect measuredPicture(const QImage& area) {
    const int row = area.height() / 2;
    const int column = area.width() / 2;
    int left = -1, right = -1, top = -1, bottom = -1;
    for (int x = 0; x < area.width(); ++x) {
        if (!isBlack(area.pixel(x, row))) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    for (int y = 0; y < area.height(); ++y) {
        if (!isBlack(area.pixel(column, y))) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return left < 0 || top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

class ControlWindowUnderWmTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        if (!FramedDesktop::application)
            GTEST_SKIP() << "no Xvfb or no openbox";
        APIIntegrationTest::SetUp();
        Paths::setRootForTesting(scratch.path());
        signIn();
        setNetworkUp(true);
        Reachability::setProbe([] { return true; });
        ConnectErrorRecord::shared().reset();
        StreamerManager::share().setVerboseLogHandler([](const std::string&) {});
        RemoteImageLoader::shared().setClient(
            std::make_shared<HTTPClient>(HTTPClient::Options{.extraCAFile = sharedDevService().caFile().string()}));
        WindowRecordDefaults records;
        records.setData(WindowInitLocation(records).recordKey(kDevice), "");

        SimDeviceOptions options;
        options.deviceId = kDevice;
        options.screens = {SimScreen{1, kPictureWidth, kPictureHeight, "Display 1"}};
        device = SimDevice::create(std::move(options));
        ASSERT_TRUE(device->join(DevServiceSignaling::deviceToken(kDevice), {DevServiceSignaling::address("")}));
        ASSERT_TRUE(waitFor([&] { return device->roomState() == ConnectionControlledRoomCreated; }));

        shell = std::make_shared<QtShellApplication>();
        // The main menu's key equivalents as the program installs them.
        AppDelegateServices services;
        ProgramServicesMenu::installServices(services);
        delegate = std::make_shared<AppDelegate>(shell, services);
        AppDelegate::setShared(delegate);
        ControlDeviceProgramWiring::connect(delegate);
    }

    void TearDown() override {
        if (!FramedDesktop::application)
            return;
        if (delegate) {
            for (const auto& session : std::vector(delegate->controlWindowController))
                if (session)
                    session->close();
            (void)waitFor([&] { return delegate->controlWindowController.empty(); }, 20);
        }
        DispatchQueue::global().barrierSync([] {});
        settle(300);
        if (device)
            device->leave();
        AppDelegate::setShared(nullptr);
        delegate.reset();
        shell.reset();
        RemoteImageLoader::shared().setClient(nullptr);
        Reachability::setProbe(nullptr);
        Paths::setRootForTesting({});
        StreamerManager::share().setVerboseLogHandler(nullptr);
        APIIntegrationTest::TearDown();
    }

    [[nodiscard]] ControlDeviceWindowController* session() const {
        for (const auto& entry : delegate->controlWindowController)
            if (auto* shellEntry = dynamic_cast<ControlDeviceShellWindowController*>(entry.get()))
                return shellEntry->controller();
        return nullptr;
    }

    ControlDeviceWindowController* openThroughTheProgram() {
        auto studio = std::make_shared<DeviceModel>(kDevice, "Studio PC", DeviceStatus::connected,
                                                    std::vector<ParticipantsInfo>{}, "", 1);
        ControlDeviceProgramWiring::openControlWindow(delegate, studio);
        EXPECT_TRUE(waitFor([&] { return session() != nullptr; }));
        auto* window = session();
        if (!window)
            return nullptr;
        EXPECT_TRUE(waitFor(sendingFramesUntil(*device, [&] {
            auto* metal = window->remoteFrameViewController().view()->findChild<MetalView*>();
            return window->page() && !window->page()->isFirstDisplay && metal && metal->paintedFrames() > 0;
        })));
        return window;
    }

    // Sends frames until the window's size has stopped changing, then grabs the area under the title bar.
    QImage grabPictureArea(ControlDeviceWindowController* window, const char* name) {
        QWidget* shown = window->window();
        QSize last;
        int stable = 0;
        (void)waitFor(sendingFramesUntil(*device,
                                         [&] {
                                             if (shown->size() == last)
                                                 ++stable;
                                             else
                                                 stable = 0;
                                             last = shown->size();
                                             return stable >= 5;
                                         }),
                      10);
        device->publishFrame();
        settle(400);
        // Taken from the window itself (the toolkit's idea of where the frame put it can lag), less whatever of it
        // lies off the screen.
        const QRect onScreen =
            QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size()).intersected(shown->screen()->geometry());
        // A window taller than the screen can see is cut a little above the screen's edge: where the toolkit
        // places the frame may be off by the manager's border.
        const int cut = onScreen.height() < shown->height() ? 12 : 0;
        const QImage area =
            QGuiApplication::primaryScreen()
                ->grabWindow(shown->winId(), 0, kPictureTop, shown->width(), onScreen.height() - kPictureTop - cut)
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        pictureArea = QSize(shown->width(), shown->height() - kTitleBar);
        if (const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR"); folder && *folder) {
            QDir().mkpath(folder);
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name));
            area.save(QDir(folder).filePath(QStringLiteral("area-") + name));
        }
        return area;
    }

    // The picture fitted into the area, centred, aspect kept; every pixel beside it black.
    // The grab may be cut short at the screen's bottom edge; the picture is placed in the whole area.
    void expectCentredPicture(const QImage& area) const {
        ASSERT_FALSE(area.isNull());
        const QSizeF fitted = QSizeF(kPictureWidth, kPictureHeight).scaled(QSizeF(pictureArea), Qt::KeepAspectRatio);
        // In the grab's coordinates, which start a line lower than the area.
        const QRectF expected(QPointF((pictureArea.width() - fitted.width()) / 2,
                                      (pictureArea.height() - fitted.height()) / 2 - (kPictureTop - kTitleBar)),
                              fitted);
        SCOPED_TRACE("area " + std::to_string(pictureArea.width()) + "x" + std::to_string(pictureArea.height()) +
                     ", grabbed " + std::to_string(area.width()) + "x" + std::to_string(area.height()));
        ASSERT_EQ(area.width(), pictureArea.width());
        const QRect measured = measuredPicture(area);
        ASSERT_FALSE(measured.isNull());
        EXPECT_NEAR(measured.left(), expected.left(), 1.0);
        EXPECT_NEAR(measured.right() + 1, expected.right(), 1.0);
        EXPECT_NEAR(measured.top(), expected.top(), 1.0);
        if (area.height() == pictureArea.height() - (kPictureTop - kTitleBar)) {
            EXPECT_NEAR(measured.bottom() + 1, expected.bottom(), 1.0);
        }
        // Away from the picture's edges (where smoothing blends): picture inside, black outside.
        int wrongInside = 0, wrongOutside = 0;
        const QRectF inner = expected.adjusted(2, 2, -2, -2);
        const QRectF outer = expected.adjusted(-2, -2, 2, 2);
        for (int y = 0; y < area.height(); y += 3) {
            for (int x = 0; x < area.width(); x += 3) {
                const QPointF at(x + 0.5, y + 0.5);
                if (inner.contains(at))
                    wrongInside += isPicture(area.pixel(x, y)) ? 0 : 1;
                else if (!outer.contains(at))
                    wrongOutside += isBlack(area.pixel(x, y)) ? 0 : 1;
            }
        }
        EXPECT_EQ(wrongInside, 0);
        EXPECT_EQ(wrongOutside, 0);
    }

    QSize pictureArea;
    std::shared_ptr<SimDevice> device;
    std::shared_ptr<QtShellApplication> shell;
    std::shared_ptr<AppDelegate> delegate;
};

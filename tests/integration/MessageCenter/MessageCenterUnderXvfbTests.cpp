// The message centre opened from the home window's toolbar item by a real click under a private X server, showing
// DevService's message page. Screenshots go to VELKOR_SCREENSHOT_DIR when it is set.

#include "Module/MessageCenter/View/WebPageHost.h"
#include "Module/MessageCenter/ViewController/BaseWebViewController.h"
#include "Module/MessageCenter/Windows/MessageCenterWindowController.h"
#include "Module/SpiltHome/View/SpiltHomeToolbar.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbDisplay.h"

#include <QApplication>
#include <QDir>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gmock/gmock.h>

namespace {

class DesktopEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        xvfb = std::make_unique<XvfbDisplay>();
        if (!xvfb->isRunning())
            return;
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // The web engine runs as root here only without its sandbox, and without a GPU.
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 1);
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override {
        application.reset();
        xvfb.reset();
    }
    static inline std::unique_ptr<XvfbDisplay> xvfb;
    static inline std::unique_ptr<QApplication> application;

private:
    int argc = 1;
    char name[8] = "velkor";
    char* argv[2] = {name, nullptr};
};
[[maybe_unused]] testing::Environment* const kDesktop = testing::AddGlobalTestEnvironment(new DesktopEnvironment);

class MessageCenterUnderXvfbTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        if (!DesktopEnvironment::application)
            GTEST_SKIP() << "no Xvfb";
        APIIntegrationTest::SetUp();
        signIn();
        x11 = XOpenDisplay(DesktopEnvironment::xvfb->name().c_str());
        ASSERT_NE(x11, nullptr);
        BaseWebViewController::promptWait() = [](const std::function<bool()>& answered) { (void)waitFor(answered); };
        SpiltHomeDeviceData::shared().clearData();
    }
    void TearDown() override {
        if (!DesktopEnvironment::application)
            return;
        if (home && home->messageCenter() && home->messageCenter()->window())
            home->messageCenter()->window()->close();
        settle();
        testLoop().advance(1);
        if (home && home->homeConnectViewModel())
            home->homeConnectViewModel()->closeAll();
        home.reset();
        delete root.data();
        if (x11)
            XCloseDisplay(x11);
        SpiltHomeDeviceData::shared().clearData();
        APIIntegrationTest::TearDown();
    }

    static bool waitFor(const std::function<bool()>& predicate, int seconds = 30) {
        return testLoop().runUntil(
            [&] {
                QApplication::processEvents();
                return predicate();
            },
            std::chrono::seconds(seconds));
    }
    static void settle(int milliseconds = 300) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        (void)waitFor([&] { return std::chrono::steady_clock::now() >= until; }, 5);
    }
    void click(QWidget* widget) {
        const QPoint centre = widget->mapToGlobal(QPoint(widget->width() / 2, widget->height() / 2));
        XTestFakeMotionEvent(x11, -1, centre.x(), centre.y(), CurrentTime);
        XFlush(x11);
        settle(100);
        XTestFakeButtonEvent(x11, 1, True, CurrentTime);
        XTestFakeButtonEvent(x11, 1, False, CurrentTime);
        XFlush(x11);
        settle(150);
    }
    bool pageShows(const std::string& expression) {
        auto* web = home->messageCenter()->contentVC()->webView();
        if (!web)
            return false;
        std::optional<std::string> value;
        bool done = false;
        web->evaluate("String(" + expression + ")", [&](const std::optional<std::string>& v) {
            value = v;
            done = true;
        });
        (void)waitFor([&] { return done; }, 10);
        return value == std::optional<std::string>("true");
    }

    Display* x11 = nullptr;
    QPointer<QWidget> root;
    std::shared_ptr<SpiltHomeViewController> home;
};

TEST_F(MessageCenterUnderXvfbTest, AClickOnTheToolbarItemOpensTheMessagePageInAFixedWindow) {
    home = std::make_shared<SpiltHomeViewController>();
    root = home->view();
    root->resize(921, 680);
    root->move(0, 0);
    home->viewWillAppear();
    // The item is in neither of the toolbar's lists; the test puts it in.
    home->toolbar()->layout().append(SpiltHomeToolbarIdentifier::messageCenter);
    home->toolbar()->reloadItems();
    root->show();
    settle();
    auto* item = home->toolbar()->itemView(SpiltHomeToolbarIdentifier::messageCenter);
    ASSERT_TRUE(item);

    click(item);
    ASSERT_TRUE(waitFor([&] { return home->messageCenter() && home->messageCenter()->window()->isVisible(); }));
    auto* window = home->messageCenter()->window();
    EXPECT_EQ(home->messageCenter()->contentVC()->view()->size(), QSize(680, 680));
    EXPECT_FALSE(window->isResizable());
    ASSERT_TRUE(waitFor([&] { return pageShows("typeof window.messageCenterTest === 'object'"); }));
    settle(700);
    if (const char* folder = std::getenv("VELKOR_SCREENSHOT_DIR")) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        window->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/message-centre.png"));
    }

    // A second click while it is open reloads it and opens no other window.
    const auto* first = home->messageCenter();
    settle(1100);
    click(item);
    EXPECT_EQ(home->messageCenter(), first);
}

} // namespace

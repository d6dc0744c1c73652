// The message centre opened from the home window's toolbar item by a real click under a private X server, showing
// DevService's message page. Screenshots go to VELKOR_SCREENSHOT_DIR when it is set.

#include "Module/MessageCenter/View/WebPageHost.h"
#include "Module/MessageCenter/ViewController/BaseWebViewController.h"
#include "Module/MessageCenter/Windows/MessageCenterWindowController.h"
#include "Module/SpiltHome/View/SpiltHomeToolbar.h"
#include "Module/SpiltHome/ViewController/SpiltHomeViewController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "tests/integration/APITestSupport.h"
#include "tests/integration/ControlEvent/XvfbApplication.h"

#include <QApplication>
#include <QDir>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gmock/gmock.h>

namespace {

[[maybe_unused]] testing::Environment* const kDesktop = testing::AddGlobalTestEnvironment(new XvfbApplication(true));

class MessageCenterUnderXvfbTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        if (!XvfbApplication::application)
            GTEST_SKIP() << "no Xvfb";
        APIIntegrationTest::SetUp();
        signIn();
        x11 = XOpenDisplay(XvfbApplication::xvfb->name().c_str());
        ASSERT_NE(x11, nullptr);
        SpiltHomeDeviceData::shared().clearData();
    }
    void TearDown() override {
        if (!XvfbApplication::application)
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
        return XvfbApplication::waitFor(predicate, seconds);
    }
    static void settle(int milliseconds = 300) { XvfbApplication::settle(milliseconds); }
    void click(QWidget* widget) const { XvfbApplication::click(x11, widget); }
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

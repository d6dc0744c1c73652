// The message centre on the real web engine against DevService's test pages: the prompt() bridge, the toolbar,
// the error view and the window's saved position.

#include "Common/Tools/JsonValue.h"
#include "Common/Tools/WindowPlacementQt.h"
#include "Module/MessageCenter/View/WebPageHost.h"
#include "Module/MessageCenter/ViewController/BaseWebViewController.h"
#include "Module/MessageCenter/Windows/MessageCenterWindow.h"
#include "Module/MessageCenter/Windows/MessageCenterWindowController.h"
#include "Module/SpiltHome/ViewModel/SpiltHomeDeviceData.h"
#include "Platform/Pasteboard.h"
#include "Platform/fake/FakePasteboard.h"
#include "Ruvane/MacButton.h"
#include "tests/integration/APITestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

namespace {

// The page and the service run in other processes and threads: real time, with the main queue pumped too.
bool pumpUntil(const std::function<bool()>& done, int limitMs = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        testLoop().runUntil([] { return false; }, std::chrono::milliseconds(5));
    }
    return true;
}

class MessageCenterPageTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        Pasteboard::setGeneral(pasteboard);
        auto device = std::make_shared<DeviceModel>();
        device->deviceID = "dev-win-01";
        SpiltHomeDeviceData::shared().setCurrentSelectDevice(device);
    }
    void TearDown() override {
        if (controller && controller->window())
            controller->window()->close();
        pumpUntil([] { return false; }, 100);
        testLoop().advance(1);
        SpiltHomeDeviceData::shared().clearData();
        Pasteboard::setGeneral(nullptr);
        APIIntegrationTest::TearDown();
    }

    void openWindow() {
        controller = new MessageCenterWindowController();
        controller->window()->show();
        page = controller->contentVC();
        page->viewDidAppear();
        ASSERT_TRUE(pumpUntil([&] { return value("typeof window.messageCenterTest") == "\"object\""; }));
    }
    // The expression's value as JSON text.
    std::string value(const std::string& expression) {
        std::optional<std::string> text;
        bool done = false;
        if (!page || !page->webView())
            return {};
        page->webView()->evaluate("JSON.stringify(" + expression + ")", [&](const std::optional<std::string>& v) {
            text = v;
            done = true;
        });
        pumpUntil([&] { return done; }, 10000);
        return text.value_or("");
    }
    // What a bridge call answered, parsed.
    JsonValue call(const std::string& name, const std::string& params = "undefined") {
        const auto text = value("messageCenterTest.call('" + name + "', " + params + ")");
        auto outer = JsonValue::parse(text);
        if (!outer || outer->isNull() || !outer->string())
            return nullptr;
        auto inner = JsonValue::parse(*outer->string());
        return inner ? inner.value() : JsonValue();
    }
    static size_t requests(const std::string& path) {
        size_t count = 0;
        for (const auto& request : sharedDevService().hook().requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    QPointer<MessageCenterWindowController> controller;
    std::shared_ptr<BaseWebViewController> page;
    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
};

TEST_F(MessageCenterPageTest, TheBridgeServesThePageOfItsOwnOrigin) {
    openWindow();
    sharedDevService().hook().clearRequests();
    // The ticket is the prompt's own result, the page's script waiting for it.
    const auto first = call("getTicket");
    const auto second = call("getTicket");
    for (const auto& answer : {first, second}) {
        ASSERT_TRUE(answer.member("ticket") && answer.member("ticket")->string()) << value("window.results");
        EXPECT_EQ(*answer.member("code"), JsonValue(0));
    }
    EXPECT_NE(*first.member("ticket"), *second.member("ticket"));
    EXPECT_EQ(requests("/api/v1/user/ticket/for/wvlogin"), 2u);
    EXPECT_EQ(value("window.clientEvents"), "[]") << "nothing is injected into the page later";

    const JsonValue unsupported(JsonValue::Object{{"code", -1002}, {"msg", "unsupported api"}});
    EXPECT_EQ(call("openFile"), unsupported);
    value("messageCenterTest.secondOrigin()");
    ASSERT_TRUE(pumpUntil([&] { return value("window.results.secondOrigin") != ""; }));
    ASSERT_TRUE(pumpUntil([&] { return value("window.results.secondOrigin") != "undefined"; }));
    auto frame = JsonValue::parse(value("window.results.secondOrigin[0]"));
    ASSERT_TRUE(frame && frame->string());
    EXPECT_EQ(JsonValue::parse(*frame->string()).value(), unsupported);
    EXPECT_EQ(requests("/api/v1/user/ticket/for/wvlogin"), 2u) << "the other origin got no ticket";

    EXPECT_EQ(call("onCopy", R"({text: "x"})"), JsonValue(JsonValue::Object{{"code", 0}}));
    EXPECT_EQ(pasteboard->string(), "x");

    const std::string markAll = R"({right_icon: ["markAllMessagesAsRead"]})";
    call("setNavConfig", markAll);
    call("setNavConfig", markAll);
    EXPECT_EQ(std::ranges::count(page->toolbarItems(), "markAllMessagesAsRead"), 1);
    auto* item = page->toolbarItemView(BaseWebViewController::kMarkAll);
    ASSERT_TRUE(item);
    QTest::mouseClick(item, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return value("window.clientEvents") == R"([["markAllMessagesAsRead"]])"; }));

    EXPECT_TRUE(call("onClose").isNull());
    ASSERT_TRUE(pumpUntil([&] { return !controller || !controller->window() || !controller->window()->isVisible(); }));
}

TEST_F(MessageCenterPageTest, ANon200PageOverAnEmptyPageShowsTheErrorView) {
    auto host = std::make_shared<BaseWebViewController>();
    QWidget window;
    window.resize(680, 730);
    host->view()->setParent(&window);
    window.show();
    host->load(sharedDevService().address() + "/message-center/missing");
    ASSERT_TRUE(pumpUntil([&] { return host->isShowingError(); }));

    // A reload tap keeps the view away for a moment, then the still failing page brings it back.
    auto* reload = host->emptyTapControl()->findChild<Ruvane::MacButton*>("reloadButton");
    ASSERT_TRUE(reload);
    QTest::mouseClick(reload, Qt::LeftButton);
    EXPECT_FALSE(host->isShowingError());
    pumpUntil([] { return false; }, 1500);
    EXPECT_FALSE(host->isShowingError()) << "still inside the 0.2 s";
    testLoop().advance(0.2);
    EXPECT_TRUE(host->isShowingError());
}

// A window closed while its page waits for a ticket hides at once; its page stays until the prompt has its answer
// and is released afterwards.
TEST_F(MessageCenterPageTest, AWindowClosedWhileItsTicketIsAwaitedHidesAtOnceAndReleasesItsPageAfterTheAnswer) {
    openWindow();
    sharedDevService().hook().clearRequests();
    sharedDevService().hook().addFault(
        {.kind = DevServiceFault::Kind::delay, .path = "/api/v1/user/ticket/for/wvlogin", .seconds = 60});
    std::weak_ptr<BaseWebViewController> waiting = page;
    WebPageHost* web = page->webView();
    // Only the window holds the page now.
    page.reset();
    web->evaluate("messageCenterTest.call('getTicket')", nullptr);
    ASSERT_TRUE(pumpUntil([] { return sharedDevService().hook().heldRequests() == 1; }));
    controller->window()->close();
    ASSERT_TRUE(pumpUntil([&] { return !controller; }));
    // Past the page's release step: it waits for the answer.
    testLoop().advance(1);
    pumpUntil([] { return false; }, 200);
    ASSERT_FALSE(waiting.expired()) << "the page went while its script waited";
    EXPECT_FALSE(waiting.lock()->webView() == nullptr);

    sharedDevService().hook().releaseDelayed();
    EXPECT_TRUE(pumpUntil([&] { return waiting.expired(); })) << "released once answered";
    EXPECT_EQ(requests("/api/v1/user/ticket/for/wvlogin"), 1u);
    pumpUntil([] { return false; }, 300);
    testLoop().advance(1);
}

// A page of another host in the same page host is served, but gets no ticket and sends no request for one.
TEST_F(MessageCenterPageTest, APageOfAnotherHostGetsNoTicket) {
    page = std::make_shared<BaseWebViewController>();
    QWidget window;
    window.resize(680, 730);
    page->view()->setParent(&window);
    window.show();
    std::string other = sharedDevService().address();
    const auto at = other.find("127.0.0.1");
    ASSERT_NE(at, std::string::npos);
    other.replace(at, 9, "localhost");
    page->load(other + "/message-center");
    ASSERT_TRUE(pumpUntil([&] { return value("typeof window.messageCenterTest") == "\"object\""; }));
    sharedDevService().hook().clearRequests();
    EXPECT_EQ(call("getTicket"), JsonValue(JsonValue::Object{{"code", -1002}, {"msg", "unsupported api"}}));
    EXPECT_EQ(call("onCopy", R"({text: "z"})"), JsonValue(JsonValue::Object{{"code", 0}}));
    EXPECT_EQ(requests("/api/v1/user/ticket/for/wvlogin"), 0u);
}

TEST_F(MessageCenterPageTest, OnlyA200AnswerShowsThePage) {
    auto host = std::make_shared<BaseWebViewController>();
    QWidget window;
    window.resize(680, 730);
    host->view()->setParent(&window);
    window.show();
    host->load(sharedDevService().address() + "/message-center/accepted");
    EXPECT_TRUE(pumpUntil([&] { return host->isShowingError(); }));
    host->load(sharedDevService().address() + "/message-center");
    EXPECT_TRUE(pumpUntil([&] { return !host->isShowingError() && requests("/message-center") == 1; }));
}

TEST_F(MessageCenterPageTest, TheWindowSavesItsFrameForTheDeviceAndRestoresOnlyTheTopLeft) {
    openWindow();
    auto* window = controller->window();
    EXPECT_EQ(page->view()->size(), QSize(680, 680));
    EXPECT_FALSE(window->isResizable());
    // Back from the Dock, the page is fetched anew.
    sharedDevService().hook().clearRequests();
    window->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    window->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(pumpUntil([] { return requests("/message-center") == 1; }));

    window->move(140, 120);
    pumpUntil([] { return false; }, 200);
    const QPoint saved = window->pos();
    window->close();
    pumpUntil([&] { return !controller; });
    const auto record =
        WindowInitLocation(*std::make_unique<WindowRecordDefaults>()).loadMessageCenterWindow("dev-win-01");
    ASSERT_TRUE(record) << "saved under deviceLastWindowInfodev-win-01MessageCenterWindowInfo";

    controller = new MessageCenterWindowController();
    controller->restoreWindowPosition();
    EXPECT_EQ(controller->window()->pos(), saved);
    EXPECT_EQ(controller->window()->size(), QSize(680, 680 + BaseWebViewController::kToolbarHeight));

    // Closed in full screen: the earlier frame stays.
    controller->isFullScreen = true;
    controller->window()->move(400, 300);
    controller->window()->close();
    pumpUntil([&] { return !controller; });
    controller = new MessageCenterWindowController();
    controller->restoreWindowPosition();
    EXPECT_EQ(controller->window()->pos(), saved);
}

} // namespace

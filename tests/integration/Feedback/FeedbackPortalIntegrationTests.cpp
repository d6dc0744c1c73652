/*
 * Runs the feedback portal's page in a real web engine against DevService and checks both sides of
 * the bridge between page and program. Most tests open the portal, start a script in the page and
 * poll the results its callbacks leave behind, while the host object and the scripted file panels
 * supply the answers and record the reports. Whatever a step depends on, such as a token, a fault
 * or a panel's answer, has to be set before the script or load that uses it. Page and service run
 * in real time, but the load time-out follows the test clock, which the tests advance by hand.
 */
#include "Common/Tools/JsonValue.h"
#include "Quillet/Classes/WebView/FeedbackWebViewController.h"
#include "tests/integration/Feedback/FeedbackTestSupport.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace Quillet;

namespace {

// File panels that answer at once with what the test put in.
class ScriptedPanels final : public FeedbackWindow {
public:
    // An empty optional answers as a user who cancelled the panel. The value is read when the
    // panel is opened, so a test may change it between two scripts.
    std::optional<std::vector<std::filesystem::path>> open;
    std::optional<std::filesystem::path> save;
    void beginOpenPanel(const OpenPanelOptions&,
                        std::function<void(std::optional<std::vector<std::filesystem::path>>)> done) override {
        // The answer comes before beginOpenPanel returns, so the caller's completion runs inside
        // its own call. The options are ignored.
        done(open);
    }
    void beginSavePanel(const SavePanelOptions&,
                        std::function<void(std::optional<std::filesystem::path>)> done) override {
        done(save);
    }
};

// Runs the Qt event loop and the main queue together until the condition holds (real time: the page and the
// service work in other processes and threads).
bool pumpUntil(const std::function<bool()>& done, int limitMs = 30000) {
    // The condition is looked at before the limit, so one that already holds returns true without
    // processing any events. With a condition that never holds, the function is simply a wait of
    // limitMs.
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // A predicate that is always false makes this a slice of about 5 ms for the main queue.
        // Together with the 20 ms allowed to Qt above, neither loop can starve the other for long.
        testLoop().runUntil([] { return false; }, std::chrono::milliseconds(5));
    }
    return true;
}

// Gives each test a fresh service, host and Quillet instance. The host acts as both data source
// and delegate, so one object supplies the token and log files and also collects the load reports
// and events.
class FeedbackPortalIntegrationTest : public testing::Test {
protected:
    // The service is reset before its address is read, and the token is made from that address
    // because it decides where the portal is looked for. Replacing the shared Quillet drops what
    // an earlier test set on it, such as clientExtraInfo.
    void SetUp() override {
        resetDevService();
        DevServiceFeedback::reset();
        address = sharedDevService().address();
        host->token = DevServiceFeedback::makeFeedbackToken(address);
        Quillet::Quillet::shared() = std::make_shared<Quillet::Quillet>();
        Quillet::Quillet::shared()->dataSource = host;
        Quillet::Quillet::shared()->delegate = host;
        Quillet::Quillet::shared()->setUploadManager(std::make_shared<FeedbackUploadManager>());
    }
    // The web view is destroyed while the host and the panels it was given are still alive.
    void TearDown() override { portal.reset(); }

    // For tests that need a working page; those that expect a failed load build the controller
    // themselves. A failed assertion here leaves only this helper, and the calling test goes on.
    void openPortal() {
        portal.reset(makeFeedbackViewController(FeedbackPath::home(), Qt::white, Qt::white,
                                                FeedbackPageTheme::autoTheme, std::nullopt, QRect(0, 0, 716, 508)));
        // Set before the page is shown, so no script can ask for a panel before there is one to
        // answer.
        portal->setPanelWindow(panels);
        portal->show();
        ASSERT_TRUE(pumpUntil([&] { return !host->firstLoads.empty(); }));
        // The host's report alone does not prove that the page's own script has run, so the text
        // the page writes about itself is awaited too.
        ASSERT_TRUE(pumpUntil([&] { return pageValue("document.getElementById('state').textContent") == "loaded"; }));
    }

    // What the page evaluates the expression to, as JSON text.
    std::string pageValue(const std::string& expression) {
        // The script's result arrives later through a callback, so this waits up to five seconds
        // and gives an empty text if nothing came. An undefined value also ends as an empty text,
        // because JSON.stringify returns undefined for it.
        std::optional<std::string> value;
        portal->webView()->runJavaScript(QStringLiteral("JSON.stringify(%1)").arg(QString::fromStdString(expression)),
                                         [&](const QVariant& result) { value = result.toString().toStdString(); });
        pumpUntil([&] { return value.has_value(); }, 5000);
        auto text = value.value_or("");
        auto parsed = JsonValue::parse(text);
        // Strings lose their quotes and everything else stays JSON: "loaded" comes back as loaded,
        // and the number 3 as 3. A page string "3" and the number 3 therefore look the same to the
        // caller.
        return parsed && parsed->string() ? *parsed->string() : text;
    }
    // Returns without waiting and reports no script error. What the script did has to be seen
    // through waitForResult() or the host.
    void run(const std::string& script) { portal->webView()->runJavaScript(QString::fromStdString(script)); }

    // The arguments the page's callback received, once it has been called.
    std::optional<JsonValue> waitForResult(const std::string& callback) {
        // Only an array counts, so the missing entry of a callback not yet called keeps the poll
        // going, while a call without arguments gives an empty array and is found. Nothing here
        // removes old entries, which is why each step waits on a callback name of its own. An
        // empty result means that the time ran out.
        std::optional<JsonValue> found;
        pumpUntil([&] {
            auto text = pageValue("window.results[" + std::string("'") + callback + "']");
            auto parsed = JsonValue::parse(text);
            if (parsed && parsed->array())
                found = *parsed;
            return found.has_value();
        });
        return found;
    }

    std::string address;
    std::shared_ptr<TestFeedbackHost> host = std::make_shared<TestFeedbackHost>();
    std::shared_ptr<ScriptedPanels> panels = std::make_shared<ScriptedPanels>();
    // Declared after the host and the panels, so it is destroyed before them even without
    // TearDown.
    std::unique_ptr<FeedbackWebViewController> portal;
    ScratchFolder folder;
};

TEST_F(FeedbackPortalIntegrationTest, LoadsTheMainPageWithItsCookies) {
    openPortal();
    EXPECT_EQ(host->firstLoads.front(), address + "/portal/main");
    EXPECT_EQ(portal->webPageRequest(), address + "/portal/main");
    std::optional<DevServiceRecordedRequest> page;
    // No break, so the last request for the page is the one kept. It is copied because the list
    // belongs to the service.
    for (const auto& request : sharedDevService().hook().requests()) {
        if (request.path == "/portal/main")
            page = request;
    }
    ASSERT_TRUE(page);
    const auto cookie = page->headers.at("cookie");
    EXPECT_NE(cookie.find("FB-Authorization=" + *host->token), std::string::npos);
    EXPECT_NE(cookie.find("FB-Nav=1"), std::string::npos);
    // Follows from the autoTheme that openPortal() passes in.
    EXPECT_NE(cookie.find("FB-PageTheme=auto"), std::string::npos);
    // The page's own load report arrives as a successful page load of the home route.
    ASSERT_TRUE(pumpUntil([&] { return !host->events.empty(); }));
    const auto* loaded = std::get_if<FeedbackEvent::PageLoadResult>(&host->events.front().value);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->path.kind(), FeedbackPath::Kind::home);
    EXPECT_FALSE(loaded->failure);
}

TEST_F(FeedbackPortalIntegrationTest, AnAnswerOtherThan200IsNotShownAndFailsTheFirstLoad) {
    // Both rounds use one fixture, so the host's records are cleared at the start and the fault at
    // the end. Otherwise the 500 round could be judged by what the 404 round left.
    for (const int status : {404, 500}) {
        host->firstLoads.clear();
        host->events.clear();
        sharedDevService().hook().addFault(
            {DevServiceFault::Kind::reply, "/portal/main", 0, status, "<html><body>not here</body></html>"});
        portal.reset(makeFeedbackViewController(FeedbackPath::home(), Qt::white, Qt::white,
                                                FeedbackPageTheme::autoTheme, std::nullopt, QRect(0, 0, 716, 508)));
        portal->show();
        ASSERT_TRUE(pumpUntil([&] { return !host->firstLoads.empty() && !host->events.empty(); })) << status;
        // Exactly one entry without an address: the first load was reported once, as failed.
        EXPECT_EQ(host->firstLoads, (std::vector<std::optional<std::string>>{std::nullopt})) << status;
        EXPECT_FALSE(portal->isShowingPage()) << status;
        const auto* loaded = std::get_if<FeedbackEvent::PageLoadResult>(&host->events.front().value);
        ASSERT_NE(loaded, nullptr) << status;
        ASSERT_TRUE(loaded->failure) << status;
        EXPECT_EQ(loaded->failure->code(), status);
        EXPECT_NE(loaded->failure->description().find(std::to_string(status)), std::string::npos);
        sharedDevService().hook().clearFaults();
    }
}

TEST_F(FeedbackPortalIntegrationTest, AnUnreachablePortalFailsWithTheEnginesErrorAndShowsNoErrorView) {
    // A portal address where nothing listens.
    host->token = DevServiceFeedback::makeFeedbackToken("https://127.0.0.1:9");
    portal.reset(makeFeedbackViewController(FeedbackPath::home(), Qt::white, Qt::white, FeedbackPageTheme::autoTheme,
                                            std::nullopt, QRect(0, 0, 716, 508)));
    portal->show();
    ASSERT_TRUE(pumpUntil([&] { return !host->firstLoads.empty() && !host->events.empty(); }));
    EXPECT_EQ(host->firstLoads, (std::vector<std::optional<std::string>>{std::nullopt}));
    const auto* loaded = std::get_if<FeedbackEvent::PageLoadResult>(&host->events.front().value);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->failure);
    // The navigation's own error, not one fixed text.
    EXPECT_NE(loaded->failure->description().find("ERR_"), std::string::npos) << loaded->failure->description();
    EXPECT_FALSE(portal->isShowingError());
}

// A portal page that never answers is given up after 30 s on the program's clock: the load is stopped and ends as
// the first load's failure, with the time-out as its error.
TEST_F(FeedbackPortalIntegrationTest, AStalledPageEndsAsAFailedLoadAfterThirtySeconds) {
    // The delay is far longer than the 30 s limit, so the service's answer cannot arrive before
    // the time-out.
    sharedDevService().hook().addFault({DevServiceFault::Kind::delay, "/portal/main", 3600});
    portal.reset(makeFeedbackViewController(FeedbackPath::home(), Qt::white, Qt::white, FeedbackPageTheme::autoTheme,
                                            std::nullopt, QRect(0, 0, 716, 508)));
    portal->show();
    const auto asked = [] {
        const auto requests = sharedDevService().hook().requests();
        return std::any_of(requests.begin(), requests.end(),
                           [](const DevServiceRecordedRequest& request) { return request.path == "/portal/main"; });
    };
    // The clock may be moved only once the load is under way and the service has received the
    // request. Advancing earlier could pass before the time-out has started to count.
    ASSERT_TRUE(pumpUntil([&] { return portal->webPageRequest() && portal->webView()->isLoading() && asked(); }));

    // Moves the clock to 29 s, one second short of the limit. The 300 ms of real time that follow
    // let a failure that came too early reach the host before the checks.
    testLoop().advance(FeedbackWebViewController::kPageRequestTimeout - 1);
    pumpUntil([] { return false; }, 300);
    EXPECT_TRUE(host->firstLoads.empty()) << "gave up early";
    EXPECT_TRUE(portal->webView()->isLoading());

    // Brings the total to 30.5 s, just past the limit.
    testLoop().advance(1.5);
    ASSERT_TRUE(pumpUntil([&] { return !host->firstLoads.empty() && !host->events.empty(); }));
    EXPECT_FALSE(portal->webView()->isLoading());
    EXPECT_EQ(host->firstLoads, (std::vector<std::optional<std::string>>{std::nullopt}));
    const auto* loaded = std::get_if<FeedbackEvent::PageLoadResult>(&host->events.front().value);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->failure);
    EXPECT_EQ(loaded->failure->code(), FeedbackWebViewController::kTimedOutErrorCode);
    EXPECT_EQ(loaded->failure->description(), "The request timed out.");
    EXPECT_FALSE(portal->isShowingError()) << "a failed load shows no error view";
    // The fault is removed before the held request is let go, so nothing stays waiting in the
    // service after the test.
    sharedDevService().hook().clearFaults();
    sharedDevService().hook().releaseDelayed();
}

// The page's web content process ends; the reload that follows stalls and is given up after 30 s like any load.
TEST_F(FeedbackPortalIntegrationTest, AStalledReloadAfterTheWebContentProcessEndedFailsAfterThirtySeconds) {
    openPortal();
    auto* view = qobject_cast<QWebEngineView*>(portal->webView()->widget());
    ASSERT_NE(view, nullptr);
    const qint64 renderer = view->page()->renderProcessPid();
    // Qt gives 0 when there is no render process, and kill() with 0 would signal the test's whole
    // process group. This must therefore stay a fatal assertion ahead of the kill.
    ASSERT_GT(renderer, 0);
    host->events.clear();
    // Added after the portal has opened normally and before the process is killed, so that it is
    // the reload that stalls.
    sharedDevService().hook().addFault({DevServiceFault::Kind::delay, "/portal/main", 3600});
    // Opening the portal already requested this path, so the number of requests so far is captured
    // and only later ones are searched. This relies on the record not being cleared in between.
    const auto asked = [before = sharedDevService().hook().requests().size()] {
        const auto requests = sharedDevService().hook().requests();
        return std::any_of(requests.begin() + std::ptrdiff_t(before), requests.end(),
                           [](const DevServiceRecordedRequest& request) { return request.path == "/portal/main"; });
    };
    // The engine's own child process of this test.
    ASSERT_EQ(::kill(pid_t(renderer), SIGKILL), 0);
    ASSERT_TRUE(pumpUntil([&] { return portal->webView()->isLoading() && asked(); }));

    testLoop().advance(FeedbackWebViewController::kPageRequestTimeout - 1);
    pumpUntil([] { return false; }, 300);
    EXPECT_TRUE(portal->webView()->isLoading()) << "gave up early";

    testLoop().advance(1.5);
    // All events since the clearing are searched, because the time-out need not be the first one
    // reported.
    const auto timedOut = [&] {
        return std::any_of(host->events.begin(), host->events.end(), [](const auto& event) {
            const auto* loaded = std::get_if<FeedbackEvent::PageLoadResult>(&event.value);
            return loaded && loaded->failure &&
                   loaded->failure->code() == FeedbackWebViewController::kTimedOutErrorCode;
        });
    };
    // Not fatal, so the fault and the held request below are cleaned up even when the time-out
    // never comes.
    EXPECT_TRUE(pumpUntil(timedOut)) << "the stalled reload never failed";
    EXPECT_FALSE(portal->webView()->isLoading());
    sharedDevService().hook().clearFaults();
    sharedDevService().hook().releaseDelayed();
}

TEST_F(FeedbackPortalIntegrationTest, TokenIsFetchedAnewForThePage) {
    openPortal();
    // Loading the portal may itself have asked for a token, so the count is compared with its
    // value at this point.
    const int before = host->tokenRequests;
    run("portalTest.getToken()");
    auto result = waitForResult("cb.tokenOk");
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, JsonValue(JsonValue::Array{JsonValue(*host->token)}));
    EXPECT_EQ(host->tokenRequests, before + 1);

    // From here on the host has no token to give. The script names its own callbacks, and the
    // error one is expected with the single argument 0.
    host->token.reset();
    run("portalTest.getToken('onOk', 'onErr')");
    auto failure = waitForResult("onErr");
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, JsonValue(JsonValue::Array{JsonValue(0)}));
}

TEST_F(FeedbackPortalIntegrationTest, LogFilesAreUploadedAndListed) {
    openPortal();
    auto log = writeFile(folder.path() / "velkor.log", "first line\nsecond line\n");
    host->logFiles = {std::make_shared<FeedbackLogFile>("velkor.log", fileURLText(log.string()))};
    run("portalTest.uploadLogs()");
    auto result = waitForResult("cb.logOk");
    ASSERT_TRUE(result);
    // The callback's first argument is the list of uploaded files. The reference points into
    // result, which has to stay alive as long as records is used.
    const auto& records = *result->array()->front().array();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(*records[0].member("show_name")->string(), "velkor.log");
    const auto stored = DevServiceFeedback::storedFiles();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(*records[0].member("url")->string(), stored[0].url);
    // The upload is marked as gzip, yet the body equals the plain text, so storedFiles() gives it
    // unpacked.
    EXPECT_EQ(stored[0].body, "first line\nsecond line\n");
    EXPECT_EQ(stored[0].headers.at("content-encoding"), "gzip");
    // The host's report travels apart from the page's callback and may come later. A report that
    // tests as false means that the upload had no failure.
    ASSERT_TRUE(pumpUntil([&] { return !host->uploadReports.empty(); }));
    EXPECT_FALSE(host->uploadReports.front());
}

TEST_F(FeedbackPortalIntegrationTest, PickedPictureIsUploadedAndDescribed) {
    openPortal();
    // Set before the script runs, because the panel answers the moment it is opened.
    panels->open = std::vector<std::filesystem::path>{writeFile(folder.path() / "shot.png", "PNGDATA")};
    run("portalTest.uploadMedia('image')");
    auto result = waitForResult("cb.mediaOk");
    ASSERT_TRUE(result);
    const auto& args = *result->array();
    ASSERT_EQ(args.size(), 3u);
    const auto& media = args[0].array()->front();
    EXPECT_EQ(*media.member("name")->string(), "shot.png");
    EXPECT_EQ(*media.member("type")->string(), "image");
    // "PNGDATA" is seven bytes long.
    EXPECT_EQ(*media.member("fsize")->integer(), 7);
    EXPECT_EQ(*media.member("url")->string(), DevServiceFeedback::storedFiles().at(0).url);
    EXPECT_EQ(args[1], JsonValue(0));
    EXPECT_EQ(args[2], JsonValue(1));

    // Without a choice the panel reports a cancel, which reaches the page through the error
    // callback with the argument 1.
    panels->open.reset();
    run("portalTest.uploadMedia('video')");
    auto cancelled = waitForResult("cb.mediaErr");
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(*cancelled, JsonValue(JsonValue::Array{JsonValue(1)}));
}

TEST_F(FeedbackPortalIntegrationTest, EventsNativePagesAndExtraInformation) {
    openPortal();
    run("portalTest.event('feedback_success', {type: 'add', id: 3})");
    // Other events, such as the page's load report, may already be in the list, so any position is
    // accepted.
    ASSERT_TRUE(pumpUntil([&] {
        return std::any_of(host->events.begin(), host->events.end(), [](const FeedbackEvent& e) {
            return std::holds_alternative<FeedbackEvent::FeedbackSuccess>(e.value);
        });
    }));

    run("portalTest.nativePage()");
    auto notImplemented = waitForResult("cb.notImplemented");
    ASSERT_TRUE(notImplemented);
    // The callback is called without arguments. waitForResult() still finds it, since an empty
    // array counts as a result.
    EXPECT_TRUE(notImplemented->array()->empty());

    // Both sources give log_collect_id and the value in clientExtraInfo wins, so the page gets
    // "c-42"; device exists only in the host's map and is passed through as "mac". Each key
    // reaches the page with the prefix Fb-Extra-Info-.
    host->extra = {{"log_collect_id", JsonValue("from host")}, {"device", JsonValue("mac")}};
    Quillet::Quillet::shared()->clientExtraInfo = {{"log_collect_id", JsonValue("c-42")}};
    run("portalTest.extraInfo()");
    auto extra = waitForResult("cb.extraOk");
    ASSERT_TRUE(extra);
    const auto& args = *extra->array();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(*args[0].member("Fb-Extra-Info-log_collect_id")->string(), "c-42");
    EXPECT_EQ(*args[0].member("Fb-Extra-Info-device")->string(), "mac");
    EXPECT_TRUE(args[1].object()->empty());
}

TEST_F(FeedbackPortalIntegrationTest, DownloadSavesWhereTheUserChose) {
    openPortal();
    auto stored = DevServiceFeedback::makeUploadToken();
    // A file of the service to fetch: put one there first.
    auto log = writeFile(folder.path() / "x.log", "x");
    host->logFiles = {std::make_shared<FeedbackLogFile>("x.log", fileURLText(log.string()))};
    run("portalTest.uploadLogs()");
    ASSERT_TRUE(waitForResult("cb.logOk"));
    // The log upload above exists only to give the service a file with an address. Waiting for its
    // callback first ensures that there is an entry to read.
    const auto url = DevServiceFeedback::storedFiles().at(0).url;

    panels->save = folder.path() / "saved.gz";
    run("portalTest.download('" + url + "', 'x.gz')");
    ASSERT_TRUE(waitForResult("cb.downloadOk"));
    // The saved file is compared with the body the service holds, so a cut or altered download
    // fails here.
    EXPECT_EQ(readFile(folder.path() / "saved.gz"), DevServiceFeedback::storedFiles().at(0).body);

    // The same download again with a cancelled save panel. It must end in the cancel callback,
    // which is separate from the one for success.
    panels->save.reset();
    run("portalTest.download('" + url + "', 'x.gz')");
    ASSERT_TRUE(waitForResult("cb.downloadCancel"));
}

} // namespace

// The main screen's size and scale as the program hands them to its libraries, on a screen of twice the density
// (the whole binary runs under QT_SCALE_FACTOR=2), against DevService.

#include "AppDelegate/InterfaceProgramWiring.h"
#include "AppDelegate/ProgramServices.h"
#include "BuildSettings.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Common/Tools/JsonValue.h"
#include "Common/Tools/RemoteImageLoader.h"
#include "DevService/AnalyticsEndpoints.h"
#include "DevService/FeedbackEndpoints.h"
#include "Module/NowDevice/View/SubViews/NowDeviceDesktopView.h"
#include "Pindle/Base/PindleAppConfig.h"
#include "Pindle/Core/NetworkManager.h"
#include "Pindle/Core/Pindle.h"
#include "Pindle/Core/PindleEvent.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeychain.h"
#include "Quillet/FeedbackApi.h"
#include "Quillet/FeedbackTokenInfo.h"
#include "tests/integration/APITestSupport.h"

#include <QApplication>
#include <QScreen>
#include <cstdlib>
#include <gmock/gmock.h>

namespace {

// Before the application object of the test run exists.
[[maybe_unused]] const bool kTwiceTheDensity = [] { return ::setenv("QT_SCALE_FACTOR", "2", 1) == 0; }();

// Each test runs signed in, with its own folders and a fake keychain, and compares what DevService
// recorded with `points`, the primary screen's size that SetUp reads.
class ProgramScreen : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        // Folders and keychain are replaced before signIn() and install(), so whatever those two
        // reach through Paths or Keychain is already the test's own.
        Paths::setRootForTesting(scratch.path());
        Keychain::setShared(keychain);
        signIn();
        InterfaceProgramWiring::install(*qApp);
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        // pixels() multiplies by a fixed 2, so any other ratio would make its expected text wrong;
        // the test stops here instead.
        ASSERT_EQ(screen->devicePixelRatio(), 2.0);
        // Qt gives the geometry in device-independent units: a screen of 1600x1200 pixels at ratio
        // 2 yields points of 800x600.
        points = screen->geometry().size();
    }
    void TearDown() override {
        // Both replacements are process-wide and would outlive the fixture. googletest also runs
        // TearDown after a failed assertion in SetUp, so they are undone then too.
        Keychain::setShared(nullptr);
        Paths::setRootForTesting({});
        APIIntegrationTest::TearDown();
    }

    // Copies of the recorded requests with exactly this path, in recorded order; empty while none
    // has come, which lets a wait poll it.
    std::vector<DevServiceRecordedRequest> requestsTo(std::string_view path) const {
        std::vector<DevServiceRecordedRequest> found;
        for (const auto& request : sharedDevService().hook().requests())
            if (request.path == path)
                found.push_back(request);
        return found;
    }
    // Points of 800x600 give "1600x1200".
    std::string pixels() const {
        return std::to_string(points.width() * 2) + "x" + std::to_string(points.height() * 2);
    }

    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    QSize points;
};

TEST_F(ProgramScreen, AnAnalyticsBatchCarriesTheScreenInPixelsAndPoints) {
    Pindle::Pindle::turnOffExceptionHandler();
    Pindle::Pindle::resetForTesting();
    ProgramServices::shareHTTPClient();
    std::vector<std::string> log;
    Pindle::Pindle::setup(BuildSettings::kAnalyticsAppKey, false, 4, false);
    Pindle::Pindle::appConfig()->setCustomLogger([&log](const std::string& line) { log.push_back(line); });
    Pindle::Pindle::debugUpdate(BuildSettings::kAnalyticsAppKey, sharedDevService().address());
    // The predicate runs repeatedly. exchange(true) returns the flag's former value, so a fetch
    // starts only when none is marked as under way, and polling does not pile up requests.
    ASSERT_TRUE(testLoop().runUntil([] {
        if (!Pindle::Pindle::projectConfig() && !Pindle::Pindle::status().isRequestingProjectConfig.exchange(true))
            Pindle::NetworkManager::getConfig(false, BuildSettings::kAnalyticsAppKey,
                                              Pindle::Pindle::handleProjectConfig);
        return Pindle::Pindle::projectConfig() != nullptr;
    }));

    Pindle::PindleEvent::create("app_open")->push();
    testLoop().advance(3);
    std::vector<std::string> bodies;
    ASSERT_TRUE(testLoop().runUntil([&] {
        // The empty block waits its turn behind work already queued, so the look at the received
        // bodies comes after that work.
        Pindle::NetworkManager::requestQueue().sync([] {});
        bodies = DevServiceAnalytics::received(sharedDevService().hook(), DevServiceAnalytics::kUploadPath);
        return !bodies.empty();
    }));
    auto parsed = JsonValue::parse(bodies.front());
    // The checks run left to right: front() below needs a body that parsed, is an array and has an
    // element.
    ASSERT_TRUE(parsed.ok() && parsed->array() && !parsed->array()->empty()) << bodies.front();
    const JsonValue& event = parsed->array()->front();
    // An absent or non-string member becomes "<missing>", so the comparison fails with readable
    // text instead of dereferencing null.
    const auto text = [&](const char* key) {
        const JsonValue* member = event.member(key);
        return member && member->string() ? *member->string() : std::string("<missing>");
    };
    // With points of 800x600, `__resolution` must read 1600x1200 and `__screen_size` 800x600;
    // mixing up the two units fails one of them.
    EXPECT_EQ(text("__resolution"), pixels());
    EXPECT_EQ(text("__screen_size"), std::to_string(points.width()) + "x" + std::to_string(points.height()));
    // Work run in one round may queue more, so the queue is drained several times before the
    // library's state is reset.
    for (int i = 0; i < 3; ++i)
        Pindle::NetworkManager::requestQueue().sync([] {});
    Pindle::Pindle::resetForTesting();
}

TEST_F(ProgramScreen, TheFeedbackServiceIsToldTheScreenInPixels) {
    ProgramServices::shareHTTPClient();
    // The token is shared state reached by reference: set before the request is sent, and cleared
    // at the end of the test.
    Quillet::currentTokenInfo() =
        Quillet::FeedbackTokenInfo::parse(DevServiceFeedback::makeFeedbackToken(sharedDevService().address()));
    ASSERT_TRUE(Quillet::currentTokenInfo());
    auto sent = Quillet::sendFeedbackRequest(Quillet::FeedbackApi{Quillet::FeedbackApi::ClientLogs{}});
    ASSERT_TRUE(testLoop().runUntil([&] { return !sent.isPending(); }));
    // The error is read only when the expectation fails, as the streamed message is not evaluated
    // otherwise.
    EXPECT_TRUE(sent.value()) << sent.error()->description();
    const auto requests = requestsTo("/feedback/v1/product/client_logs/");
    ASSERT_EQ(requests.size(), 1u);
    // Matched as raw text, so the body must be JSON written without a space after the colon.
    EXPECT_THAT(requests.front().body, testing::HasSubstr("\"Screen-Size\":\"" + pixels() + "\""));
    Quillet::currentTokenInfo().reset();
}

TEST_F(ProgramScreen, TheWallpaperIsAskedForAtTwiceItsPointSize) {
    RemoteImageLoader::shared().setClient(ProgramServices::httpClient());
    NowDeviceDesktopView view;
    auto device = std::make_shared<DeviceModel>();
    device->deviceID = "dev-win-01";
    device->wallpaperUrl = sharedDevService().address() + "/static/wallpapers/studio.jpg";
    view.update(device);

    std::vector<DevServiceRecordedRequest> asked;
    // Waits only for the request to be recorded; the image itself need not have arrived.
    ASSERT_TRUE(testLoop().runUntil([&] {
        asked = requestsTo("/static/wallpapers/studio.jpg");
        return !asked.empty();
    }));
    // Each side is doubled first and cut to a whole number afterwards: 160.5 would give 321, where
    // cutting first would give 320.
    const auto size = view.wallPaperSize();
    EXPECT_THAT(asked.front().query, testing::HasSubstr("fop=imageView/1/w/" + std::to_string(int(size.width() * 2)) +
                                                        "/h/" + std::to_string(int(size.height() * 2)) + "/q/95"));
}

} // namespace

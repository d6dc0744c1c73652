/*
 * Runs the Pindle analytics library against DevService, from fetching the project configuration to
 * the uploads that follow. The library keeps its state in statics, so the fixture resets it around
 * each test and gives it a fresh keychain and folder. A test first waits for the project
 * configuration, which names the upload address, then pushes events and moves the clock in steps
 * of three seconds, the upload interval. The library's own log shows when an upload has been
 * answered, and the requests recorded by the service show what was sent.
 */
#include "BuildSettings.h"
#include "Common/Common/Tracker/TrackProtocol.h"
#include "DevService/AnalyticsEndpoints.h"
#include "Pindle/Base/KeychainHelper.h"
#include "Pindle/Base/PindleAppConfig.h"
#include "Pindle/Core/EventManager.h"
#include "Pindle/Core/NetworkManager.h"
#include "Pindle/Core/Pindle.h"
#include "Pindle/Core/PindleEvent.h"
#include "Platform/Bundle.h"
#include "Platform/Keychain.h"
#include "Platform/Paths.h"
#include "Platform/fake/FakeKeychain.h"
#include "tests/integration/APITestSupport.h"

#include <cmath>

namespace {

// The analytics library against DevService's analytics service, with its state, keychain and folders fresh.
class PindleIntegration : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        Paths::setRootForTesting(scratch.path());
        Keychain::setShared(keychain);
        // Crash hooks apply to the whole process, so they are turned off before any test sets the
        // library up.
        Pindle::Pindle::turnOffExceptionHandler();
        Pindle::Pindle::resetForTesting();
        Pindle::NetworkManagerBase::setTransport(nullptr);
    }
    void TearDown() override {
        // Queued work must finish before the reset: the logger installed by setUpLibrary points at
        // this fixture, and the keychain and folder are still in place at this point.
        settle();
        Pindle::Pindle::resetForTesting();
        Keychain::setShared(nullptr);
        Paths::setRootForTesting({});
        APIIntegrationTest::TearDown();
    }

    // A block on the request queue may queue another one. Each round waits behind what was queued
    // by then, so three rounds also cover short chains of follow-up work.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            Pindle::NetworkManager::requestQueue().sync([] {});
    }
    // Set up as the program does, pointed at DevService, and wait until the project configuration is known.
    void setUpLibrary() {
        Pindle::Pindle::setup(BuildSettings::kAnalyticsAppKey, false, 4, false);
        Pindle::Pindle::appConfig()->setCustomLogger([this](const std::string& line) { log.push_back(line); });
        // Comes after setup, so that the service's address replaces the one setup chose.
        Pindle::Pindle::debugUpdate(BuildSettings::kAnalyticsAppKey, sharedDevService().address());
        // The fetch set-up started (at the build's host) may still be out: the next one goes to DevService.
        ASSERT_TRUE(testLoop().runUntil([] {
            // This condition is polled many times. The exchange lets a poll start a fetch only
            // when it finds the flag clear, so two fetches never overlap.
            if (!Pindle::Pindle::projectConfig() && !Pindle::Pindle::status().isRequestingProjectConfig.exchange(true))
                Pindle::NetworkManager::getConfig(false, BuildSettings::kAnalyticsAppKey,
                                                  Pindle::Pindle::handleProjectConfig);
            return Pindle::Pindle::projectConfig() != nullptr;
        }));
    }
    std::vector<DevServiceRecordedRequest> uploads() {
        std::vector<DevServiceRecordedRequest> found;
        for (const auto& request : sharedDevService().hook().requests())
            if (request.path == DevServiceAnalytics::kUploadPath)
                found.push_back(request);
        return found;
    }
    // Gives an empty array when there is no such upload or its body is not a JSON array, so check
    // the size before indexing. The bodies come back as readable JSON although the uploads are
    // sent compressed.
    JsonValue::Array eventsOf(size_t upload) {
        auto bodies = DevServiceAnalytics::received(sharedDevService().hook(), DevServiceAnalytics::kUploadPath);
        if (upload >= bodies.size())
            return {};
        auto parsed = JsonValue::parse(bodies[upload]);
        return parsed.ok() && parsed->array() ? *parsed->array() : JsonValue::Array();
    }
    // Moves the clock and waits (real time) until the library has the answers to this many uploads.
    void tick(double seconds, size_t expectedUploads) {
        testLoop().advance(seconds);
        // The expected number counts from the start of the test, not from this tick: a first
        // upload and its repeat are tick(3, 1) and then tick(3, 2). If the number is already
        // reached the wait ends at once, and the caller has to check that nothing more was sent.
        EXPECT_TRUE(testLoop().runUntil([&] {
            settle();
            return answeredUploads() >= expectedUploads;
        }));
        settle();
        // Runs what the answers left on the main loop, so the next tick starts with nothing
        // pending there.
        testLoop().drain();
    }
    size_t answeredUploads() {
        size_t answered = 0;
        // A refused upload counts as answered too. The leading newline matches the marker only at
        // the start of a line within a log entry, and an entry adds at most one.
        for (const auto& line : log)
            answered += line.find("\n[POST] Success: Code") != std::string::npos ||
                        line.find("\n[POST] Failure: Code") != std::string::npos;
        return answered;
    }

    // Made anew for each test, so no device id or cached configuration is carried over from an
    // earlier one.
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    // The library log, collected on the main thread.
    std::vector<std::string> log;
};

// A missing member and one that is not a string both give "<missing>", so a failed comparison
// prints something readable.
std::string text(const JsonValue& object, const char* key) {
    const JsonValue* member = object.member(key);
    return member && member->string() ? *member->string() : std::string("<missing>");
}

} // namespace

TEST_F(PindleIntegration, TheProjectConfigurationComesFromTheServiceAndIsCached) {
    setUpLibrary();
    auto project = Pindle::Pindle::projectConfig();
    EXPECT_EQ(project->project_name, DevServiceAnalytics::kProjectName);
    // The upload address comes from the fetched configuration, which is why the other tests must
    // wait for it before they expect an upload.
    EXPECT_EQ(project->vantor_url, sharedDevService().address() + std::string(DevServiceAnalytics::kUploadPath));
    EXPECT_TRUE(keychain->read(Bundle::main()->bundleIdentifier(),
                               std::string("com.Pindle.udKey.appConfig_") + BuildSettings::kAnalyticsAppKey));
}

TEST_F(PindleIntegration, TwoEventsWithinThreeSecondsMakeOneCompressedUpload) {
    setUpLibrary();
    Pindle::PindleEvent::create("app_open")->push();
    Pindle::PindleEvent::create("login_show", Pindle::AnyValue::Map{{"item_type", "google"}})->push();
    tick(3, 1);

    ASSERT_EQ(uploads().size(), 1u);
    const auto sent = uploads().front();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.headers.at("x-content-type"), "application/list");
    EXPECT_EQ(sent.headers.at("x-content-encoding"), "gzip");
    EXPECT_EQ(sent.headers.at("x-auth-user"), DevServiceAnalytics::kAuthUser);
    EXPECT_EQ(sent.headers.at("x-auth-token"), DevServiceAnalytics::kAuthToken);
    const auto events = eventsOf(0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(text(events[0], "event"), "app_open");
    EXPECT_EQ(text(events[1], "item_type"), "google");
    // The device id was made once and kept in the keychain.
    const std::string deviceID = text(events[0], "__device_id");
    EXPECT_EQ(text(events[1], "__device_id"), deviceID);
    // The id is stored as a JSON string, with its quotation marks: an id abc is kept as "abc",
    // five characters long.
    EXPECT_EQ(keychain->read(Bundle::main()->bundleIdentifier(), "com.Pindle.keys.DeviceID"), "\"" + deviceID + "\"");

    // Delivered: the next tick has nothing to send.
    tick(3, 1);
    EXPECT_EQ(uploads().size(), 1u);
}

TEST_F(PindleIntegration, ANaNValueFailsTheBatchAndTheOthersGoNextTime) {
    setUpLibrary();

    // JSON has no way to write NaN, so the batch cannot be encoded and the first tick sends
    // nothing. The event that caused it is dropped, while the good one stays and leaves alone with
    // the second tick.
    Pindle::PindleEvent::create("good")->push();
    Pindle::PindleEvent::create("broken", Pindle::AnyValue::Map{{"ratio", std::nan("")}})->push();
    tick(3, 0);
    EXPECT_TRUE(uploads().empty());
    tick(3, 1);
    ASSERT_EQ(uploads().size(), 1u);
    const auto events = eventsOf(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(text(events[0], "event"), "good");
}

TEST_F(PindleIntegration, ARefusedUploadIsSentAgainWithTheNextTick) {
    setUpLibrary();
    // The fault applies to one request only. The first tick ends with a failure, the event is
    // kept, and the second tick delivers it as upload 1.
    sharedDevService().hook().addFault(
        {DevServiceFault::Kind::serverError, std::string(DevServiceAnalytics::kUploadPath), 0, 200, {}, 1});
    Pindle::PindleEvent::create("app_open")->push();
    tick(3, 1);
    tick(3, 2);
    ASSERT_EQ(uploads().size(), 2u);
    ASSERT_EQ(eventsOf(1).size(), 1u);
    EXPECT_EQ(text(eventsOf(1)[0], "event"), "app_open");
}

TEST_F(PindleIntegration, TheProgramsSetUpSendsTheLaunchEventWithThePublicParameters) {
    TrackProtocol::setupPindle();
    // Read before it is replaced: the new logger passes each line on to the program's own one and
    // also fills the log that tick relies on.
    auto programLogger = Pindle::Pindle::appConfig()->customLogger();
    Pindle::Pindle::appConfig()->setCustomLogger([&](const std::string& line) {
        log.push_back(line);
        programLogger(line);
    });
    Pindle::Pindle::debugUpdate(BuildSettings::kAnalyticsAppKey, sharedDevService().address());
    // The same wait as in setUpLibrary, which cannot be used here because it would run its own
    // setup in place of the program's.
    ASSERT_TRUE(testLoop().runUntil([] {
        if (!Pindle::Pindle::projectConfig() && !Pindle::Pindle::status().isRequestingProjectConfig.exchange(true))
            Pindle::NetworkManager::getConfig(false, BuildSettings::kAnalyticsAppKey,
                                              Pindle::Pindle::handleProjectConfig);
        return Pindle::Pindle::projectConfig() != nullptr;
    }));
    tick(3, 1);
    ASSERT_EQ(uploads().size(), 1u);
    const auto events = eventsOf(0);
    // The test pushes nothing itself, so this one event comes from the program's set-up.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(text(events[0], "event"), "MORVITH_launch_app");
    EXPECT_EQ(text(events[0], "device_platform"), "Mac");
    EXPECT_EQ(text(events[0], "device_type"), "desktop");
    EXPECT_EQ(text(events[0], "device_language"), "en-US");
    EXPECT_EQ(text(events[0], "user_status"), "guest");
    EXPECT_TRUE(programLogger);
}

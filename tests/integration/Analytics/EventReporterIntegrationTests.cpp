/*
 * Runs the Morvith event library over real connections against the shared DevService, set up as
 * the program configures it but with a request-counting plugin added. Each test pushes events,
 * moves the test loop's clock to reach a tick or a retry, and then compares what the service
 * recorded with what the counter saw. The two views differ on purpose: the service knows the
 * requests that arrived, while the counter also knows those that never left the machine. Timers
 * follow the test clock but the network takes real time, so a test waits for uploads to settle
 * before it checks a count.
 */
#include "BuildSettings.h"
#include "Common/Common/StatisticsEvent/MorvithSignPlugin.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/Environment.h"
#include "DevService/AnalyticsEndpoints.h"
#include "DevService/DevServiceSignature.h"
#include "MorvithSDK/Morvith.h"
#include "MorvithSDK/NetworkManager.h"
#include "tests/integration/APITestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback port nobody listens on: bound once by the system, then closed.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    // The address was bound with port zero, so the system picked the port and only getsockname can
    // tell which one it was.
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Counts the requests the library prepares, whether or not they reach a server.
class CountingPlugin final : public Morvith::RequestPlugin {
public:
    Morvith::Request prepare(Morvith::Request request, const Morvith::MorvithRequestAPI&) const override {
        ++prepared;
        return request;
    }
    void didReceive(const Morvith::TransportResult&, const Morvith::MorvithRequestAPI&) const override { ++answered; }
    std::string name() const override { return "CountingPlugin"; }
    // Mutable because the plugin methods are const, and atomic so that a test can read the counts
    // while the library is still working.
    mutable std::atomic<int> prepared{0};
    mutable std::atomic<int> answered{0};
};

class EventReporterIntegration : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        // The event library as the program configures it at launch.
        config->setGetRequestHeader([] { return API::headers(); });
        config->setVantorURL(Environment::baseURL());
        config->setPath("/api/v1/event/report/batch");
        // The counter stands behind the signing plugin and returns the request unchanged, so it
        // has no effect on what was signed.
        config->setRequestPlugins({std::make_shared<MorvithSignPlugin>(), counter});
        reporter.setup(config, Morvith::Morvith::Environment{nullptr, scratch / "StoredLogs.plist", false});
        reporter.setLogLevel(Morvith::DebugLevel::info);
    }

    std::vector<DevServiceRecordedRequest> batches() {
        std::vector<DevServiceRecordedRequest> found;
        for (const auto& request : sharedDevService().hook().requests())
            if (request.path == DevServiceAnalytics::kBatchPath)
                found.push_back(request);
        return found;
    }
    // Waits (real time) until this many uploads were prepared and each of them has been answered or has failed.
    bool uploadsSettle(int count) {
        // With a count of 0 this holds at once if nothing is in flight, so it shows that no upload
        // is pending, not that none was made. Tests therefore check the counts again afterwards.
        const bool settled = testLoop().runUntil(
            [&] { return counter->prepared.load() >= count && counter->answered.load() == counter->prepared.load(); });
        // An empty block waits behind the work already on the request queue, so what the library
        // does after counting an answer is finished too.
        reporter.networkManager()->requestQueue().sync([] {});
        return settled;
    }

    // The library keeps using this same object after setup, which lets a test redirect later
    // uploads by changing the URL here.
    std::shared_ptr<Morvith::MorvithConfig> config = std::make_shared<Morvith::MorvithConfig>();
    std::shared_ptr<CountingPlugin> counter = std::make_shared<CountingPlugin>();
    Morvith::Morvith reporter;
};

// The third error field is empty and leaves no trace in the upload: an event "a" is sent as
// {"event":"a","extra":{},"error":{"code":0,"msg":"ok"}}.
Morvith::Event event(std::string name) {
    return Morvith::Event(std::move(name), Morvith::Event::CompatibleParams{},
                          Morvith::EventError{0, "ok", std::nullopt});
}

} // namespace

TEST_F(EventReporterIntegration, TwoEventsMakeOneSignedPostWithTheCommonHeaders) {
    signIn();
    reporter.push(event("a"));
    reporter.push(event("b"));
    // The clock is not advanced here: the second event makes the batch leave at once, whereas a
    // single event waits for the tick.
    ASSERT_TRUE(testLoop().runUntil([&] { return batches().size() == 1; }));

    const auto sent = batches().front();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, R"([{"event":"a","extra":{},"error":{"code":0,"msg":"ok"}},)"
                         R"({"event":"b","extra":{},"error":{"code":0,"msg":"ok"}}])");
    EXPECT_EQ(sent.headers.at("content-type"), "application/json");
    EXPECT_EQ(sent.headers.at("x-param-plat"), "4");
    EXPECT_EQ(sent.headers.at("authorization"), "Bearer demo-token");
    EXPECT_EQ(sent.headers.count("x-param-ts"), 1u);
    // The signature is computed again from the request as it arrived, so a header or body changed
    // after signing would make the two differ.
    EXPECT_EQ(sent.headers.at("x-param-sign"),
              DevServiceSignature::sign(
                  DevServiceSignature::textToSign("POST", sent.path, sent.query, sent.headers, sent.body),
                  BuildSettings::kRequestSigningKey));
    ASSERT_TRUE(uploadsSettle(1));
    EXPECT_EQ(batches().size(), 1u);
}

TEST_F(EventReporterIntegration, OneEventLeavesAtTheNextTickAndAnEmptyTickSendsNothing) {
    reporter.push(event("client_heart_beat"));
    // The tick comes at 10 seconds: at 9.9 nothing may have left, and the last 0.1 sends the
    // batch.
    testLoop().advance(9.9);
    ASSERT_TRUE(uploadsSettle(0));
    EXPECT_TRUE(batches().empty());
    testLoop().advance(0.1);
    ASSERT_TRUE(testLoop().runUntil([&] { return batches().size() == 1; }));
    EXPECT_EQ(batches().front().body, R"([{"event":"client_heart_beat","extra":{},"error":{"code":0,"msg":"ok"}}])");

    testLoop().advance(10);
    ASSERT_TRUE(uploadsSettle(1));
    // Counts prepared requests, because an empty upload that failed on its way would not show
    // among the recorded batches.
    EXPECT_EQ(counter->prepared.load(), 1);
}

TEST_F(EventReporterIntegration, AnErrorStatusDropsTheBatch) {
    // The closing 1 limits the fault to a single request. A retry would be accepted and show up as
    // a second batch.
    sharedDevService().hook().addFault(
        {DevServiceFault::Kind::serverError, std::string(DevServiceAnalytics::kBatchPath), 0, 200, {}, 1});
    std::atomic<bool> settled{false};
    reporter.push(event("a"));
    reporter.flush([&] { settled = true; });
    ASSERT_TRUE(testLoop().runUntil([&] { return settled.load(); }));
    // Sixty seconds span six ticks and go well past the 20 seconds after which a refused
    // connection is tried again.
    testLoop().advance(60);
    ASSERT_TRUE(uploadsSettle(1));
    EXPECT_EQ(counter->prepared.load(), 1);
    EXPECT_EQ(batches().size(), 1u);
}

TEST_F(EventReporterIntegration, ARefusedConnectionIsRetriedOnceAndSentAfterALaterDelivery) {
    config->setVantorURL("https://127.0.0.1:" + std::to_string(closedPort()));
    reporter.push(event("lost"));
    reporter.flush();
    ASSERT_TRUE(uploadsSettle(1));
    // The retry is due 20 seconds after the failure: at 19.9 there is still one attempt, and 0.1
    // later there are two. The 100 seconds that follow add no third.
    testLoop().advance(19.9);
    ASSERT_TRUE(uploadsSettle(1));
    EXPECT_EQ(counter->prepared.load(), 1);
    testLoop().advance(0.1);
    ASSERT_TRUE(uploadsSettle(2));
    testLoop().advance(100);
    ASSERT_TRUE(uploadsSettle(2));
    EXPECT_EQ(counter->prepared.load(), 2);
    EXPECT_TRUE(batches().empty());

    config->setVantorURL(Environment::baseURL());
    reporter.push(event("next"));
    reporter.flush();
    ASSERT_TRUE(testLoop().runUntil([&] { return batches().size() == 2; }));
    // The new event travels first, as batch 0. Its delivery releases the one that failed before,
    // which follows as batch 1.
    EXPECT_NE(batches()[1].body.find("\"lost\""), std::string::npos);
}

#include "Common/Log/Log.h"
#include "Common/Storage/Network/HTTPClient.h"
#include "Common/Storage/Network/HTTPClientError.h"
#include "Common/Storage/Network/TrustStore.h"
#include "Platform/fake/FakeSystemLog.h"
#include "tests/integration/SharedDevService.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSupport.h"

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// One host whose name lookup hangs, as with a name server that has gone away: its getaddrinfo waits until let go.
namespace HungLookup {
constexpr std::string_view kHost = "hung-lookup.velkor.test";
std::mutex mutex;
std::condition_variable wake;
bool released = false;
std::atomic<int> waiting{0};

void release() {
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    wake.notify_all();
}
} // namespace HungLookup

} // namespace

// Stands in for the C library's lookup in this test program; every other host goes to the real one.
extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** found) {
    using Lookup = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const auto real = reinterpret_cast<Lookup>(::dlsym(RTLD_NEXT, "getaddrinfo"));
    if (node && std::string_view(node) == HungLookup::kHost) {
        ++HungLookup::waiting;
        std::unique_lock lock(HungLookup::mutex);
        HungLookup::wake.wait(lock, [] { return HungLookup::released; });
        --HungLookup::waiting;
        return EAI_AGAIN;
    }
    return real(node, service, hints, found);
}

namespace {

class HTTPClientTest : public testing::Test {
protected:
    void SetUp() override { resetDevService(); }

    static HTTPClient::Options trusting() {
        HTTPClient::Options options;
        options.extraCAFile = sharedDevService().caFile().string();
        return options;
    }

    static HTTPRequest get(const std::string& path) {
        HTTPRequest request;
        request.url = sharedDevService().address() + path;
        return request;
    }

    // Runs the request and waits (real time) for its completion on the main queue.
    static HTTPClient::Result run(HTTPClient& client, HTTPRequest request) {
        std::optional<HTTPClient::Result> result;
        client.start(std::move(request), [&](const HTTPClient::Result& r) { result = r; });
        EXPECT_TRUE(testLoop().runUntil([&] { return result.has_value(); }));
        return result.value_or(HTTPClientError::make(HTTPClientError::failed, "no result"));
    }

    static int errorCode(const HTTPClient::Result& result) {
        return result.index() == 1 && std::get<1>(result).is(HTTPClientError::domain) ? std::get<1>(result).code() : -1;
    }
};

TEST_F(HTTPClientTest, AnyStatusIsAReplyDeliveredOnTheMainQueue) {
    HTTPClient client(trusting());
    bool onMain = false;
    std::optional<HTTPClient::Result> result;
    // Unsigned, so the service refuses it with 403 and an envelope.
    client.start(get("/api/v1/device/list"), [&](const HTTPClient::Result& r) {
        onMain = DispatchQueue::isMainThread();
        result = r;
    });
    ASSERT_TRUE(testLoop().runUntil([&] { return result.has_value(); }));
    ASSERT_EQ(result->index(), 0u);
    const auto& response = std::get<0>(*result);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(response.statusCode, 403);
    EXPECT_EQ(response.headers.at("Content-Type"), "application/json");
    EXPECT_NE(response.body.find("\"code\":1001"), std::string::npos);
}

TEST_F(HTTPClientTest, FaultRepliesArriveWithTheirStatusAndBody) {
    struct Case {
        DevServiceFault::Kind kind;
        int status;
        std::string bodyStart;
    };
    for (const auto& c : {Case{DevServiceFault::Kind::serverError, 500, "{\"code\":"},
                          Case{DevServiceFault::Kind::notJSON, 502, "<html>"}}) {
        sharedDevService().hook().addFault({.kind = c.kind, .times = 1});
        HTTPClient client(trusting());
        auto result = run(client, get("/api/v1/tool/keymapping/list"));
        ASSERT_EQ(result.index(), 0u);
        EXPECT_EQ(std::get<0>(result).statusCode, c.status);
        EXPECT_TRUE(std::get<0>(result).body.starts_with(c.bodyStart)) << std::get<0>(result).body;
    }
}

TEST_F(HTTPClientTest, RequestArrivesAsBuilt) {
    HTTPClient client(trusting());
    HTTPRequest request = get("/api/v1/tool/configures?b=2&a=1");
    request.method = HTTPMethod::post;
    request.body = R"({"configure_ids":["mac_filetransfer_prd"]})";
    request.headers = {{"X-Param-PLAT", "4"}, {"X-Param-OPR", "None"}};
    ASSERT_EQ(run(client, request).index(), 0u);

    auto requests = sharedDevService().hook().requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& seen = requests.front();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/api/v1/tool/configures");
    EXPECT_EQ(seen.query, "b=2&a=1");
    EXPECT_EQ(seen.body, *request.body);
    EXPECT_EQ(seen.headers.at("x-param-plat"), "4");
    // libcurl would otherwise label a body as a form and ask for 100-continue.
    EXPECT_EQ(seen.headers.count("content-type"), 0u);
    EXPECT_EQ(seen.headers.count("expect"), 0u);
}

TEST_F(HTTPClientTest, PostWithoutBodySendsAnEmptyOne) {
    HTTPClient client(trusting());
    HTTPRequest request = get("/api/v1/room/create");
    request.method = HTTPMethod::post;
    ASSERT_EQ(run(client, request).index(), 0u);
    auto seen = sharedDevService().hook().requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.headers.at("content-length"), "0");
    EXPECT_EQ(seen.body, "");
}

TEST_F(HTTPClientTest, SequentialRequestsReuseOneConnection) {
    HTTPClient client(trusting());
    const size_t before = sharedDevService().hook().connectionCount();
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(run(client, get("/api/v1/tool/keymapping/list")).index(), 0u);
    EXPECT_EQ(sharedDevService().hook().connectionCount() - before, 1u);
}

// Requests made together, as at launch, each have a connection of their own; once they are answered, later ones go
// out on those kept-alive connections, also while another request of the client still waits for its answer.
TEST_F(HTTPClientTest, RequestsMadeTogetherAreAllAnsweredAndTheirConnectionsAreReused) {
    HTTPClient client(trusting());
    const size_t before = sharedDevService().hook().connectionCount();
    constexpr int kTogether = 6;
    int answered = 0;
    for (int i = 0; i < kTogether; ++i) {
        client.start(get("/api/v1/tool/keymapping/list"), [&](const HTTPClient::Result& result) {
            EXPECT_EQ(result.index(), 0u);
            ++answered;
        });
    }
    ASSERT_TRUE(testLoop().runUntil([&] { return answered == kTogether; }));
    const size_t opened = sharedDevService().hook().connectionCount() - before;
    EXPECT_GE(opened, 1u);
    EXPECT_LE(opened, size_t(kTogether));

    sharedDevService().hook().addFault(
        {.kind = DevServiceFault::Kind::delay, .path = "/api/v1/device/list", .seconds = 30});
    std::optional<HTTPClient::Result> waiting;
    client.start(get("/api/v1/device/list"), [&](const HTTPClient::Result& r) { waiting = r; });
    ASSERT_TRUE(testLoop().runUntil([&] { return sharedDevService().hook().requests().size() > size_t(kTogether); }));
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(run(client, get("/api/v1/tool/keymapping/list")).index(), 0u);
    EXPECT_EQ(sharedDevService().hook().connectionCount() - before, opened);
    sharedDevService().hook().releaseDelayed();
    ASSERT_TRUE(testLoop().runUntil([&] { return waiting.has_value(); }));
    sharedDevService().hook().clearFaults();
}

// A connection made ahead sends nothing. The client's requests made after it wait until the awaited one (the
// request a window waits for) is written, however late it is made, so that it reaches the service first.
TEST_F(HTTPClientTest, AConnectionMadeAheadSendsNothingAndTheAwaitedRequestGoesOutFirst) {
    HTTPClient client(trusting());
    client.prepareConnection(sharedDevService().address() + "/");

    std::vector<std::string> answered;
    for (const char* path : {"/api/v1/tool/keymapping/list", "/api/v1/device/list"}) {
        client.start(get(path), [&answered, path](const HTTPClient::Result& result) {
            EXPECT_EQ(result.index(), 0u);
            answered.push_back(path);
        });
    }
    testLoop().drain();
    EXPECT_TRUE(sharedDevService().hook().requests().empty());
    HTTPRequest awaited = get("/api/v1/release/fetch/update/force");
    awaited.awaited = true;
    client.start(awaited, [&answered](const HTTPClient::Result& result) {
        EXPECT_EQ(result.index(), 0u);
        answered.push_back("awaited");
    });
    ASSERT_TRUE(testLoop().runUntil([&] { return answered.size() == 3; }));

    const auto requests = sharedDevService().hook().requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests.front().path, "/api/v1/release/fetch/update/force");
    // Later requests are no longer held.
    ASSERT_EQ(run(client, get("/api/v1/tool/keymapping/list")).index(), 0u);
}

// Without an awaited request the others wait the hold's limit on the dispatch clock, and no longer; a held request
// can still be cancelled, and a stop settles whatever is held.
TEST_F(HTTPClientTest, RequestsHeldForAnAwaitedOneThatNeverComesGoAtTheLimitOrEndAsCancelled) {
    HTTPClient client(trusting());
    client.prepareConnection(sharedDevService().address() + "/");
    std::optional<HTTPClient::Result> held;
    std::optional<HTTPClient::Result> cancelled;
    client.start(get("/api/v1/tool/keymapping/list"), [&](const HTTPClient::Result& r) { held = r; });
    const auto id = client.start(get("/api/v1/device/list"), [&](const HTTPClient::Result& r) { cancelled = r; });
    client.cancel(id);
    ASSERT_TRUE(testLoop().runUntil([&] { return cancelled.has_value(); }));
    EXPECT_EQ(errorCode(*cancelled), HTTPClientError::cancelled);
    testLoop().drain();
    EXPECT_FALSE(held.has_value());
    EXPECT_TRUE(sharedDevService().hook().requests().empty());

    testLoop().advance(HTTPClient::kHoldLimit);
    ASSERT_TRUE(testLoop().runUntil([&] { return held.has_value(); }));
    ASSERT_EQ(held->index(), 0u);
    ASSERT_EQ(sharedDevService().hook().requests().size(), 1u);

    // A second hold, stopped with a request still waiting in it.
    HTTPClient stopped(trusting());
    stopped.prepareConnection(sharedDevService().address() + "/");
    std::optional<HTTPClient::Result> atStop;
    stopped.start(get("/api/v1/tool/keymapping/list"), [&](const HTTPClient::Result& r) { atStop = r; });
    stopped.stop();
    ASSERT_TRUE(testLoop().runUntil([&] { return atStop.has_value(); }));
    EXPECT_EQ(errorCode(*atStop), HTTPClientError::cancelled);
    EXPECT_EQ(sharedDevService().hook().requests().size(), 1u);
}

TEST_F(HTTPClientTest, UntrustedCertificateIsRefused) {
    HTTPClient client; // the system store alone does not know DevService's CA
    EXPECT_EQ(errorCode(run(client, get("/api/v1/device/list"))), HTTPClientError::secureConnectionFailed);
}

TEST_F(HTTPClientTest, CertificateForAnotherHostIsRefused) {
    DevService::Options options;
    options.certificateNames = "DNS:elsewhere.invalid";
    options.keepAliveSeconds = 1;
    DevService other(options);
    ASSERT_TRUE(other.start());
    HTTPClient::Options trust;
    trust.extraCAFile = other.caFile().string();
    HTTPClient client(trust);
    HTTPRequest request;
    request.url = other.address() + "/api/v1/device/list";
    EXPECT_EQ(errorCode(run(client, request)), HTTPClientError::secureConnectionFailed);
}

TEST_F(HTTPClientTest, OnlyHTTPSIsSpoken) {
    HTTPClient client(trusting());
    HTTPRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(sharedDevService().port()) + "/api/v1/device/list";
    EXPECT_EQ(errorCode(run(client, request)), HTTPClientError::badURL);
}

TEST_F(HTTPClientTest, TimeOutRunsOnTheDispatchClock) {
    sharedDevService().hook().addFault({.kind = DevServiceFault::Kind::delay, .seconds = 30});
    HTTPClient client(trusting());
    struct Case {
        std::optional<double> timeout;
        double expected;
    };
    for (const auto& c : {Case{1.0, 1.0}, Case{std::nullopt, HTTPClient::kDefaultTimeout}}) {
        std::optional<HTTPClient::Result> result;
        HTTPRequest request = get("/api/v1/tool/keymapping/list");
        request.timeout = c.timeout;
        client.start(request, [&](const HTTPClient::Result& r) { result = r; });
        // Connected and answered late: only the time-out in all applies, however long past the connect limit.
        ASSERT_TRUE(testLoop().runUntil([&] { return sharedDevService().hook().heldRequests() == 1; }));
        testLoop().advance(c.expected - 0.01);
        EXPECT_FALSE(result.has_value());
        testLoop().advance(0.02);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(errorCode(*result), HTTPClientError::timedOut);
        sharedDevService().hook().releaseDelayed();
        ASSERT_TRUE(testLoop().runUntil([&] { return sharedDevService().hook().heldRequests() == 0; }));
    }
    sharedDevService().hook().clearFaults();
}

// A service that never takes the connection (the TCP handshake waits in its queue, TLS never answers) ends the
// request at the connect limit, long before the time-out in all.
TEST_F(HTTPClientTest, AConnectionNeverTakenEndsAtTheConnectTimeOut) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    EXPECT_LT(HTTPClient::kConnectTimeout, HTTPClient::kDefaultTimeout);

    HTTPClient client(trusting());
    HTTPRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/api/v1/device/list";
    std::optional<HTTPClient::Result> result;
    client.start(request, [&](const HTTPClient::Result& r) { result = r; });
    testLoop().advance(HTTPClient::kConnectTimeout - 0.01);
    EXPECT_FALSE(result.has_value());
    testLoop().advance(0.02);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(errorCode(*result), HTTPClientError::timedOut);
    ::close(listener);
}

TEST_F(HTTPClientTest, DroppedConnectionIsAFailureNotAReply) {
    sharedDevService().hook().addFault({.kind = DevServiceFault::Kind::drop, .times = 1});
    HTTPClient client(trusting());
    EXPECT_EQ(errorCode(run(client, get("/api/v1/tool/keymapping/list"))), HTTPClientError::networkConnectionLost);
}

TEST_F(HTTPClientTest, OversizedReplyIsRefused) {
    sharedDevService().hook().addFault(
        {.kind = DevServiceFault::Kind::reply, .status = 200, .body = std::string(4096, 'x'), .times = 1});
    auto options = trusting();
    options.maxResponseBytes = 1024;
    HTTPClient client(options);
    EXPECT_EQ(errorCode(run(client, get("/api/v1/tool/keymapping/list"))), HTTPClientError::responseTooLarge);
}

TEST_F(HTTPClientTest, CancelAndTeardownSettleEveryRequest) {
    sharedDevService().hook().addFault({.kind = DevServiceFault::Kind::delay, .seconds = 30});
    std::optional<HTTPClient::Result> cancelled;
    std::optional<HTTPClient::Result> abandoned;
    {
        HTTPClient client(trusting());
        auto id =
            client.start(get("/api/v1/tool/keymapping/list"), [&](const HTTPClient::Result& r) { cancelled = r; });
        client.start(get("/api/v1/tool/keymapping/list"), [&](const HTTPClient::Result& r) { abandoned = r; });
        client.cancel(id);
        ASSERT_TRUE(testLoop().runUntil([&] { return cancelled.has_value(); }));
    }
    testLoop().drain();
    sharedDevService().hook().clearFaults();
    EXPECT_EQ(errorCode(*cancelled), HTTPClientError::cancelled);
    ASSERT_TRUE(abandoned.has_value());
    EXPECT_EQ(errorCode(*abandoned), HTTPClientError::cancelled);
}

// A client that lives as long as the process is stopped at the program's end while a request waits on the service:
// the request settles as cancelled, and whatever is asked of it afterwards settles the same way at once, with no
// worker left to touch anything.
TEST_F(HTTPClientTest, AStoppedClientSettlesWhatWasUnderWayAndWhatComesLaterAsCancelled) {
    sharedDevService().hook().addFault({.kind = DevServiceFault::Kind::delay, .seconds = 30});
    ScratchFolder scratch;
    auto client = std::make_shared<HTTPClient>(trusting());
    std::optional<HTTPClient::Result> underWay;
    client->start(get("/api/v1/tool/keymapping/list"), [&](const HTTPClient::Result& r) { underWay = r; });
    ASSERT_TRUE(testLoop().runUntil([] { return sharedDevService().hook().heldRequests() > 0; }));
    client->stop();
    std::optional<HTTPClient::Result> later;
    const auto laterID =
        client->start(get("/api/v1/tool/keymapping/list"), [&](const HTTPClient::Result& r) { later = r; });
    client->cancel(laterID);
    std::optional<HTTPClient::DownloadResult> download;
    client->download(
        get("/api/v1/tool/keymapping/list"), scratch / "file.bin", [](const HTTPClient::DownloadProgress&) {},
        [&](const HTTPClient::DownloadResult& r) { download = r; });
    testLoop().drain();
    sharedDevService().hook().clearFaults();
    sharedDevService().hook().releaseDelayed();
    ASSERT_TRUE(underWay && later && download);
    EXPECT_EQ(errorCode(*underWay), HTTPClientError::cancelled);
    EXPECT_EQ(errorCode(*later), HTTPClientError::cancelled);
    ASSERT_EQ(download->index(), 1u);
    EXPECT_TRUE(std::get<1>(*download).is(HTTPClientError::domain));
    EXPECT_EQ(std::get<1>(*download).code(), HTTPClientError::cancelled);
    EXPECT_FALSE(std::filesystem::exists(scratch / "file.bin.part"));
    // The destructor after a stop has nothing left to end.
    client.reset();
}

// The owner of the result queue goes away with a request in flight: the result has nowhere to go and is dropped
// (before, the worker posted to the freed queue).
TEST_F(HTTPClientTest, AResultWhoseQueueIsGoneIsDropped) {
    sharedDevService().hook().addFault({.kind = DevServiceFault::Kind::delay, .seconds = 30});
    bool delivered = false;
    {
        HTTPClient client(trusting());
        auto queue = std::make_unique<DispatchQueue>("short-lived");
        client.start(
            get("/api/v1/tool/keymapping/list"), [&](const HTTPClient::Result&) { delivered = true; }, *queue);
        queue.reset();
        // The client's teardown settles the request, towards the queue that is gone.
    }
    testLoop().drain();
    sharedDevService().hook().clearFaults();
    EXPECT_FALSE(delivered);
}

} // namespace

TEST_F(HTTPClientTest, TheTrustStoreIsReadOncePerProcessAcrossNewConnections) {
    // A first request may read it; later clients, each on a new connection, share what it read.
    {
        HTTPClient warm(trusting());
        ASSERT_EQ(run(warm, get("/api/v1/device/list")).index(), 0u);
    }
    const int loadsBefore = TrustStore::loadCount();
    for (int i = 0; i < 20; ++i) {
        HTTPClient client(trusting());
        const auto result = run(client, get("/api/v1/device/list"));
        ASSERT_EQ(result.index(), 0u) << "request " << i;
    }
    EXPECT_EQ(TrustStore::loadCount(), loadsBefore);
    EXPECT_EQ(sharedDevService().hook().requests().size(), 21u);
}

TEST_F(HTTPClientTest, AnUnreadableExtraCAFailsEveryRequestAndSendsNothing) {
    HTTPClient::Options options;
    options.extraCAFile = "/nonexistent/velkor-test-ca.pem";
    HTTPClient client(options);
    for (int i = 0; i < 2; ++i) {
        const auto result = run(client, get("/api/v1/device/list"));
        ASSERT_EQ(errorCode(result), HTTPClientError::secureConnectionFailed);
        EXPECT_NE(std::get<1>(result).description().find("/nonexistent/velkor-test-ca.pem"), std::string::npos);
    }
    EXPECT_TRUE(sharedDevService().hook().requests().empty());
}

TEST_F(HTTPClientTest, AStoreReadAheadIsReadWholeOnceItsThreadIsGone) {
    const std::string missing = "/nonexistent/velkor-joined-read-ahead-ca.pem";
    const int loadsBefore = TrustStore::loadCount();
    // Nothing of the reading may run after its owner let it go (the program's main returning).
    { const auto reading = TrustStore::preload(missing); }
    EXPECT_EQ(TrustStore::loadCount(), loadsBefore + 1);
}

TEST_F(HTTPClientTest, AStoreReadAheadIsNotReadAgainAndItsFailureIsLoggedOnceWhenARequestNeedsIt) {
    ScratchFolder scratch;
    auto systemLog = std::make_shared<FakeSystemLog>();
    Log::setup({.logsDirectory = scratch / "Logs", .systemLog = systemLog});
    const std::string missing = "/nonexistent/velkor-read-ahead-ca.pem";
    const int loadsBefore = TrustStore::loadCount();
    const auto reading = TrustStore::preload(missing);

    HTTPClient::Options options;
    options.extraCAFile = missing;
    HTTPClient client(options);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(errorCode(run(client, get("/api/v1/device/list"))), HTTPClientError::secureConnectionFailed);
    EXPECT_EQ(TrustStore::loadCount(), loadsBefore + 1);
    int reports = 0;
    for (const auto& message : systemLog->messages())
        reports += message.find("Trust store unusable") != std::string::npos;
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(sharedDevService().hook().requests().empty());
    Log::shutdown();
}

// The program's end stops the shared client: neither that nor a cancelled request may wait for a lookup under way.
TEST_F(HTTPClientTest, NeitherACancelNorAStopWaitsForANameLookupThatHangs) {
    // A client that waits for the lookup fails here rather than hanging: the lookups are let go after a while.
    std::thread guard([] {
        std::unique_lock lock(HungLookup::mutex);
        HungLookup::wake.wait_for(lock, std::chrono::seconds(20), [] { return HungLookup::released; });
        HungLookup::released = true;
        lock.unlock();
        HungLookup::wake.notify_all();
    });
    HTTPRequest request;
    request.url = "http://" + std::string(HungLookup::kHost) + ":9/";
    request.allowsPlainHTTP = true;
    auto client = std::make_unique<HTTPClient>(trusting());

    std::optional<HTTPClient::Result> cancelled;
    const uint64_t id = client->start(request, [&](const HTTPClient::Result& r) { cancelled = r; });
    ASSERT_TRUE(testLoop().runUntil([] { return HungLookup::waiting.load() == 1; }));
    client->cancel(id);
    EXPECT_TRUE(testLoop().runUntil([&] { return cancelled.has_value(); }));
    EXPECT_EQ(HungLookup::waiting.load(), 1) << "the cancel waited for the lookup";
    if (cancelled) {
        EXPECT_EQ(errorCode(*cancelled), HTTPClientError::cancelled);
    }

    std::optional<HTTPClient::Result> stopped;
    client->start(request, [&](const HTTPClient::Result& r) { stopped = r; });
    ASSERT_TRUE(testLoop().runUntil([] { return HungLookup::waiting.load() == 2; }));
    client->stop();
    EXPECT_EQ(HungLookup::waiting.load(), 2) << "the stop waited for the lookup";
    EXPECT_TRUE(testLoop().runUntil([&] { return stopped.has_value(); }));
    client.reset();

    HungLookup::release();
    guard.join();
    // The lookups' own threads end once their lookups do.
    EXPECT_TRUE(testLoop().runUntil([] { return HungLookup::waiting.load() == 0; }));
}

#include "MorvithSDK/MorvithConfig.h"
#include "MorvithSDK/MorvithRequestAPI.h"
#include "MorvithSDK/NetworkManager.h"
#include "tests/MorvithSDK/MorvithTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Morvith;
using MorvithTest::FakeTransport;
using MorvithTest::okEvent;
using MorvithTest::settle;

namespace {

// Sees each request as the plug-ins before it left it.
class RecordingPlugin final : public RequestPlugin {
public:
    Request prepare(Request request, const MorvithRequestAPI&) const override {
        std::lock_guard lock(mutex);
        seen.push_back(request);
        request.headers["X-Param-SIGN"] = "signed:" + request.path;
        return request;
    }
    std::string name() const override { return "RecordingPlugin"; }

    mutable std::mutex mutex;
    mutable std::vector<Request> seen;
};

class StoredReader final : public CacheReadable {
public:
    explicit StoredReader(std::vector<std::string> batches) : batches_(std::move(batches)) {}
    std::optional<std::vector<std::string>> readStoredLogs() override { return batches_; }

private:
    std::vector<std::string> batches_;
};

std::string batchOf(const std::string& name) {
    return encodeBatch(std::vector<Event>{okEvent(name)}).value();
}

class MorvithNetworkManager : public testing::Test {
protected:
    MorvithNetworkManager() {
        config->setVantorURL("https://127.0.0.1:8443/");
        config->setPath("/api/v1/event/report/batch");
        config->setGetRequestHeader([] {
            return std::map<std::string, std::string>{{"X-Param-PLAT", "4"}, {"Authorization", "Bearer t"}};
        });
        config->logLevel = DebugLevel::warning;
    }

    void upload(const std::string& name, NetworkManager::Completion completion = {}) {
        const Event record = okEvent(name);
        manager->upload(std::vector<const Event*>{&record}, std::move(completion));
        settle(manager->requestQueue());
    }
    // Moves the dispatch clock and lets the request queue work through what fell due.
    void advance(double seconds) {
        testLoop().advance(seconds);
        settle(manager->requestQueue());
    }
    std::vector<std::string> kept() { return manager->dataToCache().value_or(std::vector<std::string>()); }

    std::shared_ptr<MorvithConfig> config = std::make_shared<MorvithConfig>();
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<NetworkManager> manager = std::make_shared<NetworkManager>(config, transport);
};

} // namespace

TEST_F(MorvithNetworkManager, PostsTheBatchWithTheConfiguredHeadersThroughThePluginsInOrder) {
    auto plugin = std::make_shared<RecordingPlugin>();
    config->setRequestPlugins({plugin});
    upload("client_heart_beat");

    ASSERT_EQ(transport->count(), 1u);
    const Request sent = transport->requests().front();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url, "https://127.0.0.1:8443/api/v1/event/report/batch");
    EXPECT_EQ(sent.body, R"([{"event":"client_heart_beat","extra":{},"error":{"code":0,"msg":"ok"}}])");
    EXPECT_EQ(sent.headers.at("Content-Type"), "application/json");
    EXPECT_EQ(sent.headers.at("X-Param-PLAT"), "4");
    EXPECT_EQ(sent.headers.at("X-Param-SIGN"), "signed:/api/v1/event/report/batch");
    EXPECT_EQ(sent.timeout, RequestTimeoutPlugin::kTimeout);
    // The application's plug-in sees the request with its headers, before the time-out is set.
    ASSERT_EQ(plugin->seen.size(), 1u);
    EXPECT_EQ(plugin->seen.front().headers.at("Authorization"), "Bearer t");
    EXPECT_FALSE(plugin->seen.front().timeout);
}

TEST_F(MorvithNetworkManager, AnErrorStatusDropsTheBatchWithoutRetry) {
    transport->reply(500);
    upload("a");
    advance(60);
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_TRUE(kept().empty());

    transport->reply(204);
    upload("b");
    EXPECT_EQ(transport->count(), 2u);
    EXPECT_TRUE(kept().empty());
}

TEST_F(MorvithNetworkManager, ATransportFailureIsRetriedOnceThenKeptUntilALaterDelivery) {
    transport->fail();
    transport->fail();
    upload("lost");
    EXPECT_EQ(kept(), std::vector<std::string>{batchOf("lost")});

    advance(19.9);
    EXPECT_EQ(transport->count(), 1u);
    advance(0.1);
    EXPECT_EQ(transport->count(), 2u);
    advance(60);
    EXPECT_EQ(transport->count(), 2u);
    EXPECT_EQ(kept(), std::vector<std::string>{batchOf("lost")});

    upload("next");
    EXPECT_EQ(transport->bodies(),
              (std::vector<std::string>{batchOf("lost"), batchOf("lost"), batchOf("next"), batchOf("lost")}));
    EXPECT_TRUE(kept().empty());
}

TEST_F(MorvithNetworkManager, WithoutRetriesAFailedBatchIsOnlyKept) {
    config->retryTime = 0;
    transport->fail();
    upload("a");
    advance(100);
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(kept().size(), 1u);
}

TEST_F(MorvithNetworkManager, AnAddressThatIsNotAURLKeepsTheBatch) {
    config->setVantorURL("not a url");
    config->retryTime = 0;
    upload("a");
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(kept().size(), 1u);
}

TEST_F(MorvithNetworkManager, StoredBatchesWaitForTheFirstDelivery) {
    StoredReader reader({batchOf("old1"), batchOf("old2")});
    manager->loadStoredLogs(reader);
    settle(manager->requestQueue());
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(kept().size(), 2u);

    upload("new");
    auto bodies = transport->bodies();
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0], batchOf("new"));
    std::sort(bodies.begin() + 1, bodies.end());
    EXPECT_EQ(bodies[1], batchOf("old1"));
    EXPECT_EQ(bodies[2], batchOf("old2"));
    EXPECT_TRUE(kept().empty());
}

TEST_F(MorvithNetworkManager, ABatchThatDoesNotDecodeStaysKept) {
    StoredReader reader({"[{\"broken\":true}]"});
    manager->loadStoredLogs(reader);
    upload("new");
    upload("newer");
    EXPECT_EQ(transport->count(), 2u);
    EXPECT_EQ(kept(), std::vector<std::string>{"[{\"broken\":true}]"});
}

TEST_F(MorvithNetworkManager, TheCompletionRunsOnceItsUploadsAreSettled) {
    int calls = 0;
    upload("a", [&] { ++calls; });
    EXPECT_EQ(calls, 1);

    // A failure with a retry pending keeps the completion waiting; the retry's delivery runs it.
    transport->fail();
    upload("b", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    advance(20);
    EXPECT_EQ(calls, 2);
}

TEST_F(MorvithNetworkManager, RequestsAreLoggedOnlyWhenTheLevelIsInfoAtTheFirstUpload) {
    config->logLevel = DebugLevel::info;
    testing::internal::CaptureStdout();
    upload("a");
    config->logLevel = DebugLevel::error;
    upload("b");
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("[]\n"), std::string::npos);
    EXPECT_EQ(output.find("Bearer"), std::string::npos);
    size_t requests = 0;
    for (size_t at = output.find("Request: POST https://127.0.0.1:8443/api/v1/event/report/batch");
         at != std::string::npos; at = output.find("Request: POST", at + 1))
        ++requests;
    EXPECT_EQ(requests, 2u);

    auto quiet = std::make_shared<NetworkManager>(config, transport);
    testing::internal::CaptureStdout();
    const Event record = okEvent("c");
    quiet->upload(std::vector<const Event*>{&record}, {});
    settle(quiet->requestQueue());
    output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.find("Request:"), std::string::npos);
}

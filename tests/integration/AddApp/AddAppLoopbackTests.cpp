// The add-applications model against DevService: the device's applications as the service lists them, and the
// one request that sets the new pinned list, as the service receives it.

#include "Module/AddApp/ViewModel/AddAppViewModel.h"
#include "tests/integration/APITestSupport.h"

#include <gmock/gmock.h>
#include <rapidjson/document.h>

namespace {

using ::testing::ElementsAre;

DevServiceApp app(const std::string& id, std::optional<int64_t> pinedAt = std::nullopt) {
    DevServiceApp a;
    a.dappId = id;
    a.appId = "catalogue-" + id;
    a.name = "App " + id;
    a.targetPath = "C:/Apps/" + id + ".exe";
    a.pinedAt = pinedAt;
    return a;
}

std::vector<std::string> ids(const ApplicationItems& apps) {
    std::vector<std::string> result;
    for (const auto& a : apps)
        result.push_back(a->dappId.value_or("<none>"));
    return result;
}

class AddAppLoopbackTest : public APIIntegrationTest {
protected:
    void SetUp() override {
        APIIntegrationTest::SetUp();
        signIn();
        sharedDevService().hook().updateAccount([](DevServiceAccount& account) {
            DevServiceDevice device;
            device.deviceId = "dev-addapp";
            device.alias = "Studio";
            device.status = "CONNECTED";
            // Two pinned at the same moment keep the service's order.
            device.apps = {app("A"), app("Late", 200), app("B"), app("TieOne", 100), app("TieTwo", 100), app("C")};
            account.devices.push_back(device);
        });
        sharedDevService().hook().clearRequests();
        auto device = std::make_shared<DeviceModel>();
        device->deviceID = "dev-addapp";
        model = AddAppViewModel::make(device);
        model->dataFinishHandler = [this](bool) { ++fetched; };
    }
    void TearDown() override {
        model.reset();
        APIIntegrationTest::TearDown();
    }
    static bool waitFor(const std::function<bool()>& predicate) {
        return testLoop().runUntil(predicate, std::chrono::seconds(10));
    }
    bool tick(const std::string& id) {
        const auto& shown = model->shownApps();
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i]->dappId == id)
                return model->shouldSelectRow(int(i) + 1);
        ADD_FAILURE() << id << " is not shown";
        return false;
    }

    std::shared_ptr<AddAppViewModel> model;
    int fetched = 0;
};

TEST_F(AddAppLoopbackTest, TicksBecomeOnePinRequestAfterThePinnedOnesEarliestFirst) {
    model->startFetchAppList();
    ASSERT_TRUE(waitFor([&] { return fetched == 1; }));
    EXPECT_THAT(ids(model->allApps), ElementsAre("A", "Late", "B", "TieOne", "TieTwo", "C"));
    EXPECT_THAT(ids(model->pinedApps), ElementsAre("TieOne", "TieTwo", "Late"));

    EXPECT_TRUE(tick("A"));
    EXPECT_TRUE(tick("B"));
    EXPECT_TRUE(tick("A"));
    EXPECT_TRUE(tick("A"));
    EXPECT_FALSE(tick("Late"));
    EXPECT_FALSE(tick("TieTwo"));

    sharedDevService().hook().clearRequests();
    bool succeeded = false;
    model->batchPinChoosedApp([&] { succeeded = true; },
                              [](const Error& error) { ADD_FAILURE() << error.description(); });
    ASSERT_TRUE(waitFor([&] { return succeeded; }));

    const auto requests = sharedDevService().hook().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/api/v1/app/pin/of/device/dev-addapp");
    rapidjson::Document body;
    body.Parse(requests[0].body.c_str());
    ASSERT_TRUE(body.IsObject()) << requests[0].body;
    ASSERT_TRUE(body.HasMember("device_id") && body["device_id"].IsString());
    EXPECT_STREQ(body["device_id"].GetString(), "dev-addapp");
    ASSERT_TRUE(body.HasMember("dapp_ids") && body["dapp_ids"].IsArray());
    std::vector<std::string> sent;
    for (const auto& id : body["dapp_ids"].GetArray())
        sent.emplace_back(id.IsString() ? id.GetString() : "<not text>");
    EXPECT_THAT(sent, ElementsAre("TieOne", "TieTwo", "Late", "B", "A"));
    // The service's pinned list as it answered.
    EXPECT_THAT(ids(model->pinedApps), ElementsAre("TieOne", "TieTwo", "Late", "B", "A"));
}

TEST_F(AddAppLoopbackTest, AnUnknownDeviceReportsTheServiceError) {
    model->deviceModel->deviceID = "dev-nowhere";
    std::optional<std::string> error;
    model->errorHandler = [&](const Error& e) { error = e.description(); };
    model->startFetchAppList();
    ASSERT_TRUE(waitFor([&] { return error.has_value(); }));
    EXPECT_EQ(fetched, 0);
    EXPECT_TRUE(model->allApps.empty());
}

} // namespace

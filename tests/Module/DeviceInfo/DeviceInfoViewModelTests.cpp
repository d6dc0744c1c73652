// The device info sheet's model: cached then fresh details, the removal and its usage event, and the row rules.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Module/DeviceInfo/DeviceInfoRowLayout.h"
#include "Module/DeviceInfo/DeviceInfoViewModel.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Every other field of the reply keeps its default, so a test varies only the rows. In each row
// the first string is the label, which labels() reads back.
DataResponse<DeviceDetailResponse> detail(Rows rows) {
    DataResponse<DeviceDetailResponse> reply;
    reply.data.details = std::move(rows);
    return reply;
}

// The services as the sheet's model sees them, written down.
struct World {
    // Handed to the model by reference, so a test fills it before calling getDeviceDetail.
    std::map<std::string, DataResponse<DeviceDetailResponse>> cache;
    // Holds the latest request's completion only; a second fetch overwrites it. The tests call it
    // by hand to choose when the reply arrives.
    SpiltHomeDeviceData::DetailCompletion pendingDetail;
    // Empty means the removal succeeds. It is read when the unbind is called, not when services()
    // is built.
    std::optional<Error> unbindFails;
    // One log for the service calls and for the handlers that tests add to it, so a single
    // comparison proves the order between them.
    std::vector<std::string> calls;

    // The lambdas capture this, so the World must stay in place and outlive each call the model
    // makes through them.
    DeviceInfoViewModel::Services services() {
        DeviceInfoViewModel::Services s;
        // The return type is spelled out because a lambda without it would deduce a value and
        // return a copy of the map.
        s.cachedDetails = [this]() -> const std::map<std::string, DataResponse<DeviceDetailResponse>>& {
            return cache;
        };
        s.fetchDeviceDetail = [this](const std::string& id, SpiltHomeDeviceData::DetailCompletion completion) {
            calls.push_back("detail " + id);
            // Kept instead of answered, which lets a test look at the model between the request
            // and the reply.
            pendingDetail = std::move(completion);
        };
        s.deviceUnbind = [this](const std::string& id) {
            calls.push_back("unbind " + id);
            // The promise is already settled when it is returned, but the tests still drain the
            // loop before they check what followed.
            return unbindFails ? Promise<BaseResponse>::rejected(*unbindFails)
                               : Promise<BaseResponse>::fulfilled(BaseResponse{});
        };
        s.closeControlWindow = [this](const std::string& id) { calls.push_back("close window " + id); };
        return s;
    }
};

std::shared_ptr<DeviceModel> device(const std::string& id) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = id;
    return d;
}

std::vector<std::string> labels(const DeviceInfoViewModel& model) {
    std::vector<std::string> out;
    // A row with no data, or with an empty list, becomes "-" instead of being skipped, so the
    // result has one entry for each row.
    for (const auto& row : model.cellModels)
        out.push_back(row.detailData && !row.detailData->empty() ? row.detailData->front() : "-");
    return out;
}

// The fetch shows the cached row at once, and the reply then replaces it. "System" appears once at
// the end, so rows are not appended, and the finish handler has run twice: once for the cache and
// once for the reply.
TEST(DeviceInfoModel, CachedDetailsFirstThenTheServices) {
    World world;
    world.cache["d1"] = detail({{"System", "old"}});
    auto model = DeviceInfoViewModel::make(device("d1"), true, world.services());
    int finished = 0;
    model->deviceInfoDetailFinishHandler = [&] { ++finished; };
    model->getDeviceDetail(*model->deviceModel);
    EXPECT_EQ(labels(*model), (std::vector<std::string>{"System"}));
    world.pendingDetail(detail({{"Model", "X"}, {"System", "new"}}), std::nullopt);
    EXPECT_EQ(labels(*model), (std::vector<std::string>{"Model", "System"}));
    EXPECT_EQ(finished, 2);
}

// The single finish call comes from the cached rows. The failure goes to dataErrorHandler with its
// code and adds no second finish.
TEST(DeviceInfoModel, AFailingRequestKeepsTheCachedRowsAndReportsOnce) {
    World world;
    world.cache["d1"] = detail({{"System", "cached"}});
    auto model = DeviceInfoViewModel::make(device("d1"), true, world.services());
    int finished = 0;
    std::vector<int> errors;
    model->deviceInfoDetailFinishHandler = [&] { ++finished; };
    model->dataErrorHandler = [&](const Error& e) { errors.push_back(e.code()); };
    model->getDeviceDetail(*model->deviceModel);
    world.pendingDetail(std::nullopt, Error("test", 500, "down"));
    EXPECT_EQ(labels(*model), (std::vector<std::string>{"System"}));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(errors, (std::vector<int>{500}));

    // A reply after the sheet went away touches nothing.
    model->getDeviceDetail(*model->deviceModel);
    // Copied out so that it can be called after the model is released. Nothing is checked
    // afterwards: the test passes if the late reply runs without touching the destroyed model.
    auto late = world.pendingDetail;
    model.reset();
    late(detail({{"x", "y"}}), std::nullopt);
}

// The finish handler writes to the same log as the services, so swapping the window and the sheet
// would change the compared list.
TEST(DeviceInfoModel, RemovalClosesTheDevicesControlWindowBeforeTheSheet) {
    World world;
    auto model = DeviceInfoViewModel::make(device("d1"), true, world.services());
    model->deleteDeviceFinishHandler = [&] { world.calls.push_back("finished"); };
    model->requestDeleteDeviceName("d1");
    // Runs whatever the settled promise queued on the loop; the log is complete only after this.
    testLoop().drain();
    EXPECT_EQ(world.calls, (std::vector<std::string>{"unbind d1", "close window d1", "finished"}));
}

// Only the unbind is logged: a refusal neither closes the control window nor calls the finish
// handler, and the error code 7 reaches dataErrorHandler.
TEST(DeviceInfoModel, AFailedRemovalLeavesTheSheetOpen) {
    World world;
    world.unbindFails = Error("api", 7, "refused");
    auto model = DeviceInfoViewModel::make(device("d1"), true, world.services());
    std::vector<int> errors;
    model->deleteDeviceFinishHandler = [&] { world.calls.push_back("finished"); };
    model->dataErrorHandler = [&](const Error& e) { errors.push_back(e.code()); };
    model->requestDeleteDeviceName("d1");
    testLoop().drain();
    EXPECT_EQ(world.calls, (std::vector<std::string>{"unbind d1"}));
    EXPECT_EQ(errors, (std::vector<int>{7}));
}

// The word comes from the device's localStatus at the time of the click. Three of the five
// statuses share the word "busy".
TEST(DeviceInfoModel, TheRemoveClickCarriesTheStatusWord) {
    const std::pair<DeviceLocalStatus, std::string> cases[] = {
        {DeviceLocalStatus::online, "online"},          {DeviceLocalStatus::offline, "offlline"},
        {DeviceLocalStatus::beConnect, "busy"},         {DeviceLocalStatus::hasConnectByLocal, "busy"},
        {DeviceLocalStatus::hasConnectByOther, "busy"},
    };
    std::vector<std::string> words;
    StatisticsEvent::setReportObserver([&](std::string_view id, const std::vector<StatisticsParam>& params) {
        if (id != "click_device_detail_delete")
            return;
        // A fatal check inside a lambda leaves only the lambda, but it still guards the params[0]
        // reads below.
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(params[0].key.rawValue, "state_string");
        words.push_back(params[0].value.description());
    });
    for (const auto& [status, word] : cases) {
        auto d = device("d");
        d->localStatus = status;
        // The temporary World lives until the end of this whole statement, so the services still
        // point at a live object during the click.
        DeviceInfoViewModel::make(d, true, World().services())->reportDeleteClick();
        EXPECT_EQ(words.back(), word);
    }
    // The observer is shared by the whole process and captures the local words by reference, so it
    // must be removed before this test returns.
    StatisticsEvent::setReportObserver(nullptr);
}

TEST(DeviceInfoRows, HeightsTypesAndValues) {
    // Lines of 17 points, 10 characters a line within the width.
    const DeviceInfoRowLayout::Measure measure = [](const std::string& text, double width) {
        if (text.empty() || width <= 0)
            return 0.0;
        // At least one character a line, so a very narrow width cannot push the line count up
        // without limit: width 5 gives 1, not 0.5.
        const double perLine = std::max(1.0, width / 10);
        return 17.0 * std::ceil(double(text.size()) / perLine);
    };
    // This text and the next both measure 0, yet the heights differ: a negative width gives 38, an
    // empty text in a usable width gives 43.
    EXPECT_EQ(DeviceInfoRowLayout::cellHeight("abc", -1, measure), 38);
    EXPECT_EQ(DeviceInfoRowLayout::cellHeight("", 100, measure), 43);
    // 25 characters at 10 a line need 3 lines, so 51 points of text plus 23 give 74.
    EXPECT_EQ(DeviceInfoRowLayout::cellHeight(std::string(25, 'x'), 100, measure), 3 * 17 + 23);

    const std::vector<DeviceInfoCellModel> rows = {{std::nullopt},
                                                   {std::vector<std::string>{}},
                                                   {std::vector<std::string>{"only"}},
                                                   {std::vector<std::string>{"System", "mid", "value"}}};
    EXPECT_EQ(DeviceInfoRowLayout::rowHeight(rows, 0, 190, measure), 0);
    EXPECT_EQ(DeviceInfoRowLayout::rowHeight(rows, 1, 190, measure), 0);
    // A row with a single string is still measured. One line of 17 plus 23 gives 40.
    EXPECT_EQ(DeviceInfoRowLayout::rowHeight(rows, 2, 190, measure), 17 + 23);
    // An index past the end gives 0 like a row without data, instead of reading outside the list.
    EXPECT_EQ(DeviceInfoRowLayout::rowHeight(rows, 9, 190, measure), 0);

    using T = DeviceInfoCellRowType;
    // A lone row is both first and last, and last wins.
    EXPECT_EQ(DeviceInfoRowLayout::rowType(0, 1), T::DeviceInfoCellRowTypeLast);
    EXPECT_EQ(DeviceInfoRowLayout::rowType(0, 3), T::DeviceInfoCellRowTypeFirst);
    EXPECT_EQ(DeviceInfoRowLayout::rowType(1, 3), T::DeviceInfoCellRowTypeNormal);
    EXPECT_EQ(DeviceInfoRowLayout::rowType(2, 3), T::DeviceInfoCellRowTypeLast);
    // Spaces and tabs are trimmed from both ends, but a newline is kept and stops the trimming:
    // the "\n" stays while the " \t" after it goes.
    EXPECT_EQ(DeviceInfoRowLayout::trimmedValue("  \tIntel Core\n \t"), "Intel Core\n");
    EXPECT_EQ(DeviceInfoRowLayout::trimmedValue(" \t "), "");
}

} // namespace

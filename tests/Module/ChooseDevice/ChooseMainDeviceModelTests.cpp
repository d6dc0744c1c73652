// The chooser's tiles and page flow: sections and their counts, insets, the status pill, the first-load event, a
// choice (reported, reloaded, told, closed 0.3 s later) and the reload indicator, on the manual clock.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Module/ChooseDevice/ViewModel/ChooseMainDevicePageFlow.h"
#include "Module/ChooseDevice/ViewModel/ChooseMainDevicePresenter.h"
#include "tests/support/TestSupport.h"

#include <deque>
#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Builds a record whose alias equals its id, with a status list of exactly one entry. A non-empty
// controllers list is what makes an online device read as occupied: {"x"} gives c the beOccupied
// text and b the state "busy".
std::shared_ptr<DeviceModel> device(const std::string& id, bool online, std::vector<std::string> controllers = {}) {
    auto d = std::make_shared<DeviceModel>();
    d->deviceID = id;
    d->alias = id;
    d->status = {online ? DeviceStatus::connected : DeviceStatus::disconnected};
    for (const auto& c : controllers) {
        ParticipantsInfo p;
        p.deviceId = c;
        d->participantsInfo.push_back(p);
    }
    return d;
}

// The default self, "me", matches none of the ids the tests bind, so this computer's own record is
// never mistaken for a tile. Passing nullopt leaves currentDevice unset.
DataResponse<DevicesResponse> list(std::vector<std::shared_ptr<DeviceModel>> devices,
                                   std::optional<std::string> self = "me") {
    DataResponse<DevicesResponse> r;
    if (self)
        r.data.currentDevice = device(*self, true);
    r.data.bindedDevices = std::move(devices);
    // A default-built shared device goes into every reply. It must not become a tile: a reply with
    // one bound device still gives a totalCount of 1.
    ShareDeviceModel shared;
    r.data.othersSharedDevices = {shared};
    return r;
}

// Stands in for the device list call. Each request parks a resolver in pending, and the test
// decides when and how it ends, oldest request first.
struct Service {
    std::deque<Resolver<DataResponse<DevicesResponse>>> pending;
    ChooseMainDeviceViewModel::DeviceList deviceList() {
        // The closure keeps a bare pointer to this Service, so the Service has to outlive any
        // model that can still load. The tests declare it first for that reason.
        return [this] {
            auto [promise, resolver] = Promise<DataResponse<DevicesResponse>>::pending();
            pending.push_back(resolver);
            return promise;
        };
    }
    // Needs a parked request, as front() on an empty deque is undefined. The resolver is taken off
    // the queue before it is fulfilled, so a load started by the reply is parked behind it and not
    // mixed up with it. The drain then runs what the reply queued on the main loop.
    void answer(DataResponse<DevicesResponse> r) {
        auto resolver = pending.front();
        pending.pop_front();
        resolver.fulfill(std::move(r));
        testLoop().drain();
    }
    void fail() {
        auto resolver = pending.front();
        pending.pop_front();
        resolver.reject(Error("api", 5, "down"));
        testLoop().drain();
    }
};

// Presenter and delegate write to one list, so a test can check the order between the two roles,
// such as "chose b" coming before "pop".
struct Page final : ChooseMainDevicePresenter, ChooseDeviceDelegate {
    std::vector<std::string> seen;
    void reloadStrip(int count) override { seen.push_back("strip " + std::to_string(count)); }
    void showLoading(const std::string&) override { seen.push_back("loading"); }
    void hideLoading() override { seen.push_back("hide loading"); }
    void showError(const Error&) override { seen.push_back("error"); }
    void pop() override { seen.push_back("pop"); }
    void didChooseDevice(const std::shared_ptr<DeviceModel>& d) override { seen.push_back("chose " + d->deviceID); }
};

// Turns each reported event into one line, the id followed by " key=value" for each parameter in
// order. The observer is process-wide and points at this object, so the destructor has to take it
// off before the object goes.
struct Events {
    std::vector<std::string> seen;
    Events() {
        StatisticsEvent::setReportObserver([this](std::string_view id, const std::vector<StatisticsParam>& params) {
            std::string line(id);
            for (const auto& p : params)
                line += " " + p.key.rawValue + "=" + p.value.description();
            seen.push_back(line);
        });
    }
    ~Events() { StatisticsEvent::setReportObserver(nullptr); }
};

TEST(ChooseMainDeviceModel, TilesBySectionWithCountsHeadersAndInsets) {
    Service service;
    auto model = std::make_shared<ChooseMainDeviceViewModel>(service.deviceList());
    // Set before the load, so that b's tile is built as the current one.
    model->currentDeviceInfo = device("b", true);
    model->loadData();
    // b and c are online and fill section 0; a and d are offline and fill section 1.
    service.answer(list({device("a", false), device("b", true), device("c", true, {"x"}), device("d", false)}));

    EXPECT_EQ(model->numberOfItems(0), 2);
    EXPECT_EQ(model->numberOfItems(1), 2);
    EXPECT_EQ(model->numberOfItems(2), 0);
    auto first = model->itemModel(0, 0);
    EXPECT_EQ(first->deviceId, "b");
    EXPECT_TRUE(first->isCurrent);
    EXPECT_FALSE(first->isDimmed());
    EXPECT_EQ(first->header()->titleKey, "choose.device.steerableDevice");
    EXPECT_EQ(first->header()->count, 2);
    auto busy = model->itemModel(0, 1);
    // The header hangs on a section's first tile alone: item 1 of section 0 has none, while item 0
    // of section 1 does.
    EXPECT_FALSE(busy->header());
    EXPECT_EQ(busy->statusLook().textKey, "choose.device.beOccupied");
    EXPECT_EQ(busy->statusLook().dotColor, "color-choose-device-employ");
    auto offline = model->itemModel(1, 0);
    EXPECT_EQ(offline->header()->titleKey, "choose.device.offlineDevice");
    EXPECT_TRUE(offline->isDimmed());
    EXPECT_EQ(offline->statusLook().pillColor, "color-choose-device-status-bg-offline");
    // Section 1 holds items 0 and 1, so index 2 is one past the end and gives null.
    EXPECT_EQ(model->itemModel(1, 2), nullptr);

    using I = ChooseMainDeviceViewModel::Insets;
    EXPECT_EQ(model->insetForSection(0), (I{0, 40, 0, 0}));
    EXPECT_EQ(model->insetForSection(1), (I{0, 16, 0, 40}));
    // With no offline tiles the 16 gap before section 1 goes, while the 40 at the end of the strip
    // stays.
    model->offLineCellModels.clear();
    EXPECT_EQ(model->insetForSection(1), (I{0, 0, 0, 40}));

    // A reply without this computer's record leaves the local states alone.
    auto untouched = device("e", true);
    // Set against the connected status on purpose: had the load recomputed the local state, the
    // change would show.
    untouched->localStatus = DeviceLocalStatus::offline;
    model->loadData();
    service.answer(list({untouched}, std::nullopt));
    EXPECT_EQ(untouched->localStatus, DeviceLocalStatus::offline);
    EXPECT_EQ(model->totalCount(), 1);
}

TEST(ChooseMainDevicePage, AChoiceIsReportedReloadedToldAndClosedLater) {
    Service service;
    Page page;
    Events events;
    // The deleter does nothing because page lives on the stack; an ordinary shared_ptr would try
    // to delete it.
    auto delegate = std::shared_ptr<Page>(&page, [](Page*) {});
    auto flow = std::make_shared<ChooseMainDevicePageFlow>(
        page, std::make_shared<ChooseMainDeviceViewModel>(service.deviceList()));
    flow->delegate = delegate;
    flow->start();
    // A failed first load reports nothing and leaves the strip.
    service.fail();
    // answer() serves the oldest request, so anything still parked after the failure is dropped to
    // make the next reply go to the load below.
    service.pending.clear();
    flow->chooseViewModel()->loadData();
    service.answer(list({device("a", true), device("b", true, {"x"}), device("c", false)}));
    EXPECT_THAT(page.seen, ElementsAre("error", "strip 3"));
    // count_num takes in all three devices; state_num counts a and b, so an occupied device is
    // still among the online ones.
    EXPECT_THAT(events.seen, ElementsAre("show_device_list count_num=3 state_num=2"));

    flow->chooseViewModel()->itemModel(0, 1)->choose();
    EXPECT_EQ(events.seen.back(), "click_device_change type_string=b state_string=busy");
    EXPECT_EQ(page.seen.back(), "chose b");
    // The reload has been sent but not answered, yet the delegate already knows. Neither the
    // telling nor the closing waits for the reply.
    EXPECT_EQ(service.pending.size(), 1u);
    // 0.29 s is just short of the 0.3 s delay, and the 0.01 s further down completes it.
    testLoop().advance(0.29);
    EXPECT_NE(page.seen.back(), "pop");
    testLoop().advance(0.01);
    EXPECT_EQ(page.seen.back(), "pop");
    // The reply comes after the page has closed and must still be taken in: b is now marked
    // current through the choice alone, since no currentDeviceInfo was set here.
    service.answer(list({device("a", true), device("b", true)}));
    EXPECT_TRUE(flow->chooseViewModel()->itemModel(0, 1)->isCurrent);
    // Reloads send no second list event.
    EXPECT_EQ(events.seen.size(), 2u);
}

TEST(ChooseMainDevicePage, TheReloadIndicatorHidesHalfASecondAfterTheReply) {
    Service service;
    Page page;
    Events events;
    auto flow = std::make_shared<ChooseMainDevicePageFlow>(
        page, std::make_shared<ChooseMainDeviceViewModel>(service.deviceList()));
    flow->start();
    // An empty list is a successful load too, so the strip is reloaded with a count of 0.
    service.answer(list({}));
    flow->reload();
    service.fail();
    // The error shows at once; the indicator goes later.
    EXPECT_THAT(page.seen, ElementsAre("strip 0", "loading", "error"));
    testLoop().advance(0.5);
    EXPECT_THAT(page.seen, ElementsAre("strip 0", "loading", "error", "hide loading"));

    page.seen.clear();
    // Going back closes at once: "pop" is there without the clock being advanced, unlike after a
    // choice.
    flow->goBack();
    EXPECT_THAT(page.seen, ElementsAre("pop"));
    EXPECT_EQ(events.seen.back(), "click_device_change_back");
}

} // namespace

// The bar's description with its bold count, its looks per pointer state and the report of an expansion.

#include "Common/Common/StatisticsEvent/StatisticsEvent.h"
#include "Common/Storage/Network/Response/DeviceModel.h"
#include "Module/NowDevice/ViewModel/NowDeviceControllingMiniStateModel.h"
#include "Resources/Localizable.h"
#include "tests/Module/NowDevice/Controlling/ControllingFixtures.h"

#include <gtest/gtest.h>

using Model = NowDeviceControllingMiniStateModel;

namespace {

DeviceModel deviceWith(std::vector<ParticipantsInfo> participants) {
    DeviceModel device;
    device.deviceID = "studio";
    device.participantsInfo = std::move(participants);
    return device;
}

TEST(NowDeviceControllingMiniStateModel, DescriptionByCountWithTheTotalInBold) {
    using namespace Localizable::NowDevice::Controlled;
    struct Case {
        const char* name;
        std::vector<ParticipantsInfo> participants;
        std::string text;
        // The bold run as text; empty for none.
        std::string bold;
    };
    const std::vector<Case> cases = {
        {"two control, one assistance",
         {controller("B1", 1), controller("A", 2), controller("B2", std::nullopt)},
         desc(std::int64_t(3)) + descMore(std::int64_t(1)),
         "3"},
        {"this computer alone", {controller("me", 1, "this-pc")}, selfDesc(), ""},
        {"this computer assisting counts as assistance",
         {controller("me", 2, "this-pc")},
         outDesc(std::int64_t(1)),
         "1"},
        {"one other controller", {controller("x", 1)}, inDesc(std::int64_t(1)), "1"},
        {"this computer among others",
         {controller("me", 1, "this-pc"), controller("x", 1)},
         desc(std::int64_t(2)),
         "2"},
        {"twelve, all control", std::vector<ParticipantsInfo>(12, controller("x", 1)), desc(std::int64_t(12)), "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto device = deviceWith(c.participants);
        const auto description = Model::description(&device, "this-pc");
        ASSERT_TRUE(description);
        EXPECT_EQ(description->text, c.text);
        if (c.bold.empty()) {
            EXPECT_FALSE(description->boldStart);
            continue;
        }
        ASSERT_TRUE(description->boldStart);
        EXPECT_EQ(description->text.substr(*description->boldStart, description->boldLength), c.bold);
        // The first occurrence of the total.
        EXPECT_EQ(*description->boldStart, description->text.find(c.bold));
    }
    EXPECT_EQ(desc(std::int64_t(3)) + descMore(std::int64_t(1)), "In use by 3 devices, 1 of them assisting");
    EXPECT_FALSE(Model::description(nullptr, "this-pc"));
}

TEST(NowDeviceControllingMiniStateModel, AnUnregisteredComputerIsNeverTheController) {
    // A controller without a device id must not pass for this computer before it is registered.
    const auto device = deviceWith({controller("x", 1, "")});
    EXPECT_EQ(Model::description(&device, "")->text, Localizable::NowDevice::Controlled::inDesc(std::int64_t(1)));
}

TEST(NowDeviceControllingMiniStateModel, LooksByPointerState) {
    const Model::Color pale{{}, "#BDE1FF", 0.8};
    const Model::Color brand80{"Brand_Brand1_80", {}, 1};
    const Model::Color brand90{"Brand_Brand1_90", {}, 1};
    const Model::Color brand3{"Brand_Brand3", {}, 1};
    struct Case {
        CustomViewState state;
        bool isExpand;
        std::optional<Model::Look> look;
    };
    const std::vector<Case> cases = {
        {CustomViewState::normal, false, Model::Look{1, pale, brand3}},
        {CustomViewState::normal, true, Model::Look{1, brand80, brand3}},
        {CustomViewState::hover, false, Model::Look{2, brand90, brand3}},
        {CustomViewState::hover, true, Model::Look{2, brand90, brand3}},
        {CustomViewState::pressed, true, Model::Look{2, brand80, pale}},
        {CustomViewState::disabled, true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Model::look(c.state, c.isExpand), c.look) << int(c.state) << c.isExpand;
    EXPECT_EQ(Model::cornerMask(false), 15);
    EXPECT_EQ(Model::cornerMask(true), 12);
}

TEST(NowDeviceControllingMiniStateModel, OnlyExpandingIsReported) {
    std::vector<std::string> events;
    StatisticsEvent::setReportObserver([&](std::string_view eventId, const std::vector<StatisticsParam>& params) {
        events.emplace_back(eventId);
        EXPECT_TRUE(params.empty());
    });
    Model::didChangeExpandState(false);
    EXPECT_TRUE(events.empty());
    Model::didChangeExpandState(true);
    StatisticsEvent::setReportObserver({});
    EXPECT_EQ(events, std::vector<std::string>{"click_newUI_home_controlled"});
}

} // namespace

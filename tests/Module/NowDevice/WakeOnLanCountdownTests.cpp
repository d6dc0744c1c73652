// The count-down rules of a wake-up and the kinds of a refused wake request.

#include "Common/Storage/Network/APIError.h"
#include "Module/NowDevice/ViewModel/WakeOnLanCountdown.h"
#include "Module/NowDevice/ViewModel/WakeOnLanReqModel.h"

#include <gmock/gmock.h>

namespace {

// Checks WakeOnLanCountdown as a value driven by explicit ticks, with no timer or view model. A
// count-down is either started fresh or recovered from a recorded start time, then ticked until
// hasEnded. The remaining tests cover the text format, the sorting of errors into result kinds and
// analytics states, and the decoding of the wake reply.
TEST(WakeOnLanCountdownTest, AFreshCountdownShowsOneFiftyNineAndEndsAfterAHundredAndNineteenTicks) {
    auto countdown = WakeOnLanCountdown::started();
    EXPECT_EQ(countdown.text(), "01:59");
    countdown.tick();
    EXPECT_EQ(countdown.text(), "01:58");
    // Starts at 1 because a tick was already made above; 119 in total take "01:59" down to
    // "00:00".
    int ticks = 1;
    while (!countdown.hasEnded()) {
        countdown.tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 119);
    EXPECT_EQ(countdown.text(), "00:00");
}

// The remaining time is 120 seconds less the elapsed time, in whole seconds: 50 gives 70, "01:10",
// and 59.5 gives "01:00". From 120 on there is nothing to resume and recovered returns no value.
TEST(WakeOnLanCountdownTest, ResumingFromTheRecordedStart) {
    struct Case {
        double elapsed;
        std::optional<std::string> text;
        bool endsAtNextTick;
    };
    const Case cases[] = {
        {50, "01:10", false},
        {0, "02:00", false},
        {59.5, "01:00", false},
        // The last second: shown as 00:00, and the next tick ends it rather than counting on for ever.
        {119.5, "00:00", true},
        {120, std::nullopt, false},
        {121, std::nullopt, false},
    };
    // Only the difference to this start matters, and half seconds are still exact in a double of
    // this size.
    const double start = 1767225600;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        auto countdown = WakeOnLanCountdown::recovered(start, start + c.elapsed);
        ASSERT_EQ(countdown.has_value(), c.text.has_value());
        if (!countdown)
            continue;
        EXPECT_EQ(countdown->text(), *c.text);
        countdown->tick();
        EXPECT_EQ(countdown->hasEnded(), c.endsAtNextTick);
    }
}

// Minutes and seconds are padded to two digits, and a negative remainder is shown as zero.
TEST(WakeOnLanCountdownTest, TextsOfRemainingSeconds) {
    EXPECT_EQ(WakeOnLanCountdown::text(119), "01:59");
    EXPECT_EQ(WakeOnLanCountdown::text(60), "01:00");
    EXPECT_EQ(WakeOnLanCountdown::text(9), "00:09");
    EXPECT_EQ(WakeOnLanCountdown::text(-3), "00:00");
}

// The kind depends on the service's code 2121; another service code and a transport error both
// become normalError with state "0".
TEST(WakeOnLanCountdownTest, OnlyTheServicesNoAssistingDeviceCodeIsANoDeviceError) {
    const Error noDevice = APIError::make(2121, "No device on the same network can wake this device")->toError();
    const Error other = APIError::make(1100, "Bad request")->toError();
    const Error transport("NSURLErrorDomain", -1004, "Could not connect");
    EXPECT_EQ(WakeOnLanCountdown::failureType(noDevice), WakeOnLanResultType::noDeviceError);
    EXPECT_EQ(WakeOnLanCountdown::failureState(WakeOnLanResultType::noDeviceError), "1");
    for (const Error& error : {other, transport}) {
        EXPECT_EQ(WakeOnLanCountdown::failureType(error), WakeOnLanResultType::normalError);
        EXPECT_EQ(WakeOnLanCountdown::failureState(WakeOnLanCountdown::failureType(error)), "0");
    }
}

// A null counts as an absent key, so the sparse record equals a default one. A string where a
// number belongs makes the whole decoding fail, not just that field.
TEST(WakeOnLanReqModelTest, AbsentKeysStayAbsentAndAWrongTypeRefusesTheRecord) {
    auto full = json::decode<WakeOnLanReqModel>(
        R"({"current_device_in_same_network":true,"router_wol":false,"router_type":"mesh","router_model":"AX",
            "assist_count":2})");
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full.value(), (WakeOnLanReqModel{true, false, "mesh", "AX", 2}));
    auto sparse = json::decode<WakeOnLanReqModel>(R"({"router_wol":null})");
    ASSERT_TRUE(sparse.ok());
    EXPECT_EQ(sparse.value(), WakeOnLanReqModel{});
    EXPECT_FALSE(json::decode<WakeOnLanReqModel>(R"({"assist_count":"2"})").ok());
}

} // namespace

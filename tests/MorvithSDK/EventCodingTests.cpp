#include "Common/Tools/JsonValue.h"
#include "MorvithSDK/Event.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Morvith;

namespace {

JsonValue parsed(const std::optional<std::string>& text) {
    EXPECT_TRUE(text.has_value());
    auto value = JsonValue::parse(text.value_or("null"));
    EXPECT_TRUE(value.ok());
    return value.ok() ? *value : JsonValue();
}

const JsonValue& only(const JsonValue& batch) {
    static const JsonValue none;
    if (!batch.array() || batch.array()->size() != 1) {
        ADD_FAILURE() << "not a batch of one";
        return none;
    }
    return batch.array()->front();
}

} // namespace

TEST(MorvithEventCoding, CompatibleParamsTravelAsTheirDescriptions) {
    Event event("connect_signaling",
                Event::CompatibleParams{{"count_num", 3},
                                        {"state_bool", true},
                                        {"type_string", "x"},
                                        {"duration", 3.0},
                                        {"ratio", 0.1},
                                        {"big", 1e20}},
                EventError{0, "ok", std::nullopt});
    const JsonValue batch = parsed(encodeBatch(std::vector<Event>{event}));
    const JsonValue& object = only(batch);

    EXPECT_EQ(*object.member("event"), JsonValue("connect_signaling"));
    const JsonValue::Object expected{{"count_num", "3"},  {"state_bool", "true"}, {"type_string", "x"},
                                     {"duration", "3.0"}, {"ratio", "0.1"},       {"big", "1e+20"}};
    EXPECT_EQ(*object.member("extra"), JsonValue(expected));
    EXPECT_EQ(*object.member("error"), JsonValue(JsonValue::Object{{"code", 0}, {"msg", "ok"}}));
}

TEST(MorvithEventCoding, FloatingPointDescriptionsAreShortestAndAlwaysLookFractional) {
    const std::pair<double, const char*> cases[] = {
        {3.0, "3.0"},
        {0.1, "0.1"},
        {1e20, "1e+20"},
        {-0.0, "-0.0"},
        {0.0001, "0.0001"},
        {1e-5, "1e-05"},
        {123456.789, "123456.789"},
        {9007199254740991.0, "9007199254740991.0"},
        {9007199254740992.0, "9.007199254740992e+15"},
        {-2.5, "-2.5"},
        {INFINITY, "inf"},
        {NAN, "nan"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(describeDouble(value), text) << value;
}

TEST(MorvithEventCoding, ExtraIsEmptyForNoParametersAndAbsentForNone) {
    Event empty("client_heart_beat", Event::CompatibleParams{}, EventError{0, "ok", std::nullopt});
    Event bare;
    bare.name = "bare";
    bare.error = {7, "late", std::nullopt};

    const std::string text = encodeBatch(std::vector<Event>{empty, bare}).value();
    EXPECT_EQ(text, "[{\"event\":\"client_heart_beat\",\"extra\":{},\"error\":{\"code\":0,\"msg\":\"ok\"}},"
                    "{\"event\":\"bare\",\"error\":{\"code\":7,\"msg\":\"late\"}}]");

    auto decoded = decodeBatch(text);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 2u);
    EXPECT_EQ((*decoded)[1].name, "bare");
    EXPECT_FALSE((*decoded)[1].params);
    EXPECT_EQ((*decoded)[1].error, (EventError{7, "late", std::nullopt}));
}

TEST(MorvithEventCoding, RoundTripTurnsCompatibleParamsIntoTexts) {
    Event event("login_fail", Event::CompatibleParams{{"type_num", 2}, {"enable", false}},
                EventError{1120, "expired", std::map<std::string, std::string>{{"loc0", "token"}}});
    auto decoded = decodeBatch(encodeBatch(std::vector<Event>{event}).value());
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 1u);
    const Event& back = decoded->front();
    EXPECT_FALSE(back.compatibleParams);
    EXPECT_EQ(back.params, (Event::Params{{"type_num", "2"}, {"enable", "false"}}));
    EXPECT_EQ(back.error, event.error);
}

TEST(MorvithEventCoding, DecodingFailsForTheWholeBatchOnOneBrokenEvent) {
    const char* broken[] = {
        R"([{"event":"a","error":{"code":0,"msg":"ok"}},{"error":{"code":0,"msg":"ok"}}])",
        R"([{"event":"a"}])",
        R"([{"event":1,"error":{"code":0,"msg":"ok"}}])",
        R"([{"event":"a","extra":{"k":1},"error":{"code":0,"msg":"ok"}}])",
        R"([{"event":"a","error":{"code":"0","msg":"ok"}}])",
        R"([{"event":"a","error":{"code":0}}])",
        R"([{"event":"a","error":{"code":0.5,"msg":"ok"}}])",
        // Half a surrogate pair could not be written back as it was read.
        R"([{"event":"a","error":{"code":1,"msg":"x\uDdB1y"}}])",
        R"({"event":"a","error":{"code":0,"msg":"ok"}})",
        "not json",
    };
    for (const char* text : broken)
        EXPECT_FALSE(decodeBatch(text)) << text;
    EXPECT_TRUE(decodeBatch("[]"));
}

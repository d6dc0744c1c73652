#include "Common/Tools/JsonCodable.h"
#include "Common/Tools/JsonValue.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

enum class Presence { disconnected, connected };
enum class LocalState { online = 1, offline = 2 };

} // namespace

template <> struct RawValues<Presence> {
    static constexpr auto cases = std::to_array<RawCase<Presence>>(
        {{Presence::disconnected, "DISCONNECTED"}, {Presence::connected, "CONNECTED"}});
};
template <> struct DefaultValue<Presence> { static constexpr Presence defaultValue = Presence::disconnected; };
template <> struct RawValues<LocalState> {
    static constexpr auto cases =
        std::to_array<RawCase<LocalState, std::int64_t>>({{LocalState::online, 1}, {LocalState::offline, 2}});
};

namespace {

struct Room {
    std::string server;
    std::string token;
    std::optional<std::string> shareId;
    std::optional<std::vector<std::string>> servers;
    std::optional<std::int32_t> timeoutMs;
    std::int64_t expiresAt = 0;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("signaling_server", &Room::server), json::field("token", &Room::token),
                          json::field("share_id", &Room::shareId),        json::field("signaling_list", &Room::servers),
                          json::field("timeout_ms", &Room::timeoutMs),    json::field("expires_at", &Room::expiresAt)};
    }
};

struct Shared {
    std::string name;
    Default<Presence> status;
    std::optional<bool> wakeable;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("name", &Shared::name), json::field("status", &Shared::status),
                          json::lenient("wakeable", &Shared::wakeable)};
    }
};

// A record that reads its status strictly and writes nothing, and counts its decodings.
struct Device {
    std::string id;
    Default<Presence> status;
    std::optional<std::string> version;
    int decoded = 0;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("device_id", &Device::id), json::required("status", &Device::status),
                          json::required("version_name", &Device::version)};
    }
    static constexpr auto jsonEncodeFields() { return std::tuple{}; }
    void jsonDidDecode() { ++decoded; }
};

template <class T> struct Envelope {
    std::int64_t code = 0;
    std::string message;
    T data{};

    static constexpr auto jsonFields() {
        return std::tuple{json::field("code", &Envelope::code), json::field("msg", &Envelope::message),
                          json::present("data", &Envelope::data)};
    }
};

struct DeviceList {
    std::vector<std::shared_ptr<Device>> devices;
    std::map<std::string, LocalState> states;
    std::vector<std::uint8_t> blob;

    static constexpr auto jsonFields() {
        return std::tuple{json::field("devices", &DeviceList::devices), json::field("states", &DeviceList::states),
                          json::field("blob", &DeviceList::blob)};
    }
};

struct BaseConfigure {
    bool enable = false;
    static constexpr auto jsonFields() { return std::tuple{json::field("enable", &BaseConfigure::enable)}; }
};
struct FileTransferConfigure : BaseConfigure {};

struct Scalars {
    std::int32_t small = 0;
    std::int64_t big = 0;
    std::uint16_t port = 0;
    double ratio = 0;
    bool flag = false;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("small", &Scalars::small), json::field("big", &Scalars::big),
                          json::field("port", &Scalars::port), json::field("ratio", &Scalars::ratio),
                          json::field("flag", &Scalars::flag)};
    }
};

std::string scalars(const std::string& member, const std::string& value) {
    std::string text = R"({"small":1,"big":1,"port":1,"ratio":1,"flag":true})";
    const std::string key = "\"" + member + "\":";
    const auto at = text.find(key) + key.size();
    const auto end = text.find_first_of(",}", at);
    return text.replace(at, end - at, value);
}

void expectFailure(const Result<Room>& result, int code, const std::string& path) {
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.error().is(json::kDecodingErrorDomain, code)) << result.error().description();
    ASSERT_NE(result.error().payload<json::ErrorPath>(), nullptr);
    EXPECT_EQ(result.error().payload<json::ErrorPath>()->path, path);
}

} // namespace

TEST(JsonCodable, DecodesRequiredAndOptionalMembersIgnoringUnknownOnes) {
    auto room = json::decode<Room>(
        R"({"token":"t","signaling_server":"wss://s","share_id":null,"signaling_list":["a","b"],"expires_at":3000000000,"extra":{"x":1}})");
    ASSERT_TRUE(room.ok()) << room.error().description();
    EXPECT_EQ(room->server, "wss://s");
    EXPECT_EQ(room->token, "t");
    EXPECT_FALSE(room->shareId);
    EXPECT_EQ(room->servers, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(room->timeoutMs);
    EXPECT_EQ(room->expiresAt, 3000000000);
}

TEST(JsonCodable, ARequiredMemberAbsentNullOrOfTheWrongTypeFailsTheRecord) {
    expectFailure(json::decode<Room>(R"({"signaling_server":"s","expires_at":1})"), json::keyNotFound, "token");
    expectFailure(json::decode<Room>(R"({"signaling_server":"s","token":null,"expires_at":1})"), json::valueNotFound,
                  "token");
    expectFailure(json::decode<Room>(R"({"signaling_server":"s","token":7,"expires_at":1})"), json::typeMismatch,
                  "token");
    expectFailure(json::decode<Room>(R"({"signaling_server":"s","token":"t","expires_at":1,"share_id":5})"),
                  json::typeMismatch, "share_id");
    expectFailure(json::decode<Room>(R"({"signaling_server":"s","token":"t","expires_at":1,"signaling_list":["a",2]})"),
                  json::typeMismatch, "signaling_list[1]");
    expectFailure(json::decode<Room>(R"([])"), json::typeMismatch, "");
    expectFailure(json::decode<Room>("null"), json::valueNotFound, "");
}

TEST(JsonCodable, NumbersMustFitTheMemberExactlyAndTextsAreNeverNumbers) {
    struct Case {
        const char* member;
        const char* value;
        bool decodes;
    } cases[] = {
        {"small", "3000000000", false},
        {"small", "-2147483648", true},
        {"small", "2147483647", true},
        {"small", "\"0\"", false},
        {"small", "5.0", true},
        {"small", "5.5", false},
        {"small", "true", false},
        {"big", "9223372036854775807", true},
        {"big", "9223372036854775808", false},
        {"big", "1e3", true},
        {"port", "65536", false},
        {"port", "-1", false},
        {"port", "65535", true},
        {"ratio", "1", true},
        {"ratio", "\"1.5\"", false},
        {"flag", "1", false},
        {"flag", "\"true\"", false},
        {"flag", "false", true},
    };
    for (const auto& c : cases) {
        auto result = json::decode<Scalars>(scalars(c.member, c.value));
        EXPECT_EQ(result.ok(), c.decodes) << c.member << " = " << c.value;
    }
    auto big = json::decode<Scalars>(scalars("big", "-9223372036854775808"));
    ASSERT_TRUE(big.ok());
    EXPECT_EQ(big->big, std::numeric_limits<std::int64_t>::min());
}

TEST(JsonCodable, EncodesInDeclarationOrderLeavingAbsentMembersOut) {
    Room room;
    room.server = "s";
    room.token = "t\"\n";
    room.timeoutMs = 500;
    EXPECT_EQ(json::encode(room).value(),
              R"({"signaling_server":"s","token":"t\"\n","timeout_ms":500,"expires_at":0})");

    room.shareId = "share";
    room.servers = std::vector<std::string>{};
    auto again = json::decode<Room>(json::encode(room).value());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->token, room.token);
    EXPECT_EQ(again->shareId, room.shareId);
    EXPECT_EQ(again->servers, room.servers);
}

TEST(JsonCodable, DefaultWrapperNeverFailsAndWritesTheObjectForm) {
    struct Case {
        const char* status;
        Presence expected;
    } cases[] = {
        {"", Presence::disconnected},
        {R"(,"status":null)", Presence::disconnected},
        {R"(,"status":5)", Presence::disconnected},
        {R"(,"status":"ASLEEP")", Presence::disconnected},
        {R"(,"status":{"value":"CONNECTED"})", Presence::disconnected},
        {R"(,"status":{"wrappedValue":null})", Presence::disconnected},
        {R"(,"status":"CONNECTED")", Presence::connected},
        {R"(,"status":{"wrappedValue":"CONNECTED"})", Presence::connected},
    };
    for (const auto& c : cases) {
        auto shared = json::decode<Shared>(std::string(R"({"name":"n")") + c.status + "}");
        ASSERT_TRUE(shared.ok()) << c.status;
        EXPECT_EQ(shared->status.wrappedValue, c.expected) << c.status;
    }

    Shared shared{"n", {Presence::connected}, std::nullopt};
    const std::string text = json::encode(shared).value();
    EXPECT_EQ(text, R"({"name":"n","status":{"wrappedValue":"CONNECTED"}})");
    EXPECT_EQ(json::decode<Shared>(text)->status.wrappedValue, Presence::connected);
}

TEST(JsonCodable, LenientMemberGivesNothingInsteadOfFailing) {
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"", std::nullopt},
        {R"(,"wakeable":null)", std::nullopt},
        {R"(,"wakeable":"yes")", std::nullopt},
        {R"(,"wakeable":true)", true},
        {R"(,"wakeable":false)", false},
    };
    for (const auto& [member, expected] : cases) {
        auto shared = json::decode<Shared>(std::string(R"({"name":"n")") + member + "}");
        ASSERT_TRUE(shared.ok()) << member;
        EXPECT_EQ(shared->wakeable, expected) << member;
    }
}

TEST(JsonCodable, RequiredDefaultMemberTakesOnlyThePlainRawValue) {
    auto device = json::decode<Device>(R"({"device_id":"d","status":"CONNECTED","version_name":"1.0"})");
    ASSERT_TRUE(device.ok());
    EXPECT_EQ(device->status.wrappedValue, Presence::connected);
    EXPECT_EQ(device->version, "1.0");
    EXPECT_EQ(device->decoded, 1);

    for (const char* bad :
         {R"({"device_id":"d","status":"ASLEEP","version_name":"1"})",
          R"({"device_id":"d","status":{"wrappedValue":"CONNECTED"},"version_name":"1"})",
          R"({"device_id":"d","version_name":"1"})", R"({"device_id":"d","status":"CONNECTED","version_name":null})",
          R"({"device_id":"d","status":"CONNECTED"})"})
        EXPECT_FALSE(json::decode<Device>(bad).ok()) << bad;

    EXPECT_EQ(json::encode(device.value()).value(), "{}");
}

TEST(JsonCodable, ErrorsNameThePathThroughNestedRecordsListsAndMaps) {
    auto list = json::decode<Envelope<DeviceList>>(
        R"({"code":0,"msg":"","data":{"devices":[{"device_id":"a","status":"CONNECTED","version_name":"1"},
            {"device_id":"b","status":"LOST","version_name":"1"}],"states":{},"blob":""}})");
    ASSERT_FALSE(list.ok());
    EXPECT_TRUE(list.error().is(json::kDecodingErrorDomain, json::dataCorrupted));
    EXPECT_EQ(list.error().payload<json::ErrorPath>()->path, "data.devices[1].status");
    EXPECT_NE(list.error().description().find("data.devices[1].status"), std::string::npos);

    auto states = json::decode<DeviceList>(R"({"devices":[],"states":{"x":1,"y":9},"blob":""})");
    ASSERT_FALSE(states.ok());
    EXPECT_EQ(states.error().payload<json::ErrorPath>()->path, "states.y");
}

TEST(JsonCodable, CodesSharedRecordsIntegerEnumsMapsAndBytes) {
    auto list = json::decode<DeviceList>(
        R"({"devices":[{"device_id":"a","status":"DISCONNECTED","version_name":"2"}],"states":{"a":2,"b":1},"blob":"AP8="})");
    ASSERT_TRUE(list.ok()) << list.error().description();
    ASSERT_EQ(list->devices.size(), 1u);
    EXPECT_EQ(list->devices[0]->id, "a");
    EXPECT_EQ(list->states.at("a"), LocalState::offline);
    EXPECT_EQ(list->blob, (std::vector<std::uint8_t>{0x00, 0xff}));
    EXPECT_EQ(json::encode(list.value()).value(), R"({"devices":[{}],"states":{"a":2,"b":1},"blob":"AP8="})");
    EXPECT_FALSE(json::decode<DeviceList>(R"({"devices":[],"states":{},"blob":"AP8"})").ok());
}

TEST(JsonCodable, PresentMemberMustBeThereButMayBeNullWhenItsTypeAdmitsNothing) {
    EXPECT_TRUE(json::decode<Envelope<std::optional<Room>>>(R"({"code":0,"msg":"ok","data":null})").ok());
    EXPECT_FALSE(json::decode<Envelope<std::optional<Room>>>(R"({"code":0,"msg":"ok"})").ok());
    EXPECT_FALSE(json::decode<Envelope<std::optional<Room>>>(R"({"code":"0","msg":"ok","data":null})").ok());
    auto plain = json::decode<Envelope<BaseConfigure>>(R"({"code":0,"msg":"ok","data":null})");
    ASSERT_FALSE(plain.ok());
    EXPECT_TRUE(plain.error().is(json::kDecodingErrorDomain, json::valueNotFound));
}

TEST(JsonCodable, DerivedRecordCodesTheMembersOfItsBase) {
    auto configure = json::decode<FileTransferConfigure>(R"({"enable":true})");
    ASSERT_TRUE(configure.ok());
    EXPECT_TRUE(configure->enable);
    EXPECT_FALSE(json::decode<FileTransferConfigure>(R"({"enable":"true"})").ok());
}

TEST(JsonCodable, BadTextGivesAClearErrorNeverACrash) {
    const std::string cases[] = {
        "",
        "{",
        R"({"token":"t")",
        R"({"token":"t"} trailing)",
        "{\"token\":\"\xff\xfe\"}",
        R"({"token":"\ud800"})",
        R"({"token":"x\uDdB1y"})",
        R"({"to\udc00ken":"t"})",
        std::string(100000, '[') + std::string(100000, ']'),
        std::string("\0", 1),
    };
    for (const auto& text : cases) {
        auto result = json::decode<Room>(text);
        ASSERT_FALSE(result.ok());
        EXPECT_TRUE(result.error().is(json::kDecodingErrorDomain, json::dataCorrupted)) << result.error().description();
    }
}

TEST(JsonCodable, RealNumbersComeBackExactlyAndExtremesAreHandled) {
    for (double value : {0.1 + 0.2, 1.0 / 3.0, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, -0.0, 1e21,
                         123456789.123456789}) {
        auto text = json::encode(value);
        ASSERT_TRUE(text.ok());
        auto back = json::decode<double>(text.value());
        ASSERT_TRUE(back.ok()) << text.value();
        EXPECT_EQ(std::memcmp(&*back, &value, sizeof value), 0) << text.value();
    }
    EXPECT_EQ(json::decode<double>("1e-400").value(), 0.0) << "too small for a double";
    EXPECT_EQ(json::decode<double>("0e-61").value(), 0.0);
    auto huge = json::decode<double>("1e400");
    ASSERT_FALSE(huge.ok());
    EXPECT_TRUE(huge.error().is(json::kDecodingErrorDomain, json::dataCorrupted));
    EXPECT_FALSE(json::decode<double>("NaN").ok());
}

TEST(JsonCodable, ValuesJsonCannotHoldFailTheEncoding) {
    Scalars nan;
    nan.ratio = std::nan("");
    auto text = json::encode(nan);
    ASSERT_FALSE(text.ok());
    EXPECT_TRUE(text.error().is(json::kEncodingErrorDomain, json::invalidValue));

    Room room;
    room.token = "\xc3\x28";
    EXPECT_FALSE(json::encode(room).ok());
}

TEST(JsonValue, ReadsAnyJsonAndWritesItBack) {
    auto value = JsonValue::parse(R"({"a":[1,2.5,"x",true,null],"b":{"c":18446744073709551615}})");
    ASSERT_TRUE(value.ok());
    const JsonValue* a = value->member("a");
    ASSERT_TRUE(a && a->array());
    EXPECT_EQ(*a->array()->at(0).integer(), 1);
    EXPECT_EQ(*a->array()->at(1).real(), 2.5);
    EXPECT_TRUE(a->array()->at(4).isNull());
    EXPECT_NE(value->member("b")->member("c")->real(), nullptr) << "beyond 64-bit integers reads as a real";
    EXPECT_EQ(json::encode(JsonValue(JsonValue::Object{{"k", JsonValue::Array{1, "v"}}})).value(), R"({"k":[1,"v"]})");
}

// Decodes any bytes as records of every shape the JSON coding supports; whatever decodes must encode and decode
// again to the same text.
#include "Common/Tools/JsonCodable.h"
#include "Common/Tools/JsonValue.h"

#include <cstdlib>

namespace {

enum class Status { off, on };
enum class Level { low = 1, high = 2 };

} // namespace

// Status is coded as text and Level as a 64-bit integer, so the round trip covers both kinds of
// raw value: Status::on pairs with "ON", Level::high with 2.
template <> struct RawValues<Status> {
    static constexpr auto cases = std::to_array<RawCase<Status>>({{Status::off, "OFF"}, {Status::on, "ON"}});
};
template <> struct DefaultValue<Status> { static constexpr Status defaultValue = Status::off; };
template <> struct RawValues<Level> {
    static constexpr auto cases = std::to_array<RawCase<Level, std::int64_t>>({{Level::low, 1}, {Level::high, 2}});
};

namespace {

// One item mixes plain, optional, defaulted and lenient fields, so a single input can reach each
// of these ways to handle a field.
struct Item {
    std::string id;
    std::int32_t count = 0;
    std::optional<double> ratio;
    Default<Status> status;
    std::optional<bool> flag;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("id", &Item::id), json::field("count", &Item::count),
                          json::field("ratio", &Item::ratio), json::field("status", &Item::status),
                          json::lenient("flag", &Item::flag)};
    }
};

struct Reply {
    std::int64_t code = 0;
    std::string msg;
    std::optional<std::vector<Item>> items;
    std::map<std::string, Level> levels;
    std::optional<std::vector<std::vector<std::string>>> rows;
    std::optional<std::vector<std::uint8_t>> blob;
    std::optional<JsonValue> extra;
    static constexpr auto jsonFields() {
        return std::tuple{json::field("code", &Reply::code),   json::field("msg", &Reply::msg),
                          json::field("items", &Reply::items), json::field("levels", &Reply::levels),
                          json::field("rows", &Reply::rows),   json::field("blob", &Reply::blob),
                          json::field("extra", &Reply::extra)};
    }
};

// The two encoded texts are compared, not the input, because text that decodes may be written
// differently, for instance with other spacing or key order.
template <class T> void roundTrip(std::string_view text) {
    auto decoded = json::decode<T>(text);
    if (!decoded) {
        // Refusing the input is a normal outcome, but the error has to say something about the
        // reason.
        if (decoded.error().description().empty())
            std::abort();
        return;
    }
    auto encoded = json::encode(decoded.value());
    if (!encoded)
        return; // a real number beyond what a double holds, say
    auto again = json::decode<T>(encoded.value());
    if (!again || json::encode(again.value()).value() != encoded.value())
        std::abort();
}

} // namespace

// The view borrows the fuzzer's buffer, which has no promised terminating zero, so decoding has to
// go by the length. Each input is tried with a record, a list and any JSON value at the root.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    roundTrip<Reply>(text);
    roundTrip<std::vector<Item>>(text);
    roundTrip<JsonValue>(text);
    return 0;
}

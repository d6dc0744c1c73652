/*
 * Turns one controller's state into JSON text for sending. encode packs the buttons into one mask
 * through buttonMask, scales triggers and sticks to integers and writes them with the JSON writer,
 * while connectionText assembles its short text by hand. The reading helpers accept any held type:
 * a mismatch gives a released button or 0 and does not throw.
 */
#include "Common/ExternalDevice/GamePad/GamePadUpdateModel.h"

#include "Common/Tools/JsonWriter.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

// A value that is not finite or does not fit goes out as 0 rather than stopping the program.
int64_t scaled(double value, double factor) {
    // Truncation goes toward zero on both sides: a trigger at 0.5 gives 127.5 and is sent as 127,
    // and an axis at -0.5 gives -16383.
    const double product = std::trunc(value * factor);
    // Converting a double outside the int64_t range is undefined behaviour, so the limit sits just
    // below 2^63, about 9.22e18. NaN and infinity fail the first test.
    if (!std::isfinite(product) || std::fabs(product) >= 9.2e18)
        return 0;
    return static_cast<int64_t>(product);
}

bool isPressed(const GamePadInputDataType& value) {
    const auto* button = std::get_if<GamePadButtonValue>(&value);
    return button && button->pressed;
}

int64_t trigger(const GamePadInputDataType& value) {
    const auto* intensity = std::get_if<float>(&value);
    return intensity ? scaled(*intensity, 255) : 0;
}

std::pair<int64_t, int64_t> axes(const GamePadInputDataType& value) {
    const auto* point = std::get_if<Ruvane::Point>(&value);
    if (!point)
        return {0, 0};
    return {scaled(point->x, 32767), scaled(point->y, 32767)};
}

} // namespace

std::optional<GamePadIndex> gamePadIndex(int64_t value) {
    // The cast below would accept any number, so the range is checked first: 3 gives index4, while
    // 4 and -1 give nothing.
    if (value < 0 || value > 3)
        return std::nullopt;
    return static_cast<GamePadIndex>(value);
}

std::string_view rawValue(GamePadActionType action) {
    switch (action) {
    case GamePadActionType::update:
        return "gpd_update";
    case GamePadActionType::connect:
        return "gpd_connect";
    case GamePadActionType::disconnect:
        return "gpd_disconnect";
    }
    return "gpd_update";
}

// Each pressed button adds its own bit, so A held with the direction pad's up gives 0x1000 |
// 0x0001 = 0x1001. Bit 0x0800 belongs to no button and stays clear.
int64_t GamePadUpdateModel::buttonMask() const {
    // The array's size has to match the list: a surplus entry would hold a null pointer, which the
    // loop below dereferences.
    const std::array<std::pair<const GamePadInputDataType*, int64_t>, 15> bits = {{
        {&DPadUpButton, 0x0001},
        {&DPadDownButton, 0x0002},
        {&DPadLeftButton, 0x0004},
        {&DPadRightButton, 0x0008},
        {&menuButton, 0x0010},
        {&optionButton, 0x0020},
        {&leftThumbButton, 0x0040},
        {&rightThumbButton, 0x0080},
        {&LeftShoulderButton, 0x0100},
        {&RightShoulderButton, 0x0200},
        {&homeButton, 0x0400},
        {&buttonA, 0x1000},
        {&buttonB, 0x2000},
        {&buttonX, 0x4000},
        {&buttonY, 0x8000},
    }};
    int64_t mask = 0;
    for (const auto& [field, bit] : bits)
        if (isPressed(*field))
            mask |= bit;
    return mask;
}

std::string GamePadUpdateModel::encode() const {
    json::Writer writer;
    writer.startObject();
    auto member = [&writer](std::string_view key, int64_t value) {
        writer.key(key);
        writer.integer(value);
    };
    writer.key("action");
    writer.string(rawValue(action));
    member("index", static_cast<int64_t>(index));
    member("buttons", buttonMask());
    member("left_trigger", trigger(leftTrigger));
    member("right_trigger", trigger(rightTrigger));
    const auto [lx, ly] = axes(leftThumb);
    const auto [rx, ry] = axes(rightThumb);
    member("left_thumb_x", lx);
    member("left_thumb_y", ly);
    member("right_thumb_x", rx);
    member("right_thumb_y", ry);
    writer.endObject();
    return writer.take();
}

std::string GamePadUpdateModel::connectionText(GamePadActionType action, GamePadIndex index) {
    // The values are put in without escaping, which works because the action is one of the fixed
    // words of rawValue and the index is a number.
    return std::string("{\n  \"action\" : \"") + std::string(rawValue(action)) +
           "\",\n  \"index\" : " + std::to_string(static_cast<int64_t>(index)) + "\n}";
}

/*
 * Converts an input action to and from its JSON text and prepares that text for the remote device.
 * On the way out, encodedForRemote runs encode, passes the result through a transform and, on
 * request, adds the interpret flag last. On the way in, decode parses the text, finds the kind by
 * its action name and reads the members that kind needs. Apart from the cursor type, values share
 * three integer slots, so encode and decode must agree on which member goes in which slot.
 */
#include "Module/ControlEvent/InputActionModel.h"

#include "Common/Tools/JsonValue.h"
#include "Common/Tools/JsonWriter.h"
#include "Extension/String+Helpers.h"
#include "Input/InputManager.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace {

using Kind = InputActionModel::Kind;

// Pairs a kind with its wire text. The texts repeat those of actionText; if the two differed,
// decode would reject what encode writes.
struct CaseText {
    Kind kind;
    std::string_view text;
};

// The order in which a received action text is matched.
constexpr std::array<CaseText, 11> kDecodeOrder = {{
    {Kind::keyPress, "kbd_press"},
    {Kind::keyRelease, "kbd_release"},
    {Kind::keyClick, "kbd_click"},
    {Kind::mouseMoveRelative, "mouse_move_relative"},
    {Kind::mousePress, "mouse_press"},
    {Kind::mouseRelease, "mouse_release"},
    {Kind::mouseClick, "mouse_click"},
    {Kind::mouseScroll, "mouse_scroll"},
    {Kind::mouseMoveAbsolute, "mouse_move_absolute"},
    {Kind::cursorChange, "cursor_change"},
    {Kind::gpdVibration, "gpd_vibration"},
}};

Error makeError(InputActionError::Code code, std::string description) {
    return Error(std::string(InputActionError::domain), code, std::move(description));
}

// Strict counterpart of readLooseNumber: an absent member or one that yields no integer is an
// error, so a key or button action never silently becomes code 0.
Result<int64_t> readInteger(const JsonValue& object, std::string_view key) {
    const auto* member = object.member(key);
    if (!member)
        return makeError(InputActionError::decoding, "missing member");
    if (const auto* value = member->integer())
        return *value;
    return makeError(InputActionError::decoding, "member is not an integer");
}

// Rumble numbers are read loosely: anything that is not a number counts as 0, and whatever a peer sends is
// brought into range rather than trusted.
int64_t readLooseNumber(const JsonValue& object, std::string_view key) {
    const auto* member = object.member(key);
    if (!member)
        return 0;
    double value = 0;
    if (const auto* integer = member->integer())
        return *integer;
    if (const auto* real = member->real())
        value = *real;
    else
        return 0;
    // NaN and the infinities have no integer value to convert to.
    if (!std::isfinite(value))
        return 0;
    // Drops the fraction toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    value = std::trunc(value);
    constexpr double kMax = 9223372036854774784.0; // largest double below 2^63
    // Casting a double outside the int64_t range is undefined behaviour, so both ends are clamped
    // before the cast: 1e300 gives the largest int64_t, -1e300 the smallest.
    if (value >= kMax)
        return std::numeric_limits<int64_t>::max();
    if (value <= -kMax)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

} // namespace

std::string_view InputActionModel::actionText(Kind kind) {
    switch (kind) {
    case Kind::keyPress:
        return "kbd_press";
    case Kind::keyRelease:
        return "kbd_release";
    case Kind::keyClick:
        return "kbd_click";
    case Kind::mousePress:
        return "mouse_press";
    case Kind::mouseRelease:
        return "mouse_release";
    case Kind::mouseClick:
        return "mouse_click";
    case Kind::mouseScroll:
        return "mouse_scroll";
    case Kind::cursorChange:
        return "cursor_change";
    case Kind::mouseMoveAbsolute:
        return "mouse_move_absolute";
    case Kind::mouseMoveRelative:
        return "mouse_move_relative";
    case Kind::gpdVibration:
        return "gpd_vibration";
    }
    return {};
}

// The kind decides which slots are written and under which names; unused slots are left out. For
// example, mouseScroll(0, -3) gives {"action":"mouse_scroll","delta_x":0,"delta_y":-3}.
std::string InputActionModel::encode() const {
    json::Writer writer;
    writer.startObject();
    writer.key("action");
    writer.string(actionText(kind_));
    auto member = [&writer](std::string_view key, int64_t value) {
        writer.key(key);
        writer.integer(value);
    };
    switch (kind_) {
    case Kind::keyPress:
    case Kind::keyRelease:
    case Kind::keyClick:
        member("key", first_);
        break;
    case Kind::mousePress:
    case Kind::mouseRelease:
    case Kind::mouseClick:
        member("button", first_);
        break;
    case Kind::mouseScroll:
    case Kind::mouseMoveRelative:
        member("delta_x", first_);
        member("delta_y", second_);
        break;
    case Kind::cursorChange:
        member("cursor_type", static_cast<int64_t>(cursorType_));
        break;
    case Kind::mouseMoveAbsolute:
        member("abs_x", first_);
        member("abs_y", second_);
        break;
    case Kind::gpdVibration:
        member("index", first_);
        member("left_motor", second_);
        member("right_motor", third_);
        break;
    }
    writer.endObject();
    return writer.take();
}

Result<InputActionModel> InputActionModel::decode(std::string_view text) {
    auto parsed = JsonValue::parse(text);
    if (!parsed)
        return parsed.error();
    const JsonValue& object = *parsed;
    // Valid JSON of another shape, such as an array or a bare number, stops here before any member
    // is looked up.
    if (!object.object())
        return makeError(InputActionError::decoding, "not an object");
    const auto* actionMember = object.member("action");
    // An action that is present but not a string ends in the same error as an absent one.
    const std::string* action = actionMember ? actionMember->string() : nullptr;
    if (!action)
        return makeError(InputActionError::decoding, "missing action");

    const CaseText* match = nullptr;
    // Whole strings are compared, case included, so no entry can match merely as a prefix of
    // another.
    for (const auto& entry : kDecodeOrder)
        if (entry.text == *action) {
            match = &entry;
            break;
        }
    if (!match)
        return makeError(InputActionError::unknownRawValue, "decode InputAction Error unknownRawValue: " + *action);

    // This lambda and the next dereference match, so they may be called only after the null check
    // above.
    auto single = [&](std::string_view key) -> Result<InputActionModel> {
        auto value = readInteger(object, key);
        if (!value)
            return value.error();
        return InputActionModel(match->kind, *value);
    };
    auto pair = [&](std::string_view firstKey, std::string_view secondKey) -> Result<InputActionModel> {
        auto a = readInteger(object, firstKey);
        if (!a)
            return a.error();
        auto b = readInteger(object, secondKey);
        if (!b)
            return b.error();
        return InputActionModel(match->kind, *a, *b);
    };

    switch (match->kind) {
    case Kind::keyPress:
    case Kind::keyRelease:
    case Kind::keyClick:
        return single("key");
    case Kind::mousePress:
    case Kind::mouseRelease:
    case Kind::mouseClick:
        return single("button");
    case Kind::mouseScroll:
    case Kind::mouseMoveRelative:
        return pair("delta_x", "delta_y");
    case Kind::mouseMoveAbsolute:
        return pair("abs_x", "abs_y");
    case Kind::cursorChange: {
        auto raw = readInteger(object, "cursor_type");
        if (!raw)
            return raw.error();
        // A well-formed number that names no cursor type gets its own error code, which lets a
        // caller tell it from a malformed message.
        auto type = cursorTypeFromRaw(*raw);
        if (!type)
            return makeError(InputActionError::unknownCursorTypeValue, "cursor type unknown");
        return cursorChange(*type);
    }
    case Kind::gpdVibration:
        // Rumble never fails to decode once the action name matches: with only "left_motor" given
        // as 12.7, the result is index 0, left 12 and right 0.
        return gpdVibration(readLooseNumber(object, "index"), readLooseNumber(object, "left_motor"),
                            readLooseNumber(object, "right_motor"));
    }
    return makeError(InputActionError::decoding, "unreachable");
}

std::optional<std::string> InputActionModel::encodedForRemote(const InputManager* transformer, bool interpret) const {
    if (!transformer)
        return std::nullopt;
    // The lambda holds the bare pointer, which is enough because the other overload uses it only
    // during this call.
    return encodedForRemote([transformer](std::string_view text) { return transformer->transformEvent(text); },
                            interpret);
}

std::optional<std::string> InputActionModel::encodedForRemote(const Transform& transform, bool interpret) const {
    std::string text = encode();
    if (text.empty() || !transform)
        return std::nullopt;
    // An empty result counts as a failed conversion, and nothing is returned rather than the plain
    // text.
    std::string converted = transform(text);
    if (converted.empty())
        return std::nullopt;
    // The flag is added after the conversion, so the transform never sees it. If it cannot be
    // added, the converted text goes out without it.
    if (interpret)
        if (auto flagged = addInterpretFlag(converted))
            return flagged;
    return converted;
}

std::optional<std::string> InputActionModel::addInterpretFlag(std::string_view text) {
    auto dictionary = toDictionary(text);
    if (!dictionary)
        return std::nullopt;
    (*dictionary)["interrept"] = JsonValue("true");
    // The whole object is written anew from the dictionary, so the result need not match the input
    // text byte for byte outside the flag.
    json::Writer writer;
    JsonValue(std::move(*dictionary)).write(writer);
    if (writer.failure())
        return std::nullopt;
    return writer.take();
}

#pragma once

#include "Common/Tools/LocalMouse/CursorType.h"
#include "Platform/Result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class InputManager;

// Decoding failures of an input action; the description is the text the peer's log expects.
namespace InputActionError {
inline constexpr std::string_view domain = "InputActionError";
enum Code : int {
    unknownRawValue = 1,
    unknownCursorTypeValue = 2,
    // A member missing or of the wrong type.
    decoding = 3,
};
} // namespace InputActionError

// One keyboard or mouse action for the remote device, or one of the two actions it sends back (cursor change,
// controller rumble), as the short JSON object that travels on the control channel.
class InputActionModel final {
public:
    enum class Kind {
        keyPress,
        keyRelease,
        keyClick,
        mousePress,
        mouseRelease,
        mouseClick,
        mouseScroll,
        cursorChange,
        mouseMoveAbsolute,
        mouseMoveRelative,
        gpdVibration,
    };

    [[nodiscard]] static InputActionModel keyPress(int64_t key) { return {Kind::keyPress, key}; }
    [[nodiscard]] static InputActionModel keyRelease(int64_t key) { return {Kind::keyRelease, key}; }
    [[nodiscard]] static InputActionModel keyClick(int64_t key) { return {Kind::keyClick, key}; }
    [[nodiscard]] static InputActionModel mousePress(int64_t button) { return {Kind::mousePress, button}; }
    [[nodiscard]] static InputActionModel mouseRelease(int64_t button) { return {Kind::mouseRelease, button}; }
    [[nodiscard]] static InputActionModel mouseClick(int64_t button) { return {Kind::mouseClick, button}; }
    [[nodiscard]] static InputActionModel mouseScroll(int64_t dx, int64_t dy) { return {Kind::mouseScroll, dx, dy}; }
    [[nodiscard]] static InputActionModel cursorChange(CursorType type) {
        InputActionModel model{Kind::cursorChange};
        model.cursorType_ = type;
        return model;
    }
    [[nodiscard]] static InputActionModel mouseMoveAbsolute(int64_t absX, int64_t absY) {
        return {Kind::mouseMoveAbsolute, absX, absY};
    }
    [[nodiscard]] static InputActionModel mouseMoveRelative(int64_t dx, int64_t dy) {
        return {Kind::mouseMoveRelative, dx, dy};
    }
    [[nodiscard]] static InputActionModel gpdVibration(int64_t index, int64_t leftMotor, int64_t rightMotor) {
        return {Kind::gpdVibration, index, leftMotor, rightMotor};
    }

    [[nodiscard]] Kind kind() const { return kind_; }
    // key, button, dx, absX or index, by case.
    [[nodiscard]] int64_t first() const { return first_; }
    // dy, absY or leftMotor.
    [[nodiscard]] int64_t second() const { return second_; }
    // rightMotor.
    [[nodiscard]] int64_t third() const { return third_; }
    [[nodiscard]] CursorType cursorType() const { return cursorType_; }

    [[nodiscard]] static std::string_view actionText(Kind kind);

    // The compact JSON object: "action" first, then the case's members.
    [[nodiscard]] std::string encode() const;
    [[nodiscard]] static Result<InputActionModel> decode(std::string_view text);

    // The converted text to send, or nothing: an action never leaves unconverted. With `interpret` the flag is
    // added when the converted text is an object.
    [[nodiscard]] std::optional<std::string> encodedForRemote(const InputManager* transformer, bool interpret) const;
    using Transform = std::function<std::string(std::string_view)>;
    [[nodiscard]] std::optional<std::string> encodedForRemote(const Transform& transform, bool interpret) const;
    // The object with "interrept" set to the string "true"; nothing when the text is not a JSON object.
    [[nodiscard]] static std::optional<std::string> addInterpretFlag(std::string_view text);

    friend bool operator==(const InputActionModel&, const InputActionModel&) = default;

private:
    InputActionModel(Kind kind, int64_t first = 0, int64_t second = 0, int64_t third = 0)
        : kind_(kind), first_(first), second_(second), third_(third) {}

    Kind kind_;
    int64_t first_ = 0;
    int64_t second_ = 0;
    int64_t third_ = 0;
    CursorType cursorType_ = CursorType::normal;
};

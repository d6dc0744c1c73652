#pragma once

#include "Ruvane/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// A controller's player slot, sent as 0 to 3.
enum class GamePadIndex : int64_t { index1 = 0, index2 = 1, index3 = 2, index4 = 3 };
[[nodiscard]] std::optional<GamePadIndex> gamePadIndex(int64_t rawValue);

// The value of one element: a button's pressed state, a trigger's pressure (0…1) or a two-axis position (−1…1,
// x to the right, y up).
struct GamePadButtonValue {
    bool pressed = false;
    friend bool operator==(const GamePadButtonValue&, const GamePadButtonValue&) = default;
};
using GamePadInputDataType = std::variant<GamePadButtonValue, float, Ruvane::Point>;

enum class GamePadActionType { update, connect, disconnect };
[[nodiscard]] std::string_view rawValue(GamePadActionType action);
enum class GamePadInputType { virtual_, reality };

// The whole state of one controller, written in the layout of the gamepad report the controlled side replays: one
// button mask, two triggers of 0…255 and four axes of −32767…32767.
class GamePadUpdateModel final {
public:
    GamePadInputType type = GamePadInputType::reality;
    GamePadIndex index = GamePadIndex::index1;
    GamePadActionType action = GamePadActionType::update;
    GamePadInputDataType buttonA = GamePadButtonValue{}, buttonB = GamePadButtonValue{};
    GamePadInputDataType buttonX = GamePadButtonValue{}, buttonY = GamePadButtonValue{};
    GamePadInputDataType DPadUpButton = GamePadButtonValue{}, DPadDownButton = GamePadButtonValue{};
    GamePadInputDataType DPadLeftButton = GamePadButtonValue{}, DPadRightButton = GamePadButtonValue{};
    GamePadInputDataType menuButton = GamePadButtonValue{}, optionButton = GamePadButtonValue{};
    GamePadInputDataType homeButton = GamePadButtonValue{};
    GamePadInputDataType leftThumbButton = GamePadButtonValue{}, rightThumbButton = GamePadButtonValue{};
    GamePadInputDataType LeftShoulderButton = GamePadButtonValue{}, RightShoulderButton = GamePadButtonValue{};
    GamePadInputDataType leftTrigger = 0.0f, rightTrigger = 0.0f;
    GamePadInputDataType leftThumb = Ruvane::Point{}, rightThumb = Ruvane::Point{};

    [[nodiscard]] int64_t buttonMask() const;
    // The update text, compact.
    [[nodiscard]] std::string encode() const;

    // The connect and disconnect texts: "action" and "index", pretty-printed.
    [[nodiscard]] static std::string connectionText(GamePadActionType action, GamePadIndex index);
};

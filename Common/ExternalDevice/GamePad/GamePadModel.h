#pragma once

#include "Common/ExternalDevice/GamePad/GamePadUpdateModel.h"
#include "Common/ExternalDevice/HapticFeedback/HapticFeedback.h"
#include "Platform/GameControllers.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class GamePadCategory : int64_t { Others = 0, XBox = 1, DualShock = 2, DualSense = 3 };

enum class GamePadButton : int64_t {
    btnA,
    btnB,
    btnX,
    btnY,
    menu,
    option,
    home,
    leftTriger,
    rightTriger,
    leftShoulder,
    rightShoulder,
    direction,
    leftThumbstick,
    leftThumbButton,
    rightThumbstick,
    rightThumbButton,
    paddle1,
    paddle2,
    paddle3,
    paddle4,
    share,
    touchPad,
    touchFirst,
    touchSecond,
};
// The name used in log lines: a letter, or the localized text of the element.
[[nodiscard]] std::string displayName(GamePadButton button);

// One set-up controller: its slot, family and whole current state, and the handlers of its elements. Main thread.
class GamePadModel final {
public:
    using KeyButtonCallBack = std::function<void(GamePadModel&, GamePadButton, bool)>;
    using IntensityButtonCallBack = std::function<void(GamePadModel&, GamePadButton, float)>;
    using DimensionButtonCallBack = std::function<void(GamePadModel&, GamePadButton, Ruvane::Point)>;

    // Absent for a controller without the extended gamepad layout.
    std::optional<GamePadUpdateModel> currentInputData;
    GamePadCategory category = GamePadCategory::Others;
    std::optional<std::string> categoryName;
    std::optional<std::string> displayName;
    GamePadIndex index = GamePadIndex::index1;
    int controllerId = -1;
    HapticFeedback hapticFeedbackType;
    KeyButtonCallBack keyButtonCallBack;
    IntensityButtonCallBack intensityButtonCallBack;
    DimensionButtonCallBack dimensionButtonCallBack;

    // Takes element changes of the extended layout from now on.
    void setupHandlers(bool hasExtendedProfile);
    // The whole state from the controller as it is now.
    void refreshInputData(const std::optional<GameControllers::Snapshot>& snapshot);
    // Writes one element's value into the state (the paddles, share and touchpad write nothing).
    void updateInputData(GamePadButton button, const GamePadInputDataType& data);

    // An element change from the platform; ignored without handlers or for an element the family lacks.
    // `buttonVal` is a button's or trigger's own value (0…1), which only goes to the log.
    void handleElement(GameControllers::Element element, const GamePadInputDataType& value, bool pressed,
                       float buttonVal);

private:
    bool handlersInstalled_ = false;
};

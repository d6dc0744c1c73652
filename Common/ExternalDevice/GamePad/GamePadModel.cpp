/*
 * Keeps one controller's input state and reports its element changes. A snapshot goes through
 * refreshInputData, which rebuilds the whole state, while updateInputData overwrites a single
 * element of a state that already exists. Platform changes enter through handleElement, which
 * drops elements foreign to the controller's family, logs the rest and passes each to one of three
 * callbacks, chosen by the type held in the value. handleElement does not write the state itself,
 * and updateInputData calls no callback. Nothing gets through handleElement until setupHandlers
 * has been called with true.
 */
#include "Common/ExternalDevice/GamePad/GamePadModel.h"

#include "Common/Log/Log.h"
#include "Resources/LocalizedTable.h"

#include <charconv>
#include <iterator>
#include <sstream>

namespace {

using Element = GameControllers::Element;

// The shortest text that reads back as the same value, always with a fraction ("1.0", "0.5").
std::string floatText(float value) {
    char text[32];
    // to_chars writes no terminating zero, so the text's length comes from the returned end
    // pointer.
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value);
    std::string written(std::begin(text), error == std::errc() ? end : std::begin(text));
    // A whole number such as 1 is written as "1" and gets ".0" added. Text with a point, an
    // exponent ("1e+10"), "inf" or "nan" contains one of these characters and stays as it is.
    if (written.find_first_of(".einf") == std::string::npos)
        written += ".0";
    return written;
}

// Splits a two-axis position into the four direction buttons, with y pointing up. (-1, 0.5)
// presses left and up together, and an axis at 0 releases both of its buttons. All four are
// written each time, so a direction that is let go is cleared. A value that is not a point
// releases all four.
void storeDirection(GamePadUpdateModel& state, const GamePadInputDataType& data) {
    const auto* point = std::get_if<Ruvane::Point>(&data);
    state.DPadUpButton = GamePadButtonValue{point && point->y > 0};
    state.DPadDownButton = GamePadButtonValue{point && point->y < 0};
    state.DPadLeftButton = GamePadButtonValue{point && point->x < 0};
    state.DPadRightButton = GamePadButtonValue{point && point->x > 0};
}

// Together with onlyForPlayStation this forms the family filter of handleElement. A button in
// neither list is accepted from every family, so a new family-specific button has to be added to
// one of them.
bool onlyForXbox(GamePadButton button) {
    switch (button) {
    case GamePadButton::paddle1:
    case GamePadButton::paddle2:
    case GamePadButton::paddle3:
    case GamePadButton::paddle4:
    case GamePadButton::share:
        return true;
    default:
        return false;
    }
}

bool onlyForPlayStation(GamePadButton button) {
    return button == GamePadButton::touchPad || button == GamePadButton::touchFirst ||
           button == GamePadButton::touchSecond;
}

} // namespace

// The four letter buttons keep fixed names; the others are looked up by key, so a key's spelling
// here has to match the table's, "GamePad.menue" included.
std::string displayName(GamePadButton button) {
    switch (button) {
    case GamePadButton::btnA:
        return "A";
    case GamePadButton::btnB:
        return "B";
    case GamePadButton::btnX:
        return "X";
    case GamePadButton::btnY:
        return "Y";
    case GamePadButton::menu:
        return LocalizedTable::text("GamePad.menue");
    case GamePadButton::option:
        return LocalizedTable::text("GamePad.options");
    case GamePadButton::home:
        return LocalizedTable::text("GamePad.homePage");
    case GamePadButton::leftTriger:
        return LocalizedTable::text("GamePad.leftTrigger");
    case GamePadButton::rightTriger:
        return LocalizedTable::text("GamePad.rightTrigger");
    case GamePadButton::leftShoulder:
        return LocalizedTable::text("GamePad.leftShoulderMachine");
    case GamePadButton::rightShoulder:
        return LocalizedTable::text("GamePad.rightShoulderMachine");
    case GamePadButton::direction:
        return LocalizedTable::text("GamePad.directionKey");
    case GamePadButton::leftThumbstick:
        return LocalizedTable::text("GamePad.leftRocker");
    case GamePadButton::leftThumbButton:
        return LocalizedTable::text("GamePad.leftRockerButton");
    case GamePadButton::rightThumbstick:
        return LocalizedTable::text("GamePad.rightRocker");
    case GamePadButton::rightThumbButton:
        return LocalizedTable::text("GamePad.rightRockerButton");
    case GamePadButton::paddle1:
        return LocalizedTable::text("GamePad.backKey1");
    case GamePadButton::paddle2:
        return LocalizedTable::text("GamePad.backKey2");
    case GamePadButton::paddle3:
        return LocalizedTable::text("GamePad.backKey3");
    case GamePadButton::paddle4:
        return LocalizedTable::text("GamePad.backKey4");
    case GamePadButton::share:
        return LocalizedTable::text("GamePad.share");
    case GamePadButton::touchPad:
        return LocalizedTable::text("GamePad.touchpad");
    case GamePadButton::touchFirst:
        return LocalizedTable::text("GamePad.touchpadFinger1");
    case GamePadButton::touchSecond:
        return LocalizedTable::text("GamePad.touchpadFinger2");
    }
    // Reached only by a number outside the enum, which the cast in handleElement can produce; the
    // name is then empty.
    return {};
}

void GamePadModel::setupHandlers(bool hasExtendedProfile) {
    // This is an assignment, so a later call with false turns element handling off again.
    handlersInstalled_ = hasExtendedProfile;
}

void GamePadModel::refreshInputData(const std::optional<GameControllers::Snapshot>& snapshot) {
    // Without a snapshot the previous state stays in place; it is not cleared.
    if (!snapshot)
        return;
    // The state is built from defaults and stored in one go at the end, so no value from the
    // previous state survives. Its action stays update.
    GamePadUpdateModel state;
    // The slot is copied, so a later change of the model's index reaches the state only with the
    // next refresh.
    state.index = index;
    state.buttonA = GamePadButtonValue{snapshot->a};
    state.buttonB = GamePadButtonValue{snapshot->b};
    state.buttonX = GamePadButtonValue{snapshot->x};
    state.buttonY = GamePadButtonValue{snapshot->y};
    state.menuButton = GamePadButtonValue{snapshot->menu};
    state.optionButton = GamePadButtonValue{snapshot->options};
    state.homeButton = GamePadButtonValue{snapshot->home};
    state.LeftShoulderButton = GamePadButtonValue{snapshot->leftShoulder};
    state.RightShoulderButton = GamePadButtonValue{snapshot->rightShoulder};
    state.leftThumbButton = GamePadButtonValue{snapshot->leftThumbButton};
    state.rightThumbButton = GamePadButtonValue{snapshot->rightThumbButton};
    // The state has no field for the direction pad as a whole, so its two axes become four buttons
    // here, as they do for a single change in updateInputData.
    storeDirection(state, Ruvane::Point{snapshot->directionX, snapshot->directionY});
    // Triggers have to be held as float and sticks as points: the encoder reads a trigger or stick
    // that holds another type as 0.
    state.leftTrigger = snapshot->leftTrigger;
    state.rightTrigger = snapshot->rightTrigger;
    state.leftThumb = Ruvane::Point{snapshot->leftX, snapshot->leftY};
    state.rightThumb = Ruvane::Point{snapshot->rightX, snapshot->rightY};
    currentInputData = state;
}

void GamePadModel::updateInputData(GamePadButton button, const GamePadInputDataType& data) {
    // A single element can only amend an existing state; before the first successful refresh the
    // change is dropped.
    if (!currentInputData)
        return;
    auto& state = *currentInputData;
    switch (button) {
    case GamePadButton::btnA:
        // The value is stored with whatever type it carries, without a check. A button field
        // holding something other than a GamePadButtonValue later counts as released.
        state.buttonA = data;
        break;
    case GamePadButton::btnB:
        state.buttonB = data;
        break;
    case GamePadButton::btnX:
        state.buttonX = data;
        break;
    case GamePadButton::btnY:
        state.buttonY = data;
        break;
    case GamePadButton::menu:
        state.menuButton = data;
        break;
    case GamePadButton::option:
        state.optionButton = data;
        break;
    case GamePadButton::home:
        state.homeButton = data;
        break;
    case GamePadButton::leftTriger:
        state.leftTrigger = data;
        break;
    case GamePadButton::rightTriger:
        state.rightTrigger = data;
        break;
    case GamePadButton::leftShoulder:
        state.LeftShoulderButton = data;
        break;
    case GamePadButton::rightShoulder:
        state.RightShoulderButton = data;
        break;
    case GamePadButton::leftThumbstick:
        state.leftThumb = data;
        break;
    case GamePadButton::rightThumbstick:
        state.rightThumb = data;
        break;
    case GamePadButton::leftThumbButton:
        state.leftThumbButton = data;
        break;
    case GamePadButton::rightThumbButton:
        state.rightThumbButton = data;
        break;
    case GamePadButton::direction:
        storeDirection(state, data);
        break;
    default:
        break;
    }
}

void GamePadModel::handleElement(GameControllers::Element element, const GamePadInputDataType& value, bool pressed,
                                 float buttonVal) {
    if (!handlersInstalled_)
        return;
    // The number is carried over without a mapping table, so both enums have to list their
    // elements in the same order: 9 arrives as leftShoulder. Inserting an entry into only one of
    // them would shift every button after it.
    const auto button = static_cast<GamePadButton>(static_cast<int64_t>(element));
    // A share press is dropped unless the category is XBox, and a touchPad change passes for
    // DualShock and DualSense only. A controller in Others gets neither group.
    if ((onlyForXbox(button) && category != GamePadCategory::XBox) ||
        (onlyForPlayStation(button) && category != GamePadCategory::DualShock &&
         category != GamePadCategory::DualSense))
        return;
    std::ostringstream line;
    // The leading :: is needed because the member displayName hides the free function of that name
    // inside this class.
    line << "手柄[" << static_cast<int64_t>(index) << "] 按键：" << ::displayName(button);
    // The type held in the value picks the callback: a point goes to the dimension callback, a
    // float to the intensity callback and the rest to the key callback. Points leave before the
    // pressed text is added to the log line.
    if (const auto* point = std::get_if<Ruvane::Point>(&value)) {
        line << " x:" << point->x << " y:" << point->y;
        Log::verbose(line.str());
        // Each callback is optional, and calling an empty std::function would throw, hence the
        // test before every call.
        if (dimensionButtonCallBack)
            dimensionButtonCallBack(*this, button, *point);
        return;
    }
    line << " value:" << floatText(buttonVal) << " " << (pressed ? "按下" : "抬起");
    Log::verbose(line.str());
    // The callback receives the pressure held in the value; buttonVal went into the log line above
    // and goes no further.
    if (const auto* intensity = std::get_if<float>(&value)) {
        if (intensityButtonCallBack)
            intensityButtonCallBack(*this, button, *intensity);
        return;
    }
    // A left shoulder press is logged a second time at info level; its release is logged only at
    // verbose level.
    if (button == GamePadButton::leftShoulder && pressed)
        Log::info("手柄 按下左肩键 序号:" + std::to_string(static_cast<int64_t>(index)) + " 按键:" +
                  ::displayName(button) + " value:" + floatText(buttonVal) + " pressed:" + "按下");
    // The callback gets the pressed argument, not the flag inside the value, so a caller has to
    // keep the two in agreement.
    if (keyButtonCallBack)
        keyButtonCallBack(*this, button, pressed);
}

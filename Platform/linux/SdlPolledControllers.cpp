/*
 * Turns SDL's event queue and controller state into GameControllers callbacks and snapshots. The
 * exported function creates the object, and from then on its owner drives it: pump() drains the
 * queue, while added() and removed() keep the map of open controllers in which queries, rumble and
 * the pad, trigger and stick handling look up an id. Listener callbacks run inside pump(), on the
 * thread that called it, so nothing is reported between pumps.
 */
#include "Platform/linux/GameControllersModule.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <map>

namespace {

using Element = GameControllers::Element;

// Scales a raw axis to -1...1. The negative side reaches one step further, so -32768 gives about
// -1.00003 and is clamped to -1, while 32767 gives exactly 1.
double axis(Sint16 value) {
    return std::clamp(static_cast<double>(value) / 32767.0, -1.0, 1.0);
}

GameControllers::Family familyOf(SDL_GameControllerType type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return GameControllers::Family::xbox;
    case SDL_CONTROLLER_TYPE_PS4:
        return GameControllers::Family::dualShock;
    case SDL_CONTROLLER_TYPE_PS5:
        return GameControllers::Family::dualSense;
    default:
        return GameControllers::Family::others;
    }
}

// The directional buttons have no entry because button() reports them as an axis pair before it
// gets here. A button without an element yields nothing and its event is dropped.
std::optional<Element> buttonElement(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return Element::buttonA;
    case SDL_CONTROLLER_BUTTON_B:
        return Element::buttonB;
    case SDL_CONTROLLER_BUTTON_X:
        return Element::buttonX;
    case SDL_CONTROLLER_BUTTON_Y:
        return Element::buttonY;
    case SDL_CONTROLLER_BUTTON_START:
        return Element::menu;
    case SDL_CONTROLLER_BUTTON_BACK:
        return Element::options;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return Element::home;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return Element::leftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return Element::rightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return Element::leftThumbButton;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return Element::rightThumbButton;
    case SDL_CONTROLLER_BUTTON_MISC1:
        return Element::share;
    case SDL_CONTROLLER_BUTTON_PADDLE1:
        return Element::paddle1;
    case SDL_CONTROLLER_BUTTON_PADDLE2:
        return Element::paddle2;
    case SDL_CONTROLLER_BUTTON_PADDLE3:
        return Element::paddle3;
    case SDL_CONTROLLER_BUTTON_PADDLE4:
        return Element::paddle4;
    case SDL_CONTROLLER_BUTTON_TOUCHPAD:
        return Element::touchpadButton;
    default:
        return std::nullopt;
    }
}

bool isPadButton(Uint8 button) {
    return button == SDL_CONTROLLER_BUTTON_DPAD_UP || button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ||
           button == SDL_CONTROLLER_BUTTON_DPAD_LEFT || button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

// Game controllers through SDL2. Controllers present at start arrive as added events like any other.
class SdlControllers final : public GameControllersModule::PolledGameControllers {
public:
    static SdlControllers* start() {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            return nullptr;
        return new SdlControllers();
    }

    ~SdlControllers() override {
        // The handles are closed while the subsystem they belong to is still up.
        for (auto& [id, controller] : open_)
            SDL_GameControllerClose(controller);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    void setListener(Listener listener) override { listener_ = std::move(listener); }

    void setPlayerIndex(int id, int playerIndex) override {
        if (auto* controller = find(id))
            SDL_GameControllerSetPlayerIndex(controller, playerIndex);
    }

    // Reads the state SDL holds from its last update and does not refresh it, so it is as old as
    // the last pump at most times. An id that is not open gives nothing.
    std::optional<Snapshot> snapshot(int id) const override {
        auto* controller = find(id);
        if (!controller)
            return std::nullopt;
        auto pressed = [controller](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(controller, b) != 0;
        };
        auto value = [controller](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(controller, a); };
        Snapshot s;
        s.a = pressed(SDL_CONTROLLER_BUTTON_A);
        s.b = pressed(SDL_CONTROLLER_BUTTON_B);
        s.x = pressed(SDL_CONTROLLER_BUTTON_X);
        s.y = pressed(SDL_CONTROLLER_BUTTON_Y);
        s.menu = pressed(SDL_CONTROLLER_BUTTON_START);
        s.options = pressed(SDL_CONTROLLER_BUTTON_BACK);
        s.home = pressed(SDL_CONTROLLER_BUTTON_GUIDE);
        s.leftShoulder = pressed(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        s.rightShoulder = pressed(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        s.leftThumbButton = pressed(SDL_CONTROLLER_BUTTON_LEFTSTICK);
        s.rightThumbButton = pressed(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
        // The bools subtract as ints: right alone gives 1, left alone -1, both or neither 0.
        s.directionX = pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        s.directionY = pressed(SDL_CONTROLLER_BUTTON_DPAD_UP) - pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        s.leftTrigger = static_cast<float>(axis(value(SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
        s.rightTrigger = static_cast<float>(axis(value(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)));
        // SDL's y points down; ours points up.
        s.leftX = axis(value(SDL_CONTROLLER_AXIS_LEFTX));
        s.leftY = -axis(value(SDL_CONTROLLER_AXIS_LEFTY));
        s.rightX = axis(value(SDL_CONTROLLER_AXIS_RIGHTX));
        s.rightY = -axis(value(SDL_CONTROLLER_AXIS_RIGHTY));
        return s;
    }

    bool hasRumble(int id) const override {
        auto* controller = find(id);
        return controller && SDL_GameControllerHasRumble(controller);
    }

    bool rumble(int id, uint16_t left, uint16_t right, uint32_t milliseconds) override {
        auto* controller = find(id);
        return controller && SDL_GameControllerRumble(controller, left, right, milliseconds) == 0;
    }

    void pump() override {
        SDL_GameControllerUpdate();
        SDL_Event event;
        // Takes the waiting events off SDL's queue; kinds without a case are discarded.
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
            case SDL_CONTROLLERDEVICEADDED:
                // In an added event, which is a device index; in the other events handled here it
                // is the instance id that keys open_.
                added(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                removed(event.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                button(event.cbutton);
                break;
            case SDL_CONTROLLERAXISMOTION:
                axisMoved(event.caxis);
                break;
            case SDL_CONTROLLERTOUCHPADDOWN:
            case SDL_CONTROLLERTOUCHPADMOTION:
                // Touches arrive as 0...1 from the top left and leave as -1...1 with y up: x 0.75,
                // y 0.25 becomes 0.5, 0.5. Only the first two fingers have an element.
                if (listener_.axes && event.ctouchpad.finger < 2)
                    listener_.axes(event.ctouchpad.which,
                                   event.ctouchpad.finger == 0 ? Element::touchpadFirst : Element::touchpadSecond,
                                   event.ctouchpad.x * 2 - 1, 1 - event.ctouchpad.y * 2);
                break;
            default:
                break;
            }
        }
    }

private:
    SdlControllers() = default;

    SDL_GameController* find(int id) const {
        auto found = open_.find(id);
        return found == open_.end() ? nullptr : found->second;
    }

    // Opens the device, files it under its instance id and announces it. The instance id stays
    // with the connection, while a device index can shift as other devices come and go.
    void added(int deviceIndex) {
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (!controller)
            return;
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // SDL counts the opens of one device, so this close only gives back the extra one and the
        // first handle stays valid.
        if (open_.contains(id)) {
            SDL_GameControllerClose(controller);
            return;
        }
        // Stored before the listener runs, so that a callback can already query this id or set its
        // player index.
        open_[id] = controller;
        Controller info;
        info.id = id;
        const int player = SDL_GameControllerGetPlayerIndex(controller);
        // A negative index means that SDL has assigned no player, and playerIndex keeps its
        // default.
        if (player >= 0)
            info.playerIndex = player;
        const char* name = SDL_GameControllerName(controller);
        // SDL may have no name and return null, which must not be assigned to a string.
        info.vendorName = name ? name : "";
        info.family = familyOf(SDL_GameControllerGetType(controller));
        info.productCategory = info.family == Family::xbox        ? "Xbox"
                               : info.family == Family::dualShock ? "PS4"
                               : info.family == Family::dualSense ? "PS5"
                                                                  : "Gamepad";
        info.hasExtendedProfile = true;
        if (listener_.connected)
            listener_.connected(info);
    }

    // The announcement carries the id alone, without name or family, and an id that is not open is
    // ignored. The entry is gone before the listener runs, so queries from the callback find
    // nothing.
    void removed(int id) {
        auto found = open_.find(id);
        if (found == open_.end())
            return;
        Controller info;
        info.id = id;
        SDL_GameControllerClose(found->second);
        open_.erase(found);
        if (listener_.disconnected)
            listener_.disconnected(info);
    }

    void button(const SDL_ControllerButtonEvent& event) {
        const bool pressed = event.state == SDL_PRESSED;
        if (isPadButton(event.button)) {
            // The four pad buttons are one two-axis element.
            auto* controller = find(event.which);
            if (!controller || !listener_.axes)
                return;
            // The event tells of one button, so all four are read as they stand now: with right
            // held, pressing up reports 1, 1, and releasing right after that reports 0, 1.
            auto down = [controller](SDL_GameControllerButton b) {
                return SDL_GameControllerGetButton(controller, b) != 0 ? 1.0 : 0.0;
            };
            listener_.axes(event.which, Element::directionPad,
                           down(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - down(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                           down(SDL_CONTROLLER_BUTTON_DPAD_UP) - down(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
            return;
        }
        if (auto element = buttonElement(event.button); element && listener_.button)
            listener_.button(event.which, *element, pressed, pressed ? 1.0f : 0.0f);
    }

    // A trigger is a lone value and comes from the event itself. A stick is a pair, but SDL sends
    // one event per axis, so both halves are read from the controller; a diagonal move can
    // therefore report the same pair twice.
    void axisMoved(const SDL_ControllerAxisEvent& event) {
        auto* controller = find(event.which);
        if (!controller)
            return;
        auto value = [controller](SDL_GameControllerAxis a) { return axis(SDL_GameControllerGetAxis(controller, a)); };
        switch (event.axis) {
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            if (listener_.trigger)
                listener_.trigger(event.which,
                                  event.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? Element::leftTrigger
                                                                                : Element::rightTrigger,
                                  static_cast<float>(axis(event.value)));
            break;
        case SDL_CONTROLLER_AXIS_LEFTX:
        case SDL_CONTROLLER_AXIS_LEFTY:
            if (listener_.axes)
                listener_.axes(event.which, Element::leftThumbstick, value(SDL_CONTROLLER_AXIS_LEFTX),
                               -value(SDL_CONTROLLER_AXIS_LEFTY));
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
        case SDL_CONTROLLER_AXIS_RIGHTY:
            if (listener_.axes)
                listener_.axes(event.which, Element::rightThumbstick, value(SDL_CONTROLLER_AXIS_RIGHTX),
                               -value(SDL_CONTROLLER_AXIS_RIGHTY));
            break;
        default:
            break;
        }
    }

    // Callbacks may be unset, so each is tested before it is called.
    Listener listener_;
    // Open handles by instance id. An entry lasts from added() until removed() or the destructor
    // closes it.
    std::map<int, SDL_GameController*> open_;
};

} // namespace

// C linkage keeps the name unmangled, so that it can be looked up once the module is loaded. The
// caller takes ownership of the result; null means another interface version or an SDL controller
// subsystem that did not start.
extern "C" __attribute__((visibility("default"))) GameControllersModule::PolledGameControllers*
velkorMakeGameControllers(int interfaceVersion) {
    if (interfaceVersion != GameControllersModule::kInterfaceVersion)
        return nullptr;
    return SdlControllers::start();
}

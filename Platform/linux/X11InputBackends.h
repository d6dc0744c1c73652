#pragma once

#include <memory>

class CursorControl;
class GameControllers;
class KeyboardTap;
class RawPointer;

// The desktop back-ends of the input capture. On an X11 display: the keyboard grab, XInput2 raw motion, XFixes
// cursor hiding with a confining pointer grab, XTest placement. Elsewhere the tap and raw motion are refused (the
// window's own events carry the input) and the cursor is handled inside the window.
namespace X11InputBackends {
[[nodiscard]] std::shared_ptr<KeyboardTap> makeKeyboardTap();
[[nodiscard]] std::shared_ptr<RawPointer> makeRawPointer();
[[nodiscard]] std::shared_ptr<CursorControl> makeCursorControl();
} // namespace X11InputBackends

namespace SdlGameControllers {
// SDL2 game controllers, loaded from their module and pumped by an 8 ms timer on the main queue; nothing when the
// module cannot be loaded or SDL cannot start.
[[nodiscard]] std::shared_ptr<GameControllers> make();
} // namespace SdlGameControllers

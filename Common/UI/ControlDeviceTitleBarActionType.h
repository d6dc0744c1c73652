#pragma once

// How a control of the control window's title bar treats the mouse: pass presses on to the view below, handle
// everything itself, or ignore the mouse.
enum class ControlDeviceTitleBarActionType { canCallSupperDown, canCallSelfAll, noAction };

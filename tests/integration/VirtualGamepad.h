#pragma once

#include <SDL2/SDL.h>

// A gamepad-shaped SDL virtual controller, as one plugged in: SDL offers it as a game controller. `rumble` records
// what the program asks its motors to do.
inline SDL_VirtualJoystickDesc virtualGamepad(decltype(SDL_VirtualJoystickDesc::Rumble) rumble) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual pad";
    desc.Rumble = rumble;
    return desc;
}

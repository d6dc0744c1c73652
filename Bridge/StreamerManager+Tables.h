#pragma once

// Private to the bridge: the only place the engine's C interface is seen.
#include "Bridge/StreamerManager.h"
#include "Quarn/quarn.h"

struct StreamerManager::Tables {
    const Controller* controller = nullptr;
    ControllerCallback controllerCallback{};
    const Controlled* controlled = nullptr;
    ControlledCallback controlledCallback{};
};

// Fill the callback tables, each slot with its function (StreamerManager+Callbacks.cpp).
void fillControllerCallbacks(ControllerCallback& table);
void fillControlledCallbacks(ControlledCallback& table);

#pragma once

#include "DevService/DevService.h"

// One DevService for the whole test binary, started before the first test: the client reads the service address
// and CA file once per process, so every test talks to this one. Tests put its state back with resetDevService().
DevService& sharedDevService();
// Demo account, no faults, no recorded requests.
void resetDevService();

#pragma once

#include "Platform/TestMainLoop.h"

// The main loop installed for the running test; every test starts with a fresh one at time zero.
TestMainLoop& testLoop();
// Installs a new loop as the main-queue driver (the test main does this around every test).
void installFreshTestLoop();
// Uninstalls and releases the loop while the rest of the process is still intact (before exit).
void releaseTestLoop();

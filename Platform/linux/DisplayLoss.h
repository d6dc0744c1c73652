#pragma once

#include <functional>

// The program's end when its X display goes away under it: the desktop session ended without asking the program,
// or the X server died. The toolkit's X connection ends the process through exit() at that point, and the exit
// handlers then take libraries apart under threads of the program that still run. Instead, `endInOrder` runs once
// on the main thread (what must be stored is stored there), and the process ends at once with status 0, without
// the exit handlers; the other threads end with it.
namespace DisplayLoss {

// Once, after the application object exists and before its event loop runs.
void install(std::function<void()> endInOrder);

} // namespace DisplayLoss

#pragma once

namespace Ruvane {

// Stops the program on a programming error the kit refuses to continue from, printing the message first.
[[noreturn]] void fatalError(const char* message);

} // namespace Ruvane

#include "Ruvane/FatalError.h"

#include <cstdio>
#include <cstdlib>

namespace Ruvane {

void fatalError(const char* message) {
    std::fprintf(stderr, "Fatal error: %s\n", message);
    std::fflush(stderr);
    std::abort();
}

} // namespace Ruvane

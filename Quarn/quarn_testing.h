#pragma once

// Test hooks of the stand-in engine. Not part of the controlling program's interface.

#include "Quarn/quarn.h"

#ifdef __cplusplus
extern "C" {
#endif

// Replaces, while rooms run, the members every later statistics report takes from the configuration's "stats"
// (same JSON object form); NULL or an empty text goes back to the configuration's own.
QUARN_EXPORT void QuarnSetStatsOverrides(const char* json);

#ifdef __cplusplus
} // extern "C"
#endif

#pragma once

#include "Platform/ScreenMetrics.h"

#include <optional>

// The primary screen of the running Qt application; nothing without a screen or an application. Main thread only.
[[nodiscard]] std::optional<ScreenMetrics> primaryScreenMetrics();

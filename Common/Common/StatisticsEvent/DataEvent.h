#pragma once

#include "Common/Common/StatisticsEvent/StatisticsParam.h"
#include "MorvithSDK/EventError.h"

#include <optional>
#include <string_view>
#include <vector>

// The code, message and details an event reports about an error.
using StatisticsErrorInfo = Morvith::EventError;

// The one entry for usage events of the event library, from any thread once it is set up: the event carries the
// parameters (a later one replaces an earlier one of the same key) and the error, code 0 and "ok" without one.
// Nothing is reported back; the library batches and uploads on its own.
void DataEvent(std::string_view eventId, const std::vector<StatisticsParam>& params = {},
               const std::optional<StatisticsErrorInfo>& error = std::nullopt);

#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Where pages hand their page-view events. The program points it at the report-limit entry when it starts; until
// then events go nowhere.
namespace PageViewReporting {

using Params = std::vector<std::pair<std::string, std::string>>;
using Reporter = std::function<void(const std::string& eventId, const Params& params)>;

inline constexpr const char* kEventId = "$AppViewScreen";
inline constexpr const char* kTitleKey = "$title";

void setReporter(Reporter reporter);
void report(const std::string& eventId, const Params& params);

} // namespace PageViewReporting

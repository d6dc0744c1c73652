#include "Quarn/Engine/StatsOverrides.h"

#include "Quarn/quarn_testing.h"

#include <mutex>

namespace quarn {

namespace {

std::mutex mutex;
std::string replaced;

} // namespace

void StatsOverrides::set(std::string json) {
    std::lock_guard lock(mutex);
    replaced = std::move(json);
}

std::string StatsOverrides::current(const std::string& configured) {
    std::lock_guard lock(mutex);
    return replaced.empty() ? configured : replaced;
}

} // namespace quarn

void QuarnSetStatsOverrides(const char* json) {
    quarn::StatsOverrides::set(json ? json : "");
}

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// File names and line times are local; pin the zone so the expected texts hold on any machine. Set before any
// test starts the logging thread, since the zone must not change under it.
class UtcEnvironment final : public testing::Environment {
public:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
};

[[maybe_unused]] testing::Environment* const gUtc = testing::AddGlobalTestEnvironment(new UtcEnvironment);

} // namespace

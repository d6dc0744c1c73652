#include "Common/Storage/LocalConnectionState.h"

#include <gtest/gtest.h>

namespace {

using LocalConnectionState::Outcome;
using LocalConnectionState::Verdict;

TEST(LocalConnectionState, Verdicts) {
    using Windows = std::vector<std::optional<std::string>>;
    struct Case {
        const char* name;
        bool connected;
        std::vector<std::string> participants;
        std::string localDeviceID;
        Windows windows;
        Verdict verdict;
    };
    const Case cases[] = {
        {"disconnected, connectByOther untouched", false, {"mac", "x"}, "mac", {}, {Outcome::offline, false, {}}},
        {"connected, free", true, {}, "mac", {std::string("dev")}, {Outcome::online, false, {}}},
        {"this computer with its window open",
         true,
         {"x", "mac"},
         "mac",
         {std::nullopt, std::string("dev")},
         {Outcome::hasConnectByLocal, true, {}}},
        {"this computer without a window",
         true,
         {"mac", "x"},
         "mac",
         {std::string("other")},
         {Outcome::online, true, {}}},
        {"others only", true, {"x", "y"}, "mac", {std::string("dev")}, {Outcome::hasConnectByOther, true, 0}},
        {"empty local id matches an empty participant id", true, {"x", ""}, "", {}, {Outcome::online, true, {}}},
    };
    for (const auto& c : cases) {
        auto windows = c.windows;
        EXPECT_EQ(LocalConnectionState::decide(c.connected, c.participants, c.localDeviceID, "dev",
                                               [windows] { return windows; }),
                  c.verdict)
            << c.name;
    }
}

TEST(LocalConnectionState, WindowsAreOnlyWalkedWhenThisComputerTakesPart) {
    int walks = 0;
    auto windows = [&walks] {
        ++walks;
        return std::vector<std::optional<std::string>>{};
    };
    (void)LocalConnectionState::decide(true, {"x"}, "mac", "dev", windows);
    (void)LocalConnectionState::decide(false, {"mac"}, "mac", "dev", windows);
    EXPECT_EQ(walks, 0);
    (void)LocalConnectionState::decide(true, {"mac"}, "mac", "dev", windows);
    EXPECT_EQ(walks, 1);
    // Without the application delegate's walk there are no windows.
    EXPECT_EQ(LocalConnectionState::decide(true, {"mac"}, "mac", "dev", {}).status, Outcome::online);
}

} // namespace

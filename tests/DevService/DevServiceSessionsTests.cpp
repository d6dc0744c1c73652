// The broker tells a session's start and its end on different threads, so the end of a short session can reach
// DevService before its start: the account must end up as if they had come in the broker's order.
#include "DevService/DevServiceHook.h"
#include "DevService/DevServiceSessions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr char kDevice[] = "dev-win-01";
constexpr char kToken[] = "room-token";

struct Report {
    uint64_t order;
    bool started;
};

size_t participants(DevServiceCore& core) {
    std::lock_guard lock(core.mutex);
    DevServiceDevice* device = core.account.device(kDevice);
    return device ? device->participants.size() : 0;
}

TEST(DevServiceSessions, StartsAndEndsApplyInTheOrderTheBrokerSawThem) {
    struct Case {
        const char* name;
        std::vector<Report> told;
        size_t participants;
    };
    // One controller's member: its first session (1, 2) and a second one on the same link (3).
    const std::vector<Case> cases{
        {"start, then end", {{1, true}, {2, false}}, 0},
        {"the end told before its start", {{2, false}, {1, true}}, 0},
        {"a running session", {{1, true}}, 1},
        {"the next session told before the first one's end", {{1, true}, {3, true}, {2, false}}, 1},
        {"the next session told first of all", {{3, true}, {2, false}, {1, true}}, 1},
        {"both sessions ended, told backwards", {{4, false}, {3, true}, {2, false}, {1, true}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DevServiceCore core;
        core.account = DevServiceAccount::demo();
        core.account.device(kDevice)->participants.clear();
        DevServiceParticipant holder;
        holder.clientId = "client-1";
        holder.deviceId = "mac-1";
        holder.alias = "Mac";
        core.account.roomHolders[kToken] = holder;
        for (const Report& report : c.told) {
            SignalBroker::Session session{kDevice, kToken, 7, "", report.order};
            DevServiceSessions::apply(core, "", session, report.started);
        }
        EXPECT_EQ(participants(core), c.participants);
    }
}

} // namespace

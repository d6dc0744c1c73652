/*
 * Turns the broker's reports of started and ended sessions into the participant lists of an
 * account's devices. follow() enters a core in a process-wide list, and observe() hands each
 * report to apply() for every core still alive. Under the core's lock the report is dropped if a
 * newer one was applied, otherwise the device's participants are edited and the device is pushed
 * to the home rooms. endSessions() works the other way and asks the broker to end sessions.
 */
#include "DevService/DevServiceSessions.h"

#include "DevService/DevServiceHook.h"
#include "DevService/DevServiceJSON.h"
#include "DevService/DevServiceSignaling.h"
#include "Proto/PbCodec.h"
#include "Proto/VexoPb.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace {

// The pointer is weak so that following does not keep a core alive; observe() removes the entries
// whose core is gone.
struct Follower {
    std::weak_ptr<DevServiceCore> core;
    std::string address;
};

struct Followers {
    std::mutex mutex;
    std::vector<Follower> list;
};

Followers& followers() {
    // Kept for the life of the process, as the broker is.
    static auto* instance = new Followers;
    return *instance;
}

std::string sessionKey(const SignalBroker::Session& session) {
    return session.token + "#" + std::to_string(session.member);
}

int64_t now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// How many of the latest session reports are remembered for telling a late one: far more than can be on their way.
constexpr uint64_t kRememberedOrders = 4096;

// Under the core's lock: false for a report older than one already applied to the same session.
bool inOrder(DevServiceCore& core, const std::string& key, uint64_t order) {
    auto& orders = core.sessionOrders;
    // try_emplace leaves an existing entry as it is, so the comparison below sees the earlier
    // order. If an end with order 8 arrives before its start with order 7, the 8 stays and the
    // start is refused.
    auto [entry, added] = orders.try_emplace(key, order);
    if (!added) {
        if (entry->second > order)
            return false;
        entry->second = order;
    }
    // With more than 4096 entries, those over 2048 behind the current report go: at order 5000,
    // orders below 2952 are erased. The second condition keeps the unsigned subtraction from
    // wrapping, which would erase every entry.
    if (orders.size() > kRememberedOrders && order > kRememberedOrders / 2)
        std::erase_if(orders, [&](const auto& other) { return other.second < order - kRememberedOrders / 2; });
    return true;
}

// Under the core's lock.
void applyLocked(DevServiceCore& core, std::string_view address, const SignalBroker::Session& session, bool started) {
    auto& account = core.account;
    const std::string key = sessionKey(session);
    // The order is recorded before anything else is checked, so an end that finds no participant
    // to remove still blocks its late start.
    if (!inOrder(core, key, session.order))
        return;
    const auto holder = account.roomHolders.find(session.token);
    DevServiceDevice* device = account.device(session.roomId);
    // A start needs the token's holder to copy from. An end does not, so it can remove the
    // participant even when the token has no holder any more.
    if (!device || (started && holder == account.roomHolders.end()))
        return;
    auto& participants = device->participants;
    const size_t before = participants.size();
    // This runs for starts too, so a repeated start replaces the session's entry instead of adding
    // a second one.
    std::erase_if(participants, [&](const auto& p) { return p.session == key; });
    if (started) {
        DevServiceParticipant participant = holder->second;
        participant.userJoinType = DevServiceSessions::joinType(session.appData);
        participant.session = key;
        participant.startedAt = now();
        participant.controlledTime = 0;
        participants.push_back(std::move(participant));
    } else if (participants.size() == before) {
        return;
    }
    DevServiceSessions::pushDeviceChange(account, "device_info_changed", *device, address);
}

void observe(const SignalBroker::Session& session, bool started) {
    std::vector<Follower> current;
    {
        auto& all = followers();
        std::lock_guard lock(all.mutex);
        std::erase_if(all.list, [](const auto& follower) { return follower.core.expired(); });
        // Working on a copy means the list's mutex is not held while apply() waits for a core's
        // lock.
        current = all.list;
    }
    for (const auto& follower : current) {
        if (auto core = follower.core.lock())
            DevServiceSessions::apply(*core, follower.address, session, started);
    }
}

} // namespace

namespace DevServiceSessions {

void follow(const std::shared_ptr<DevServiceCore>& core, std::string address) {
    auto* broker = DevServiceSignaling::broker();
    if (!broker)
        return;
    auto& all = followers();
    std::lock_guard lock(all.mutex);
    if (all.list.empty())
        broker->observeSessions(observe);
    all.list.push_back({core, std::move(address)});
}

void apply(DevServiceCore& core, std::string_view address, const SignalBroker::Session& session, bool started) {
    std::lock_guard lock(core.mutex);
    applyLocked(core, address, session, started);
}

int joinType(std::string_view appData) {
    VexoPb_ConnectOptions options;
    // Absent or undecodable connect data counts as control.
    if (appData.empty() || !PbCodec::decode(appData, options))
        return 1;
    // Checked before the control type, so a file transfer that also asks for assistance answers 3.
    if (options.capture_type() == VexoPb_ConnectOptions::CT_FILETRANSFER)
        return 3;
    return options.control_connect_type() == vexo_pb::ControlConnectType_Assistance ? 2 : 1;
}

void pushDeviceChange(const DevServiceAccount& account, const char* type, const DevServiceDevice& device,
                      std::string_view address) {
    auto* broker = DevServiceSignaling::broker();
    if (!broker)
        return;
    rapidjson::StringBuffer buffer;
    DevServiceJSON::Writer w(buffer);
    w.StartObject();
    DevServiceJSON::write(w, "type", std::string(type));
    w.Key("data");
    DevServiceJSON::writeDevice(w, device, false, address);
    w.EndObject();
    const std::string text(buffer.GetString(), buffer.GetSize());
    for (const auto& room : account.homeRooms)
        broker->push(room, DevServiceSignaling::Role::controlled, text);
}

// The predicate sees the participant stored with the token, not the device's copy of it, so the
// session, start time and join type that applyLocked() sets on that copy do not show there.
size_t endSessions(const DevServiceAccount& account, const std::string& deviceId,
                   const std::function<bool(const DevServiceParticipant&)>& which) {
    auto* broker = DevServiceSignaling::broker();
    if (!broker)
        return 0;
    // The holders are copied: the broker reports the ends on its own threads, which wait for the caller's lock.
    const auto holders = account.roomHolders;
    return broker->kickSessions(deviceId, [&](const SignalBroker::Session& session) {
        const auto holder = holders.find(session.token);
        return holder != holders.end() && which(holder->second);
    });
}

} // namespace DevServiceSessions

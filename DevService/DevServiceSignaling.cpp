/*
 * Holds the process's one broker and a record of the tokens passed to issued(). The first call of
 * any method creates both. The broker pointer is not changed afterwards, so broker() reads it
 * without the mutex, which guards the token map.
 */
#include "DevService/DevServiceSignaling.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

struct Signaling {
    std::mutex mutex;
    std::unique_ptr<SignalBroker> broker = SignalBroker::start();
    std::map<std::string, std::pair<std::string, SignalBroker::Role>> tokens;
};

Signaling& signaling() {
    // Kept for the life of the process: simulated devices and clients may still be linked at exit.
    static auto* instance = new Signaling;
    return *instance;
}

} // namespace

SignalBroker* DevServiceSignaling::broker() {
    return signaling().broker.get();
}

std::string DevServiceSignaling::address(const std::string& fallback) {
    auto* current = broker();
    return current ? current->address() : fallback;
}

std::string DevServiceSignaling::deviceAddress() {
    auto* current = broker();
    return current ? current->localAddress() : std::string();
}

// The token is recorded even when there is no broker, so roomOf() still answers for it. Issuing
// the same token again replaces its room and role.
void DevServiceSignaling::issued(const std::string& token, const std::string& roomId, Role role) {
    auto& state = signaling();
    std::lock_guard lock(state.mutex);
    state.tokens[token] = {roomId, role};
    if (state.broker)
        state.broker->acceptToken(token, roomId, role);
}

std::optional<std::pair<std::string, DevServiceSignaling::Role>> DevServiceSignaling::roomOf(const std::string& token) {
    auto& state = signaling();
    std::lock_guard lock(state.mutex);
    auto found = state.tokens.find(token);
    if (found == state.tokens.end())
        return std::nullopt;
    return found->second;
}

// The broker makes this token itself and it is not entered in the map here, so roomOf() does not
// learn of it from this call.
std::string DevServiceSignaling::deviceToken(const std::string& deviceId) {
    auto* current = broker();
    return current ? current->issueToken(deviceId, Role::controlled) : std::string();
}

#pragma once

#include "DevService/Broker/SignalBroker.h"
#include "DevService/DevServiceAccount.h"

#include <memory>
#include <string>
#include <string_view>

struct DevServiceCore;

// What sessions on the broker do to the account: a device's participants are the sessions that control it or
// transfer files with it, added when the device answers the connect and removed when the session ends; each change
// is pushed to the home rooms as a real service would.
namespace DevServiceSessions {

// The running service follows the broker's sessions from now on, for the tokens its rooms were issued with.
void follow(const std::shared_ptr<DevServiceCore>& core, std::string address);

// Under no lock: one of the broker's reports, applied to the account in the order the broker saw them (the
// broker tells them on several threads, so an end may come before its start).
void apply(DevServiceCore& core, std::string_view address, const SignalBroker::Session& session, bool started);

// The join type a session's connect data asks for: 3 a file transfer, 2 assistance, else 1 control.
[[nodiscard]] int joinType(std::string_view appData);

// Under the core's lock: tells the home rooms that the device changed.
void pushDeviceChange(const DevServiceAccount& account, const char* type, const DevServiceDevice& device,
                      std::string_view address);

// Under the core's lock: ends the device's sessions whose participants the predicate picks; answers how many.
size_t endSessions(const DevServiceAccount& account, const std::string& deviceId,
                   const std::function<bool(const DevServiceParticipant&)>& which);

} // namespace DevServiceSessions

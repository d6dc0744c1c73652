#pragma once

// Posted to the default notification centre with the request as object and the URL task under Key::task.
namespace Dravin::Notifications {

namespace Task {
inline constexpr const char* didResume = "com.dravin.notification.name.task.didResume";
inline constexpr const char* didSuspend = "com.dravin.notification.name.task.didSuspend";
inline constexpr const char* didCancel = "com.dravin.notification.name.task.didCancel";
// Declared for clients; never posted.
inline constexpr const char* didComplete = "org.dravin.notification.name.task.didComplete";
} // namespace Task

namespace Key {
// A std::shared_ptr<DravinURLTask>.
inline constexpr const char* task = "com.dravin.notification.key.task";
// Declared for clients; never used.
inline constexpr const char* responseData = "com.dravin.notification.key.responseData";
} // namespace Key

// An error-domain name exported for clients; the library's own errors do not carry it.
inline constexpr const char* errorDomain = "com.Dravin.Error";

} // namespace Dravin::Notifications

#pragma once

#include "Pindle/Base/AnyValue.h"
#include "Pindle/Core/CommonInfo.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pindle {

// Where an event stands in the queue.
enum class PushStatus { tobe = 0, doing = 1, success = 2, failure = 3 };

enum class PindleUserProfileEventType { set = 0, setOnce = 1, append = 2, increase = 3 };
[[nodiscard]] std::optional<PindleUserProfileEventType> userProfileEventType(int raw);
[[nodiscard]] std::string_view eventName(PindleUserProfileEventType type);

// One analytics event: its name and parameters, the envelope made when it was created, the session id and the
// user id of that moment. It travels as one flat JSON object. Events are shared by reference between the caller
// and the queue, so they are always made through create().
class PindleEvent final : public std::enable_shared_from_this<PindleEvent> {
    struct Passkey {};

public:
    // The library's own event names.
    static constexpr std::array<std::string_view, 8> builtInEventNames = {
        "MORVITH_launch_app",          "MORVITH_page_view",
        "MORVITH_change_user",         "MORVITH_apple_asa",
        "MORVITH_set_user_profile",    "MORVITH_set_once_user_profile",
        "MORVITH_append_user_profile", "MORVITH_increase_user_profile"};

    // Copies the user id, reads the session id (which may start a new session) and builds the envelope.
    [[nodiscard]] static std::shared_ptr<PindleEvent> create(std::string name,
                                                             std::optional<AnyValue::Map> params = std::nullopt);
    PindleEvent(Passkey, std::string name, std::optional<AnyValue::Map> params);

    [[nodiscard]] static std::shared_ptr<PindleEvent> launchAppEvent();
    [[nodiscard]] static std::shared_ptr<PindleEvent> pageViewEvent(const std::string& pageName);
    [[nodiscard]] static std::shared_ptr<PindleEvent> changeUserEvent();
    [[nodiscard]] static std::shared_ptr<PindleEvent>
    appleAsaEvent(const std::map<std::string, std::string>& attribution);
    [[nodiscard]] static bool isBuiltInName(std::string_view name);

    // Hands the event to the library (Pindle::push).
    void push();

    [[nodiscard]] std::string name() const;
    void setName(std::string name);
    [[nodiscard]] std::optional<AnyValue::Map> params() const;
    void setParams(std::optional<AnyValue::Map> params);

    [[nodiscard]] const std::optional<std::string>& uid() const { return uid_; }
    [[nodiscard]] const std::string& sessionID() const { return session_id_; }
    [[nodiscard]] const CommonInfo& infoModel() const { return infoModel_; }

    // Changed by the queue only.
    std::atomic<PushStatus> status{PushStatus::tobe};

    // The event's JSON object, lowest precedence first: the envelope (with the project's name and secret as they
    // are now), the static extra parameters, the provider's, the event's own, "session_id", "uid". Without the
    // secret when it is not to leave the process (files).
    [[nodiscard]] AnyValue::Map encoded(bool withSecret = true) const;

private:
    mutable std::mutex mutex_;
    std::string name_;
    std::optional<AnyValue::Map> params_;
    const std::optional<std::string> uid_;
    const std::string session_id_;
    const CommonInfo infoModel_;
};

// The JSON array of the events, in order. Nothing when a value cannot be written (a number that is not finite).
[[nodiscard]] std::optional<std::string> encodeEvents(const std::vector<std::shared_ptr<PindleEvent>>& events,
                                                      bool withSecret = true);

} // namespace Pindle

/*
 * Builds analytics events and turns them into JSON. The constructor fixes the user id, session id
 * and envelope, whereas the name and parameters stay changeable under the event's mutex until they
 * are read for encoding. encoded() merges these with the configurations in force at that time, and
 * encodeEvents() joins the results into one array.
 */
#include "Pindle/Core/PindleEvent.h"

#include "Common/Tools/JsonWriter.h"
#include "Pindle/Base/PindleAppConfig.h"
#include "Pindle/Base/PindleLog.h"
#include "Pindle/Base/ProjectConfig.h"
#include "Pindle/Core/Pindle.h"

#include <algorithm>

namespace Pindle {

// The range check comes before the cast, because casting a number such as 5 would give an enum
// value that no case in eventName() handles.
std::optional<PindleUserProfileEventType> userProfileEventType(int raw) {
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<PindleUserProfileEventType>(raw);
}

std::string_view eventName(PindleUserProfileEventType type) {
    switch (type) {
    case PindleUserProfileEventType::set:
        return "MORVITH_set_user_profile";
    case PindleUserProfileEventType::setOnce:
        return "MORVITH_set_once_user_profile";
    case PindleUserProfileEventType::append:
        return "MORVITH_append_user_profile";
    case PindleUserProfileEventType::increase:
        return "MORVITH_increase_user_profile";
    }
    return "MORVITH_set_user_profile";
}

// The Passkey type is private to the class, so outside code cannot name it and goes through
// create(), while std::make_shared can still call this public constructor. Reading the session id
// here may build the facade or start a new session.
PindleEvent::PindleEvent(Passkey, std::string name, std::optional<AnyValue::Map> params)
    : name_(std::move(name)), params_(std::move(params)), uid_(Pindle::appConfig()->uid()),
      session_id_(Pindle::sessionID()), infoModel_(CommonInfo::make()) {}

std::shared_ptr<PindleEvent> PindleEvent::create(std::string name, std::optional<AnyValue::Map> params) {
    auto event = std::make_shared<PindleEvent>(Passkey{}, std::move(name), std::move(params));
    pindleLog("[Event][Generated] " + event->name() + ", ts: " + std::to_string(event->infoModel().timestamp));
    return event;
}

std::shared_ptr<PindleEvent> PindleEvent::launchAppEvent() {
    return create("MORVITH_launch_app");
}

std::shared_ptr<PindleEvent> PindleEvent::pageViewEvent(const std::string& pageName) {
    return create("MORVITH_page_view", AnyValue::Map{{"page_name", pageName}});
}

std::shared_ptr<PindleEvent> PindleEvent::changeUserEvent() {
    return create("MORVITH_change_user");
}

// An empty attribution still gives the event a parameter map, one with no entries, rather than no
// map.
std::shared_ptr<PindleEvent> PindleEvent::appleAsaEvent(const std::map<std::string, std::string>& attribution) {
    AnyValue::Map params;
    for (const auto& [key, value] : attribution)
        params[key] = value;
    return create("MORVITH_apple_asa", std::move(params));
}

// Exact, case-sensitive comparison. Pindle::push() skips the name check for these names.
bool PindleEvent::isBuiltInName(std::string_view name) {
    return std::find(builtInEventNames.begin(), builtInEventNames.end(), name) != builtInEventNames.end();
}

// shared_from_this() needs the event to be owned by a shared_ptr already, which create() ensures.
void PindleEvent::push() {
    Pindle::push(shared_from_this());
}

std::string PindleEvent::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

void PindleEvent::setName(std::string name) {
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
}

std::optional<AnyValue::Map> PindleEvent::params() const {
    std::lock_guard lock(mutex_);
    return params_;
}

void PindleEvent::setParams(std::optional<AnyValue::Map> params) {
    std::lock_guard lock(mutex_);
    params_ = std::move(params);
}

// Each layer overwrites equal keys of the layers before it, so the order of the blocks is the
// precedence. If the static extras hold plan "free" and the event's own parameters hold plan
// "pro", the result says "pro".
AnyValue::Map PindleEvent::encoded(bool withSecret) const {
    CommonInfo envelope = infoModel_;
    envelope.event = name();
    // Read now, not at creation, so an event made before the project configuration arrived still
    // gets the project name and secret if it is encoded later.
    if (auto project = Pindle::projectConfig()) {
        envelope.project = project->project_name;
        envelope.secret = project->project_secret;
    }
    AnyValue::Map object;
    envelope.encode(object);
    if (!withSecret)
        object.erase("secret");

    auto config = Pindle::appConfig();
    if (auto extra = config->globalExtraPrameters())
        for (auto& [key, value] : *extra)
            object.insert_or_assign(key, std::move(value));
    // The provider runs without this event's mutex held, so it may call the event's accessors.
    if (auto provider = config->globalExtraPrametersProvider()) {
        if (auto provided = provider())
            for (auto& [key, value] : *provided)
                object.insert_or_assign(key, std::move(value));
    }
    if (auto own = params())
        for (auto& [key, value] : *own)
            object.insert_or_assign(key, std::move(value));
    // Written last so no parameter can replace the session id. The same goes for "uid", but only
    // when the event has a user id.
    object.insert_or_assign("session_id", session_id_);
    if (uid_)
        object.insert_or_assign("uid", *uid_);
    return object;
}

std::optional<std::string> encodeEvents(const std::vector<std::shared_ptr<PindleEvent>>& events, bool withSecret) {
    json::Writer writer;
    writer.startArray();
    for (const auto& event : events)
        AnyValue(event->encoded(withSecret)).encode(writer);
    writer.endArray();
    // Failure is checked once for the whole array, so a single unwritable value means no text for
    // the entire batch.
    if (writer.failure())
        return std::nullopt;
    return writer.take();
}

} // namespace Pindle

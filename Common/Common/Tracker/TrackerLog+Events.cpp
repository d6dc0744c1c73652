/*
 * Derives the name and the parameter map of an event from its variant. Names are picked by the
 * index of the active alternative, parameters by std::visit over a local set of overloads.
 * TrackProtocol::track() asks for both when it sends the event.
 */
#include "Common/Common/Tracker/TrackerLog+Events.h"

namespace {

// The names must stand in the order of the variant's alternatives, since only the index links
// them: a LoginEvent holding login_success has index 2 and gives "login_success". A new
// alternative needs its name at the same place in the list.
template <class... Names> std::string caseName(std::size_t index, Names... names) {
    const char* all[] = {names...};
    return all[index];
}

} // namespace

std::string LoginEvent::eventName() const {
    return caseName(value.index(), "login_show", "login_click", "login_success", "login_fail");
}

Pindle::AnyValue::Map LoginEvent::eventParams() const {
    // std::visit needs an overload for each alternative, so one added without its map here does
    // not compile.
    struct Params {
        Pindle::AnyValue::Map operator()(const login_show&) const { return {}; }
        Pindle::AnyValue::Map operator()(const login_click& e) const {
            return {{"item_type", e.item_type}, {"item_name", e.item_name}};
        }
        Pindle::AnyValue::Map operator()(const login_success& e) const { return {{"login_type", e.login_type}}; }
        Pindle::AnyValue::Map operator()(const login_fail& e) const {
            return {{"login_type", e.login_type},
                    {"error_platform", e.error_platform},
                    {"error_code", e.error_code},
                    {"error_message", e.error_message}};
        }
    };
    return std::visit(Params{}, value);
}

std::string LaunchEvent::eventName() const {
    // The variant has a single alternative, so no lookup by index is needed.
    return "app_open";
}

Pindle::AnyValue::Map LaunchEvent::eventParams() const {
    return {};
}

std::string RemoteControlEvent::eventName() const {
    return caseName(value.index(), "client_connect_attempt", "client_connect_success", "client_connect_fail",
                    "client_connect_end");
}

Pindle::AnyValue::Map RemoteControlEvent::eventParams() const {
    struct Params {
        Pindle::AnyValue::Map operator()(const client_connect_attempt&) const { return {}; }
        Pindle::AnyValue::Map operator()(const client_connect_success&) const { return {}; }
        Pindle::AnyValue::Map operator()(const client_connect_fail& e) const { return {{"error_code", e.error_code}}; }
        Pindle::AnyValue::Map operator()(const client_connect_end& e) const {
            return {{"connect_duration", e.connect_duration}};
        }
    };
    return std::visit(Params{}, value);
}

#pragma once

#include "MorvithSDK/AnyValue.h"
#include "MorvithSDK/EventError.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Morvith {

// One usage event. Records are shared by reference and recycled by the pool, so an event is always handled
// through a pointer; the library copies a pushed event's content at once.
class Event final {
public:
    using Params = std::map<std::string, std::string>;
    using CompatibleParams = std::map<std::string, AnyValue>;

    // A blank record: empty name, no parameters, code 0 with an empty message.
    Event() = default;
    Event(std::string name, Params params, EventError error)
        : name(std::move(name)), params(std::move(params)), error(std::move(error)) {}
    Event(std::string name, CompatibleParams compatibleParams, EventError error)
        : name(std::move(name)), compatibleParams(std::move(compatibleParams)), error(std::move(error)) {}

    std::string name;
    std::optional<Params> params;
    std::optional<CompatibleParams> compatibleParams;
    EventError error;

    friend bool operator==(const Event&, const Event&) = default;
};

// The JSON array of a batch, events in the order given: {"event": name, "extra": {text: text}, "error": {"code",
// "msg", "details"}}. "extra" comes from params, else from the descriptions of compatibleParams, else is left
// out. Nothing when an event holds text that is not UTF-8.
[[nodiscard]] std::optional<std::string> encodeBatch(const std::vector<const Event*>& events);
[[nodiscard]] std::optional<std::string> encodeBatch(const std::vector<Event>& events);
// Reads a batch back: "extra" becomes params. Nothing when any event lacks a required member or has one of the
// wrong type.
[[nodiscard]] std::optional<std::vector<Event>> decodeBatch(std::string_view bytes);

} // namespace Morvith

#pragma once

#include "Pindle/Base/AnyValue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Pindle {

// The envelope of every analytics event: project, moment, device and application. The members written with "__"
// on the wire carry it there ("__system_type", "__device_id", ...), the others their own names. "project",
// "secret" and "event" are filled in when the event is encoded.
struct CommonInfo {
    std::string project;
    std::string secret;
    std::string source = "app";
    std::int64_t timestamp = 0;
    std::string event;
    std::string unique_id;
    std::string systemType = "macOS";
    std::string systemVersion;
    std::optional<std::string> appVersion;
    std::string appVersionCode;
    std::string deviceID;
    std::optional<std::string> bundleID;
    std::string channel = "app_store";
    std::optional<std::string> locale;
    std::optional<std::string> oaid;
    std::optional<std::string> product;
    std::optional<std::string> resolution;
    std::optional<std::string> screenSize;
    std::optional<std::string> jailbroken;
    std::optional<std::int64_t> initTimestamp;
    std::optional<std::string> operatorName;

    // A fresh envelope: the current time and a new unique id; the device id from the keychain (made and stored
    // when there is none) and the first-open time from the preferences (recorded when there is none).
    [[nodiscard]] static CommonInfo make();

    // The keys that hold a value, written into the map (replacing what it held under them).
    void encode(AnyValue::Map& into) const;
};

// Milliseconds since 1970 on the dispatch clock, rounded half away from zero.
[[nodiscard]] std::int64_t currentMilliseconds();
// A new random UUID, 36 upper-case characters with hyphens.
[[nodiscard]] std::string newUUID();
// The device identifier kept in the keychain; a new one is made and stored when there is none.
[[nodiscard]] std::string deviceIdentifier();
// The identifier of the current locale, such as en_US.
[[nodiscard]] std::string localeIdentifier();

} // namespace Pindle

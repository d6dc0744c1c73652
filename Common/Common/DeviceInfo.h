#pragma once

#include "Common/Tools/JsonCodable.h"
#include "Platform/ScreenMetrics.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

// Where the description of this computer is read from. The program reads the real system; tests point root at a
// folder laid out like one.
struct DeviceSources {
    std::filesystem::path root = "/";
    std::optional<ScreenMetrics> screen;
};

// The description of this computer sent when it registers with the service. Member names are the keys the
// service expects; platform names stay those the service knows this client by ("macOS").
struct DeviceInfo {
    std::string name;
    std::string client_id;
    std::string system_id;
    std::string system_version;
    std::string cpu;
    std::string memory;
    std::string model_identifier;
    std::string model;
    std::string model_number;
    std::string system_name;
    std::string os;
    std::string mac;
    std::string resolution;
    std::vector<std::string> video;
    std::int64_t dpi = 0;

    static constexpr auto jsonFields() {
        return std::tuple{
            json::field("name", &DeviceInfo::name),
            json::field("client_id", &DeviceInfo::client_id),
            json::field("system_id", &DeviceInfo::system_id),
            json::field("system_version", &DeviceInfo::system_version),
            json::field("cpu", &DeviceInfo::cpu),
            json::field("memory", &DeviceInfo::memory),
            json::field("model_identifier", &DeviceInfo::model_identifier),
            json::field("model", &DeviceInfo::model),
            json::field("model_number", &DeviceInfo::model_number),
            json::field("system_name", &DeviceInfo::system_name),
            json::field("os", &DeviceInfo::os),
            json::field("mac", &DeviceInfo::mac),
            json::field("resolution", &DeviceInfo::resolution),
            json::field("video", &DeviceInfo::video),
            json::field("dpi", &DeviceInfo::dpi),
        };
    }

    // This computer, described once per process on first use (concurrent first users wait for the same build).
    [[nodiscard]] static const DeviceInfo& current();
    // The first screen of this session; the program hands it over before the first use of current().
    static void setScreenMetrics(std::optional<ScreenMetrics> screen);

    // This program's identifier of the machine: a keyed hash of the machine id, never the machine id itself.
    [[nodiscard]] static std::optional<std::string> machineUUID();

    // The id the service gave this computer when it registered; kept in the preferences.
    [[nodiscard]] static std::optional<std::string> deviceID();
    static void setDeviceID(const std::optional<std::string>& deviceID);

    // Building blocks of current(), open to tests.
    [[nodiscard]] static DeviceInfo collect(const DeviceSources& sources);
    [[nodiscard]] static std::optional<std::string> machineUUID(const std::filesystem::path& root);
    // The application-specific id of a machine id (32 hexadecimal digits) as an upper-case UUID; nothing for a
    // machine id that is malformed or not yet set.
    [[nodiscard]] static std::optional<std::string> appSpecificID(std::string_view machineID);
    // A new random (version 4) UUID in upper case.
    [[nodiscard]] static std::string randomUUID();
    // This system as its user knows it, for the screen: the release's name and its version in three parts
    // ("Debian GNU/Linux 12.0.0"), where the record above keeps the values the service knows this client by.
    [[nodiscard]] static const std::string& localSystemName();
    [[nodiscard]] static std::string localSystemName(const std::filesystem::path& root);
    // The release's name alone ("Debian GNU/Linux"), "Linux" when the system gives none.
    [[nodiscard]] static const std::string& localOSName();
    [[nodiscard]] static std::string localOSName(const std::filesystem::path& root);
    // The system's version in three parts as the record above sends it ("12" gives "12.0.0").
    [[nodiscard]] static const std::string& localSystemVersion();
    [[nodiscard]] static std::string systemVersion(const std::filesystem::path& root);

    // The model with its version removed: every run of digits, a comma, digits ("Macmini9,1" gives "Macmini").
    [[nodiscard]] static std::string modelWithoutVersion(std::string_view model);
    // A memory figure in gigabytes as megabytes ("8" gives "8192"); other text is kept with " GB" appended.
    [[nodiscard]] static std::string memoryText(std::string_view gigabytes);
};

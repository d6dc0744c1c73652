#pragma once

#include "DevService/DevServiceAccount.h"

#include <cstdint>
#include <optional>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <string>
#include <string_view>
#include <vector>

// JSON of DevService's records, in the service's member names. Shared by the replies and the state file.
namespace DevServiceJSON {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void write(Writer& w, std::string_view key, std::string_view value);
// Without it a literal would pick the bool overload.
inline void write(Writer& w, std::string_view key, const char* value) {
    write(w, key, std::string_view(value));
}
void write(Writer& w, std::string_view key, int64_t value);
void write(Writer& w, std::string_view key, bool value);
void writeStrings(Writer& w, std::string_view key, const std::vector<std::string>& values);

void writeParticipant(Writer& w, const DevServiceParticipant& p);
// With the service's address, the icon and cover are named at that address.
void writeApp(Writer& w, const DevServiceApp& app, std::string_view address = {});
// With `full`, the state file's extra members (details, applications, device code) are written as well.
// With the service's address, the wallpaper is named at that address.
void writeDevice(Writer& w, const DevServiceDevice& device, bool full, std::string_view address = {});
void writeShare(Writer& w, const DevServiceShare& share, bool full);
// With the service's address, the picture is named at that address.
void writePopup(Writer& w, const DevServicePopup& popup, std::string_view address = {});

// Lenient readers for the state file and request bodies: a member of another type reads as absent.
std::optional<std::string> string(const rapidjson::Value& object, const char* key);
std::optional<int64_t> integer(const rapidjson::Value& object, const char* key);
std::optional<bool> boolean(const rapidjson::Value& object, const char* key);
std::vector<std::string> strings(const rapidjson::Value& object, const char* key);

DevServiceParticipant readParticipant(const rapidjson::Value& v);
DevServiceApp readApp(const rapidjson::Value& v);
DevServiceDevice readDevice(const rapidjson::Value& v);
DevServiceShare readShare(const rapidjson::Value& v);
DevServicePopup readPopup(const rapidjson::Value& v);

} // namespace DevServiceJSON

#include "DevService/DevServiceAccount.h"

#include "DevService/DevServiceJSON.h"

#include <algorithm>

namespace {

using namespace DevServiceJSON;

void writeLimits(Writer& w, const char* name, const std::map<std::string, int64_t>& limits) {
    w.Key(name);
    w.StartObject();
    for (const auto& [key, value] : limits)
        write(w, key, value);
    w.EndObject();
}

std::map<std::string, int64_t> readLimits(const rapidjson::Value& object, const char* name) {
    std::map<std::string, int64_t> limits;
    auto found = object.FindMember(name);
    if (found == object.MemberEnd() || !found->value.IsObject())
        return limits;
    for (const auto& entry : found->value.GetObject()) {
        if (entry.value.IsInt64())
            limits[entry.name.GetString()] = entry.value.GetInt64();
    }
    return limits;
}

template <class T, class F> std::vector<T> readList(const rapidjson::Value& object, const char* name, F read) {
    std::vector<T> result;
    auto found = object.FindMember(name);
    if (found == object.MemberEnd() || !found->value.IsArray())
        return result;
    for (const auto& item : found->value.GetArray())
        result.push_back(read(item));
    return result;
}

} // namespace

std::string DevServiceAccount::toJSON() const {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("user");
    w.StartObject();
    write(w, "user_id", user.userId);
    write(w, "nickname", user.nickname);
    write(w, "email", user.email);
    write(w, "family_name", user.familyName);
    write(w, "given_name", user.givenName);
    write(w, "member_expired_at", user.memberExpiredAt);
    write(w, "mobile", user.mobile);
    write(w, "country_code", user.countryCode);
    w.EndObject();
    writeStrings(w, "tokens", tokens);
    write(w, "verification_code", verificationCode);
    w.Key("devices");
    w.StartArray();
    for (const auto& device : devices)
        writeDevice(w, device, true);
    w.EndArray();
    w.Key("shares");
    w.StartArray();
    for (const auto& share : shares)
        writeShare(w, share, true);
    w.EndArray();
    w.Key("unread");
    w.StartObject();
    for (const auto& [kind, count] : unread)
        write(w, kind, int64_t(count));
    w.EndObject();
    if (release && !release->offeredOnce) {
        w.Key("release");
        w.StartObject();
        write(w, "url", release->url);
        write(w, "md5", release->md5);
        write(w, "version_name", release->versionName);
        write(w, "version_code", release->versionCode);
        writeStrings(w, "change_logs", release->changeLogs);
        w.EndObject();
    }
    w.Key("popups");
    w.StartArray();
    for (const auto& popup : popups)
        writePopup(w, popup);
    w.EndArray();
    write(w, "file_transfer_enabled", fileTransferEnabled);
    writeLimits(w, "event_report_limit", eventReportLimit);
    writeLimits(w, "app_viewscreen_limit", appViewscreenLimit);
    write(w, "signaling_server", signalingServer);
    writeStrings(w, "room_tokens", roomTokens);
    w.Key("wake_on_lan_info");
    w.StartObject();
    for (const auto& [key, value] : wakeOnLanInfo)
        write(w, key, value);
    w.EndObject();
    w.EndObject();
    return buffer.GetString();
}

std::optional<DevServiceAccount> DevServiceAccount::fromJSON(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() || !doc.IsObject())
        return std::nullopt;
    auto userMember = doc.FindMember("user");
    if (userMember == doc.MemberEnd() || !userMember->value.IsObject())
        return std::nullopt;

    DevServiceAccount account;
    const auto& u = userMember->value;
    account.user.userId = string(u, "user_id").value_or("");
    account.user.nickname = string(u, "nickname").value_or("");
    account.user.email = string(u, "email").value_or("");
    account.user.familyName = string(u, "family_name").value_or("");
    account.user.givenName = string(u, "given_name").value_or("");
    account.user.memberExpiredAt = integer(u, "member_expired_at").value_or(0);
    account.user.mobile = string(u, "mobile").value_or("");
    account.user.countryCode = string(u, "country_code").value_or("");
    account.tokens = strings(doc, "tokens");
    account.verificationCode = string(doc, "verification_code").value_or(account.verificationCode);
    account.devices = readList<DevServiceDevice>(doc, "devices", readDevice);
    account.shares = readList<DevServiceShare>(doc, "shares", readShare);
    if (auto found = doc.FindMember("unread"); found != doc.MemberEnd() && found->value.IsObject()) {
        for (const auto& entry : found->value.GetObject()) {
            if (entry.value.IsUint())
                account.unread[entry.name.GetString()] = entry.value.GetUint();
        }
    }
    if (auto found = doc.FindMember("release"); found != doc.MemberEnd() && found->value.IsObject()) {
        const auto& r = found->value;
        account.release = DevServiceRelease{string(r, "url").value_or(""), string(r, "md5").value_or(""),
                                            string(r, "version_name").value_or(""),
                                            integer(r, "version_code").value_or(0), strings(r, "change_logs")};
    }
    account.popups = readList<DevServicePopup>(doc, "popups", readPopup);
    account.fileTransferEnabled = boolean(doc, "file_transfer_enabled").value_or(true);
    account.eventReportLimit = readLimits(doc, "event_report_limit");
    account.appViewscreenLimit = readLimits(doc, "app_viewscreen_limit");
    account.signalingServer = string(doc, "signaling_server").value_or(account.signalingServer);
    account.roomTokens = strings(doc, "room_tokens");
    if (auto found = doc.FindMember("wake_on_lan_info"); found != doc.MemberEnd() && found->value.IsObject()) {
        for (const auto& entry : found->value.GetObject()) {
            if (entry.value.IsString())
                account.wakeOnLanInfo[entry.name.GetString()] = entry.value.GetString();
        }
    }
    return account;
}

bool DevServiceAccount::hasToken(const std::string& token) const {
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

DevServiceDevice* DevServiceAccount::device(const std::string& deviceId) {
    auto found = std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.deviceId == deviceId; });
    return found == devices.end() ? nullptr : &*found;
}

DevServiceShare* DevServiceAccount::share(const std::string& shareId) {
    auto found = std::find_if(shares.begin(), shares.end(), [&](const auto& s) { return s.shareId == shareId; });
    return found == shares.end() ? nullptr : &*found;
}

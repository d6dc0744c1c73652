#include "DevService/DevServiceJSON.h"

#include "DevService/WallpaperEndpoints.h"

#include <algorithm>
#include <chrono>

namespace DevServiceJSON {

namespace {

void key(Writer& w, std::string_view name) {
    w.Key(name.data(), rapidjson::SizeType(name.size()));
}

const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject())
        return nullptr;
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

} // namespace

void write(Writer& w, std::string_view name, std::string_view value) {
    key(w, name);
    w.String(value.data(), rapidjson::SizeType(value.size()));
}

void write(Writer& w, std::string_view name, int64_t value) {
    key(w, name);
    w.Int64(value);
}

void write(Writer& w, std::string_view name, bool value) {
    key(w, name);
    w.Bool(value);
}

void writeStrings(Writer& w, std::string_view name, const std::vector<std::string>& values) {
    key(w, name);
    w.StartArray();
    for (const auto& value : values)
        w.String(value.data(), rapidjson::SizeType(value.size()));
    w.EndArray();
}

void writeParticipant(Writer& w, const DevServiceParticipant& p) {
    w.StartObject();
    write(w, "client_id", p.clientId);
    write(w, "device_id", p.deviceId);
    write(w, "alias", p.alias);
    write(w, "platform", int64_t(p.platform));
    if (p.userJoinType)
        write(w, "user_join_type", int64_t(*p.userJoinType));
    // A session's participant has been in control since its start.
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    write(w, "controlled_time", p.session.empty() ? p.controlledTime : std::max<int64_t>(0, now - p.startedAt));
    w.EndObject();
}

void writeApp(Writer& w, const DevServiceApp& app, std::string_view address) {
    w.StartObject();
    write(w, "dapp_id", app.dappId);
    write(w, "app_id", app.appId);
    write(w, "app_type", app.appType);
    write(w, "name", app.name);
    write(w, "icon_url", DevServiceWallpapers::ownAddress(app.iconUrl, address));
    write(w, "cover_url", DevServiceWallpapers::ownAddress(app.coverUrl, address));
    if (app.targetPath)
        write(w, "target_path", *app.targetPath);
    write(w, "app_status", app.appStatus);
    if (app.pinedAt)
        write(w, "pined_at", *app.pinedAt);
    if (app.lastLaunchedAt)
        write(w, "last_launched_at", *app.lastLaunchedAt);
    w.EndObject();
}

void writeDevice(Writer& w, const DevServiceDevice& d, bool full, std::string_view address) {
    w.StartObject();
    write(w, "device_id", d.deviceId);
    write(w, "alias", d.alias);
    write(w, "status", d.status);
    key(w, "participants_info");
    w.StartArray();
    for (const auto& p : d.participants) {
        if (!full || p.session.empty())
            writeParticipant(w, p);
    }
    w.EndArray();
    write(w, "wallpaper_url", DevServiceWallpapers::ownAddress(d.wallpaperUrl, address));
    write(w, "platform", int64_t(d.platform));
    write(w, "version_name", d.versionName);
    if (d.supportWol)
        write(w, "support_wol", *d.supportWol);
    if (full) {
        key(w, "details");
        w.StartArray();
        for (const auto& row : d.details) {
            w.StartArray();
            for (const auto& cell : row)
                w.String(cell.data(), rapidjson::SizeType(cell.size()));
            w.EndArray();
        }
        w.EndArray();
        key(w, "apps");
        w.StartArray();
        for (const auto& app : d.apps)
            writeApp(w, app);
        w.EndArray();
        write(w, "connect_id", d.connectId);
        write(w, "connect_code", d.connectCode);
        key(w, "network");
        w.StartObject();
        for (const auto& [name, value] : d.network)
            write(w, name, value);
        w.EndObject();
    }
    w.EndObject();
}

void writeShare(Writer& w, const DevServiceShare& s, bool full) {
    w.StartObject();
    write(w, "share_id", s.shareId);
    write(w, "device_name", s.deviceName);
    write(w, "status", s.status);
    if (full)
        write(w, "device_id", s.deviceId);
    w.EndObject();
}

void writePopup(Writer& w, const DevServicePopup& p, std::string_view address) {
    w.StartObject();
    write(w, "enable", p.enable);
    write(w, "title", p.title);
    write(w, "description", p.description);
    write(w, "btn_text", p.btnText);
    write(w, "intro_link", p.introLink);
    write(w, "img_url", DevServiceWallpapers::ownAddress(p.imgUrl, address));
    w.EndObject();
}

std::optional<std::string> string(const rapidjson::Value& object, const char* name) {
    const auto* v = member(object, name);
    if (!v || !v->IsString())
        return std::nullopt;
    return std::string(v->GetString(), v->GetStringLength());
}

std::optional<int64_t> integer(const rapidjson::Value& object, const char* name) {
    const auto* v = member(object, name);
    if (!v || !v->IsInt64())
        return std::nullopt;
    return v->GetInt64();
}

std::optional<bool> boolean(const rapidjson::Value& object, const char* name) {
    const auto* v = member(object, name);
    if (!v || !v->IsBool())
        return std::nullopt;
    return v->GetBool();
}

std::vector<std::string> strings(const rapidjson::Value& object, const char* name) {
    std::vector<std::string> result;
    const auto* v = member(object, name);
    if (!v || !v->IsArray())
        return result;
    for (const auto& item : v->GetArray()) {
        if (item.IsString())
            result.emplace_back(item.GetString(), item.GetStringLength());
    }
    return result;
}

DevServiceParticipant readParticipant(const rapidjson::Value& v) {
    DevServiceParticipant p;
    p.clientId = string(v, "client_id").value_or("");
    p.deviceId = string(v, "device_id").value_or("");
    p.alias = string(v, "alias").value_or("");
    p.platform = int(integer(v, "platform").value_or(4));
    if (auto type = integer(v, "user_join_type"))
        p.userJoinType = int(*type);
    p.controlledTime = integer(v, "controlled_time").value_or(0);
    return p;
}

DevServiceApp readApp(const rapidjson::Value& v) {
    DevServiceApp app;
    app.dappId = string(v, "dapp_id").value_or("");
    app.appId = string(v, "app_id").value_or("");
    app.appType = integer(v, "app_type").value_or(0);
    app.name = string(v, "name").value_or("");
    app.iconUrl = string(v, "icon_url").value_or("");
    app.coverUrl = string(v, "cover_url").value_or("");
    app.targetPath = string(v, "target_path");
    app.appStatus = integer(v, "app_status").value_or(0);
    app.pinedAt = integer(v, "pined_at");
    app.lastLaunchedAt = integer(v, "last_launched_at");
    return app;
}

DevServiceDevice readDevice(const rapidjson::Value& v) {
    DevServiceDevice d;
    d.deviceId = string(v, "device_id").value_or("");
    d.alias = string(v, "alias").value_or("");
    d.status = string(v, "status").value_or("DISCONNECTED");
    d.platform = int(integer(v, "platform").value_or(1));
    d.wallpaperUrl = string(v, "wallpaper_url").value_or("");
    d.versionName = string(v, "version_name").value_or("");
    d.supportWol = boolean(v, "support_wol");
    if (const auto* list = member(v, "participants_info"); list && list->IsArray()) {
        for (const auto& p : list->GetArray()) {
            DevServiceParticipant read = readParticipant(p);
            // Earlier stands recorded every room login of this program's computers ("mac-…") as a participant
            // without a join type; those logins are long over.
            if (read.deviceId.starts_with("mac-") && read.platform == 4 && !read.userJoinType)
                continue;
            d.participants.push_back(std::move(read));
        }
    }
    if (const auto* rows = member(v, "details"); rows && rows->IsArray()) {
        for (const auto& row : rows->GetArray()) {
            std::vector<std::string> cells;
            if (row.IsArray()) {
                for (const auto& cell : row.GetArray()) {
                    if (cell.IsString())
                        cells.emplace_back(cell.GetString(), cell.GetStringLength());
                }
            }
            d.details.push_back(std::move(cells));
        }
    }
    if (const auto* apps = member(v, "apps"); apps && apps->IsArray()) {
        for (const auto& app : apps->GetArray())
            d.apps.push_back(readApp(app));
    }
    d.connectId = string(v, "connect_id").value_or("");
    d.connectCode = string(v, "connect_code").value_or("");
    if (const auto* network = member(v, "network"); network && network->IsObject()) {
        for (const auto& entry : network->GetObject())
            if (entry.value.IsString())
                d.network[entry.name.GetString()] = entry.value.GetString();
    }
    return d;
}

DevServiceShare readShare(const rapidjson::Value& v) {
    DevServiceShare s;
    s.shareId = string(v, "share_id").value_or("");
    s.deviceName = string(v, "device_name").value_or("");
    s.status = string(v, "status").value_or("DISCONNECTED");
    s.deviceId = string(v, "device_id").value_or("");
    return s;
}

DevServicePopup readPopup(const rapidjson::Value& v) {
    DevServicePopup p;
    p.enable = boolean(v, "enable").value_or(true);
    p.title = string(v, "title").value_or("");
    p.description = string(v, "description").value_or("");
    p.btnText = string(v, "btn_text").value_or("");
    p.introLink = string(v, "intro_link").value_or("");
    p.imgUrl = string(v, "img_url").value_or("");
    return p;
}

} // namespace DevServiceJSON

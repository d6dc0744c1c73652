#include "DevService/DevServiceRouting.h"
#include "DevService/FeedbackEndpoints.h"
#include "DevService/WallpaperEndpoints.h"

namespace {

using namespace DevServiceReplies;
using namespace DevServiceJSON;

void writeLimits(Writer& w, const std::map<std::string, int64_t>& limits) {
    w.StartObject();
    for (const auto& [name, limit] : limits)
        write(w, name, limit);
    w.EndObject();
}

// False for a configuration name the service does not know.
bool writeConfiguration(Writer& w, const DevServiceAccount& account, const std::string& name,
                        std::string_view address) {
    if (name == "mac_filetransfer_prd") {
        w.StartObject();
        write(w, "enable", account.fileTransferEnabled);
        if (!account.popups.empty()) {
            const auto& p = account.popups.front();
            w.Key("popUpInfo");
            w.StartObject();
            write(w, "title", p.title);
            write(w, "description", p.description);
            write(w, "btn_text", p.btnText);
            write(w, "intro_link", p.introLink);
            write(w, "img_url", DevServiceWallpapers::ownAddress(p.imgUrl, address));
            w.EndObject();
        }
        w.EndObject();
    } else if (name == "event_report_limit") {
        writeLimits(w, account.eventReportLimit);
    } else if (name == "app_viewscreen_limit") {
        writeLimits(w, account.appViewscreenLimit);
    } else if (name == "iosConfig" || name == "ios_log_config") {
        w.StartObject();
        write(w, "enable", false);
        w.EndObject();
    } else {
        return false;
    }
    return true;
}

bool isConfiguration(const std::string& name) {
    return name == "mac_filetransfer_prd" || name == "event_report_limit" || name == "app_viewscreen_limit" ||
           name == "iosConfig" || name == "ios_log_config";
}

DevServiceReply configure(DevServiceContext& c) {
    const std::string& name = c.arguments[0];
    if (!isConfiguration(name))
        return failure(DevServiceCode::objectNotExit, "Unknown configuration");
    return ok([&](Writer& w) {
        w.StartObject();
        w.Key(name.c_str(), rapidjson::SizeType(name.size()));
        writeConfiguration(w, c.account, name, c.address);
        w.EndObject();
    });
}

DevServiceReply configures(DevServiceContext& c) {
    if (!c.body || !c.body->HasMember("configure_ids") || !(*c.body)["configure_ids"].IsArray())
        return failure(DevServiceCode::paraError, "Missing configuration names", "configure_ids");
    const auto names = strings(*c.body, "configure_ids");
    return ok([&](Writer& w) {
        w.StartObject();
        for (const auto& name : names) {
            if (!isConfiguration(name))
                continue;
            w.Key(name.c_str(), rapidjson::SizeType(name.size()));
            writeConfiguration(w, c.account, name, c.address);
        }
        w.EndObject();
    });
}

DevServiceReply forcedUpdate(DevServiceContext& c) {
    if (!c.account.release)
        return failure(DevServiceCode::appAreLatestVersion, "This is the latest version");
    const DevServiceRelease r = *c.account.release;
    if (r.offeredOnce) {
        c.account.release.reset();
        c.changed = true;
    }
    return ok([&](Writer& w) {
        w.StartObject();
        write(w, "url", r.url);
        write(w, "md5", r.md5);
        write(w, "version_name", r.versionName);
        write(w, "version_code", r.versionCode);
        if (!r.changeLogs.empty())
            writeStrings(w, "change_logs", r.changeLogs);
        w.EndObject();
    });
}

DevServiceReply download(DevServiceContext& c) {
    return ok([&](Writer& w) {
        w.StartObject();
        write(w, "url", c.address + "/downloads/Velkor.dmg");
        w.EndObject();
    });
}

DevServiceReply versionInfo(DevServiceContext& c) {
    return ok([&](Writer& w) {
        w.StartObject();
        write(w, "version_name", c.account.release ? c.account.release->versionName : c.header("x-param-vn"));
        w.EndObject();
    });
}

DevServiceReply popups(DevServiceContext& c) {
    return ok([&](Writer& w) {
        w.StartObject();
        w.Key("popups");
        w.StartArray();
        for (const auto& popup : c.account.popups)
            writePopup(w, popup, c.address);
        w.EndArray();
        w.EndObject();
    });
}

// The tokens are the ones the feedback and upload endpoints of this service accept.
DevServiceReply uploadToken(DevServiceContext& c, const std::string& token, const char* path) {
    return ok([&](Writer& w) {
        w.StartObject();
        write(w, "token", token);
        write(w, "req_url", c.address + path);
        w.EndObject();
    });
}

DevServiceReply triggerUpdate(DevServiceContext& c) {
    if (!c.account.device(c.arguments[0]))
        return failure(DevServiceCode::deviceNotExist, "The device does not exist");
    if (!c.bodyInteger("type"))
        return failure(DevServiceCode::paraError, "Missing update type", "type");
    return ok();
}

DevServiceReply keyMappings(DevServiceContext&) {
    return ok([](Writer& w) {
        w.StartObject();
        w.Key("list");
        w.StartArray();
        w.EndArray();
        w.EndObject();
    });
}

DevServiceReply accepted(DevServiceContext&) {
    return ok();
}

} // namespace

void addToolRoutes(std::vector<DevServiceRoute>& routes) {
    routes.push_back({"GET", "/api/v1/tool/configure/{}", false, configure});
    routes.push_back({"POST", "/api/v1/tool/configures", false, configures});
    routes.push_back({"GET", "/api/v1/release/fetch/download", false, download});
    routes.push_back({"GET", "/api/v1/release/fetch/update/force", false, forcedUpdate});
    routes.push_back({"GET", "/api/v1/release/fetch/version/info", false, versionInfo});
    routes.push_back({"GET", "/api/v1/release/fetch/popups/info", false, popups});
    routes.push_back({"POST", "/api/v1/release/trigger/{}/update", true, triggerUpdate});
    routes.push_back({"GET", "/api/v1/tool/feedback_3rd/configure", false, [](DevServiceContext& c) {
                          return uploadToken(c, DevServiceFeedback::makeFeedbackToken(c.address), "/upload/feedback");
                      }});
    routes.push_back({"GET", "/api/v1/tool/dv/token/of/log/archive", true, [](DevServiceContext& c) {
                          return uploadToken(c, DevServiceFeedback::makeUploadToken(), "/upload/log");
                      }});
    routes.push_back({"GET", "/api/v1/tool/keymapping/list", false, keyMappings});
    // The event library posts its batches here; the endpoint table lists it as a GET.
    routes.push_back({"GET", "/api/v1/event/report/batch", false, accepted});
    routes.push_back({"POST", "/api/v1/event/report/batch", false, accepted});
}

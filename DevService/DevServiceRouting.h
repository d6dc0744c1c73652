#pragma once

#include "DevService/DevServiceAccount.h"
#include "DevService/DevServiceIdentity.h"
#include "DevService/DevServiceCode.h"
#include "DevService/DevServiceJSON.h"

#include <functional>
#include <map>
#include <optional>
#include <rapidjson/document.h>
#include <string>
#include <string_view>
#include <vector>

// What a route handler sees of one request. Handlers run with the account locked.
struct DevServiceContext {
    DevServiceAccount& account;
    std::string method;
    std::string path;
    // Path arguments, percent-decoded, in the order of the pattern.
    std::vector<std::string> arguments;
    std::map<std::string, std::string> query;
    // Lower-case names.
    std::map<std::string, std::string> headers;
    // Null when the request has no JSON object body.
    const rapidjson::Value* body = nullptr;
    std::string token;
    std::string address;
    bool changed = false;
    // Checks the ID tokens of the Google sign-in.
    const DevServiceIdentity* identity = nullptr;

    [[nodiscard]] std::string header(const std::string& lowerName) const;
    [[nodiscard]] std::optional<std::string> bodyString(const char* key) const;
    [[nodiscard]] std::optional<int64_t> bodyInteger(const char* key) const;
    [[nodiscard]] std::optional<bool> bodyBoolean(const char* key) const;
};

struct DevServiceReply {
    int status = 200;
    std::string body;
};

namespace DevServiceReplies {
// {"code":0,"msg":"ok","data":...}; the writer fills in the data value.
DevServiceReply ok(const std::function<void(DevServiceJSON::Writer&)>& data);
// {"code":0,"msg":"ok"}
DevServiceReply ok();
// {"code":code,"msg":message} with, for parameter errors, the detail list of the field.
DevServiceReply failure(int code, std::string_view message, std::string_view field = {});
} // namespace DevServiceReplies

struct DevServiceRoute {
    std::string method;
    // Segments; "{}" captures one.
    std::string pattern;
    bool needsSignIn = true;
    std::function<DevServiceReply(DevServiceContext&)> handler;
};

// Every endpoint of the service, by area.
void addAccountRoutes(std::vector<DevServiceRoute>& routes);
void addDeviceRoutes(std::vector<DevServiceRoute>& routes);
void addRoomRoutes(std::vector<DevServiceRoute>& routes);
void addAppRoutes(std::vector<DevServiceRoute>& routes);
void addToolRoutes(std::vector<DevServiceRoute>& routes);

// The pairs of a query or a form body, percent-decoded ("+" is a blank); nothing when an escape is broken.
std::optional<std::map<std::string, std::string>> parseDevServiceQuery(std::string_view query);
// A fresh random token with the prefix.
std::string makeDevServiceToken(std::string_view prefix);
// Seconds since 1970.
int64_t devServiceNow();

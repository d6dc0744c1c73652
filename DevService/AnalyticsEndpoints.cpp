#include "DevService/AnalyticsEndpoints.h"

#include "BuildSettings.h"
#include "DevService/DevServiceSignature.h"

#include <rapidjson/document.h>
#include <zlib.h>

namespace DevServiceAnalytics {

namespace {

using namespace DevServiceReplies;

DevServiceReply status(int httpStatus, int code, std::string_view message) {
    DevServiceReply reply = failure(code, message);
    reply.status = httpStatus;
    return reply;
}

std::string header(const std::map<std::string, std::string>& headers, const char* lowerName) {
    auto found = headers.find(lowerName);
    return found == headers.end() ? std::string() : found->second;
}

std::optional<std::string> inflated(const std::string& data) {
    z_stream stream{};
    if (inflateInit2(&stream, 31) != Z_OK)
        return std::nullopt;
    std::string output;
    char buffer[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    int result = Z_OK;
    while (result == Z_OK && output.size() < 8 * 1024 * 1024) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        result = inflate(&stream, Z_NO_FLUSH);
        output.append(buffer, sizeof(buffer) - stream.avail_out);
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return output;
}

bool isString(const rapidjson::Value& object, const char* key) {
    auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsString();
}

std::string stringOf(const rapidjson::Value& object, const char* key) {
    return isString(object, key) ? object[key].GetString() : std::string();
}

// A batch of the event library: events with a name and an error of a code and a message; "extra" of texts.
bool isEventBatch(const std::string& body) {
    rapidjson::Document batch;
    batch.Parse(body.data(), body.size());
    if (batch.HasParseError() || !batch.IsArray())
        return false;
    for (const auto& event : batch.GetArray()) {
        if (!event.IsObject() || !isString(event, "event"))
            return false;
        auto error = event.FindMember("error");
        if (error == event.MemberEnd() || !error->value.IsObject() || !error->value.HasMember("code") ||
            !error->value["code"].IsInt64() || !isString(error->value, "msg"))
            return false;
        if (auto extra = event.FindMember("extra"); extra != event.MemberEnd()) {
            if (!extra->value.IsObject())
                return false;
            for (const auto& entry : extra->value.GetObject())
                if (!entry.value.IsString())
                    return false;
        }
    }
    return true;
}

DevServiceReply batch(DevServiceCore& core, std::string_view method, std::string_view path, std::string_view query,
                      const std::map<std::string, std::string>& headers, const std::string& body) {
    const auto signatureOf = [&](const std::map<std::string, std::string>& signed_) {
        return DevServiceSignature::sign(DevServiceSignature::textToSign(method, path, query, signed_, body),
                                         BuildSettings::kRequestSigningKey);
    };
    bool signedRight = header(headers, "x-param-sign") == signatureOf(headers);
    // The HTTP library drops a header sent with an empty value; the updater signs its empty client id.
    if (!signedRight && !headers.contains("x-param-client-id")) {
        auto withEmptyId = headers;
        withEmptyId["x-param-client-id"] = "";
        signedRight = header(headers, "x-param-sign") == signatureOf(withEmptyId);
    }
    if (!signedRight)
        return status(403, DevServiceCode::paraError, "Invalid request signature");
    if (auto authorization = header(headers, "authorization"); !authorization.empty()) {
        std::lock_guard lock(core.mutex);
        if (!authorization.starts_with("Bearer ") || !core.account.hasToken(authorization.substr(7)))
            return failure(DevServiceCode::tokenWrongOrExpired, "The sign-in has expired. Please sign in again.");
    }
    if (!isEventBatch(body))
        return failure(DevServiceCode::paraError, "The body is not a batch of events");
    return ok();
}

DevServiceReply projectConfig(const std::map<std::string, std::string>& headers, const std::string& address) {
    if (header(headers, "x-auth-token") != BuildSettings::kAnalyticsAppKey)
        return status(401, 401, "Unknown application key");
    return ok([&](DevServiceJSON::Writer& w) {
        w.StartObject();
        DevServiceJSON::write(w, "project_name", kProjectName);
        DevServiceJSON::write(w, "project_secret", kProjectSecret);
        DevServiceJSON::write(w, "vantor_auth_user", kAuthUser);
        DevServiceJSON::write(w, "vantor_auth_token", kAuthToken);
        DevServiceJSON::write(w, "vantor_url", address + std::string(kUploadPath));
        DevServiceJSON::write(w, "session_continue_interval", kSessionContinueInterval);
        w.EndObject();
    });
}

DevServiceReply upload(const std::map<std::string, std::string>& headers, const std::string& body) {
    if (header(headers, "x-auth-user") != kAuthUser || header(headers, "x-auth-token") != kAuthToken)
        return status(401, 401, "Unknown uploader");
    if (header(headers, "x-content-type") != "application/list")
        return status(400, DevServiceCode::paraError, "Uploads are lists");
    std::optional<std::string> text = body;
    if (header(headers, "x-content-encoding") == "gzip")
        text = inflated(body);
    rapidjson::Document events;
    if (text)
        events.Parse(text->data(), text->size());
    if (!text || events.HasParseError() || !events.IsArray())
        return status(400, DevServiceCode::paraError, "The body is not a list of events");
    for (const auto& event : events.GetArray()) {
        if (!event.IsObject() || !isString(event, "event") || stringOf(event, "project") != kProjectName)
            return status(400, DevServiceCode::paraError, "An event of another project");
        if (stringOf(event, "secret") != kProjectSecret)
            return status(401, 401, "Wrong project secret");
    }
    return ok();
}

} // namespace

std::optional<DevServiceReply> answer(DevServiceCore& core, std::string_view method, std::string_view path,
                                      std::string_view query, const std::map<std::string, std::string>& headers,
                                      const std::string& body, const std::string& address) {
    if (method != "POST")
        return std::nullopt;
    if (path == kBatchPath)
        return batch(core, method, path, query, headers, body);
    if (path == kConfigPath)
        return projectConfig(headers, address);
    if (path == kUploadPath)
        return upload(headers, body);
    return std::nullopt;
}

std::vector<std::string> received(const DevServiceHook& hook, std::string_view path) {
    std::vector<std::string> bodies;
    for (const auto& request : hook.requests()) {
        if (request.path != path)
            continue;
        auto encoding = request.headers.find("x-content-encoding");
        if (encoding != request.headers.end() && encoding->second == "gzip")
            bodies.push_back(inflated(request.body).value_or(std::string()));
        else
            bodies.push_back(request.body);
    }
    return bodies;
}

} // namespace DevServiceAnalytics

/*
 * Gives route handlers typed access to a request, builds the JSON envelope of their replies and
 * makes tokens and timestamps. Failures go out with HTTP status 200 as well; the "code" member
 * tells them from successes.
 */
#include "DevService/DevServiceRouting.h"

#include <chrono>
#include <random>

std::string DevServiceContext::header(const std::string& lowerName) const {
    auto found = headers.find(lowerName);
    return found == headers.end() ? std::string() : found->second;
}

std::optional<std::string> DevServiceContext::bodyString(const char* key) const {
    return body ? DevServiceJSON::string(*body, key) : std::nullopt;
}

std::optional<int64_t> DevServiceContext::bodyInteger(const char* key) const {
    return body ? DevServiceJSON::integer(*body, key) : std::nullopt;
}

std::optional<bool> DevServiceContext::bodyBoolean(const char* key) const {
    return body ? DevServiceJSON::boolean(*body, key) : std::nullopt;
}

namespace DevServiceReplies {

// The callback must write exactly one JSON value, because the "data" key is already out when it
// runs.
DevServiceReply ok(const std::function<void(DevServiceJSON::Writer&)>& data) {
    rapidjson::StringBuffer buffer;
    DevServiceJSON::Writer w(buffer);
    w.StartObject();
    // The cast picks the int64_t overload; a bare 0 converts equally well to bool and to a null
    // pointer, which makes the call ambiguous.
    DevServiceJSON::write(w, "code", int64_t(0));
    DevServiceJSON::write(w, "msg", "ok");
    w.Key("data");
    data(w);
    w.EndObject();
    return {200, buffer.GetString()};
}

DevServiceReply ok() {
    return {200, R"({"code":0,"msg":"ok"})"};
}

// With field "name" the reply also carries a detail entry whose "loc" is ["body","name"]. The text
// and type of that entry are fixed to a missing field, whatever the message says.
DevServiceReply failure(int code, std::string_view message, std::string_view field) {
    rapidjson::StringBuffer buffer;
    DevServiceJSON::Writer w(buffer);
    w.StartObject();
    DevServiceJSON::write(w, "code", int64_t(code));
    DevServiceJSON::write(w, "msg", message);
    if (!field.empty()) {
        w.Key("data");
        w.StartObject();
        w.Key("detail");
        w.StartArray();
        w.StartObject();
        DevServiceJSON::writeStrings(w, "loc", {"body", std::string(field)});
        DevServiceJSON::write(w, "msg", "field required");
        DevServiceJSON::write(w, "type", "value_error.missing");
        w.EndObject();
        w.EndArray();
        w.EndObject();
    }
    w.EndObject();
    return {200, buffer.GetString()};
}

} // namespace DevServiceReplies

std::string makeDevServiceToken(std::string_view prefix) {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string token(prefix);
    token += '-';
    // Both bounds are inclusive. The array has 36 characters and a terminating NUL, so 37 - 2 = 35
    // is the last usable index.
    std::uniform_int_distribution<size_t> pick(0, sizeof(kAlphabet) - 2);
    for (int i = 0; i < 24; ++i)
        token += kAlphabet[pick(generator)];
    return token;
}

int64_t devServiceNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

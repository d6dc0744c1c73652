/*
 * Fetches the project configuration and posts event batches through one shared transport. Both
 * paths go through request(), which builds the HTTP request and reduces the result to a success
 * flag with the body and status, or the transport error. A fetched configuration is kept in the
 * keychain and its date in the preferences, and getConfig answers from there while it is fresh. A
 * batch is logged in masked form on the given queue and then sent, and its result comes back on
 * that same queue.
 */
#include "Pindle/Core/NetworkManager.h"

#include "Common/Tools/Gzip.h"
#include "Pindle/Base/KeychainHelper.h"
#include "Pindle/Base/PindleLog.h"
#include "Pindle/Core/HTTPTransport.h"
#include "Pindle/Core/Pindle.h"
#include "Platform/Clock.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Preferences.h"

#include <mutex>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Pindle {

namespace {

// Guards gTransport, which is reached from the main thread by getConfig and from the request queue
// by post.
std::mutex gTransportMutex;
std::shared_ptr<Transport> gTransport;

// Joins with one slash whichever side brings it: "a//" with "/b" and "a" with "b" both give "a/b".
// An empty path returns the base with its trailing slashes untouched.
std::string joined(std::string base, const std::string& path) {
    if (path.empty())
        return base;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + (path.front() == '/' ? path : "/" + path);
}

// Values that name a user, a device or a session are never shown whole in the library log.
constexpr const char* kIdentifierKeys[] = {"__device_id",    "uid",      "session_id", "velkor_device_id",
                                           "velkor_user_id", "user_mail"};

// Changes the element itself, so it must be given a parsed copy and not data that is still to be
// sent; log() parses its own document for this.
std::string rendered(rapidjson::Value& element, rapidjson::Document::AllocatorType& allocator) {
    element.RemoveMember("secret");
    for (const char* key : kIdentifierKeys) {
        auto member = element.FindMember(key);
        if (member != element.MemberEnd() && member->value.IsString()) {
            const std::string masked = maskedIdentifier(member->value.GetString());
            // The allocator makes the value keep its own copy of the text, since the local string
            // is gone before the element is printed.
            member->value.SetString(masked.c_str(), static_cast<rapidjson::SizeType>(masked.size()), allocator);
        }
    }
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    if (!element.Accept(writer))
        return {};
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::optional<ProjectConfig> cachedConfig(const std::string& appKey) {
    auto data = KeychainHelper::readData(NetworkManager::kConfigCachePrefix + appKey);
    if (!data)
        return std::nullopt;
    auto config = ProjectConfig::fromJSON(*data);
    auto date = Preferences::standard()->real(NetworkManager::kConfigCachedDateKey);
    // Both halves are needed: data that does not parse, or a missing date, counts as no cache and
    // leads to a fetch. With the lifetime of 86400 seconds, an entry 86399 seconds old is used and
    // one exactly 86400 seconds old is not.
    if (!config || !date)
        return std::nullopt;
    // A date in the future counts as fresh.
    if (Clock::current().wallTime() - *date >= NetworkManager::kConfigLifetime)
        return std::nullopt;
    return config;
}

void logConfigFailure(const ApiResponse& response) {
    pindleLog("[POST] Get config failed: Code " + std::to_string(response.statusCode) +
              ", error: " + (response.error ? response.error->description() : std::string("none")));
}

} // namespace

// Installing null brings the default back, as the next transport() call then makes a new
// HTTPTransport.
void NetworkManagerBase::setTransport(std::shared_ptr<Transport> transport) {
    std::lock_guard lock(gTransportMutex);
    gTransport = std::move(transport);
}

// The default is made under the lock, so two threads cannot each create one. The returned pointer
// shares ownership, which keeps the transport alive through a send even if another is installed
// meanwhile.
std::shared_ptr<Transport> NetworkManagerBase::transport() {
    std::lock_guard lock(gTransportMutex);
    if (!gTransport)
        gTransport = std::make_shared<HTTPTransport>();
    return gTransport;
}

void NetworkManagerBase::request(const PindleRequestAPI& target, bool gzip, DispatchQueue& callbackQueue,
                                 std::function<void(const ApiResponseType&)> completion) {
    Request request;
    request.method = "POST";
    request.url = joined(target.baseURL(), target.path());
    request.headers = target.headers();
    request.timeout = kTimeout;
    // Only an event upload carries a body; other requests are posted without one.
    if (target.kind == PindleRequestAPI::Kind::pindleURL) {
        std::optional<std::string> compressed = gzip ? gzipCompressed(target.payload) : std::nullopt;
        // The header is set together with the compressed body. If compression fails, the plain
        // payload goes out without it, so the receiver is not told to unpack plain text.
        if (compressed) {
            request.body = std::move(*compressed);
            request.headers["X-Content-Encoding"] = "gzip";
        } else {
            request.body = target.payload;
        }
    }
    transport()->send(std::move(request), callbackQueue,
                      [completion = std::move(completion)](const TransportResult& result) {
                          ApiResponseType outcome;
                          if (const auto* response = std::get_if<Response>(&result)) {
                              outcome.response.data = response->body;
                              outcome.response.statusCode = response->statusCode;
                              // Among three-digit codes this accepts 200 to 299: 204 is a success,
                              // 304 and 404 are not.
                              outcome.success = std::to_string(response->statusCode).starts_with("2");
                          } else {
                              // The status keeps its initial 404 and success stays false, so a log
                              // line with Code 404 can also mean that no reply came at all.
                              outcome.response.error = std::get<Error>(result);
                          }
                          completion(outcome);
                      });
}

DispatchQueue& NetworkManager::requestQueue() {
    // Never deleted, so tasks that still run while statics are destroyed at exit find a living
    // queue.
    static auto* queue = new DispatchQueue("com.Pindle.Queue.requestQueue");
    return *queue;
}

void NetworkManager::getConfig(bool force, const std::string& appKey, ConfigCallback callback) {
    // force skips only the reading of the cache; a configuration fetched that way is stored like
    // any other.
    if (!force) {
        if (auto cached = cachedConfig(appKey)) {
            callback(std::move(cached));
            return;
        }
    }
    auto target = PindleRequestAPI::getConfigURL(appKey);
    pindleLog("[Get Config] " + joined(target.baseURL(), target.path()));
    request(target, false, DispatchQueue::main(),
            [appKey, callback = std::move(callback)](const ApiResponseType& outcome) {
                if (!outcome.success) {
                    logConfigFailure(outcome.response);
                    callback(std::nullopt);
                    return;
                }
                rapidjson::Document reply;
                reply.Parse(outcome.response.data.data(), outcome.response.data.size());
                std::optional<ProjectConfig> config;
                std::string dataText;
                // A 2xx status is not enough. The reply must be an object whose "data" member is
                // an object that ProjectConfig accepts; otherwise the callback gets no value and
                // the cached entry stays as it was.
                if (!reply.HasParseError() && reply.IsObject() && reply.MemberCount() > 0) {
                    auto data = reply.FindMember("data");
                    if (data != reply.MemberEnd() && data->value.IsObject()) {
                        rapidjson::StringBuffer buffer;
                        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
                        data->value.Accept(writer);
                        // The text parsed here is also what goes into the keychain, so
                        // cachedConfig can later read it with the same fromJSON.
                        dataText.assign(buffer.GetString(), buffer.GetSize());
                        config = ProjectConfig::fromJSON(dataText);
                    }
                }
                if (!config) {
                    logConfigFailure(outcome.response);
                    callback(std::nullopt);
                    return;
                }
                (void)KeychainHelper::saveData(dataText, kConfigCachePrefix + appKey);
                // Goes with the data saved above: without a new date, cachedConfig would find none
                // or an outdated one, and the next unforced call would fetch again.
                Preferences::standard()->set(kConfigCachedDateKey, PreferenceValue(Clock::current().wallTime()));
                callback(std::move(config));
            });
}

void NetworkManager::post(std::string eventsData, DispatchQueue& queue, std::function<void(bool)> callback) {
    // The queue is captured by reference and must outlive the task and the reply, as
    // requestQueue() does. The lambda is mutable because it moves the batch and the callback out
    // of its captures.
    queue.async([eventsData = std::move(eventsData), &queue, callback = std::move(callback)]() mutable {
        pindleLog("[POST] Start Pushing Events...");
        // Has to come before the next statement, which moves the text away. At this point it is
        // still uncompressed JSON that can be parsed.
        log(eventsData);
        request(PindleRequestAPI::pindleURL(std::move(eventsData)), true, queue,
                [callback = std::move(callback)](const ApiResponseType& outcome) {
                    const std::string code = std::to_string(outcome.response.statusCode);
                    pindleLog((outcome.success ? "[POST] Success: Code " : "[POST] Failure: Code ") + code);
                    callback(outcome.success);
                });
    });
}

void NetworkManager::log(std::string_view requestData) {
    // Every line would be dropped: spare the rendering.
    if (!moduleLogger())
        return;
    rapidjson::Document document;
    document.Parse<rapidjson::kParseDefaultFlags>(requestData.data(), requestData.size());
    if (document.HasParseError() || !document.IsArray())
        return;
    // One element that is not an object stops the dump before its first line, since the member
    // lookups below need objects.
    for (const auto& element : document.GetArray())
        if (!element.IsObject())
            return;
    pindleLog("[Request] Events Count\xEF\xBC\x9A" + std::to_string(document.Size()));
    size_t number = 0;
    for (auto& element : document.GetArray()) {
        ++number;
        // A missing or non-string name is logged as an empty one, and the event's parameters still
        // follow.
        auto event = element.FindMember("event");
        const std::string name =
            event != element.MemberEnd() && event->value.IsString() ? event->value.GetString() : std::string();
        pindleLog("[Request] No." + std::to_string(number) + " event: " + name);
        const std::string text = rendered(element, document.GetAllocator());
        if (!text.empty())
            pindleLog("[Request] No." + std::to_string(number) + " params \n " + text);
    }
}

} // namespace Pindle

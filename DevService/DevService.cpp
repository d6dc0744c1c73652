#include "DevService/DevService.h"

#include "BuildSettings.h"
#include "Common/Storage/Network/PercentEncoding.h"
#include "DevService/AnalyticsEndpoints.h"
#include "DevService/DevServiceCertificates.h"
#include "DevService/DevServiceRouting.h"
#include "DevService/DevServiceSessions.h"
#include "DevService/DevServiceSignature.h"
#include "DevService/FeedbackEndpoints.h"
#include "DevService/MessageCenterEndpoints.h"
#include "DevService/ReleasePackageEndpoints.h"
#include "DevService/WallpaperEndpoints.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <httplib.h>
#include <memory>
#include <thread>

namespace {

constexpr size_t kMaxRecordedRequests = 4096;
constexpr size_t kMaxBodyBytes = 1024 * 1024;

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

const char* kHTMLError =
    "<html><head><title>502 Bad Gateway</title></head><body><h1>502 Bad Gateway</h1></body></html>";

} // namespace

std::optional<std::map<std::string, std::string>> parseDevServiceQuery(std::string_view query) {
    std::map<std::string, std::string> result;
    if (query.empty())
        return result;
    for (auto pair : split(query, '&')) {
        const size_t equals = pair.find('=');
        auto key = PercentEncoding::decode(pair.substr(0, equals), true);
        auto value = PercentEncoding::decode(equals == std::string_view::npos ? "" : pair.substr(equals + 1), true);
        if (!key || !value)
            return std::nullopt;
        result[*key] = *value;
    }
    return result;
}

struct DevService::Impl {
    Options options;
    std::shared_ptr<DevServiceCore> core = std::make_shared<DevServiceCore>();
    DevServiceHook hook{core};
    std::vector<DevServiceRoute> routes;
    std::filesystem::path folder;
    std::filesystem::path caFile;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;

    explicit Impl(Options o) : options(std::move(o)) {
        addAccountRoutes(routes);
        addDeviceRoutes(routes);
        addRoomRoutes(routes);
        addAppRoutes(routes);
        addToolRoutes(routes);
    }

    std::string address() const { return "https://127.0.0.1:" + std::to_string(port); }

    void loadAccount() {
        core->stateFile = options.stateFile;
        if (!options.stateFile.empty()) {
            std::ifstream in(options.stateFile, std::ios::binary);
            if (in) {
                std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                if (auto account = DevServiceAccount::fromJSON(text)) {
                    core->account = std::move(*account);
                    return;
                }
            }
        }
        core->account = options.account ? *options.account : DevServiceAccount::demo();
        saveAccountLocked();
    }

    // Written beside the target and renamed, so a reader never sees half a file.
    void saveAccountLocked() const {
        if (core->stateFile.empty())
            return;
        auto temporary = core->stateFile;
        temporary += ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << core->account.toJSON();
            if (!out)
                return;
        }
        std::error_code error;
        std::filesystem::rename(temporary, core->stateFile, error);
    }

    // The first fault that matches, used up by one.
    // The release generation is read under the same lock as the fault, so a release that comes between taking a
    // delay and starting to wait still ends the wait.
    std::optional<DevServiceFault> takeFault(const std::string& path, const std::string& remote, uint64_t& generation) {
        std::lock_guard lock(core->mutex);
        generation = core->releaseGeneration;
        for (auto it = core->faults.begin(); it != core->faults.end(); ++it) {
            if (!it->path.empty() && it->path != path)
                continue;
            if (it->kind == DevServiceFault::Kind::lostConnections && !it->connections.contains(remote))
                continue;
            DevServiceFault fault = *it;
            if (it->times > 0 && --it->times == 0)
                core->faults.erase(it);
            return fault;
        }
        return std::nullopt;
    }

    void waitOut(double seconds, uint64_t generation) {
        std::unique_lock lock(core->mutex);
        ++core->heldNow;
        core->released.wait_for(lock, std::chrono::duration<double>(seconds),
                                [&] { return core->stopping || core->releaseGeneration != generation; });
        --core->heldNow;
    }

    const DevServiceRoute* match(const std::string& method, std::string_view path,
                                 std::vector<std::string>& arguments) const {
        const auto segments = split(path, '/');
        const DevServiceRoute* best = nullptr;
        size_t bestCaptures = 0;
        for (const auto& route : routes) {
            if (route.method != method)
                continue;
            const auto pattern = split(route.pattern, '/');
            if (pattern.size() != segments.size())
                continue;
            std::vector<std::string> captured;
            bool matches = true;
            for (size_t i = 0; i < pattern.size() && matches; ++i) {
                if (pattern[i] == "{}") {
                    auto decoded = PercentEncoding::decode(segments[i], false);
                    matches = decoded && !decoded->empty();
                    if (matches)
                        captured.push_back(*decoded);
                } else {
                    matches = pattern[i] == segments[i];
                }
            }
            // A literal segment beats a capture: "/room/clear/by_device/{}" before "/room/clear/{}/{}".
            if (matches && (!best || captured.size() < bestCaptures)) {
                best = &route;
                bestCaptures = captured.size();
                arguments = std::move(captured);
            }
        }
        return best;
    }

    DevServiceReply answer(const httplib::Request& req, std::string_view path, std::string_view query,
                           const std::map<std::string, std::string>& headers) {
        using namespace DevServiceReplies;
        if (auto reply = DevServiceAnalytics::answer(*core, req.method, path, query, headers, req.body, address()))
            return *reply;
        auto expected =
            DevServiceSignature::sign(DevServiceSignature::textToSign(req.method, path, query, headers, req.body),
                                      BuildSettings::kRequestSigningKey);
        auto sent = headers.find("x-param-sign");
        if (sent == headers.end() || sent->second != expected) {
            auto reply = failure(DevServiceCode::paraError, "Invalid request signature");
            reply.status = 403;
            return reply;
        }

        auto parameters = parseDevServiceQuery(query);
        if (!parameters)
            return failure(DevServiceCode::paraError, "Malformed query");
        rapidjson::Document body;
        if (!req.body.empty()) {
            body.Parse(req.body.data(), req.body.size());
            if (body.HasParseError() || !body.IsObject())
                return failure(DevServiceCode::paraError, "The body is not a JSON object");
        }

        std::vector<std::string> arguments;
        const DevServiceRoute* route = match(req.method, path, arguments);
        if (!route) {
            auto reply = failure(404, "Not Found");
            reply.status = 404;
            return reply;
        }

        std::lock_guard lock(core->mutex);
        std::string token;
        if (auto authorization = headers.find("authorization"); authorization != headers.end()) {
            if (!authorization->second.starts_with("Bearer ") ||
                !core->account.hasToken(token = authorization->second.substr(7)))
                return failure(DevServiceCode::tokenWrongOrExpired, "The sign-in has expired. Please sign in again.");
        } else if (route->needsSignIn) {
            return failure(DevServiceCode::tokenWrongOrExpired, "Please sign in first.");
        }

        DevServiceContext context{core->account,
                                  req.method,
                                  std::string(path),
                                  std::move(arguments),
                                  std::move(*parameters),
                                  headers,
                                  req.body.empty() ? nullptr : &body,
                                  std::move(token),
                                  address(),
                                  false,
                                  core->identity.get()};
        DevServiceReply reply = route->handler(context);
        if (context.changed)
            saveAccountLocked();
        return reply;
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        const std::string_view target(req.target);
        const size_t mark = target.find('?');
        const std::string path(target.substr(0, mark));
        const std::string query(mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1));
        // The HTTP library files the connection's addresses among the headers; they were never sent. It also drops
        // headers with an empty value, so a request signed over one cannot be checked here.
        std::map<std::string, std::string> headers;
        for (const auto& [name, value] : req.headers) {
            if (name != "local_addr" && name != "local_port" && name != "remote_addr" && name != "remote_port")
                headers[lower(name)] = value;
        }

        const std::string remote = req.remote_addr + ":" + std::to_string(req.remote_port);
        {
            std::lock_guard lock(core->mutex);
            core->remotes.insert(remote);
            if (core->requests.size() >= kMaxRecordedRequests)
                core->requests.pop_front();
            core->requests.push_back({req.method, path, query, headers, req.body, req.remote_addr});
        }

        uint64_t generation = 0;
        auto fault = takeFault(path, remote, generation);
        int statusOverride = 0;
        if (fault) {
            switch (fault->kind) {
            case DevServiceFault::Kind::delay:
            case DevServiceFault::Kind::lostConnections:
                waitOut(fault->seconds, generation);
                break;
            case DevServiceFault::Kind::drop:
                res.set_content_provider(64, "application/json",
                                         [](size_t, size_t, httplib::DataSink&) { return false; });
                return;
            case DevServiceFault::Kind::notJSON:
                res.status = 502;
                res.set_content(kHTMLError, "text/html");
                return;
            case DevServiceFault::Kind::reply:
                res.status = fault->status;
                res.set_content(fault->body, "application/json");
                return;
            case DevServiceFault::Kind::serverError:
                statusOverride = 500;
                break;
            }
        }

        if (path.starts_with(DevServiceIdentity::kPathPrefix)) {
            DevServiceUser user;
            {
                std::lock_guard lock(core->mutex);
                user = core->account.user;
            }
            if (core->identity->answer(req, path, query, user, res))
                return;
        }
        if (DevServiceWallpapers::answer(req, path, res))
            return;
        if (DevServiceFeedback::answer(req, path, address(), res))
            return;
        if (DevServiceMessageCenter::answer(req, path, res))
            return;
        if (DevServiceReleasePackages::answer(core, req, path, res))
            return;
        DevServiceReply reply = answer(req, path, query, headers);
        res.status = statusOverride ? statusOverride : reply.status;
        res.set_content(reply.body, "application/json");
    }

    bool start(std::string* error) {
        char pattern[] = "/tmp/velkor-devservice-XXXXXX";
        if (const char* made = mkdtemp(pattern)) {
            folder = made;
        } else {
            if (error)
                *error = "cannot make a temporary folder";
            return false;
        }
        if (!core->identity->valid()) {
            if (error)
                *error = "cannot make the sign-in key";
            return false;
        }
        auto certificates = DevServiceCertificates::create(folder, options.certificateNames, error);
        if (!certificates)
            return false;
        caFile = certificates->caFile();
        loadAccount();

        server = std::make_unique<httplib::SSLServer>(certificates->serverCertificate(), certificates->serverKey());
        if (!server->is_valid()) {
            if (error)
                *error = "cannot set up TLS";
            return false;
        }
        server->set_tcp_nodelay(true);
        server->set_keep_alive_max_count(1000000);
        server->set_keep_alive_timeout(options.keepAliveSeconds);
        server->set_payload_max_length(kMaxBodyBytes);
        // Ordinary handlers, not the pre-routing one: the library reads the body only after pre-routing.
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
        server->Get(".*", handler);
        server->Post(".*", handler);
        server->Put(".*", handler);
        server->Delete(".*", handler);

        port = options.port == 0 ? server->bind_to_any_port("127.0.0.1")
                                 : (server->bind_to_port("127.0.0.1", options.port) ? options.port : -1);
        if (port <= 0) {
            if (error)
                *error = "cannot listen on 127.0.0.1";
            return false;
        }
        core->identity->setIssuer(address() + std::string(DevServiceIdentity::kPathPrefix));
        DevServiceSessions::follow(core, address());
        auto ended = std::make_shared<std::atomic<bool>>(false);
        thread = std::thread([this, ended] {
            server->listen_after_bind();
            *ended = true;
        });
        // A stop before the listener runs would be lost and leave it blocked in accept for ever.
        while (!server->is_running() && !*ended)
            std::this_thread::yield();
        return true;
    }

    void stop() {
        {
            std::lock_guard lock(core->mutex);
            core->stopping = true;
        }
        core->released.notify_all();
        if (server)
            server->stop();
        if (thread.joinable())
            thread.join();
        server.reset();
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
            folder.clear();
        }
    }
};

DevService::DevService() : DevService(Options{}) {}

DevService::DevService(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

DevService::~DevService() {
    impl_->stop();
}

bool DevService::start(std::string* error) {
    return impl_->start(error);
}

void DevService::stop() {
    impl_->stop();
}

int DevService::port() const {
    return impl_->port;
}

std::string DevService::address() const {
    return impl_->address();
}

std::filesystem::path DevService::caFile() const {
    return impl_->caFile;
}

DevServiceHook& DevService::hook() {
    return impl_->hook;
}

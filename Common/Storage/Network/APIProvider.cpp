#include "Common/Storage/Network/APIProvider.h"

#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/Network/PercentEncoding.h"
#include "Common/Storage/Network/Plugins/CreateRoomPlugin.h"
#include "Common/Storage/Network/Plugins/LogPlugin.h"
#include "Common/Storage/Network/Plugins/SignPlugin.h"
#include "Common/Storage/Network/Plugins/UpdatePlugin.h"

APIProvider& APIProvider::shared() {
    static APIProvider* provider = [] {
        HTTPClient::Options options;
        options.extraCAFile = Environment::extraCAFile();
        // Never destroyed: requests may still complete while the process ends.
        return new APIProvider(std::make_shared<HTTPClient>(options), defaultPlugins());
    }();
    return *provider;
}

std::vector<std::shared_ptr<const APIPlugin>> APIProvider::defaultPlugins() {
    return {std::make_shared<LogPlugin>(), std::make_shared<UpdatePlugin>(), std::make_shared<SignPlugin>(),
            std::make_shared<CreateRoomPlugin>()};
}

APIProvider::APIProvider(std::shared_ptr<HTTPClient> client, std::vector<std::shared_ptr<const APIPlugin>> plugins)
    : client_(std::move(client)), plugins_(std::move(plugins)) {}

HTTPRequest APIProvider::buildRequest(const API& target) {
    HTTPRequest request;
    request.method = target.method();
    request.url = target.baseURL() + target.path();
    request.headers = API::headers();
    request.awaited = target.holdsWindow();
    const APITask task = target.task();
    if (task.kind != APITask::Kind::parameters)
        return request;
    if (task.placement == APITask::Placement::urlQuery) {
        const std::string query = PercentEncoding::query(task.parameters);
        if (!query.empty())
            request.url += "?" + query;
        return request;
    }
    json::Writer writer;
    JsonValue(task.parameters).write(writer);
    request.body = writer.failure() ? std::string("{}") : writer.take();
    if (!request.headers.contains("Content-Type"))
        request.headers["Content-Type"] = "application/json";
    return request;
}

HTTPRequest APIProvider::prepare(const API& target) const {
    HTTPRequest request = buildRequest(target);
    for (const auto& plugin : plugins_)
        request = plugin->amendRequest(std::move(request), target);
    return request;
}

void APIProvider::request(const API& target, DispatchQueue& queue, Completion completion) const {
    client_->start(
        prepare(target),
        [plugins = plugins_, target, completion = std::move(completion)](const HTTPClient::Result& result) {
            for (const auto& plugin : plugins)
                plugin->inspectResult(result, target);
            completion(result);
        },
        queue);
}

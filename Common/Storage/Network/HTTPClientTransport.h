#pragma once

#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/Network/HTTPClient.h"

#include <memory>
#include <string_view>
#include <variant>

// The transport of a library that brings its own request and reply types (the analytics and event libraries),
// sending over the program's HTTP client. `Transport` is the library's interface, whose completion takes a
// std::variant<Response, Error>; a Request has method, url, headers, body and timeout, a Response is built from
// the status code and the body.
template <class Transport, class Request, class Response> class HTTPClientTransport final : public Transport {
public:
    using Completion = typename Transport::Completion;

    // A client of its own, for a library used before the program handed it one: the system's trust store plus
    // the program's extra CA file, when one is configured.
    HTTPClientTransport()
        : HTTPClientTransport(
              std::make_shared<HTTPClient>(HTTPClient::Options{.extraCAFile = Environment::extraCAFile()})) {}
    explicit HTTPClientTransport(std::shared_ptr<HTTPClient> client) : client_(std::move(client)) {}

    void send(Request request, DispatchQueue& queue, Completion completion) override {
        HTTPRequest sent;
        sent.method = methodNamed(request.method);
        sent.url = std::move(request.url);
        sent.headers = std::move(request.headers);
        sent.body = std::move(request.body);
        sent.timeout = request.timeout;
        client_->start(
            std::move(sent),
            [completion = std::move(completion)](const HTTPClient::Result& result) {
                using Result = std::variant<Response, Error>;
                if (const auto* response = std::get_if<HTTPResponse>(&result))
                    completion(Result(std::in_place_type<Response>, response->statusCode, response->body));
                else
                    completion(Result(std::in_place_type<Error>, std::get<Error>(result)));
            },
            queue);
    }

    [[nodiscard]] const std::shared_ptr<HTTPClient>& client() const { return client_; }

private:
    // The libraries name their methods; anything else is sent as POST, their default.
    static HTTPMethod methodNamed(std::string_view name) {
        for (auto method : {HTTPMethod::get, HTTPMethod::put, HTTPMethod::delete_})
            if (name == methodName(method))
                return method;
        return HTTPMethod::post;
    }

    std::shared_ptr<HTTPClient> client_;
};

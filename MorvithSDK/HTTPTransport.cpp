/*
 * Adapts the library's requests to the program's HTTP client: send() moves the fields into the
 * client's request and wraps the completion, so that the client's result arrives as a
 * TransportResult.
 */
#include "MorvithSDK/HTTPTransport.h"

#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/Network/HTTPClient.h"

namespace Morvith {

namespace {

// The comparison is exact and case-sensitive; any other name, including "get" or an empty one,
// becomes a POST.
HTTPMethod methodOf(const std::string& name) {
    if (name == "GET")
        return HTTPMethod::get;
    if (name == "PUT")
        return HTTPMethod::put;
    if (name == "DELETE")
        return HTTPMethod::delete_;
    return HTTPMethod::post;
}

} // namespace

HTTPTransport::HTTPTransport()
    : HTTPTransport(std::make_shared<HTTPClient>(HTTPClient::Options{.extraCAFile = Environment::extraCAFile()})) {}

HTTPTransport::HTTPTransport(std::shared_ptr<HTTPClient> client) : client_(std::move(client)) {}

void HTTPTransport::send(Request request, DispatchQueue& queue, Completion completion) {
    HTTPRequest sent;
    sent.method = methodOf(request.method);
    sent.url = std::move(request.url);
    sent.headers = std::move(request.headers);
    sent.body = std::move(request.body);
    sent.timeout = request.timeout;
    client_->start(
        std::move(sent),
        [completion = std::move(completion)](const HTTPClient::Result& result) {
            // Status codes are not judged here: a 500 that arrives as an HTTPResponse is passed on
            // as a Response with its code and body, and only the other alternative becomes an
            // Error.
            if (const auto* response = std::get_if<HTTPResponse>(&result))
                completion(TransportResult(std::in_place_type<Response>, response->statusCode, response->body));
            else
                completion(TransportResult(std::in_place_type<Error>, std::get<Error>(result)));
        },
        queue);
}

} // namespace Morvith

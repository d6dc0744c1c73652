/*
 * Translates the library's requests into those of the program's HTTP client and turns each result
 * back into the library's own types. A caller can share an existing client; otherwise one is built
 * with the extra CA file from the environment.
 */
#include "Pindle/Core/HTTPTransport.h"

#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/Network/HTTPClient.h"

namespace Pindle {

HTTPTransport::HTTPTransport()
    : HTTPTransport(std::make_shared<HTTPClient>(HTTPClient::Options{.extraCAFile = Environment::extraCAFile()})) {}

HTTPTransport::HTTPTransport(std::shared_ptr<HTTPClient> client) : client_(std::move(client)) {}

void HTTPTransport::send(Request request, DispatchQueue& queue, Completion completion) {
    HTTPRequest sent;
    // The comparison is exact: other text, even "get", goes out as a POST.
    sent.method = request.method == "GET" ? HTTPMethod::get : HTTPMethod::post;
    sent.url = std::move(request.url);
    sent.headers = std::move(request.headers);
    sent.body = std::move(request.body);
    sent.timeout = request.timeout;
    client_->start(
        std::move(sent),
        [completion = std::move(completion)](const HTTPClient::Result& result) {
            // A reply with status 500 is still a Response; judging the status is left to the
            // completion.
            if (const auto* response = std::get_if<HTTPResponse>(&result))
                completion(TransportResult(std::in_place_type<Response>, response->statusCode, response->body));
            else
                completion(TransportResult(std::in_place_type<Error>, std::get<Error>(result)));
        },
        queue);
}

} // namespace Pindle

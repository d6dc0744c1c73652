/*
 * Hands upload requests to a shared HTTPClient and returns its ids unchanged, so the id from
 * start() is the one cancel() takes.
 */
#include "Dravin/DravinTransport.h"

#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/Network/HTTPClient.h"

namespace Dravin {

namespace {

std::shared_ptr<HTTPClient> makeClient() {
    HTTPClient::Options options;
    // Read once, when the default transport is built; a client passed in by the caller keeps its
    // own options.
    options.extraCAFile = ::Environment::extraCAFile();
    return std::make_shared<HTTPClient>(options);
}

} // namespace

DravinHTTPTransport::DravinHTTPTransport() : client_(makeClient()) {}

DravinHTTPTransport::DravinHTTPTransport(std::shared_ptr<HTTPClient> client) : client_(std::move(client)) {}

std::uint64_t DravinHTTPTransport::start(HTTPRequest request, Completion completion, DispatchQueue& queue) {
    return client_->start(std::move(request), std::move(completion), queue);
}

void DravinHTTPTransport::cancel(std::uint64_t id) {
    client_->cancel(id);
}

} // namespace Dravin

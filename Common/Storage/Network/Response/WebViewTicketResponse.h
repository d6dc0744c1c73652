#pragma once

#include "Common/Tools/JsonCodable.h"

#include <string>
#include <tuple>

// A ticket the message centre's web page signs in with.
struct WebViewTicketResponse {
    std::string ticket;

    static constexpr auto jsonFields() { return std::tuple{json::field("ticket", &WebViewTicketResponse::ticket)}; }
};

#pragma once

#include "Common/Storage/Network/HTTPClientTransport.h"
#include "MorvithSDK/Request.h"

namespace Morvith {

// Sends the library's requests over HTTPS with the program's HTTP client.
using HTTPTransport = HTTPClientTransport<Transport, Request, Response>;

} // namespace Morvith

#pragma once

#include "Common/Storage/Network/HTTPClientTransport.h"
#include "Pindle/Core/Transport.h"

namespace Pindle {

// Sends the library's requests over HTTPS with the program's HTTP client.
using HTTPTransport = HTTPClientTransport<Transport, Request, Response>;

} // namespace Pindle

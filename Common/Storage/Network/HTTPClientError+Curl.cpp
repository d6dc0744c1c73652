/*
 * Sorts libcurl result codes into the client's coarser error codes; several share one, so the
 * exact cause cannot be read back.
 */
#include "Common/Storage/Network/HTTPClientError.h"

#include <curl/curl.h>

HTTPClientError::Code HTTPClientError::fromCurl(int curlCode) {
    switch (static_cast<CURLcode>(curlCode)) {
    // libcurl reports its connect and total limits alike, so a connection attempt that runs out of
    // time lands here, not under cannotConnect.
    case CURLE_OPERATION_TIMEDOUT:
        return HTTPClientError::timedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HTTPClientError::cannotConnect;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return HTTPClientError::secureConnectionFailed;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HTTPClientError::badURL;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return HTTPClientError::networkConnectionLost;
    // CURLE_OK lands here too, so pass only the code of a failed transfer.
    default:
        return HTTPClientError::failed;
    }
}

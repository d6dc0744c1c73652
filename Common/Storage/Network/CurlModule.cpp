#include "Common/Storage/Network/CurlModule.h"

#include "Platform/LoadableModule.h"

#include <openssl/crypto.h>

#ifndef VELKOR_CURL_MODULE_BUILD_PATH
#define VELKOR_CURL_MODULE_BUILD_PATH ""
#endif

const CurlModule::Functions* CurlModule::library() {
    static const Functions* const functions = [] {
        // Long-lived clients' threads may still be in a handshake while the process exits: OpenSSL's exit-time
        // clean-up would free what they use.
        OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
        auto entry =
            reinterpret_cast<Entry>(LoadableModule::entry(kFileName, VELKOR_CURL_MODULE_BUILD_PATH, kEntryName));
        return entry ? entry(kInterfaceVersion) : nullptr;
    }();
    return functions;
}

// What reaches the Google sign-in from outside: any request a local program sends to the redirect listener, and the
// ID token the provider answers with. Neither may crash; a request is only taken with the exact state, and a token
// only with this attempt's claims.
#include "Module/Login/Velkor/ViewModel/OAuthIdToken.h"
#include "Module/Login/Velkor/ViewModel/OAuthLoopbackListener.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto answer = OAuthLoopbackListener::answerFor(text, "s-1");
    if (answer.accepted && (answer.status != 200 || answer.parameters.at("state") != "s-1"))
        std::abort();
    const auto refused = OAuthIdToken::check(text, {"https://idp.test/oauth", "velkor-desktop", "n-1"}, 1000);
    if (refused && refused->code() >= 0)
        std::abort();
    return 0;
}

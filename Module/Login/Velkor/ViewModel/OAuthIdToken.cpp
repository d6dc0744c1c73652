/*
 * Decodes the middle part of a token and compares its claims with what the sign-in attempt
 * expects. The checks run in order and the first that fails gives the reason; passing all of them
 * returns no error.
 */
#include "Module/Login/Velkor/ViewModel/OAuthIdToken.h"

#include "Common/Tools/JsonValue.h"
#include "Module/Login/Velkor/ViewModel/GoogleSignInClient.h"
#include "Module/Login/Velkor/ViewModel/OAuthCoding.h"

namespace {

Error refused(const std::string& reason) {
    return GoogleSignInError::make(GoogleSignInError::invalidToken, "The sign-in answer was not valid: " + reason);
}

// The audience may be one string or an array. In an array one matching entry is enough, and
// entries that are not strings are passed over.
bool hasAudience(const JsonValue& audience, const std::string& clientID) {
    if (const auto* one = audience.string())
        return *one == clientID;
    if (const auto* many = audience.array()) {
        for (const auto& entry : *many) {
            if (entry.string() && *entry.string() == clientID)
                return true;
        }
    }
    return false;
}

} // namespace

std::optional<Error> OAuthIdToken::check(std::string_view token, const Expected& expected, std::int64_t now) {
    // Exactly two dots are required. In "a.b.c" they are at 1 and 3, so the claims are the one
    // character at 2.
    const size_t first = token.find('.');
    const size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
        return refused("not a signed token");
    auto payload = OAuthCoding::fromBase64URL(token.substr(first + 1, second - first - 1));
    if (!payload)
        return refused("unreadable claims");
    auto claims = JsonValue::parse(*payload);
    // Valid JSON that is not an object, such as an array, is refused as well.
    if (!claims.ok() || !claims->object())
        return refused("unreadable claims");

    const JsonValue* issuer = claims->member("iss");
    if (!issuer || !issuer->string() || *issuer->string() != expected.issuer)
        return refused("issued by another provider");
    const JsonValue* audience = claims->member("aud");
    if (!audience || !hasAudience(*audience, expected.clientID))
        return refused("issued to another client");
    // Ties the token to this attempt: one issued for an earlier sign-in carries another nonce.
    const JsonValue* nonce = claims->member("nonce");
    if (!nonce || !nonce->string() || *nonce->string() != expected.nonce)
        return refused("not the answer to this sign-in");
    const JsonValue* expiry = claims->member("exp");
    // No leeway: with now = 1000 an expiry of 1000 is refused and 1001 passes.
    if (!expiry || !expiry->integer() || *expiry->integer() <= now)
        return refused("expired");
    return std::nullopt;
}

#include "BuildSettings.h"
#include "Common/Storage/Network/APIProvider.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/PercentEncoding.h"
#include "Common/Storage/Network/Response/LoginResponse.h"
#include "DevService/DevServiceRouting.h"
#include "Module/Login/Velkor/ViewModel/OAuthCoding.h"
#include "tests/integration/APITestSupport.h"

#include <gmock/gmock.h>

namespace {

// DevService's identity provider spoken to directly, the way a client that follows the rules and one that does not
// would.
class IdentityProvider : public APIIntegrationTest {
protected:
    HTTPResponse send(HTTPRequest request) {
        auto reply = APIProvider::shared().client()->send(std::move(request));
        EXPECT_TRUE(testLoop().runUntil([&] { return !reply.isPending(); }));
        return reply.value().value_or(HTTPResponse{});
    }
    HTTPResponse authorize(JsonValue::Object query) {
        HTTPRequest request;
        request.url = issuer() + "/authorize?" + PercentEncoding::query(query);
        return send(request);
    }
    HTTPResponse token(const JsonValue::Object& form) {
        HTTPRequest request;
        request.method = HTTPMethod::post;
        request.url = issuer() + "/token";
        request.headers["Content-Type"] = "application/x-www-form-urlencoded";
        request.body = PercentEncoding::query(form);
        return send(request);
    }
    static std::string issuer() { return sharedDevService().address() + "/oauth"; }
    JsonValue::Object goodAuthorization() const {
        return {{"client_id", BuildSettings::kOAuthClientID},
                {"redirect_uri", redirect},
                {"response_type", "code"},
                {"scope", "openid email profile"},
                {"code_challenge", OAuthCoding::codeChallenge(verifier)},
                {"code_challenge_method", "S256"},
                {"state", "st"},
                {"nonce", "nn"}};
    }
    // The code of an approved authorization.
    std::string code() {
        const HTTPResponse reply = authorize(goodAuthorization());
        EXPECT_EQ(reply.statusCode, 302);
        auto location = reply.headers.find("Location");
        if (location == reply.headers.end())
            location = reply.headers.find("location");
        if (location == reply.headers.end())
            return {};
        auto query = parseDevServiceQuery(location->second.substr(location->second.find('?') + 1));
        EXPECT_EQ((*query)["state"], "st");
        return (*query)["code"];
    }
    JsonValue::Object redemption(const std::string& code, const std::string& withVerifier) const {
        return {{"grant_type", "authorization_code"},
                {"code", code},
                {"redirect_uri", redirect},
                {"client_id", BuildSettings::kOAuthClientID},
                {"code_verifier", withVerifier}};
    }
    static std::string error(const HTTPResponse& reply) {
        auto body = JsonValue::parse(reply.body);
        const JsonValue* member = body.ok() ? body->member("error") : nullptr;
        return member && member->string() ? *member->string() : "";
    }

    std::string verifier = OAuthCoding::randomToken(32);
    std::string redirect = "http://127.0.0.1:45678/";
};

TEST_F(IdentityProvider, TheDiscoveryDocumentNamesTheEndpointsUnderTheIssuer) {
    HTTPRequest request;
    request.url = issuer() + "/.well-known/openid-configuration";
    auto document = JsonValue::parse(send(request).body);
    ASSERT_TRUE(document.ok());
    EXPECT_EQ(*document->member("issuer")->string(), issuer());
    EXPECT_EQ(*document->member("authorization_endpoint")->string(), issuer() + "/authorize");
    EXPECT_EQ(*document->member("token_endpoint")->string(), issuer() + "/token");
    request.url = issuer() + "/jwks";
    auto keys = JsonValue::parse(send(request).body);
    ASSERT_TRUE(keys.ok() && keys->member("keys") && keys->member("keys")->array());
    EXPECT_EQ(keys->member("keys")->array()->size(), 1u);
}

TEST_F(IdentityProvider, AuthorizationRequestsAreChecked) {
    struct Case {
        std::string name;
        std::string key;
        std::string value;
        int status;
        std::string redirectError;
    };
    const std::vector<Case> cases = {
        {"unknown client", "client_id", "someone-else", 400, ""},
        {"remote redirect", "redirect_uri", "http://evil.test/", 400, ""},
        {"loopback name", "redirect_uri", "http://localhost:45678/", 400, ""},
        {"no port", "redirect_uri", "http://127.0.0.1/", 400, ""},
        {"plain challenge", "code_challenge_method", "plain", 302, "invalid_request"},
        {"short challenge", "code_challenge", "abc", 302, "invalid_request"},
        {"no state", "state", "", 302, "invalid_request"},
        {"token flow", "response_type", "token", 302, "invalid_request"},
    };
    for (const auto& c : cases) {
        auto query = goodAuthorization();
        query[c.key] = c.value;
        const HTTPResponse reply = authorize(query);
        EXPECT_EQ(reply.statusCode, c.status) << c.name;
        if (!c.redirectError.empty()) {
            auto location = reply.headers.find("Location");
            ASSERT_NE(location, reply.headers.end()) << c.name;
            EXPECT_THAT(location->second, testing::HasSubstr("error=" + c.redirectError)) << c.name;
            EXPECT_THAT(location->second, testing::Not(testing::HasSubstr("code="))) << c.name;
        }
    }
}

TEST_F(IdentityProvider, ACodeIsRedeemedOnceAndOnlyWithItsVerifierAndRedirect) {
    const std::string first = code();
    EXPECT_EQ(error(token(redemption(first, OAuthCoding::randomToken(32)))), "invalid_grant") << "wrong verifier";
    EXPECT_EQ(error(token(redemption(first, verifier))), "invalid_grant") << "a tried code is gone";

    auto elsewhere = redemption(code(), verifier);
    elsewhere["redirect_uri"] = "http://127.0.0.1:45679/";
    EXPECT_EQ(error(token(elsewhere)), "invalid_grant") << "another redirect";

    const HTTPResponse issued = token(redemption(code(), verifier));
    ASSERT_EQ(issued.statusCode, 200) << issued.body;
    auto body = JsonValue::parse(issued.body);
    ASSERT_TRUE(body.ok() && body->member("id_token") && body->member("id_token")->string());
    auto login =
        await(makeAPIRequest<DataResponse<LoginResponse>>(API::googleSignInAuth(*body->member("id_token")->string())));
    ASSERT_EQ(login.index(), 0u);
    EXPECT_EQ(std::get<0>(login).data.userId, "10001");
}

TEST_F(IdentityProvider, TheServiceTakesOnlyIdTokensItsProviderSignedForThisClientThatHaveNotExpired) {
    auto& identity = sharedDevService().hook().identity();
    const std::int64_t now = devServiceNow();
    const DevServiceIdentity::Claims good{
        identity.issuer(),  "10001",    BuildSettings::kOAuthClientID, now, now + 600, "n",
        "demo@example.com", "Demo User"};
    auto tampered = identity.sign(good);
    // Inside the signature: the last character also carries padding bits a decoder ignores.
    char& flipped = tampered[tampered.size() - 20];
    flipped = flipped == 'A' ? 'B' : 'A';
    struct Case {
        std::string name;
        std::string token;
        bool accepted;
    };
    auto with = [&](auto change) {
        auto claims = good;
        change(claims);
        return identity.sign(claims);
    };
    const std::vector<Case> cases = {
        {"good", identity.sign(good), true},
        {"tampered", tampered, false},
        {"other client", with([](auto& c) { c.audience = "someone-else"; }), false},
        {"other issuer", with([](auto& c) { c.issuer = "https://127.0.0.1:1/oauth"; }), false},
        {"expired", with([&](auto& c) { c.expiresAt = now - 1; }), false},
        {"not a token", "demo-google-id-token", false},
    };
    for (const auto& c : cases) {
        auto login = await(makeAPIRequest<DataResponse<LoginResponse>>(API::googleSignInAuth(c.token)));
        EXPECT_EQ(login.index() == 0, c.accepted) << c.name;
        if (!c.accepted && login.index() == 1) {
            EXPECT_EQ(kindOf(std::get<1>(login)), APIErrorCase::paraError) << c.name;
        }
    }
}

} // namespace

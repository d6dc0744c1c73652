/*
 * Checks the text a request is reduced to for signing and the signature that lands in
 * X-Param-SIGN. Requests built by hand are compared with the whole expected text: method, path,
 * query, sorted headers, then body, with nothing between these parts. Two signatures are held
 * against fixed digests. The last test takes requests prepared by APIProvider and computes their
 * signatures again, so both ways must agree.
 */
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIProvider.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/Network/Plugins/SignPlugin.h"
#include "tests/Common/Storage/Network/NetworkTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The fixed digests below hold for this key alone; a change to it means working both out again.
constexpr char kKey[] = "ABCDEFGHIJKLMNOPQRSTUVWX";

// Has no Authorization header. Every value is fixed, the time stamp included, because the expected
// digest covers them all.
HTTPRequest signedOutDeviceList() {
    HTTPRequest request;
    request.method = HTTPMethod::get;
    request.url = "https://service.example/api/v1/device/list";
    request.headers = {
        {"X-Param-CHN", "gw"},        {"X-Param-client-id", "C0FFEE00-0000-4000-8000-000000000001"},
        {"X-Param-CNT", "US"},        {"X-Param-LANG", "en-US"},
        {"X-Param-OPR", "None"},      {"X-Param-PBDN", "com.example.velkor"},
        {"X-Param-PLAT", "4"},        {"X-Param-REL", "prod"},
        {"X-Param-TS", "1700000000"}, {"X-Param-VC", "100"},
        {"X-Param-VN", "1.0.0"},
    };
    return request;
}

TEST(SignPlugin, SignsTheMethodPathAndSortedHeaders) {
    const auto request = signedOutDeviceList();
    // Names are lowered while values keep their case: X-Param-CNT with US becomes x-param-cnt=US.
    EXPECT_EQ(SignPlugin::textToSign(request, API::getDeviceList().path()),
              "GET/api/v1/device/list"
              "x-param-chn=gw&x-param-client-id=C0FFEE00-0000-4000-8000-000000000001&x-param-cnt=US&"
              "x-param-lang=en-US&x-param-opr=None&x-param-pbdn=com.example.velkor&x-param-plat=4&"
              "x-param-rel=prod&x-param-ts=1700000000&x-param-vc=100&x-param-vn=1.0.0");
    const auto signed_ = SignPlugin(kKey).amendRequest(request, API::getDeviceList());
    // Worked out independently with `openssl dgst -sha256 -hmac`.
    EXPECT_EQ(signed_.headers.at("X-Param-SIGN"), "ab6f283b64b13006c28f89b79c03e125fc670cc6c187d0f6d5a8894f132e6e45");
}

TEST(SignPlugin, LeavesOutAuthorizationContentTypeAndAnEarlierSignature) {
    auto request = signedOutDeviceList();
    const auto plain = SignPlugin(kKey).amendRequest(request, API::getDeviceList());
    request.headers["Authorization"] = "Bearer t";
    request.headers["Content-Type"] = "application/json";
    // Must be both ignored and overwritten: if it were signed, signing a request again would give
    // another value.
    request.headers["X-Param-SIGN"] = "stale";
    // Stays out of the text although, with case ignored, its name begins like the signed ones.
    request.headers["x-param-lower"] = "not ours";
    const auto again = SignPlugin(kKey).amendRequest(request, API::getDeviceList());
    EXPECT_EQ(again.headers.at("X-Param-SIGN"), plain.headers.at("X-Param-SIGN"));
    // Left out of the signed text, but still sent.
    EXPECT_EQ(again.headers.at("Authorization"), "Bearer t");
}

TEST(SignPlugin, TheQueryOfADeleteIsSignedAsSent) {
    HTTPRequest request;
    request.method = HTTPMethod::delete_;
    request.url = "https://service.example/api/v1/user/?code=12%2034&verify_code_type=email";
    request.headers = {{"X-Param-PLAT", "4"}};
    // The path passed in has no query; it is taken from the URL, with %20 kept as it is and not
    // turned into a space.
    EXPECT_EQ(SignPlugin::textToSign(request, "/api/v1/user/"),
              "DELETE/api/v1/user/?code=12%2034&verify_code_type=emailx-param-plat=4");
}

TEST(SignPlugin, AUTF8BodyIsSignedAtTheEnd) {
    HTTPRequest request;
    request.method = HTTPMethod::post;
    request.url = "https://service.example/api/v1/room/notify/user_device/upload_log";
    request.headers = {{"X-Param-PLAT", "4"}};
    request.body = "{}";
    const std::string path = API::roomUploadLog("").path();
    EXPECT_EQ(SignPlugin::textToSign(request, path), "POST/api/v1/room/notify/user_device/upload_logx-param-plat=4{}");
    EXPECT_EQ(SignPlugin(kKey).sign(request, path).headers.at("X-Param-SIGN"),
              "778826740b5a718b27c810c60ecac9875944ede889dfce6811420182061a2e23");

    // The bytes FF and FE never occur in UTF-8, so this body adds nothing and the text ends with
    // the last header.
    request.body = std::string("\xff\xfe", 2);
    EXPECT_EQ(SignPlugin::textToSign(request, path), "POST/api/v1/room/notify/user_device/upload_logx-param-plat=4");
}

TEST(SignPlugin, HeaderNamesSortByTheirLowerCaseForms) {
    HTTPRequest request;
    request.url = "https://service.example/x";
    // In byte order "X-Param-CNT" < "X-Param-client-id"; by lower-case names client-id comes first.
    request.headers = {{"X-Param-CNT", "US"}, {"X-Param-client-id", "id"}, {"X-Param-CHN", "gw"}};
    // No method was set, so GET is the default. The order is chn, client-id, cnt, since h comes
    // before l and l before n.
    EXPECT_EQ(SignPlugin::textToSign(request, "/x"), "GET/xx-param-chn=gw&x-param-client-id=id&x-param-cnt=US");
}

class SignPluginLive : public NetworkTest {};

TEST_F(SignPluginLive, EveryPreparedRequestCarriesASixtyFourCharacterLowerCaseSignature) {
    APIProvider provider(nullptr, APIProvider::defaultPlugins());
    for (const auto& target :
         {API::getDeviceList(), API::userDelete("1", "email"), API::roomUploadLog(""), API::batchPinApp("d", {"a"})}) {
        const auto request = provider.prepare(target);
        const auto& signature = request.headers.at("X-Param-SIGN");
        // A SHA-256 digest has 32 bytes, which makes 64 hexadecimal digits.
        ASSERT_EQ(signature.size(), 64u);
        EXPECT_EQ(signature.find_first_not_of("0123456789abcdef"), std::string::npos);
        // Works on the finished request because its own signature is left out of the text. A
        // signed header changed after signing would show up here.
        EXPECT_EQ(signature, SignPlugin::signature(SignPlugin::textToSign(request, target.path()),
                                                   Environment::requestSigningKey()));
    }
}

} // namespace

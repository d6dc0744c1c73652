#include "DevService/DevServiceIdentity.h"

#include "DevService/DevServiceJSON.h"

#include <functional>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <rapidjson/document.h>
#include <vector>

namespace {

constexpr const char* kKeyID = "devservice-1";

std::string encodedJSON(const std::function<void(DevServiceJSON::Writer&)>& fill) {
    rapidjson::StringBuffer buffer;
    DevServiceJSON::Writer writer(buffer);
    fill(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string bignumBytes(EVP_PKEY* key, const char* name) {
    BIGNUM* number = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &number) != 1)
        return {};
    std::string bytes(size_t(BN_num_bytes(number)), '\0');
    BN_bn2bin(number, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(number);
    return bytes;
}

} // namespace

namespace DevServiceIdentityCoding {

std::string base64URL(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(size_t(written));
    while (!out.empty() && out.back() == '=')
        out.pop_back();
    for (char& c : out) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return out;
}

std::optional<std::string> fromBase64URL(std::string_view text) {
    std::string standard(text);
    for (char& c : standard) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
        else if (c == '+' || c == '/' || c == '=')
            return std::nullopt;
    }
    if (standard.size() % 4 == 1)
        return std::nullopt;
    const size_t padding = (4 - standard.size() % 4) % 4;
    standard.append(padding, '=');
    std::string out(standard.size() / 4 * 3, '\0');
    const int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                        reinterpret_cast<const unsigned char*>(standard.data()), int(standard.size()));
    if (decoded < 0)
        return std::nullopt;
    out.resize(size_t(decoded) - padding);
    return out;
}

std::string sha256(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return std::string(reinterpret_cast<const char*>(digest), length);
}

bool isLoopbackRedirect(std::string_view uri) {
    constexpr std::string_view prefix = "http://127.0.0.1:";
    if (!uri.starts_with(prefix) || !uri.ends_with("/"))
        return false;
    const std::string_view port = uri.substr(prefix.size(), uri.size() - prefix.size() - 1);
    if (port.empty() || port.size() > 5 || port.front() == '0')
        return false;
    int value = 0;
    for (char c : port) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return value <= 65535;
}

} // namespace DevServiceIdentityCoding

using namespace DevServiceIdentityCoding;

DevServiceIdentity::DevServiceIdentity() : key_(EVP_RSA_gen(2048), EVP_PKEY_free) {}

DevServiceIdentity::~DevServiceIdentity() = default;

void DevServiceIdentity::setIssuer(std::string issuer) {
    std::lock_guard lock(mutex_);
    issuer_ = std::move(issuer);
}

std::string DevServiceIdentity::issuer() const {
    std::lock_guard lock(mutex_);
    return issuer_;
}

void DevServiceIdentity::setDenies(bool denies) {
    std::lock_guard lock(mutex_);
    denies_ = denies;
}

std::string DevServiceIdentity::sign(const Claims& claims) const {
    const std::string header = encodedJSON([](DevServiceJSON::Writer& w) {
        w.StartObject();
        DevServiceJSON::write(w, "alg", "RS256");
        DevServiceJSON::write(w, "typ", "JWT");
        DevServiceJSON::write(w, "kid", kKeyID);
        w.EndObject();
    });
    const std::string payload = encodedJSON([&](DevServiceJSON::Writer& w) {
        using DevServiceJSON::write;
        w.StartObject();
        write(w, "iss", claims.issuer);
        write(w, "sub", claims.subject);
        write(w, "aud", claims.audience);
        write(w, "iat", claims.issuedAt);
        write(w, "exp", claims.expiresAt);
        if (!claims.nonce.empty())
            write(w, "nonce", claims.nonce);
        if (!claims.email.empty()) {
            write(w, "email", claims.email);
            write(w, "email_verified", true);
        }
        if (!claims.name.empty())
            write(w, "name", claims.name);
        w.EndObject();
    });
    const std::string input = base64URL(header) + "." + base64URL(payload);

    std::string signature;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    size_t length = 0;
    if (context && EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key_.get()) == 1 &&
        EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char*>(input.data()), input.size()) ==
            1) {
        signature.resize(length);
        if (EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                           reinterpret_cast<const unsigned char*>(input.data()), input.size()) == 1)
            signature.resize(length);
        else
            signature.clear();
    }
    EVP_MD_CTX_free(context);
    return input + "." + base64URL(signature);
}

std::optional<DevServiceIdentity::Claims> DevServiceIdentity::verify(std::string_view token, std::string_view audience,
                                                                     int64_t now) const {
    const size_t first = token.find('.');
    const size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
        return std::nullopt;
    const auto header = fromBase64URL(token.substr(0, first));
    const auto payload = fromBase64URL(token.substr(first + 1, second - first - 1));
    const auto signature = fromBase64URL(token.substr(second + 1));
    if (!header || !payload || !signature)
        return std::nullopt;

    rapidjson::Document head;
    head.Parse(header->data(), header->size());
    if (head.HasParseError() || !head.IsObject() || DevServiceJSON::string(head, "alg") != "RS256")
        return std::nullopt;

    const std::string_view input = token.substr(0, second);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool signed_ =
        context && EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, key_.get()) == 1 &&
        EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature->data()), signature->size(),
                         reinterpret_cast<const unsigned char*>(input.data()), input.size()) == 1;
    EVP_MD_CTX_free(context);
    if (!signed_)
        return std::nullopt;

    rapidjson::Document body;
    body.Parse(payload->data(), payload->size());
    if (body.HasParseError() || !body.IsObject())
        return std::nullopt;
    Claims claims;
    claims.issuer = DevServiceJSON::string(body, "iss").value_or("");
    claims.subject = DevServiceJSON::string(body, "sub").value_or("");
    claims.audience = DevServiceJSON::string(body, "aud").value_or("");
    claims.issuedAt = DevServiceJSON::integer(body, "iat").value_or(0);
    claims.expiresAt = DevServiceJSON::integer(body, "exp").value_or(0);
    claims.nonce = DevServiceJSON::string(body, "nonce").value_or("");
    claims.email = DevServiceJSON::string(body, "email").value_or("");
    claims.name = DevServiceJSON::string(body, "name").value_or("");
    if (claims.issuer != issuer() || claims.audience != audience || claims.expiresAt <= now || claims.subject.empty())
        return std::nullopt;
    return claims;
}

std::string DevServiceIdentity::discovery() const {
    const std::string base = issuer();
    return encodedJSON([&](DevServiceJSON::Writer& w) {
        using DevServiceJSON::write;
        w.StartObject();
        write(w, "issuer", base);
        write(w, "authorization_endpoint", base + "/authorize");
        write(w, "token_endpoint", base + "/token");
        write(w, "jwks_uri", base + "/jwks");
        DevServiceJSON::writeStrings(w, "response_types_supported", {"code"});
        DevServiceJSON::writeStrings(w, "subject_types_supported", {"public"});
        DevServiceJSON::writeStrings(w, "id_token_signing_alg_values_supported", {"RS256"});
        DevServiceJSON::writeStrings(w, "code_challenge_methods_supported", {"S256"});
        DevServiceJSON::writeStrings(w, "scopes_supported", {"openid", "email", "profile"});
        w.EndObject();
    });
}

std::string DevServiceIdentity::keySet() const {
    return encodedJSON([&](DevServiceJSON::Writer& w) {
        using DevServiceJSON::write;
        w.StartObject();
        w.Key("keys");
        w.StartArray();
        w.StartObject();
        write(w, "kty", "RSA");
        write(w, "use", "sig");
        write(w, "alg", "RS256");
        write(w, "kid", kKeyID);
        write(w, "n", base64URL(bignumBytes(key_.get(), OSSL_PKEY_PARAM_RSA_N)));
        write(w, "e", base64URL(bignumBytes(key_.get(), OSSL_PKEY_PARAM_RSA_E)));
        w.EndObject();
        w.EndArray();
        w.EndObject();
    });
}

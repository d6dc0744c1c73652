#include "DevService/DevServiceCertificates.h"

#include <cstdio>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

using Key = std::shared_ptr<EVP_PKEY>;
using Certificate = std::shared_ptr<X509>;

Key makeKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    return Key(key, EVP_PKEY_free);
}

bool addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

bool setRandomSerial(X509* certificate) {
    BIGNUM* number = BN_new();
    bool ok = number && BN_rand(number, 120, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1 &&
              BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate)) != nullptr;
    BN_free(number);
    return ok;
}

Certificate makeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool isCA,
                            const std::string& names = {}) {
    Certificate certificate(X509_new(), X509_free);
    X509* cert = certificate.get();
    if (!cert || X509_set_version(cert, 2) != 1 || !setRandomSerial(cert))
        return nullptr;
    // Back-dated a day so a skewed clock on the same machine never sees it as not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -24L * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 30L * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Velkor DevService"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* signer = issuer ? issuer : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(signer));

    bool ok = addExtension(cert, signer, NID_subject_key_identifier, "hash") &&
              addExtension(cert, signer, NID_authority_key_identifier, "keyid:always");
    if (isCA) {
        ok = ok && addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0") &&
             addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok && addExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE") &&
             addExtension(cert, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
             addExtension(cert, signer, NID_ext_key_usage, "serverAuth") &&
             addExtension(cert, signer, NID_subject_alt_name, names.c_str());
    }
    if (!ok || X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256()) == 0)
        return nullptr;
    return certificate;
}

bool writePEM(const std::filesystem::path& file, X509* certificate) {
    FILE* out = std::fopen(file.c_str(), "w");
    if (!out)
        return false;
    const bool ok = PEM_write_X509(out, certificate) == 1;
    return std::fclose(out) == 0 && ok;
}

} // namespace

std::optional<DevServiceCertificates> DevServiceCertificates::create(const std::filesystem::path& folder,
                                                                     const std::string& names, std::string* error) {
    auto fail = [&](const char* what) -> std::optional<DevServiceCertificates> {
        if (error)
            *error = what;
        return std::nullopt;
    };
    Key caKey = makeKey();
    Key serverKey = makeKey();
    if (!caKey || !serverKey)
        return fail("cannot make keys");
    Certificate ca = makeCertificate(caKey.get(), "Velkor DevService CA", nullptr, nullptr, true);
    if (!ca)
        return fail("cannot make the CA certificate");
    Certificate server = makeCertificate(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), false, names);
    if (!server)
        return fail("cannot make the server certificate");

    DevServiceCertificates result;
    result.caFile_ = folder / "ca.pem";
    if (!writePEM(result.caFile_, ca.get()))
        return fail("cannot write the CA file");
    result.serverCertificate_ = std::move(server);
    result.serverKey_ = std::move(serverKey);
    return result;
}

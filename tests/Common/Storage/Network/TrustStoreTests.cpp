#include "Common/Storage/Network/TrustStore.h"

#include <gtest/gtest.h>

#include <curl/curl.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <string>
#include <vector>

namespace {

std::string systemBundle() {
    std::string path;
    CURL* easy = curl_easy_init();
    char* text = nullptr;
    if (easy && curl_easy_getinfo(easy, CURLINFO_CAINFO, &text) == CURLE_OK && text)
        path = text;
    curl_easy_cleanup(easy);
    return path;
}

std::vector<X509*> readAll(const std::string& path) {
    std::vector<X509*> certificates;
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return certificates;
    while (X509* certificate = PEM_read_X509(file, nullptr, nullptr, nullptr))
        certificates.push_back(certificate);
    std::fclose(file);
    return certificates;
}

// Whether the store takes this certificate as trusted, with no chain of its own: found there by its subject.
bool verifies(X509_STORE* store, X509* certificate) {
    X509_STORE_CTX* context = X509_STORE_CTX_new();
    X509_STORE_CTX_init(context, store, certificate, nullptr);
    // Roots are checked as they stand in the bundle, whatever the date of this run.
    X509_STORE_CTX_set_flags(context, X509_V_FLAG_NO_CHECK_TIME | X509_V_FLAG_PARTIAL_CHAIN);
    const bool ok = X509_verify_cert(context) == 1;
    X509_STORE_CTX_free(context);
    return ok;
}

// What the store hands out when a chain asks for this subject: the subject of the certificate found, or empty.
std::string foundBySubject(X509_STORE* store, X509_NAME* subject) {
    X509_STORE_CTX* context = X509_STORE_CTX_new();
    X509_STORE_CTX_init(context, store, nullptr, nullptr);
    X509_OBJECT* found = X509_STORE_CTX_get_obj_by_subject(context, X509_LU_X509, subject);
    std::string text;
    if (X509* certificate = found ? X509_OBJECT_get0_X509(found) : nullptr) {
        char name[256] = {};
        X509_NAME_oneline(X509_get_subject_name(certificate), name, sizeof name);
        text = name;
    }
    X509_OBJECT_free(found);
    X509_STORE_CTX_free(context);
    return text;
}

X509* selfSigned(const char* commonName) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 7);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509_set_pubkey(certificate, key);
    X509_sign(certificate, key, EVP_sha256());
    EVP_PKEY_free(key);
    return certificate;
}

} // namespace

// The bundle's certificates are decoded only when a chain asks for their subject: every one of them must still be
// found that way, whatever string types its name uses.
TEST(TrustStoreTests, EveryCertificateOfTheSystemBundleIsFoundByItsSubject) {
    const std::string bundle = systemBundle();
    const std::vector<X509*> certificates = readAll(bundle);
    ASSERT_FALSE(certificates.empty()) << "no system bundle at " << bundle;
    const auto trust = TrustStore::forExtraCA(std::nullopt);
    ASSERT_NE(trust->store(), nullptr);
    for (X509* certificate : certificates) {
        char subject[256] = {};
        X509_NAME_oneline(X509_get_subject_name(certificate), subject, sizeof subject);
        EXPECT_TRUE(verifies(trust->store(), certificate)) << subject;
        X509_free(certificate);
    }
}

TEST(TrustStoreTests, ACertificateOutsideTheBundleIsNotTrusted) {
    const auto trust = TrustStore::forExtraCA(std::nullopt);
    X509* stranger = selfSigned("Velkor test stranger");
    EXPECT_FALSE(verifies(trust->store(), stranger));
    // OpenSSL refuses an issuer whose name does not match, so the refusal above holds even if the index handed out
    // some other certificate: the index itself must find nothing.
    EXPECT_EQ(foundBySubject(trust->store(), X509_get_subject_name(stranger)), "");
    const std::vector<X509*> bundle = readAll(systemBundle());
    ASSERT_FALSE(bundle.empty());
    char known[256] = {};
    X509_NAME_oneline(X509_get_subject_name(bundle.back()), known, sizeof known);
    EXPECT_EQ(foundBySubject(trust->store(), X509_get_subject_name(bundle.back())), known);
    for (X509* certificate : bundle)
        X509_free(certificate);
    X509_free(stranger);
}

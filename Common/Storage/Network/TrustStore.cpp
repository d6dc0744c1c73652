#include "Common/Storage/Network/TrustStore.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/HTTPClientError.h"

#include <atomic>
#include <cstdio>
#include <curl/curl.h>
#include <map>
#include <mutex>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <thread>

namespace {

std::atomic<int> gLoads{0};

// libcurl's built-in locations, so the checks stay those of a plain libcurl request.
struct DefaultLocations {
    std::optional<std::string> file;
    std::optional<std::string> folder;
};

DefaultLocations defaultLocations() {
    DefaultLocations locations;
    CURL* easy = curl_easy_init();
    if (!easy)
        return locations;
    char* text = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_CAINFO, &text) == CURLE_OK && text)
        locations.file = text;
    text = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_CAPATH, &text) == CURLE_OK && text)
        locations.folder = text;
    curl_easy_cleanup(easy);
    return locations;
}

CURLcode useStore(CURL*, void* sslContext, void* trust) {
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), static_cast<const TrustStore*>(trust)->store());
    return CURLE_OK;
}

} // namespace

void TrustStore::applyTo(void* curlEasyHandle) const {
    CURL* easy = curlEasyHandle;
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &useStore);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, const_cast<TrustStore*>(this));
}

TrustStore::~TrustStore() {
    if (store_)
        X509_STORE_free(store_);
}

int TrustStore::loadCount() {
    return gLoads.load();
}

std::shared_ptr<const TrustStore> TrustStore::forExtraCA(const std::optional<std::string>& extraCAFile) {
    return cached(extraCAFile, true);
}

std::jthread TrustStore::preload(const std::optional<std::string>& extraCAFile) {
    return std::jthread([extraCAFile] { (void)cached(extraCAFile, false); });
}

std::shared_ptr<const TrustStore> TrustStore::cached(const std::optional<std::string>& extraCAFile, bool report) {
    // Never destroyed: a client's thread may still ask while the process exits.
    static auto* mutex = new std::mutex;
    static auto* stores = new std::map<std::optional<std::string>, std::shared_ptr<const TrustStore>>;
    std::lock_guard lock(*mutex);
    auto& entry = (*stores)[extraCAFile];
    if (!entry)
        entry = load(extraCAFile);
    if (report && entry->error_ && !entry->reported_) {
        entry->reported_ = true;
        // Once per store and process: every request that needs it fails with the same error.
        Log::error("Trust store unusable: " + entry->failure_);
    }
    return entry;
}

std::shared_ptr<const TrustStore> TrustStore::load(const std::optional<std::string>& extraCAFile) {
    ++gLoads;
    std::shared_ptr<TrustStore> trust(new TrustStore());
    X509_STORE* store = X509_STORE_new();
    const auto fail = [&](std::string detail) {
        X509_STORE_free(store);
        trust->error_ = HTTPClientError::make(HTTPClientError::secureConnectionFailed, detail);
        trust->failure_ = std::move(detail);
        return trust;
    };
    if (!store)
        return fail("no certificate store");

    const DefaultLocations locations = defaultLocations();
    bool loaded = false;
    if (locations.file)
        loaded = X509_STORE_load_file(store, locations.file->c_str()) == 1 || loaded;
    if (locations.folder)
        loaded = X509_STORE_load_path(store, locations.folder->c_str()) == 1 || loaded;
    if (!locations.file && !locations.folder)
        loaded = X509_STORE_set_default_paths(store) == 1;
    if (!loaded)
        return fail("the system certificates cannot be read");
    if (extraCAFile && X509_STORE_load_file(store, extraCAFile->c_str()) != 1)
        return fail("the extra CA file cannot be read: " + *extraCAFile);

    trust->store_ = store;
    return trust;
}

bool TrustStore::signedByExtraCA(std::string_view leafDer, const std::string& extraCAFile) {
    FILE* file = std::fopen(extraCAFile.c_str(), "r");
    if (!file || leafDer.empty()) {
        if (file)
            std::fclose(file);
        return false;
    }
    X509* ca = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    if (!ca)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(leafDer.data());
    X509* leaf = d2i_X509(nullptr, &bytes, static_cast<long>(leafDer.size()));
    bool trusted = false;
    if (leaf) {
        EVP_PKEY* key = X509_get0_pubkey(ca);
        trusted = key && X509_check_issued(ca, leaf) == X509_V_OK && X509_verify(leaf, key) == 1;
        X509_free(leaf);
    }
    X509_free(ca);
    return trusted;
}

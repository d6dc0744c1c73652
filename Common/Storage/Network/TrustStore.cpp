#include "Common/Storage/Network/TrustStore.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/CurlLibrary.h"
#include "Common/Storage/Network/HTTPClientError.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <thread>
#include <vector>

namespace {

std::atomic<int> gLoads{0};

// libcurl's built-in locations, so the checks stay those of a plain libcurl request.
struct DefaultLocations {
    std::optional<std::string> file;
    std::optional<std::string> folder;
};

DefaultLocations defaultLocations() {
    DefaultLocations locations;
    // Also where a start first opens libcurl: this runs on a thread of its own, beside the first window's set-up.
    if (!Curl::open())
        return locations;
    CURL* easy = Curl::api().easy_init();
    if (!easy)
        return locations;
    char* text = nullptr;
    if (Curl::api().easy_getinfo(easy, CURLINFO_CAINFO, &text) == CURLE_OK && text)
        locations.file = text;
    text = nullptr;
    if (Curl::api().easy_getinfo(easy, CURLINFO_CAPATH, &text) == CURLE_OK && text)
        locations.folder = text;
    Curl::api().easy_cleanup(easy);
    return locations;
}

// One DER element at `at`: its whole size (header included) and where its contents start, or 0 when malformed.
struct Element {
    size_t size = 0;
    size_t header = 0;
};

Element element(const unsigned char* at, size_t available) {
    if (available < 2)
        return {};
    size_t header = 2;
    size_t length = at[1];
    if (length & 0x80) {
        const size_t octets = length & 0x7f;
        if (octets == 0 || octets > sizeof(size_t) || available < 2 + octets)
            return {};
        length = 0;
        for (size_t i = 0; i < octets; ++i)
            length = (length << 8) | at[2 + i];
        header += octets;
    }
    if (length > available - header)
        return {};
    return {header + length, header};
}

// The subject name of a certificate, read from its DER without decoding the rest of it.
X509_NAME* subjectOf(const unsigned char* der, size_t size) {
    const Element certificate = element(der, size);
    if (!certificate.size || der[0] != 0x30)
        return nullptr;
    const unsigned char* at = der + certificate.header;
    size_t left = certificate.size - certificate.header;
    const Element tbs = element(at, left);
    if (!tbs.size || at[0] != 0x30)
        return nullptr;
    at += tbs.header;
    left = tbs.size - tbs.header;
    // version (optional, [0]), serial number, signature, issuer, validity, then the subject
    int skip = (left > 0 && at[0] == 0xa0) ? 5 : 4;
    while (skip-- > 0) {
        const Element field = element(at, left);
        if (!field.size)
            return nullptr;
        at += field.size;
        left -= field.size;
    }
    const Element subject = element(at, left);
    if (!subject.size || at[0] != 0x30)
        return nullptr;
    const unsigned char* cursor = at;
    return d2i_X509_NAME(nullptr, &cursor, static_cast<long>(subject.size));
}

// The system bundle holds well over a hundred certificates and a handshake needs one or two of them: only their
// subjects are read up front, and a certificate is decoded when a chain first asks for its subject.
class BundleIndex {
public:
    explicit BundleIndex(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return;
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        BIO* bio = BIO_new_mem_buf(text.data(), static_cast<int>(text.size()));
        if (!bio)
            return;
        for (;;) {
            char* name = nullptr;
            char* header = nullptr;
            unsigned char* data = nullptr;
            long length = 0;
            if (PEM_read_bio(bio, &name, &header, &data, &length) != 1)
                break;
            const bool isCertificate = std::string_view(name) == PEM_STRING_X509 ||
                                       std::string_view(name) == PEM_STRING_X509_OLD ||
                                       std::string_view(name) == PEM_STRING_X509_TRUSTED;
            if (isCertificate && length > 0) {
                if (X509_NAME* subject = subjectOf(data, static_cast<size_t>(length)))
                    entries_.push_back({subject, std::string(reinterpret_cast<char*>(data), length),
                                        std::string_view(name) == PEM_STRING_X509_TRUSTED, nullptr});
                else
                    malformed_ = true;
            }
            OPENSSL_free(name);
            OPENSSL_free(header);
            OPENSSL_free(data);
        }
        ERR_clear_error();
        BIO_free(bio);
    }

    ~BundleIndex() {
        for (auto& entry : entries_) {
            X509_NAME_free(entry.subject);
            X509_free(entry.decoded);
        }
    }

    // Readable and not damaged: otherwise the store reads the file whole, as before.
    [[nodiscard]] bool usable() const { return !entries_.empty() && !malformed_; }

    // Adds every certificate with this subject to the store, once; the first of them, or null.
    X509* addMatching(X509_STORE* store, const X509_NAME* subject) {
        std::lock_guard lock(mutex_);
        X509* first = nullptr;
        for (auto& entry : entries_) {
            if (X509_NAME_cmp(entry.subject, subject) != 0)
                continue;
            if (!entry.decoded && !entry.failed) {
                const auto* cursor = reinterpret_cast<const unsigned char*>(entry.der.data());
                const long size = static_cast<long>(entry.der.size());
                entry.decoded = entry.trusted ? d2i_X509_AUX(nullptr, &cursor, size) : d2i_X509(nullptr, &cursor, size);
                entry.failed = !entry.decoded || X509_STORE_add_cert(store, entry.decoded) != 1;
                ERR_clear_error();
            }
            if (entry.decoded && !entry.failed && !first)
                first = entry.decoded;
        }
        return first;
    }

private:
    struct Entry {
        X509_NAME* subject;
        std::string der;
        bool trusted;
        X509* decoded;
        bool failed = false;
    };
    std::vector<Entry> entries_;
    bool malformed_ = false;
    std::mutex mutex_;
};

int bySubject(X509_LOOKUP* lookup, X509_LOOKUP_TYPE type, const X509_NAME* name, X509_OBJECT* result) {
    if (type != X509_LU_X509 || !name)
        return 0;
    auto* index = static_cast<BundleIndex*>(X509_LOOKUP_get_method_data(lookup));
    X509_STORE* store = X509_LOOKUP_get_store(lookup);
    X509* certificate = index && store ? index->addMatching(store, name) : nullptr;
    if (!certificate || X509_OBJECT_set1_X509(result, certificate) != 1)
        return 0;
    // The caller takes its own reference, as for the store's other lookups; the store keeps this one alive.
    X509_free(certificate);
    return 1;
}

const X509_LOOKUP_METHOD* bundleLookupMethod() {
    static X509_LOOKUP_METHOD* method = [] {
        X509_LOOKUP_METHOD* made = X509_LOOKUP_meth_new("velkor bundle index");
        if (made) {
            X509_LOOKUP_meth_set_get_by_subject(made, &bySubject);
            X509_LOOKUP_meth_set_free(made, [](X509_LOOKUP* lookup) {
                delete static_cast<BundleIndex*>(X509_LOOKUP_get_method_data(lookup));
            });
        }
        return made;
    }();
    return method;
}

// Whether the bundle is served through its index; false leaves the whole file to be read as before.
bool addIndexedBundle(X509_STORE* store, const std::string& path) {
    auto* index = new BundleIndex(path);
    const X509_LOOKUP_METHOD* method = bundleLookupMethod();
    if (!index->usable() || !method) {
        delete index;
        return false;
    }
    X509_LOOKUP* lookup = X509_STORE_add_lookup(store, const_cast<X509_LOOKUP_METHOD*>(method));
    if (!lookup || X509_LOOKUP_set_method_data(lookup, index) != 1) {
        delete index;
        return false;
    }
    return true;
}

CURLcode useStore(CURL*, void* sslContext, void* trust) {
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), static_cast<const TrustStore*>(trust)->store());
    return CURLE_OK;
}

} // namespace

void TrustStore::applyTo(void* curlEasyHandle) const {
    CURL* easy = curlEasyHandle;
    Curl::api().easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    Curl::api().easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    Curl::api().easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &useStore);
    Curl::api().easy_setopt(easy, CURLOPT_SSL_CTX_DATA, const_cast<TrustStore*>(this));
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
        loaded = addIndexedBundle(store, *locations.file) ||
                 X509_STORE_load_file(store, locations.file->c_str()) == 1 || loaded;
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

#pragma once

#include "Platform/Error.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

typedef struct x509_store_st X509_STORE;

// The certificates a TLS handshake is checked against: the system store plus an optional extra CA file. Each
// combination is read and parsed once per process and then shared by every handshake of every client.
class TrustStore final {
public:
    // Never null. A store that could not be read carries its error, and every request that needs it fails.
    [[nodiscard]] static std::shared_ptr<const TrustStore> forExtraCA(const std::optional<std::string>& extraCAFile);
    // Whether a leaf certificate (DER) is issued and signed by the CA in the PEM file; for web views, which check
    // the chain themselves and only ask about the certificates they refused.
    [[nodiscard]] static bool signedByExtraCA(std::string_view leafDer, const std::string& extraCAFile);
    // Reads the store on a thread of its own, so that the first request finds it ready. A store that cannot be
    // read is still reported when a request first needs it. The reading ends before the returned thread is gone:
    // the caller keeps it while the process may still end.
    [[nodiscard]] static std::jthread preload(const std::optional<std::string>& extraCAFile);
    // How many stores this process has read; for tests.
    [[nodiscard]] static int loadCount();

    ~TrustStore();
    TrustStore(const TrustStore&) = delete;
    TrustStore& operator=(const TrustStore&) = delete;

    // Null when the store could not be read.
    [[nodiscard]] X509_STORE* store() const { return store_; }
    [[nodiscard]] const std::optional<Error>& error() const { return error_; }
    // Makes a libcurl transfer check servers against this store in place of libcurl's own reading of the
    // system store. The store must outlive the transfer; stores from forExtraCA live as long as the process.
    void applyTo(void* curlEasyHandle) const;

private:
    TrustStore() = default;
    static std::shared_ptr<const TrustStore> load(const std::optional<std::string>& extraCAFile);
    static std::shared_ptr<const TrustStore> cached(const std::optional<std::string>& extraCAFile, bool report);

    X509_STORE* store_ = nullptr;
    std::optional<Error> error_;
    std::string failure_;
    // Guarded by the cache's lock.
    mutable bool reported_ = false;
};

#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

// A private CA and a server certificate for 127.0.0.1 and localhost, made fresh at every start so no key ever
// lives in the repository. The CA is written as PEM for clients to trust.
class DevServiceCertificates final {
public:
    static constexpr const char* kLoopbackNames = "IP:127.0.0.1,DNS:localhost";

    // Makes both certificates and writes "ca.pem" into the folder; nothing on failure. The names are the server
    // certificate's subject alternative names in OpenSSL's configuration form.
    [[nodiscard]] static std::optional<DevServiceCertificates> create(const std::filesystem::path& folder,
                                                                      const std::string& names = kLoopbackNames,
                                                                      std::string* error = nullptr);

    [[nodiscard]] const std::filesystem::path& caFile() const { return caFile_; }
    [[nodiscard]] X509* serverCertificate() const { return serverCertificate_.get(); }
    [[nodiscard]] EVP_PKEY* serverKey() const { return serverKey_.get(); }

private:
    DevServiceCertificates() = default;

    std::filesystem::path caFile_;
    std::shared_ptr<X509> serverCertificate_;
    std::shared_ptr<EVP_PKEY> serverKey_;
};

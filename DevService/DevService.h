#pragma once

#include "DevService/DevServiceAccount.h"
#include "DevService/DevServiceHook.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The local stand-in of the service API: HTTPS on 127.0.0.1 under /api/v1/, with the reply envelope and error
// codes of the real service. It checks every request's signature and bearer token, serves one in-memory account
// (optionally mirrored to a state file), and exposes a hook for tests to change state and inject faults.
class DevService final {
public:
    struct Options {
        // 0 lets the system choose.
        int port = 0;
        // Read at start when it exists, rewritten after every change; empty keeps the state in memory only.
        std::filesystem::path stateFile;
        // Used when there is no state file to read; the demo account otherwise.
        std::optional<DevServiceAccount> account;
        // How long an idle kept-alive connection stays open.
        int keepAliveSeconds = 5;
        // Names the server certificate is made for; only tests of host checking change them.
        std::string certificateNames = "IP:127.0.0.1,DNS:localhost";
    };

    DevService();
    explicit DevService(Options options);
    ~DevService();
    DevService(const DevService&) = delete;
    DevService& operator=(const DevService&) = delete;

    // Makes the certificates, binds and starts serving on a thread of its own.
    [[nodiscard]] bool start(std::string* error = nullptr);
    void stop();

    [[nodiscard]] int port() const;
    // "https://127.0.0.1:<port>"
    [[nodiscard]] std::string address() const;
    // The PEM file of the CA that signed the server certificate.
    [[nodiscard]] std::filesystem::path caFile() const;

    [[nodiscard]] DevServiceHook& hook();

    // Serves the package at <address>/downloads/<name> and offers it as the account's release, with the package's
    // MD5 digest unless the release names one. Answers the release as offered.
    DevServiceRelease publishRelease(std::string package, DevServiceRelease release,
                                     const std::string& name = "Velkor.zip");
    // Offers, once, a newer release whose package holds the installation at the folder (as `cmake --install`
    // lays it out: bin/Velkor, bin/VelkorUpdater, lib/, share/velkor/), so that an update can be tried by hand.
    // Nothing when the folder holds no bin/Velkor or cannot be read; the reason then goes to `error`.
    std::optional<DevServiceRelease> offerUpdateFrom(const std::filesystem::path& installation,
                                                     std::string* error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

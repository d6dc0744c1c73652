#pragma once

#include "Platform/Keychain.h"
#include "Platform/linux/KeychainFile.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// The keychain on the desktop's Secret Service (libsecret). When no Secret Service answers, items go to a file
// readable by this user only, and one warning says so.
class LinuxKeychain final : public Keychain {
public:
    struct Options {
        // Folder of the fallback file; empty means "Keychain" inside Application Support.
        std::filesystem::path fallbackFolder;
        // False skips the Secret Service (tests, and machines known to have none).
        bool useSecretService = true;
        // Receives the one warning; the diagnostic log when empty.
        std::function<void(const std::string&)> warn;
    };

    LinuxKeychain();
    explicit LinuxKeychain(Options options);

    std::optional<std::string> read(const std::string& service, const std::string& account) override;
    KeychainLookup lookup(const std::string& service, const std::string& account) override;
    bool save(const std::string& service, const std::string& account, std::string_view value) override;
    bool remove(const std::string& service, const std::string& account) override;

    // Decided at the first use; true while items go to the Secret Service.
    [[nodiscard]] bool usesSecretService();

    // libsecret is opened at the first question to a Secret Service. Where a session bus may have one, this opens
    // it on a thread of its own, so that the launch's first keychain read finds it ready; otherwise it does nothing.
    [[nodiscard]] static std::jthread preloadSecretLibrary();
    static constexpr const char* kSecretLibraryFile = "libsecret-1.so.0";
    // Another file in its place, before the first opening.
    static void setSecretLibraryFileForTesting(std::string file);

private:
    enum class Backend { undecided, secretService, file };
    Backend backend(); // with mutex_ held
    // The fallback file's items (with mutex_ held); its damaged lines are reported once.
    std::optional<KeychainFile::Items> loadFile();
    void warn(const std::string& warning) const;

    Options options_;
    KeychainFile file_;
    std::mutex mutex_;
    Backend backend_ = Backend::undecided;
    bool damageReported_ = false;
};

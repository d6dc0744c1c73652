#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Uploads one file to the file store with a token the service handed out.
class LogUploadTransport {
public:
    struct Callbacks {
        // The stored file's address; may run on the transport's own queue.
        std::function<void(const std::string& storedURL)> success;
        // The failure as printed text; may run on the transport's own queue.
        std::function<void(const std::string& error)> failure;
    };

    virtual ~LogUploadTransport() = default;
    // Every retry question of the upload is answered yes: the transport's own rule decides.
    virtual void upload(const std::filesystem::path& file, const std::string& url, const std::string& token,
                        Callbacks callbacks) = 0;
};

#pragma once

#include "Dravin/DravinConfig.h"
#include "Dravin/DravinRequest.h"
#include "Dravin/DravinSessionDelegate.h"
#include "Dravin/DravinTaskDelegate.h"
#include "Dravin/DravinTransport.h"
#include "Dravin/DravinURLSession.h"
#include "Dravin/Uploadable.h"
#include "Platform/DispatchQueue.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Dravin {

// Turns a file or a block of bytes into an upload task of its session. Tasks are handed back not yet started
// (unless startRequestsImmediately is set); the caller starts them with resume().
class DravinManager final : public std::enable_shared_from_this<DravinManager> {
public:
    // The shared manager: the HTTP transport with replies on the main queue, and its own configuration with the
    // defaults (not DravinConfig::shared(), so setup() does not reach it).
    [[nodiscard]] static std::shared_ptr<DravinManager> defaultManager();
    // The shared manager's transport: the one the program handed over before first use, else an HTTP transport of
    // the library's own.
    static void setDefaultTransport(std::shared_ptr<DravinTransport> transport);
    [[nodiscard]] static std::shared_ptr<DravinTransport> defaultTransport();

    // Adopts a session whose delegate the caller guarantees to be `delegate`.
    [[nodiscard]] static std::shared_ptr<DravinManager> make(std::shared_ptr<DravinURLSession> session,
                                                             std::shared_ptr<DravinSessionDelegate> delegate,
                                                             std::shared_ptr<DravinConfig> dravinConfig);
    // Makes a session over the transport whose reports arrive on the queue.
    [[nodiscard]] static std::shared_ptr<DravinManager> make(std::shared_ptr<DravinSessionDelegate> delegate,
                                                             std::shared_ptr<DravinConfig> dravinConfig,
                                                             std::shared_ptr<DravinTransport> transport,
                                                             DispatchQueue& sessionDelegateQueue);
    // Invalidates the session: outstanding tasks are cancelled.
    ~DravinManager();
    DravinManager(const DravinManager&) = delete;
    DravinManager& operator=(const DravinManager&) = delete;

    [[nodiscard]] const std::string& queueLabel() const { return queue_->label(); }
    [[nodiscard]] const std::shared_ptr<DravinConfig>& dravinConfig() const { return dravinConfig_; }
    [[nodiscard]] const std::shared_ptr<DravinURLSession>& session() const { return session_; }
    [[nodiscard]] const std::shared_ptr<DravinSessionDelegate>& sessionDelegate() const { return sessionDelegate_; }

    std::atomic<bool> startRequestsImmediately{false};
    // Called on the main queue when the session has delivered all its background events.
    std::function<void()> backgroundCompletionHandler;

    // The token goes verbatim into "Authorization", replacing any the caller's headers carry. The body is the
    // file or the bytes as they are: no wrapping, no compression, no content type.
    [[nodiscard]] std::shared_ptr<DravinTask> uploadFileURL(const std::filesystem::path& file, const std::string& url,
                                                            const std::optional<std::string>& token,
                                                            const std::optional<HeaderFields>& headers,
                                                            DravinDelegateRef delegate);
    [[nodiscard]] std::shared_ptr<DravinTask> uploadData(std::vector<std::uint8_t> data, const std::string& url,
                                                         const std::optional<std::string>& token,
                                                         const std::optional<HeaderFields>& headers,
                                                         DravinDelegateRef delegate);
    [[nodiscard]] std::shared_ptr<DravinTask> upload(Uploadable uploadable, DravinDelegateRef delegate);

    // Sends the request's payload again on a new URL task; false when it has none or its owner cancelled it.
    bool retry(DravinRequest& request);

private:
    DravinManager(std::shared_ptr<DravinURLSession> session, std::shared_ptr<DravinSessionDelegate> delegate,
                  std::shared_ptr<DravinConfig> dravinConfig);
    void commonConfig();
    [[nodiscard]] static DravinURLRequest makeRequest(const std::string& url, const std::optional<std::string>& token,
                                                      const std::optional<HeaderFields>& headers);

    std::unique_ptr<DispatchQueue> queue_;
    std::shared_ptr<DravinConfig> dravinConfig_;
    std::shared_ptr<DravinURLSession> session_;
    std::shared_ptr<DravinSessionDelegate> sessionDelegate_;
};

} // namespace Dravin

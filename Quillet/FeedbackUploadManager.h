#pragma once

#include "Dravin/DravinManager.h"
#include "Platform/Promise.h"
#include "Quillet/FeedbackApi.h"
#include "Quillet/FeedbackUploadMedia.h"
#include "Quillet/FeedbackWindow.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillet {

enum class FeedbackUploadFilePurpose { normal, errorCode };

// Puts attachments and log files on the file store: fetches and caches an upload token per kind, starts one
// upload task per file and tells its caller what was stored. Used on the main thread only.
class FeedbackUploadManager final : public Dravin::DravinTaskDelegate,
                                    public std::enable_shared_from_this<FeedbackUploadManager> {
public:
    using FilesHandler = std::function<void(const std::vector<std::string>&)>;
    using ModelsHandler = std::function<void(const FeedbackLogFiles&)>;
    using FailureHandler = std::function<void(const Error&)>;
    using MediaHandler = std::function<void(const std::vector<std::shared_ptr<FeedbackUploadMedia>>&, int, bool)>;
    using MediaFailureHandler = std::function<void(const Error&, int, bool, FeedbackUploadMedia::MediaType)>;

    [[nodiscard]] static std::shared_ptr<FeedbackUploadManager> shared();
    // Tests use their own instance, over a manager of their own.
    explicit FeedbackUploadManager(std::shared_ptr<Dravin::DravinManager> dravin = nullptr);

    // https://<built-in host>/feedback/file/new/, unless a token reply named another upload address.
    [[nodiscard]] const std::string& feedbackDravinUrl();

    std::vector<std::shared_ptr<Dravin::DravinTask>> fileTasks;
    std::optional<UploadTokenResponse> imageUploadToken;
    std::optional<UploadTokenResponse> videoUploadToken;
    std::optional<UploadTokenResponse> logUploadToken;
    std::optional<UploadTokenResponse> errorCodeCachedTokenResponse;
    FilesHandler didUploadHandler;
    ModelsHandler didUploadModelsHandler;
    std::function<void()> didCancelHandler;
    FailureHandler dravinFailureHandler;
    MediaHandler mediaDidUploadHandler;
    MediaFailureHandler mediaUploadErrorHandler;
    std::optional<FeedbackTokenInfo> token;
    bool isUploadingMedia = false;

    // The cached token while it has more than 30 s left, else a new one (three tries, 2 s apart).
    [[nodiscard]] Promise<UploadTokenResponse> requestUploadToken(UploadFileType fileType);
    [[nodiscard]] Promise<UploadTokenResponse> requestErrorCodeUploadToken();
    // Forgets the four cached upload tokens.
    void clearUploadTokens();

    void uploadLogFiles(const FeedbackLogFiles& files, const std::optional<FeedbackTokenInfo>& token, bool compress,
                        FeedbackUploadFilePurpose purpose, ModelsHandler didUpload, FailureHandler failure);
    // Compressed; an empty list fulfils at once without any request.
    [[nodiscard]] Promise<FeedbackLogFiles> uploadLogFiles(const FeedbackLogFiles& files,
                                                           const std::optional<FeedbackTokenInfo>& token,
                                                           FeedbackUploadFilePurpose purpose);
    // Local files by "file://" address, with the log token.
    void uploadFiles(const std::vector<std::string>& fileURLs, const std::optional<FeedbackTokenInfo>& token,
                     bool compress, FilesHandler didUpload, FailureHandler failure);
    // Lets the user pick a file on the window and uploads the first one picked.
    void chooseMedia(const std::vector<std::string>& allowedFileTypes, bool allowsMultipleSelection,
                     const std::optional<FeedbackTokenInfo>& token, FeedbackWindow& window, MediaHandler didUpload,
                     std::function<void()> didCancel, MediaFailureHandler failure);

    void didUploadSuccess(Dravin::DravinTask& task, const Dravin::DravinTaskResponseBody& response,
                          const Dravin::HeaderFields& responseHeader) override;
    void didFailedWithError(Dravin::DravinTask& task, const Dravin::DravinTaskError& error) override;

    // The whole file compressed to gzip (default level, 32 KiB window, memory level 9); nothing on failure.
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> gzipped(const std::string& bytes);
    // The "timestamp" of an upload token's payload; nothing when it cannot be read.
    [[nodiscard]] static std::optional<double> tokenExpiry(const std::string& token);

private:
    struct FileUpload {
        std::string path;
        std::any userData;
    };
    [[nodiscard]] Promise<UploadTokenResponse>
    requestToken(std::optional<UploadTokenResponse> FeedbackUploadManager::*cache, FeedbackApi request);
    void startBatch(const UploadTokenResponse& reply, const std::vector<FileUpload>& files, bool compress);
    void handleSuccess(const std::shared_ptr<Dravin::DravinTask>& task);
    void handleFailure(const std::shared_ptr<Dravin::DravinTask>& task, const Dravin::DravinTaskError& error);
    void reportBatch();
    [[nodiscard]] bool anyRunning() const;
    // The task's place in the current batch; none for a task of an earlier batch.
    [[nodiscard]] std::optional<int> indexOf(const Dravin::DravinTask& task) const;
    [[nodiscard]] std::shared_ptr<Dravin::DravinManager> dravin() const;

    std::shared_ptr<Dravin::DravinManager> dravin_;
    std::optional<std::string> feedbackDravinUrl_;
};

} // namespace Quillet

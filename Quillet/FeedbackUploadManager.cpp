/*
 * Uploads log files and picked media in batches, with one task per file. Each public upload call
 * stores its handlers and the user token, gets an upload token from the cache or the service, and
 * then hands the files to startBatch. The tasks report back through the two delegate methods,
 * which move to the main queue before they touch the shared batch list. Media files are reported
 * one by one, while other files are reported together once no task is running. A new batch cancels
 * and replaces the one before it, and reports from replaced tasks reach no upload handler.
 */
#include "Quillet/FeedbackUploadManager.h"

#include "Common/Tools/Gzip.h"

#include "Dravin/Dravin.h"
#include "Dravin/WebURL.h"
#include "Platform/Clock.h"
#include "Platform/Paths.h"
#include "Quillet/FeedbackTokenInfo.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Quillet {

namespace {

// The file store's host for feedback uploads, kept as Base64 like the other built-in addresses.
constexpr const char* kFeedbackUploadHost = "ZmIudmVsa29yLmV4YW1wbGU=";

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// Only these two refusals make handleFailure drop the cached upload tokens; after other errors
// they stay in use.
bool isTokenError(const Dravin::DravinTaskError& error) {
    return error.reasonAs<Dravin::UnauthorizedErrorReason>() == Dravin::UnauthorizedErrorReason::requireToken ||
           error.reasonAs<Dravin::ForbiddenErrorReason>() == Dravin::ForbiddenErrorReason::tokenTimeout;
}

// Looks for the text anywhere in the lowercased extension, so .MOV counts as video. Whatever does
// not match, even a file without an extension, is treated as an image. The result picks the token
// kind and decides whether chooseMedia checks the size limit.
FeedbackUploadMedia::MediaType mediaTypeOf(const std::filesystem::path& file) {
    const auto extension = Dravin::lowercased(file.extension().string());
    if (extension.find("mp4") != std::string::npos || extension.find("mov") != std::string::npos)
        return FeedbackUploadMedia::MediaType::video;
    return FeedbackUploadMedia::MediaType::image;
}

} // namespace

std::shared_ptr<FeedbackUploadManager> FeedbackUploadManager::shared() {
    // The manager has to be owned by a shared_ptr, because the upload calls use shared_from_this.
    static const std::shared_ptr<FeedbackUploadManager> manager = std::make_shared<FeedbackUploadManager>();
    return manager;
}

FeedbackUploadManager::FeedbackUploadManager(std::shared_ptr<Dravin::DravinManager> dravin)
    : dravin_(std::move(dravin)) {}

// Without a manager of its own, the instance looks up the default one on each call and does not
// store it.
std::shared_ptr<Dravin::DravinManager> FeedbackUploadManager::dravin() const {
    return dravin_ ? dravin_ : Dravin::DravinManager::defaultManager();
}

// Built on first use and then kept. The reference points into the manager, and its text changes
// when startBatch takes over another address.
const std::string& FeedbackUploadManager::feedbackDravinUrl() {
    if (!feedbackDravinUrl_)
        feedbackDravinUrl_ =
            "https://" + Dravin::base64Decoded(kFeedbackUploadHost).value_or("") + "/feedback/file/new/";
    return *feedbackDravinUrl_;
}

std::optional<double> FeedbackUploadManager::tokenExpiry(const std::string& token) {
    auto payload = tokenPayload(token);
    if (!payload)
        return std::nullopt;
    auto value = JsonValue::parse(*payload);
    if (!value || !value->object())
        return std::nullopt;
    const auto* timestamp = value->member("timestamp");
    if (!timestamp)
        return std::nullopt;
    // The timestamp may be a whole or a real number. Any other type gives nothing, and
    // requestToken then treats the cached token as expired.
    if (const auto* whole = timestamp->integer())
        return static_cast<double>(*whole);
    if (const auto* real = timestamp->real())
        return *real;
    return std::nullopt;
}

// The member pointer selects which of the token caches to check and fill, so the token kinds share
// one path. A cached token whose payload says 1000 is reused while the clock is below 970; from
// 970 on, or when no expiry can be read, a new one is requested. The old entry is dropped before
// the request, so a failed request leaves the cache empty.
Promise<UploadTokenResponse>
FeedbackUploadManager::requestToken(std::optional<UploadTokenResponse> FeedbackUploadManager::*cache,
                                    FeedbackApi request) {
    if (const auto& cached = this->*cache) {
        // A token counts as expired 30 s before the moment in its payload.
        if (auto expiry = tokenExpiry(cached->token); expiry && *expiry - 30 > Clock::current().wallTime())
            return Promise<UploadTokenResponse>::fulfilled(*cached);
    }
    (this->*cache).reset();
    // A strong reference, held by the closures below, keeps the manager alive while they are
    // pending.
    auto self = shared_from_this();
    return retry(3, 2.0, nullptr,
                 [self, request] {
                     // Set inside the retried closure, so each try uses the user token the manager
                     // holds at that moment.
                     currentTokenInfo() = self->token;
                     return requestFeedbackApi<DataResponse<UploadTokenResponse>>(request);
                 })
        .map([self, cache](const DataResponse<UploadTokenResponse>& reply) {
            (*self).*cache = reply.data;
            return reply.data;
        });
}

// Every type other than image and video shares the log cache.
Promise<UploadTokenResponse> FeedbackUploadManager::requestUploadToken(UploadFileType fileType) {
    auto cache = fileType == UploadFileType::image   ? &FeedbackUploadManager::imageUploadToken
                 : fileType == UploadFileType::video ? &FeedbackUploadManager::videoUploadToken
                                                     : &FeedbackUploadManager::logUploadToken;
    return requestToken(cache, FeedbackApi{FeedbackApi::GetUploadToken{fileType}});
}

Promise<UploadTokenResponse> FeedbackUploadManager::requestErrorCodeUploadToken() {
    return requestToken(&FeedbackUploadManager::errorCodeCachedTokenResponse,
                        FeedbackApi{FeedbackApi::GetDravinErrorCodeToken{}});
}

// A refusal is not traced to one kind of token, so all of them go. An upload address taken from an
// earlier reply stays.
void FeedbackUploadManager::clearUploadTokens() {
    imageUploadToken.reset();
    videoUploadToken.reset();
    logUploadToken.reset();
    errorCodeCachedTokenResponse.reset();
}

std::optional<std::vector<std::uint8_t>> FeedbackUploadManager::gzipped(const std::string& bytes) {
    auto compressed = gzipCompressed(bytes);
    if (!compressed)
        return std::nullopt;
    return std::vector<std::uint8_t>(compressed->begin(), compressed->end());
}

// Starts one task per file, in the order given; that order gives the index passed to the media
// handlers. The token reply must be the one fetched for this kind of file.
void FeedbackUploadManager::startBatch(const UploadTokenResponse& reply, const std::vector<FileUpload>& files,
                                       bool compress) {
    // An address that does not parse is ignored and the current one stays. One that does parse
    // also serves later batches until another reply replaces it.
    if (reply.dvUploadUrl && Dravin::WebURL::parse(*reply.dvUploadUrl))
        feedbackDravinUrl_ = *reply.dvUploadUrl;
    for (auto& task : fileTasks)
        task->cancel();
    // Once the list is empty, indexOf no longer finds the cancelled tasks, so their late reports
    // cannot be taken for results of the new batch.
    fileTasks.clear();
    // Read after the reply's address was applied, and copied so that the whole batch goes to one
    // place.
    const std::string url = feedbackDravinUrl();
    auto manager = dravin();
    for (const auto& file : files) {
        std::shared_ptr<Dravin::DravinTask> task;
        std::optional<std::vector<std::uint8_t>> compressed;
        if (compress) {
            if (auto bytes = readFile(file.path))
                compressed = gzipped(*bytes);
        }
        // The gzip header is sent only with bytes that really were compressed. If the file could
        // not be read or compressed, it is uploaded by path as it is, without that header.
        if (compressed)
            task = manager->uploadData(std::move(*compressed), url, reply.token,
                                       Dravin::HeaderFields{{"content-encoding", "gzip"}}, shared_from_this());
        else
            task = manager->uploadFileURL(file.path, url, reply.token, std::nullopt, shared_from_this());
        // Set before resume, because the report handlers read the file's model back from the task.
        task->userData = file.userData;
        task->resume();
        fileTasks.push_back(task);
    }
}

// The manager holds one set of handlers at a time, and a later call replaces them. The user token
// is stored before the request, since requestToken reads it from the manager for each try.
void FeedbackUploadManager::uploadLogFiles(const FeedbackLogFiles& files,
                                           const std::optional<FeedbackTokenInfo>& userToken, bool compress,
                                           FeedbackUploadFilePurpose purpose, ModelsHandler didUpload,
                                           FailureHandler failure) {
    didUploadModelsHandler = std::move(didUpload);
    dravinFailureHandler = std::move(failure);
    token = userToken;
    isUploadingMedia = false;
    auto tokenRequest = purpose == FeedbackUploadFilePurpose::errorCode ? requestErrorCodeUploadToken()
                                                                        : requestUploadToken(UploadFileType::log);
    std::weak_ptr<FeedbackUploadManager> weak = shared_from_this();
    tokenRequest.observe([weak, files, compress](const Promise<UploadTokenResponse>::Result& result) {
        auto self = weak.lock();
        if (!self)
            return;
        // Index 1 of the result is the error and index 0 the token reply. Without a token no task
        // is started, so the failure is reported here.
        if (result.index() == 1) {
            if (self->dravinFailureHandler)
                self->dravinFailureHandler(std::get<1>(result));
            return;
        }
        // Set again because chooseMedia may have switched the mode while the token was on its way.
        self->isUploadingMedia = false;
        std::vector<FileUpload> uploads;
        for (const auto& file : files) {
            if (!file)
                continue;
            // An address that is not a file address is used as a plain path. The model travels as
            // shared_ptr<FeedbackLogFile>, the exact type reportBatch casts back to; with another
            // type the cast gives null and the file is left out of the result.
            uploads.push_back({filePath(file->fileUrl).value_or(file->fileUrl), file});
        }
        self->startBatch(std::get<0>(result), uploads, compress);
    });
}

Promise<FeedbackLogFiles> FeedbackUploadManager::uploadLogFiles(const FeedbackLogFiles& files,
                                                                const std::optional<FeedbackTokenInfo>& userToken,
                                                                FeedbackUploadFilePurpose purpose) {
    // An empty list has to be answered here: startBatch would start no task for it, so neither
    // handler would run and the promise would stay pending.
    if (files.empty())
        return Promise<FeedbackLogFiles>::fulfilled({});
    auto [promise, resolver] = Promise<FeedbackLogFiles>::pending();
    uploadLogFiles(
        files, userToken, true, purpose, [resolver](const FeedbackLogFiles& stored) { resolver.fulfill(stored); },
        [resolver](const Error& error) { resolver.reject(error); });
    return promise;
}

// Works like uploadLogFiles but reports through didUploadHandler, which receives only the stored
// addresses.
void FeedbackUploadManager::uploadFiles(const std::vector<std::string>& fileURLs,
                                        const std::optional<FeedbackTokenInfo>& userToken, bool compress,
                                        FilesHandler didUpload, FailureHandler failure) {
    didUploadHandler = std::move(didUpload);
    dravinFailureHandler = std::move(failure);
    token = userToken;
    isUploadingMedia = false;
    std::weak_ptr<FeedbackUploadManager> weak = shared_from_this();
    requestUploadToken(UploadFileType::log)
        .observe([weak, fileURLs, compress](const Promise<UploadTokenResponse>::Result& result) {
            auto self = weak.lock();
            if (!self)
                return;
            if (result.index() == 1) {
                if (self->dravinFailureHandler)
                    self->dravinFailureHandler(std::get<1>(result));
                return;
            }
            std::vector<FileUpload> uploads;
            // The empty user data marks these tasks as a plain file list, and reportBatch chooses
            // its handler by that.
            for (const auto& url : fileURLs)
                uploads.push_back({filePath(url).value_or(url), {}});
            self->startBatch(std::get<0>(result), uploads, compress);
        });
}

// Switches the manager to media mode, in which each finished task is reported on its own. The
// token kind depends on the file, so the token is requested only after the user has picked one.
void FeedbackUploadManager::chooseMedia(const std::vector<std::string>& allowedFileTypes, bool allowsMultipleSelection,
                                        const std::optional<FeedbackTokenInfo>& userToken, FeedbackWindow& window,
                                        MediaHandler didUpload, std::function<void()> didCancel,
                                        MediaFailureHandler failure) {
    mediaDidUploadHandler = std::move(didUpload);
    didCancelHandler = didCancel;
    mediaUploadErrorHandler = std::move(failure);
    token = userToken;
    isUploadingMedia = true;

    FeedbackWindow::OpenPanelOptions options;
    options.allowedFileTypes = allowedFileTypes;
    options.allowsMultipleSelection = allowsMultipleSelection;
    options.directory = Paths::home() / "Downloads";
    std::weak_ptr<FeedbackUploadManager> weak = shared_from_this();
    window.beginOpenPanel(options, [weak, didCancel](std::optional<std::vector<std::filesystem::path>> chosen) {
        auto self = weak.lock();
        if (!self)
            return;
        // No selection and an empty selection both count as a cancel, and no token is requested.
        if (!chosen || chosen->empty()) {
            if (didCancel)
                didCancel();
            return;
        }
        const auto file = chosen->front();
        const auto kind = mediaTypeOf(file);
        self->requestUploadToken(kind == FeedbackUploadMedia::MediaType::video ? UploadFileType::video
                                                                               : UploadFileType::image)
            .observe([weak, file, kind](const Promise<UploadTokenResponse>::Result& result) {
                auto self = weak.lock();
                if (!self)
                    return;
                if (result.index() == 1) {
                    // No task exists yet, so the error is reported as index 0 and as finished.
                    if (self->mediaUploadErrorHandler)
                        self->mediaUploadErrorHandler(std::get<1>(result), 0, true, kind);
                    return;
                }
                const auto& reply = std::get<0>(result);
                // Only videos are checked, against the last entry of the limit list. With limits
                // 1000 and 5000, a video of 5000 bytes passes and one of 5001 is refused before
                // upload. Without a limit, or when the size cannot be read, the upload goes on.
                if (kind == FeedbackUploadMedia::MediaType::video && reply.fsizeLimit && !reply.fsizeLimit->empty()) {
                    std::error_code error;
                    const auto size = std::filesystem::file_size(file, error);
                    if (!error && static_cast<std::int64_t>(size) > reply.fsizeLimit->back()) {
                        if (self->mediaUploadErrorHandler)
                            self->mediaUploadErrorHandler(BaseError::make(BaseErrorText::fileSizeInvalid), 0, true,
                                                          FeedbackUploadMedia::MediaType::video);
                        return;
                    }
                }
                // Media is sent uncompressed, with its model as user data so that handleSuccess
                // can attach the response to it.
                self->startBatch(reply, {{file.string(), std::make_shared<FeedbackUploadMedia>(file, kind)}}, false);
            });
    });
}

// This is the test for the end of a batch. A task must have left the running state before its
// report is handled, or the batch would not count as finished. An empty list counts as finished.
bool FeedbackUploadManager::anyRunning() const {
    return std::any_of(fileTasks.begin(), fileTasks.end(),
                       [](const auto& task) { return task->status == Dravin::DravinTaskStatus::running; });
}

// Compares addresses, not contents. The reporting task is kept alive by its caller, so no newer
// task can have the same address.
std::optional<int> FeedbackUploadManager::indexOf(const Dravin::DravinTask& task) const {
    for (size_t i = 0; i < fileTasks.size(); ++i) {
        if (fileTasks[i].get() == &task)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// The batch list and the handlers have no lock, so a report from another thread is passed to the
// main queue, while one already on the main thread is handled at once. The block owns the task,
// which therefore outlives its removal from the batch, but holds the manager only weakly.
void FeedbackUploadManager::didUploadSuccess(Dravin::DravinTask& task, const Dravin::DravinTaskResponseBody&,
                                             const Dravin::HeaderFields&) {
    auto shared = std::static_pointer_cast<Dravin::DravinTask>(task.shared_from_this());
    if (DispatchQueue::isMainThread()) {
        handleSuccess(shared);
        return;
    }
    std::weak_ptr<FeedbackUploadManager> weak = shared_from_this();
    DispatchQueue::main().async([weak, shared] {
        if (auto self = weak.lock())
            self->handleSuccess(shared);
    });
}

// Takes the same route to the main thread as a success, with the error copied into the block.
void FeedbackUploadManager::didFailedWithError(Dravin::DravinTask& task, const Dravin::DravinTaskError& error) {
    auto shared = std::static_pointer_cast<Dravin::DravinTask>(task.shared_from_this());
    if (DispatchQueue::isMainThread()) {
        handleFailure(shared, error);
        return;
    }
    std::weak_ptr<FeedbackUploadManager> weak = shared_from_this();
    DispatchQueue::main().async([weak, shared, error] {
        if (auto self = weak.lock())
            self->handleFailure(shared, error);
    });
}

void FeedbackUploadManager::handleSuccess(const std::shared_ptr<Dravin::DravinTask>& task) {
    // A late report of a batch that a newer one replaced belongs to nobody: its file is not the page's.
    const auto index = indexOf(*task);
    if (!index)
        return;
    if (isUploadingMedia) {
        // Taken before the handler runs; true means that no other file of the batch is still
        // running.
        const bool finished = !anyRunning();
        // The pointer form of any_cast gives null for another type instead of throwing, so a task
        // without a media model is passed over.
        const auto* media = std::any_cast<std::shared_ptr<FeedbackUploadMedia>>(&task->userData);
        if (!media)
            return;
        (*media)->responseBody = task->responseBody;
        if (mediaDidUploadHandler)
            mediaDidUploadHandler({*media}, *index, finished);
        if (finished)
            fileTasks.clear();
        return;
    }
    // Outside media mode, results wait for the last running task, whose report then speaks for the
    // whole batch.
    if (anyRunning())
        return;
    reportBatch();
}

// The batch ends when no task is running: the stored files are reported if there are any, else the failure.
void FeedbackUploadManager::reportBatch() {
    // The list is moved out before a handler is called, so a handler that starts a new upload
    // finds an empty batch and its own tasks are not wiped afterwards. The clear is needed because
    // a moved-from vector has no guaranteed content.
    auto tasks = std::move(fileTasks);
    fileTasks.clear();
    // A single task with user data makes this a batch of log models.
    const bool fileList =
        std::none_of(tasks.begin(), tasks.end(), [](const auto& t) { return t->userData.has_value(); });
    if (fileList) {
        std::vector<std::string> urls;
        // Failed files are left out, so the result can be shorter than the input: three files with
        // one failure give two addresses, still in batch order.
        for (const auto& task : tasks) {
            if (task->responseBody && task->status == Dravin::DravinTaskStatus::completed)
                urls.push_back(task->responseBody->url);
        }
        if (didUploadHandler)
            didUploadHandler(urls);
        return;
    }
    FeedbackLogFiles stored;
    for (const auto& task : tasks) {
        if (task->status != Dravin::DravinTaskStatus::completed || !task->responseBody)
            continue;
        // A new model takes the old display name and the stored address; the caller's own model
        // keeps its local address.
        if (const auto* file = std::any_cast<std::shared_ptr<FeedbackLogFile>>(&task->userData); file && *file)
            stored.push_back(std::make_shared<FeedbackLogFile>((*file)->showName, task->responseBody->url));
    }
    if (didUploadModelsHandler)
        didUploadModelsHandler(stored);
}

void FeedbackUploadManager::handleFailure(const std::shared_ptr<Dravin::DravinTask>& task,
                                          const Dravin::DravinTaskError& error) {
    // A report of an earlier batch only tells about the stored tokens.
    const auto index = indexOf(*task);
    if (index && isUploadingMedia) {
        const bool finished = !anyRunning();
        const auto* media = std::any_cast<std::shared_ptr<FeedbackUploadMedia>>(&task->userData);
        // Without a media model the kind is reported as image.
        if (mediaUploadErrorHandler)
            mediaUploadErrorHandler(error.asError(), *index, finished,
                                    media && *media ? (*media)->mediaType : FeedbackUploadMedia::MediaType::image);
        if (finished)
            fileTasks.clear();
    } else if (index && !anyRunning()) {
        // One stored file is enough to report the batch as uploaded. If two of three files are
        // stored and the last one fails, the two are reported and the error is not passed on. Only
        // when none was stored does the failure handler run, with the error of the task that ended
        // the batch.
        const bool anyStored = std::any_of(fileTasks.begin(), fileTasks.end(), [](const auto& t) {
            return t->status == Dravin::DravinTaskStatus::completed;
        });
        if (anyStored) {
            reportBatch();
        } else {
            // Emptied before the handler runs, as in reportBatch, so the cancel calls below reach
            // only the old tasks and not those of an upload the handler may start.
            auto tasks = std::move(fileTasks);
            fileTasks.clear();
            if (dravinFailureHandler)
                dravinFailureHandler(error.asError());
            for (auto& t : tasks)
                t->cancel();
        }
    }
    // Checked for every failure, whatever the mode and even while other tasks are still running.
    if (isTokenError(error))
        clearUploadTokens();
}

} // namespace Quillet

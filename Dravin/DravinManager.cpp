#include "Dravin/DravinManager.h"

#include "Common/Common/DeviceInfo.h"

#include <mutex>

namespace Dravin {

DravinManager::DravinManager(std::shared_ptr<DravinURLSession> session, std::shared_ptr<DravinSessionDelegate> delegate,
                             std::shared_ptr<DravinConfig> dravinConfig)
    : queue_(std::make_unique<DispatchQueue>("org.dravin.session-manager." + DeviceInfo::randomUUID())),
      dravinConfig_(std::move(dravinConfig)), session_(std::move(session)), sessionDelegate_(std::move(delegate)) {}

DravinManager::~DravinManager() {
    if (session_)
        session_->invalidateAndCancel();
}

std::shared_ptr<DravinManager> DravinManager::make(std::shared_ptr<DravinURLSession> session,
                                                   std::shared_ptr<DravinSessionDelegate> delegate,
                                                   std::shared_ptr<DravinConfig> dravinConfig) {
    auto manager = std::shared_ptr<DravinManager>(
        new DravinManager(std::move(session), std::move(delegate), std::move(dravinConfig)));
    manager->commonConfig();
    return manager;
}

std::shared_ptr<DravinManager> DravinManager::make(std::shared_ptr<DravinSessionDelegate> delegate,
                                                   std::shared_ptr<DravinConfig> dravinConfig,
                                                   std::shared_ptr<DravinTransport> transport,
                                                   DispatchQueue& sessionDelegateQueue) {
    auto session = DravinURLSession::make(std::move(transport), delegate, sessionDelegateQueue);
    return make(std::move(session), std::move(delegate), std::move(dravinConfig));
}

namespace {

std::mutex gDefaultTransportMutex;
std::shared_ptr<DravinTransport> gDefaultTransport;

} // namespace

void DravinManager::setDefaultTransport(std::shared_ptr<DravinTransport> transport) {
    std::lock_guard lock(gDefaultTransportMutex);
    gDefaultTransport = std::move(transport);
}

std::shared_ptr<DravinTransport> DravinManager::defaultTransport() {
    std::lock_guard lock(gDefaultTransportMutex);
    if (!gDefaultTransport)
        gDefaultTransport = std::make_shared<DravinHTTPTransport>();
    return gDefaultTransport;
}

std::shared_ptr<DravinManager> DravinManager::defaultManager() {
    static std::once_flag once;
    static std::shared_ptr<DravinManager> manager;
    std::call_once(once, [] {
        manager = make(std::make_shared<DravinSessionDelegate>(),
                       std::make_shared<DravinConfig>("", Environment::development, FileAccessType::publicAccess),
                       defaultTransport(), DispatchQueue::main());
    });
    return manager;
}

void DravinManager::commonConfig() {
    sessionDelegate_->sessionManager = weak_from_this();
    std::weak_ptr<DravinManager> weak = weak_from_this();
    sessionDelegate_->sessionDidFinishEventsForBackgroundURLSession = [weak](DravinURLSession&) {
        auto manager = weak.lock();
        if (!manager)
            return;
        DispatchQueue::main().async([weak] {
            if (auto manager = weak.lock(); manager && manager->backgroundCompletionHandler)
                manager->backgroundCompletionHandler();
        });
    };
}

DravinURLRequest DravinManager::makeRequest(const std::string& url, const std::optional<std::string>& token,
                                            const std::optional<HeaderFields>& headers) {
    DravinURLRequest request;
    request.url = url;
    request.method = HTTPMethod::post;
    request.timeout = 60.0;
    if (headers)
        request.headers = *headers;
    if (token) {
        request.headers.erase("Authorization");
        request.headers.emplace("Authorization", *token);
    }
    return request;
}

std::shared_ptr<DravinTask> DravinManager::uploadFileURL(const std::filesystem::path& file, const std::string& url,
                                                         const std::optional<std::string>& token,
                                                         const std::optional<HeaderFields>& headers,
                                                         DravinDelegateRef delegate) {
    return upload(Uploadable{Uploadable::File{file}, makeRequest(url, token, headers)}, std::move(delegate));
}

std::shared_ptr<DravinTask> DravinManager::uploadData(std::vector<std::uint8_t> data, const std::string& url,
                                                      const std::optional<std::string>& token,
                                                      const std::optional<HeaderFields>& headers,
                                                      DravinDelegateRef delegate) {
    return upload(Uploadable{Uploadable::Data{std::move(data)}, makeRequest(url, token, headers)}, std::move(delegate));
}

std::shared_ptr<DravinTask> DravinManager::upload(Uploadable uploadable, DravinDelegateRef delegate) {
    std::shared_ptr<DravinURLTask> urlTask;
    queue_->sync([&] { urlTask = session_->uploadTask(uploadable); });
    auto task = std::make_shared<DravinTask>(session_, urlTask, std::move(uploadable), std::nullopt);
    if (!delegate.typed.expired())
        task->delegate = delegate.typed;
    else if (!delegate.bridged.expired())
        task->bridgedDelegate = delegate.bridged;
    task->maxRetryCount = dravinConfig_->maxRetryCount;
    sessionDelegate_->setRequest(*urlTask, task);
    if (startRequestsImmediately && task->status != DravinTaskStatus::completed) {
        task->DravinRequest::resume();
        task->status = DravinTaskStatus::running;
    }
    return task;
}

bool DravinManager::retry(DravinRequest& request) {
    const auto& payload = request.uploadable();
    if (!payload || request.isCancelRequested())
        return false;
    std::shared_ptr<DravinURLTask> next;
    queue_->sync([&] { next = session_->uploadTask(*payload); });
    // Registered before it can be sent or cancelled, so none of its reports can arrive unrouted.
    sessionDelegate_->setRequest(*next, request.shared_from_this());
    auto previous = request.task();
    if (!request.adoptRetryTask(next)) {
        // The owner cancelled meanwhile: the new task never goes out.
        sessionDelegate_->setRequest(*next, nullptr);
        next->cancel();
        return false;
    }
    if (previous)
        sessionDelegate_->setRequest(*previous, nullptr);
    ++request.retryCount;
    next->resume();
    return true;
}

} // namespace Dravin

/*
 * Takes batches from encoding to a settled outcome. The public upload encodes on the caller's
 * thread and hops to requestQueue_, where send() passes the request through the plug-ins to the
 * transport and handle() judges the result. Failed batches wait in failToUploadLogsList_, keyed by
 * their encoded text and guarded by mutex_, until a retry or a later delivery takes them out.
 * Changes to that set are reported to the observer. completeCount_ and plugins_ have no lock
 * because they are touched only on requestQueue_.
 */
#include "MorvithSDK/NetworkManager.h"

#include "Extension/String+Helpers.h"
#include "MorvithSDK/MorvithConfig.h"
#include "MorvithSDK/MorvithRequestAPI.h"
#include "MorvithSDK/RequestPlugin.h"

#include <cstdio>

namespace Morvith {

namespace {

const std::shared_ptr<RequestTimeoutPlugin>& timeoutPlugin() {
    static const auto plugin = std::make_shared<RequestTimeoutPlugin>();
    return plugin;
}

const std::shared_ptr<NetworkLoggerPlugin>& loggerPlugin() {
    static const auto plugin = std::make_shared<NetworkLoggerPlugin>();
    return plugin;
}

Error cannotPrepare() {
    return Error("MorvithNetwork", 1, "the event service address is not an absolute URL");
}

} // namespace

NetworkManager::NetworkManager(std::shared_ptr<MorvithConfig> config, std::shared_ptr<Transport> transport)
    : config_(std::move(config)), transport_(std::move(transport)) {}

NetworkManager::~NetworkManager() = default;

void NetworkManager::upload(const std::vector<const Event*>& events, Completion completion) {
    auto data = encodeBatch(events);
    if (!data)
        return;
    // Queued work holds the manager weakly, so it does not prolong its life. This needs a manager
    // owned by a shared_ptr; otherwise lock() fails and nothing is sent.
    std::weak_ptr<NetworkManager> weak = weak_from_this();
    requestQueue_.async([weak, data = std::move(*data), completion = std::move(completion)]() mutable {
        auto self = weak.lock();
        if (!self)
            return;
        if (completion)
            ++self->completeCount_;
        self->upload(std::move(data), self->config_->retryTime.load(), std::move(completion));
    });
}

void NetworkManager::upload(std::string data, std::int64_t retriesLeft, Completion completion) {
    // The body is encoded afresh from the decoded events, which also checks batches that came from
    // the stored file. The original text travels on unchanged, since it is the key under which the
    // batch is kept.
    auto events = decodeBatch(data);
    std::optional<std::string> body = events ? encodeBatch(*events) : std::nullopt;
    if (!body) {
        keep(data);
        return;
    }
    send(std::move(data), std::move(*body), retriesLeft, std::move(completion));
}

void NetworkManager::send(std::string data, std::string body, std::int64_t retriesLeft, Completion completion) {
    const auto& plugins = provider();
    MorvithRequestAPI target{std::move(body)};
    std::weak_ptr<NetworkManager> weak = weak_from_this();
    // The callback owns copies of the plug-in list and the target, so the plug-ins still see the
    // outcome when the manager is gone; only the bookkeeping in handle() is then skipped.
    auto finish = [weak, plugins, target, data = std::move(data), retriesLeft,
                   completion = std::move(completion)](const TransportResult& result) {
        for (const auto& plugin : plugins)
            plugin->didReceive(result, target);
        if (auto self = weak.lock())
            self->handle(result, data, retriesLeft, completion);
    };

    auto request = target.makeRequest(*config_);
    if (!request) {
        // Queued instead of called here, so this failure arrives the way a transport result does,
        // after send() has returned. It then counts as a transport failure and is kept and
        // retried.
        requestQueue_.async([finish = std::move(finish)] { finish(TransportResult(cannotPrepare())); });
        return;
    }
    // Each plug-in receives the request as the one before it left it, so the order of the list
    // matters.
    for (const auto& plugin : plugins)
        *request = plugin->prepare(std::move(*request), target);
    transport_->send(std::move(*request), requestQueue_, std::move(finish));
}

void NetworkManager::handle(const TransportResult& result, const std::string& data, std::int64_t retriesLeft,
                            const Completion& completion) {
    if (const auto* response = std::get_if<Response>(&result)) {
        if (completion)
            --completeCount_;
        // A reply the service gave is final: only 200-399 counts as delivered, and the body is not read further.
        if (response->statusCode >= 200 && response->statusCode <= 399 && isValidUTF8(response->body))
            resendKept(retriesLeft, completion);
    } else {
        // Kept before the retry is scheduled, so the batch is among the data to store during the
        // whole delay. With retryTime 1 the first send carries 1 and the retry 0; a second failure
        // leaves the batch kept with no timer.
        keep(data);
        if (retriesLeft <= 0) {
            // The upload stops being counted only when no retry is left. While one is pending the
            // count stays above zero, which holds back the completion below.
            if (completion)
                --completeCount_;
        } else {
            std::weak_ptr<NetworkManager> weak = weak_from_this();
            requestQueue_.asyncAfter(config_->retryTimeInterval.load(), [weak, data, retriesLeft, completion] {
                auto self = weak.lock();
                if (!self)
                    return;
                bool wasKept = false;
                {
                    // Erasing under the lock decides who sends the batch: either this retry or
                    // resendKept() finds it in the set, not both.
                    std::lock_guard lock(self->mutex_);
                    wasKept = self->failToUploadLogsList_.erase(data) > 0;
                    if (wasKept)
                        self->reportKeptLocked();
                }
                // Not kept any more: a delivered batch has sent it again already.
                if (wasKept)
                    self->upload(data, retriesLeft - 1, completion);
            });
        }
    }
    if (completeCount_ == 0 && completion)
        completion();
}

void NetworkManager::keep(const std::string& data) {
    std::lock_guard lock(mutex_);
    if (failToUploadLogsList_.insert(data).second)
        reportKeptLocked();
}

// Empties the whole set onto the queue. The re-sent batches inherit the retries left to the
// delivered one, not a fresh count: after a delivery on the last retry they go out with 0.
void NetworkManager::resendKept(std::int64_t retriesLeft, const Completion& completion) {
    std::lock_guard lock(mutex_);
    if (failToUploadLogsList_.empty())
        return;
    std::weak_ptr<NetworkManager> weak = weak_from_this();
    while (!failToUploadLogsList_.empty()) {
        // Elements of a set are const in place; extracting the node allows the text to be moved
        // out instead of copied.
        auto node = failToUploadLogsList_.extract(failToUploadLogsList_.begin());
        requestQueue_.async([weak, data = std::move(node.value()), retriesLeft, completion]() mutable {
            auto self = weak.lock();
            if (!self)
                return;
            if (completion)
                ++self->completeCount_;
            self->upload(std::move(data), retriesLeft, completion);
        });
    }
    reportKeptLocked();
}

void NetworkManager::loadStoredLogs(CacheReadable& reader) {
    // The file is read before the lock is taken, so uploads are not held up by it. The set then
    // drops stored batches that are already kept.
    auto stored = reader.readStoredLogs();
    if (!stored)
        return;
    std::lock_guard lock(mutex_);
    for (auto& batch : *stored)
        failToUploadLogsList_.insert(std::move(batch));
    reportKeptLocked();
}

std::optional<std::vector<std::string>> NetworkManager::dataToCache() {
    std::lock_guard lock(mutex_);
    if (failToUploadLogsList_.empty())
        return std::nullopt;
    return std::vector<std::string>(failToUploadLogsList_.begin(), failToUploadLogsList_.end());
}

void NetworkManager::setCacheDataObserver(std::weak_ptr<CacheDataObserver> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
    // Reports at once, so a new observer learns of batches kept before it was registered.
    reportKeptLocked();
}

// The caller holds mutex_, and the observer runs under it: calling dataToCache() or
// setCacheDataObserver() from inside the callback would deadlock. No batches are reported as an
// absent value, not as an empty list.
void NetworkManager::reportKeptLocked() {
    auto observer = observer_.lock();
    if (!observer)
        return;
    std::optional<std::vector<std::string>> data;
    if (!failToUploadLogsList_.empty())
        data.emplace(failToUploadLogsList_.begin(), failToUploadLogsList_.end());
    observer->cacheDataDidChange(*this, data);
}

const std::vector<std::shared_ptr<RequestPlugin>>& NetworkManager::provider() {
    if (!plugins_) {
        auto plugins = config_->requestPlugins();
        std::string names = "[";
        for (size_t i = 0; i < plugins.size(); ++i)
            names += (i ? ", " : "") + (plugins[i] ? plugins[i]->name() : std::string("nil"));
        names += "]\n";
        std::fputs(names.c_str(), stdout);
        // Null entries show up as "nil" in the printed list but must go before the loops that call
        // each plug-in.
        std::erase(plugins, nullptr);
        // Coming after the configured plug-ins, this time-out replaces one they may have set. The
        // logger goes last so that it writes the request as finally prepared.
        plugins.push_back(timeoutPlugin());
        if (config_->logLevel.load() < DebugLevel::warning)
            plugins.push_back(loggerPlugin());
        plugins_ = std::move(plugins);
    }
    return *plugins_;
}

} // namespace Morvith

#pragma once

#include "MorvithSDK/CacheDelegates.h"
#include "MorvithSDK/Event.h"
#include "MorvithSDK/Request.h"
#include "Platform/DispatchQueue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Morvith {

class MorvithConfig;
class RequestPlugin;
struct MorvithRequestAPI;

// Sends batches to the event service. A batch that fails in transport is kept and sent again after
// retryTimeInterval, retryTime times; whatever is still kept when a later batch is delivered goes out again then;
// whatever is kept when the process dies is stored by the cache manager. A reply outside 200-399 drops the batch.
// All sending, replies, retries and re-sends run on the serial "requestQueue".
class NetworkManager final : public CacheDataDelegate, public std::enable_shared_from_this<NetworkManager> {
public:
    using Completion = std::function<void()>;

    NetworkManager(std::shared_ptr<MorvithConfig> config, std::shared_ptr<Transport> transport);
    ~NetworkManager() override;

    // Encodes the batch before it returns (the records may be recycled then) and queues the sending. An empty
    // completion is none.
    void upload(const std::vector<const Event*>& events, Completion completion);
    // Sends one encoded batch; runs on requestQueue.
    void upload(std::string data, std::int64_t retriesLeft, Completion completion);

    // Set-up: the batches an earlier run stored join the kept ones, to go out after the first delivery.
    void loadStoredLogs(CacheReadable& reader);

    [[nodiscard]] std::optional<std::vector<std::string>> dataToCache() override;
    void setCacheDataObserver(std::weak_ptr<CacheDataObserver> observer) override;

    [[nodiscard]] DispatchQueue& requestQueue() { return requestQueue_; }

private:
    void send(std::string data, std::string body, std::int64_t retriesLeft, Completion completion);
    void handle(const TransportResult& result, const std::string& data, std::int64_t retriesLeft,
                const Completion& completion);
    void keep(const std::string& data);
    void resendKept(std::int64_t retriesLeft, const Completion& completion);
    const std::vector<std::shared_ptr<RequestPlugin>>& provider();
    void reportKeptLocked();

    std::shared_ptr<MorvithConfig> config_;
    std::shared_ptr<Transport> transport_;
    DispatchQueue requestQueue_{"requestQueue"};
    // Built by the first upload, on requestQueue.
    std::optional<std::vector<std::shared_ptr<RequestPlugin>>> plugins_;

    std::mutex mutex_;
    std::set<std::string> failToUploadLogsList_;
    std::weak_ptr<CacheDataObserver> observer_;

    // Uploads in flight that carry a completion; requestQueue only.
    std::int64_t completeCount_ = 0;
};

} // namespace Morvith

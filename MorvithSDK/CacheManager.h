#pragma once

#include "MorvithSDK/CacheDelegates.h"
#include "Platform/FaultSnapshot.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Morvith {

// Keeps the uploader's kept batches and the pending events across a crash, a fault signal or a quit: stores the
// cache-data delegates' batches, in registration order, in one private property-list file, and reads them back
// (deleting the file) at the next set-up.
class CacheManager final : public CacheReadable,
                           public CrashDelegate,
                           public CacheDataObserver,
                           public std::enable_shared_from_this<CacheManager> {
public:
    explicit CacheManager(std::filesystem::path storedPath);

    [[nodiscard]] const std::filesystem::path& storedPath() const { return storedPath_; }

    // Registers the delegate and starts following its reports.
    void addCacheDelegate(std::shared_ptr<CacheDataDelegate> delegate);

    [[nodiscard]] std::optional<std::vector<std::string>> readStoredLogs() override;
    void storeLogs() override;
    void storeLogsFromFault() noexcept override;
    void cacheDataDidChange(const CacheDataDelegate& source,
                            const std::optional<std::vector<std::string>>& data) override;

private:
    void prepareSnapshotLocked();

    std::filesystem::path storedPath_;
    std::string faultPath_;
    std::string faultTemporaryPath_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<CacheDataDelegate>> cacheDelegates_;
    // The delegates' last reported batches as elements of the file, by registration order.
    std::vector<std::vector<std::string>> reported_;
    FaultSnapshot snapshot_;
};

} // namespace Morvith

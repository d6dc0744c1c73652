/*
 * Keeps batches by two routes that end in the same file. The orderly route, storeLogs, collects
 * from the delegates at the moment of the call. The fault route only writes a snapshot, because a
 * signal handler may neither lock nor allocate; cacheDataDidChange therefore rebuilds that
 * snapshot at each report.
 */
#include "MorvithSDK/CacheManager.h"

#include "MorvithSDK/StoredLogsFile.h"
#include "Platform/PrivateFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace Morvith {

// The fault paths are derived from the member storedPath_, not from the moved-from parameter, so
// storedPath_ has to stay declared before them.
CacheManager::CacheManager(std::filesystem::path storedPath)
    : storedPath_(std::move(storedPath)), faultPath_(storedPath_.string()),
      faultTemporaryPath_(FaultSnapshot::temporaryPathFor(storedPath_)) {
    if (storedPath_.has_parent_path())
        (void)PrivateFile::createFolder(storedPath_.parent_path());
}

void CacheManager::addCacheDelegate(std::shared_ptr<CacheDataDelegate> delegate) {
    if (!delegate)
        return;
    {
        std::lock_guard lock(mutex_);
        cacheDelegates_.push_back(delegate);
        // Keeps reported_ parallel to cacheDelegates_: index i in both belongs to the same
        // delegate.
        reported_.emplace_back();
    }
    // Called after mutex_ is released, because a delegate may report from inside this call, as
    // LogManager does, and cacheDataDidChange locks mutex_ itself.
    delegate->setCacheDataObserver(weak_from_this());
}

std::optional<std::vector<std::string>> CacheManager::readStoredLogs() {
    std::error_code error;
    if (!std::filesystem::exists(storedPath_, error))
        return std::nullopt;
    std::ifstream in(storedPath_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto batches = in ? StoredLogsFile::decode(text.str()) : std::nullopt;
    // Removed even when decoding failed, so an unreadable file is not tried again at the next
    // start.
    std::filesystem::remove(storedPath_, error);
    return batches;
}

void CacheManager::storeLogs() {
    std::vector<std::shared_ptr<CacheDataDelegate>> delegates;
    {
        std::lock_guard lock(mutex_);
        // The delegates are asked from a copy, without mutex_. LogManager reports while holding
        // its own lock and then takes this one; calling dataToCache() under mutex_ would take the
        // two in the opposite order and could deadlock.
        delegates = cacheDelegates_;
    }
    std::vector<std::string> cacheData;
    for (const auto& delegate : delegates) {
        if (auto data = delegate->dataToCache())
            cacheData.insert(cacheData.end(), data->begin(), data->end());
    }
    if (!cacheData.empty())
        (void)PrivateFile::write(storedPath_, StoredLogsFile::encode(cacheData));
}

void CacheManager::storeLogsFromFault() noexcept {
    (void)snapshot_.write();
}

void CacheManager::cacheDataDidChange(const CacheDataDelegate& source,
                                      const std::optional<std::vector<std::string>>& data) {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < cacheDelegates_.size(); ++i) {
        if (cacheDelegates_[i].get() == &source) {
            auto& elements = reported_[i];
            elements.clear();
            if (data)
                for (const auto& batch : *data)
                    elements.push_back(StoredLogsFile::element(batch));
            prepareSnapshotLocked();
            return;
        }
    }
}

void CacheManager::prepareSnapshotLocked() {
    std::vector<const std::string*> elements;
    for (const auto& reported : reported_)
        for (const auto& element : reported)
            elements.push_back(&element);
    if (elements.empty())
        snapshot_.clear();
    else
        snapshot_.prepare(faultPath_, faultTemporaryPath_, StoredLogsFile::encodeElements(elements));
}

} // namespace Morvith

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Morvith {

class CacheDataObserver;

// A component whose data is stored when the process dies: each element is one batch (a JSON array of events).
class CacheDataDelegate {
public:
    virtual ~CacheDataDelegate() = default;
    // What the delegate wants stored now; nothing when it holds nothing.
    [[nodiscard]] virtual std::optional<std::vector<std::string>> dataToCache() = 0;
    // Where the delegate reports each change of that data, so that a fault can store it without asking.
    virtual void setCacheDataObserver(std::weak_ptr<CacheDataObserver> observer) = 0;
};

class CacheDataObserver {
public:
    virtual ~CacheDataObserver() = default;
    virtual void cacheDataDidChange(const CacheDataDelegate& source,
                                    const std::optional<std::vector<std::string>>& data) = 0;
};

// Reads back the batches stored by an earlier run.
class CacheReadable {
public:
    virtual ~CacheReadable() = default;
    [[nodiscard]] virtual std::optional<std::vector<std::string>> readStoredLogs() = 0;
};

// Stores the delegates' data now.
class CrashDelegate {
public:
    virtual ~CrashDelegate() = default;
    // On an orderly quit: asks every delegate afresh and writes the file.
    virtual void storeLogs() = 0;
    // From a fault handler: writes what was prepared from the delegates' last reports. Async-signal-safe.
    virtual void storeLogsFromFault() noexcept = 0;
};

} // namespace Morvith

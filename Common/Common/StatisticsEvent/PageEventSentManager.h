#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class KeyValueStore;

// The daily limits of page views and reported events, with their counters, in two key-value stores. A limit of
// -1 is unlimited; N counts at most N reports a calendar day, though the first report of a day always passes. A
// page without a limit is blocked, an event without one is not.
class PageEventSentManager final {
public:
    static constexpr const char* kPageStoreID = "PageEventSentManagerData";
    static constexpr const char* kReportStoreID = "ReportEventSentManagerData";

    [[nodiscard]] static PageEventSentManager& shared();
    // Starts over (stores reopened on next use, default limits): tests only.
    static void resetSharedForTesting();

    // Adopts the limits stored by an earlier run, then asks the service for new ones; a failed request changes
    // nothing.
    void refreshConfig();
    // Step one of refreshConfig(): the stored limits, where they read as a map of names to integers.
    void loadStoredConfig();
    void saveConfig(const std::map<std::string, std::int64_t>& info);
    void saveReportConfig(const std::map<std::string, std::int64_t>& info);

    [[nodiscard]] bool canSendPage(std::string_view title);
    [[nodiscard]] bool canSendEvent(std::string_view eventId);
    enum class Store { page, report };
    void increaseCount(std::string_view key, Store store);

    [[nodiscard]] std::map<std::string, std::int64_t> currentPageConfig() const;
    [[nodiscard]] std::map<std::string, std::int64_t> currentReportConfig() const;

    // A report's test and count happen under this lock, so reports from several threads never interleave.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> lockReports() { return std::unique_lock(reportMutex_); }

private:
    PageEventSentManager() = default;
    [[nodiscard]] std::shared_ptr<KeyValueStore> store(Store which);
    [[nodiscard]] bool canSend(std::string_view name, std::int64_t limit, Store which);
    void save(const std::map<std::string, std::int64_t>& info, Store which);

    std::recursive_mutex reportMutex_;
    mutable std::mutex mutex_;
    bool opened_[2] = {false, false};
    std::shared_ptr<KeyValueStore> stores_[2];
    std::map<std::string, std::int64_t> currentPageConfig_{{"home", 1}};
    std::map<std::string, std::int64_t> currentReportConfig_;
};

#include "Resources/LocalizedTable.h"

#include "Platform/DiagnosticLog.h"
#include "Resources/TextFormatter.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <shared_mutex>

// Defined by the generated Localizable.cpp, sorted by key.
extern const LocalizedEntry kLocalizableEntries[];
extern const std::size_t kLocalizableEntryCount;

namespace {

struct Hooks {
    std::shared_mutex mutex;
    LocalizedTable::LanguageLookup language;
    LocalizedTable::MissingKeyReporter reporter;
    std::mutex reportedMutex;
    std::set<std::string, std::less<>> reported;
};

Hooks& hooks() {
    static Hooks instance;
    return instance;
}

void reportMissing(std::string_view key) {
    auto& h = hooks();
    {
        std::lock_guard lock(h.reportedMutex);
        if (!h.reported.emplace(key).second) {
            return;
        }
    }
    LocalizedTable::MissingKeyReporter reporter;
    {
        std::shared_lock lock(h.mutex);
        reporter = h.reporter;
    }
    if (reporter) {
        reporter(key);
    } else {
        diagnosticLog(DiagnosticLevel::warning,
                      "Localizable: no text for the key \"" + std::string(key) + "\"; showing the key");
    }
}

} // namespace

std::span<const LocalizedEntry> LocalizedTable::builtInEntries() {
    return {kLocalizableEntries, kLocalizableEntryCount};
}

std::optional<std::string_view> LocalizedTable::builtInText(std::string_view key) {
    const auto entries = builtInEntries();
    const auto it = std::lower_bound(entries.begin(), entries.end(), key,
                                     [](const LocalizedEntry& entry, std::string_view k) { return entry.key < k; });
    if (it == entries.end() || it->key != key) {
        return std::nullopt;
    }
    return it->text;
}

std::string LocalizedTable::text(std::string_view key) {
    LanguageLookup language;
    {
        std::shared_lock lock(hooks().mutex);
        language = hooks().language;
    }
    if (language) {
        if (auto found = language(key)) {
            return std::move(*found);
        }
    }
    if (auto builtIn = builtInText(key)) {
        return std::string(*builtIn);
    }
    reportMissing(key);
    return std::string(key);
}

std::string LocalizedTable::formatted(std::string_view key) {
    return formatText(text(key));
}

std::string LocalizedTable::formatted(std::string_view key, std::string_view argument) {
    return formatText(text(key), argument);
}

void LocalizedTable::setLanguageLookup(LanguageLookup lookup) {
    std::unique_lock lock(hooks().mutex);
    hooks().language = std::move(lookup);
}

void LocalizedTable::setMissingKeyReporter(MissingKeyReporter reporter) {
    std::unique_lock lock(hooks().mutex);
    hooks().reporter = std::move(reporter);
}

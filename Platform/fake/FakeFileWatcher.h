#pragma once

#include "Platform/FileWatcher.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A watcher that reports only what a test tells it, on the test's thread.
class FakeFileWatcher final : public FileWatcher {
public:
    bool startWatching(const void* owner, const std::vector<std::string>& paths,
                       const std::vector<std::string>& excluded, Handler handler) override {
        std::lock_guard lock(mutex_);
        if (watches_.count(owner) > 0)
            return false;
        watches_[owner] = Watch{paths, excluded, std::move(handler)};
        ++starts;
        return true;
    }
    void stopWatching(const void* owner) override {
        std::lock_guard lock(mutex_);
        watches_.erase(owner);
    }
    [[nodiscard]] bool isWatching(const void* owner) const override {
        std::lock_guard lock(mutex_);
        return watches_.count(owner) > 0;
    }

    bool watchReads(const void* owner, const std::string& file, std::function<void()> handler) override {
        std::lock_guard lock(mutex_);
        reads_[owner] = ReadWatch{file, std::move(handler)};
        return true;
    }
    void stopWatchingReads(const void* owner) override {
        std::lock_guard lock(mutex_);
        reads_.erase(owner);
    }
    // Another program read `file`: every read watch of it hears so.
    void read(const std::string& file) {
        std::vector<std::function<void()>> handlers;
        {
            std::lock_guard lock(mutex_);
            for (const auto& [owner, watch] : reads_) {
                if (watch.file == file)
                    handlers.push_back(watch.handler);
            }
        }
        for (const auto& handler : handlers)
            handler();
    }

    // Hands the event to every watch.
    void emit(const FileWatchEvent& event) {
        std::vector<Handler> handlers;
        {
            std::lock_guard lock(mutex_);
            for (const auto& [owner, watch] : watches_)
                handlers.push_back(watch.handler);
        }
        for (const auto& handler : handlers)
            handler(event);
    }
    void created(const std::string& path) { emit(FileWatchEvent{path, true, true}); }
    [[nodiscard]] std::vector<std::string> watchedPaths() const {
        std::lock_guard lock(mutex_);
        return watches_.empty() ? std::vector<std::string>{} : watches_.begin()->second.paths;
    }
    [[nodiscard]] size_t watchCount() const {
        std::lock_guard lock(mutex_);
        return watches_.size();
    }

    int starts = 0;

private:
    struct Watch {
        std::vector<std::string> paths;
        std::vector<std::string> excluded;
        Handler handler;
    };
    struct ReadWatch {
        std::string file;
        std::function<void()> handler;
    };
    mutable std::mutex mutex_;
    std::map<const void*, Watch> watches_;
    std::map<const void*, ReadWatch> reads_;
};

#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// What a fault handler writes to disk. A handler may not allocate, lock or encode, so the owner prepares the
// file's whole contents, and where they go, every time they change; the handler only writes what was prepared
// last. Must outlive every handler that may use it (owners keep it for the life of the process).
class FaultSnapshot final {
public:
    FaultSnapshot() = default;
    ~FaultSnapshot();
    FaultSnapshot(const FaultSnapshot&) = delete;
    FaultSnapshot& operator=(const FaultSnapshot&) = delete;

    // The next write puts `contents` into a private file at `path`. Safe from any thread.
    void prepare(const std::filesystem::path& path, std::string contents);
    // The same with the temporary file named already (temporaryPathFor(path)), for owners that prepare often.
    void prepare(std::string path, std::string temporaryPath, std::string contents);
    // Where a write puts the contents before they replace the file.
    [[nodiscard]] static std::string temporaryPathFor(const std::filesystem::path& path);
    // The next write writes nothing.
    void clear();

    // Async-signal-safe. False when nothing was prepared or the file could not be written.
    bool write() const noexcept;

private:
    struct Prepared {
        std::string path;
        std::string temporaryPath;
        std::string contents;
    };
    void publish(Prepared* next);

    std::mutex mutex_;
    std::atomic<Prepared*> current_{nullptr};
    // Handlers inside write(); replaced contents are freed only while none is.
    mutable std::atomic<int> writers_{0};
    std::vector<std::unique_ptr<Prepared>> retired_;
    static_assert(std::atomic<Prepared*>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
};

#pragma once

#include <unistd.h>
#include <utility>

// Owns one open file descriptor; a negative value holds nothing (or carries -errno of a failed open).
class FileTransferFileHandle final {
public:
    FileTransferFileHandle() = default;
    explicit FileTransferFileHandle(int fd) : fd_(fd) {}
    FileTransferFileHandle(FileTransferFileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileTransferFileHandle& operator=(FileTransferFileHandle&& other) noexcept {
        if (this != &other)
            reset(std::exchange(other.fd_, -1));
        return *this;
    }
    FileTransferFileHandle(const FileTransferFileHandle&) = delete;
    FileTransferFileHandle& operator=(const FileTransferFileHandle&) = delete;
    ~FileTransferFileHandle() { reset(); }

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // -errno of the failed open, 0 when open.
    [[nodiscard]] int error() const { return fd_ < 0 ? fd_ : 0; }
    void reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

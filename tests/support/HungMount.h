#pragma once

// A folder that hangs like a network mount whose server went away: a FUSE mount whose server answers the kernel's
// start-up and then nothing. Whatever enters the folder (a listing, a stat below it) waits in the kernel until
// release() ends the connection, when every waiting call fails. Mounting needs /dev/fuse and the right to mount;
// without them ok() is false and the caller skips.

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <linux/fuse.h>
#include <poll.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

class HungMount final {
public:
    explicit HungMount(std::filesystem::path at) : path_(std::move(at)) {
        std::error_code error;
        std::filesystem::create_directories(path_, error);
        fd_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fd_ < 0)
            return;
        const std::string options = "fd=" + std::to_string(fd_) +
                                    ",rootmode=40000,user_id=" + std::to_string(::getuid()) +
                                    ",group_id=" + std::to_string(::getgid());
        if (::mount("velkor-hung", path_.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        mounted_ = true;
        ok_ = answerStart();
    }
    ~HungMount() {
        release();
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
        std::error_code error;
        std::filesystem::remove(path_, error);
    }
    HungMount(const HungMount&) = delete;
    HungMount& operator=(const HungMount&) = delete;

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // True once a caller waits inside the mount: its request arrived and stays unanswered. Does not block.
    [[nodiscard]] bool entered() {
        if (fd_ < 0)
            return false;
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, 0) != 1)
            return false;
        return ::read(fd_, buffer_.data(), buffer_.size()) > 0;
    }

    // The server goes: calls waiting inside fail, and later ones fail at once.
    void release() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    // The kernel's first request is its start-up; answered, it lets callers in, whose requests then wait.
    bool answerStart() {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got < ssize_t(sizeof(fuse_in_header) + sizeof(fuse_init_in)))
            return false;
        const auto* header = reinterpret_cast<const fuse_in_header*>(buffer_.data());
        const auto* start = reinterpret_cast<const fuse_init_in*>(buffer_.data() + sizeof(fuse_in_header));
        if (header->opcode != uint32_t(FUSE_INIT))
            return false;
        struct {
            fuse_out_header header;
            fuse_init_out init;
        } reply{};
        reply.header.len = sizeof reply;
        reply.header.unique = header->unique;
        reply.init.major = FUSE_KERNEL_VERSION;
        reply.init.minor = std::min<uint32_t>(start->minor, FUSE_KERNEL_MINOR_VERSION);
        reply.init.max_readahead = start->max_readahead;
        reply.init.max_write = 4096;
        return ::write(fd_, &reply, sizeof reply) == ssize_t(sizeof reply);
    }

    std::filesystem::path path_;
    int fd_ = -1;
    bool mounted_ = false;
    bool ok_ = false;
    std::vector<char> buffer_ = std::vector<char>(256 * 1024);
};

#include "tests/support/MountGuard.h"

// Ends the mount's connection when the guarded call has not returned after a generous while.
class HungMountGuard final : public MountGuard {
public:
    explicit HungMountGuard(HungMount& mount) : MountGuard([&mount] { mount.release(); }) {}
};

#pragma once

#include "Common/Tools/SystemCrashDelegate.h"

#include <atomic>
#include <cstdint>

// The part of a session that must run when the process dies: it runs on the crash monitor's thread, so it only
// asks the bridge to disconnect and leave the engine room of the last handle, and touches nothing else.
class ConnectManagerCrashCleanUp final : public SystemCrashDelegate {
public:
    void setHandle(uint64_t handle) { handle_.store(handle); }
    [[nodiscard]] uint64_t handle() const { return handle_.load(); }
    void whenCrashDidCatched() override;

private:
    std::atomic<uint64_t> handle_{0};
};

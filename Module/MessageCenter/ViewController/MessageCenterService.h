#pragma once

#include "Platform/Error.h"
#include "Platform/Promise.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

// The unread-message count of the signed-in account. Every new count is announced with
// "messageCenterUnreadMessageChange" on the default notification centre. Main thread only.
class MessageCenterService final {
public:
    using Summary = std::map<std::string, std::uint32_t>;
    using Completion = std::function<void(std::optional<Error> error, std::optional<std::uint32_t> count)>;
    // The summary request; the service's by default.
    using SummaryFetch = std::function<Promise<Summary>()>;

    static constexpr const char* kUnreadCountKey = "no_read_num";

    explicit MessageCenterService(SummaryFetch fetch = {});

    [[nodiscard]] static MessageCenterService& shared();
    // The home connection's "message_center_user_push" asks the shared service for a new count.
    static void connectHomePush();

    // One request per call. A reply without the count changes nothing and calls nobody.
    void fetchUnreadCount(Completion completion = {});

    [[nodiscard]] std::uint32_t unreadMessageNunber() const { return *unreadMessageNunber_; }

private:
    SummaryFetch fetch_;
    // Shared with replies still in flight, which may outlive a test's instance.
    std::shared_ptr<std::uint32_t> unreadMessageNunber_ = std::make_shared<std::uint32_t>(0);
};

/*
 * Fetches the unread count through a replaceable request, stores it, then tells the caller and
 * after that the notification centre. A home push, once connected, runs the same fetch on the
 * shared service without a completion. The reply handler holds the count weakly, so a successful
 * reply that arrives after its service is gone is dropped.
 */
#include "Module/MessageCenter/ViewController/MessageCenterService.h"

#include "Common/Helper/NotificationNames.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Module/Room/HomePushActions.h"
#include "Platform/NotificationCenter.h"

namespace {

Promise<MessageCenterService::Summary> requestSummary() {
    return makeAPIRequest<DataResponse<MessageCenterService::Summary>>(API::getUnreadMessage())
        .map([](const DataResponse<MessageCenterService::Summary>& reply) { return reply.data; });
}

} // namespace

MessageCenterService::MessageCenterService(SummaryFetch fetch)
    : fetch_(fetch ? std::move(fetch) : SummaryFetch(requestSummary)) {}

MessageCenterService& MessageCenterService::shared() {
    static auto* service = new MessageCenterService();
    return *service;
}

void MessageCenterService::connectHomePush() {
    HomePushActions::shared().fetchUnreadCount = [] { shared().fetchUnreadCount(); };
}

void MessageCenterService::fetchUnreadCount(Completion completion) {
    std::weak_ptr<std::uint32_t> stored = unreadMessageNunber_;
    (void)fetch_()
        .done([stored, completion](const Summary& summary) {
            auto found = summary.find(kUnreadCountKey);
            auto count = stored.lock();
            if (found == summary.end() || !count)
                return;
            *count = found->second;
            // The count is stored by now, so a completion that reads it from the service gets the
            // new value.
            if (completion)
                completion(std::nullopt, found->second);
            // Posted even when the new count equals the old one.
            NotificationCenter::defaultCenter().post(NotificationName::messageCenterUnreadMessageChange);
        })
        .catchError([completion](const Error& error) {
            // A failure keeps the last count and posts nothing.
            if (completion)
                completion(error, std::nullopt);
        });
}

#include "Module/MessageCenter/ViewController/BaseWebScriptBridge.h"

#include "Common/Log/Log.h"
#include "Common/Storage/Network/API.h"
#include "Common/Storage/Network/APIRequest.h"
#include "Common/Storage/Network/DataResponse.h"
#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/Network/Response/WebViewTicketResponse.h"
#include "Common/Tools/JsonValue.h"
#include "Dravin/WebURL.h"
#include "Module/MessageCenter/ViewController/DeepLinkHandler.h"
#include "Module/MessageCenter/ViewController/MessageCenterService.h"
#include "Platform/Pasteboard.h"

#include <array>

namespace {

using ApiName = BaseWebScriptBridge::ApiName;
using ErrorCode = BaseWebScriptBridge::ErrorCode;

constexpr std::array<std::pair<std::string_view, ApiName>, 7> kNames{{
    {"getTicket", ApiName::getTicket},
    {"getHeaderParams", ApiName::getHeaderParams},
    {"onHandleUri", ApiName::onHandleUri},
    {"onClose", ApiName::onClose},
    {"onCopy", ApiName::onCopy},
    {"syncClientStatus", ApiName::syncClientStatus},
    {"setNavConfig", ApiName::setNavConfig},
}};

std::string errorAnswer(ErrorCode code, std::string msg) {
    return BaseWebScriptBridge::CustomError{code, std::move(msg)}.text();
}
std::string invalidParams() {
    return errorAnswer(ErrorCode::invalidParams, "invalid params");
}

std::string success(std::optional<std::pair<std::string, JsonValue>> member = std::nullopt) {
    json::Writer writer;
    writer.startObject();
    writer.key("code");
    writer.integer(0);
    if (member) {
        writer.key(member->first);
        member->second.write(writer);
    }
    writer.endObject();
    return writer.take();
}

// The parameters as an object of string keys; nothing when missing, not JSON or not an object.
std::optional<JsonValue::Object> parameters(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    return toDictionary(*text);
}

const std::string* textMember(const std::optional<JsonValue::Object>& object, std::string_view name) {
    if (!object)
        return nullptr;
    auto found = object->find(name);
    return found == object->end() ? nullptr : found->second.string();
}

Promise<std::string> requestWebLoginTicket() {
    return makeAPIRequest<DataResponse<WebViewTicketResponse>>(API::getWebLoginTicket())
        .map([](const DataResponse<WebViewTicketResponse>& reply) { return reply.data.ticket; });
}

} // namespace

std::string BaseWebScriptBridge::CustomError::text() const {
    json::Writer writer;
    writer.startObject();
    writer.key("code");
    writer.integer(static_cast<int>(code));
    writer.key("msg");
    writer.string(msg);
    writer.endObject();
    if (writer.failure())
        return "{}";
    return writer.take();
}

BaseWebScriptBridge::BaseWebScriptBridge(BaseWebBridgeHost host, TicketRequest ticket, std::string ticketPage)
    : host_(std::move(host)), ticket_(ticket ? std::move(ticket) : TicketRequest(requestWebLoginTicket)),
      ticketPage_(ticketPage.empty() ? Environment::messageCenterURL() : std::move(ticketPage)) {}

std::optional<BaseWebScriptBridge::ApiName> BaseWebScriptBridge::apiName(std::string_view prompt) {
    for (const auto& [name, api] : kNames)
        if (name == prompt)
            return api;
    return std::nullopt;
}

bool BaseWebScriptBridge::sameOrigin(std::string_view frameOrigin, std::string_view pageURL) {
    auto frame = Dravin::WebURL::parse(frameOrigin);
    auto page = Dravin::WebURL::parse(pageURL);
    return frame && page && frame->host() && !frame->host()->empty() && frame->sameOrigin(*page);
}

void BaseWebScriptBridge::handleBridgeCall(std::string_view frameOrigin, std::string_view pageURL,
                                           std::string_view prompt, const std::optional<std::string>& params,
                                           const Completion& completion) {
    const auto api = apiName(prompt);
    if (!api || !sameOrigin(frameOrigin, pageURL)) {
        completion(errorAnswer(ErrorCode::unsupportedApi, "unsupported api"));
        return;
    }
    Log::debug("BaseWebView bridge: " + std::string(prompt) + " " + params.value_or(""));
    switch (*api) {
    case ApiName::getTicket:
        // The ticket signs the user in to a web page: only the service's own pages get one, whatever page the
        // host was asked to show.
        if (!sameOrigin(frameOrigin, ticketPage_)) {
            completion(errorAnswer(ErrorCode::unsupportedApi, "unsupported api"));
            return;
        }
        requestTicket(completion);
        return;
    case ApiName::getHeaderParams: {
        JsonValue::Object headers;
        for (const auto& [name, value] : API::headers())
            headers.emplace(name, value);
        completion(success(std::pair{std::string("headers"), JsonValue(std::move(headers))}));
        return;
    }
    case ApiName::onHandleUri: {
        const auto object = parameters(params);
        const auto* uri = textMember(object, "uri");
        // The handler takes the link apart itself: a text that is no link gives no success either.
        if (!uri) {
            completion(invalidParams());
            return;
        }
        const auto result = DeepLinkHandler::handle(*uri);
        if (result != DeepLinkResult::success) {
            Log::debug("BaseWebView deep link result " + std::to_string(static_cast<int>(result)));
            completion(invalidParams());
            return;
        }
        completion(success());
        return;
    }
    case ApiName::onClose:
        if (host_.closeWindow)
            host_.closeWindow();
        completion(std::nullopt);
        return;
    case ApiName::onCopy: {
        const auto object = parameters(params);
        const auto* text = textMember(object, "text");
        if (!text) {
            completion(invalidParams());
            return;
        }
        if (auto pasteboard = Pasteboard::general())
            pasteboard->writeItems({PasteboardItem{{{std::string(PasteboardType::utf8PlainText), *text}}}});
        completion(success());
        return;
    }
    case ApiName::syncClientStatus: {
        const auto object = parameters(params);
        const auto* status = textMember(object, "status");
        if (status && *status == "refreshMessageStatus")
            MessageCenterService::shared().fetchUnreadCount();
        completion(success());
        return;
    }
    case ApiName::setNavConfig:
        completion(setNavConfig(params));
        return;
    }
}

BaseWebScriptBridge::Answer BaseWebScriptBridge::setNavConfig(const std::optional<std::string>& params) {
    const auto object = parameters(params);
    if (const auto* title = textMember(object, "title");
        title && host_.needObserveWebviewTitle && host_.needObserveWebviewTitle() && host_.setTitle)
        host_.setTitle(*title);
    const auto icons = object ? object->find("right_icon") : JsonValue::Object::const_iterator{};
    const auto* list = object && icons != object->end() ? icons->second.array() : nullptr;
    if (!list)
        return success();
    std::vector<std::string> names;
    for (const auto& item : *list) {
        if (!item.string())
            return success();
        names.push_back(*item.string());
    }
    if (names.empty()) {
        if (host_.trimToolbarItems)
            host_.trimToolbarItems();
        return success();
    }
    if (names.front() != kMarkAllMessagesAsRead)
        return invalidParams();
    const std::string item(kMarkAllMessagesAsRead);
    if (host_.insertToolbarItem && !(host_.toolbarHasItem && host_.toolbarHasItem(item)))
        host_.insertToolbarItem(item);
    return success();
}

void BaseWebScriptBridge::requestTicket(const Completion& completion) {
    (void)ticket_()
        .done([completion](const std::string& ticket) {
            completion(success(std::pair{std::string("ticket"), JsonValue(ticket)}));
        })
        .catchError(
            [completion](const Error& error) { completion(errorAnswer(ErrorCode::unknown, error.description())); });
}

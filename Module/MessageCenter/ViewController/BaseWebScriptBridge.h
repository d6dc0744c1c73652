#pragma once

#include "Platform/Promise.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the bridge changes in the page host around it.
struct BaseWebBridgeHost {
    // The window that shows the page closes.
    std::function<void()> closeWindow;
    // setNavConfig's "title"; asked only when the host follows the page's title.
    std::function<void(const std::string& title)> setTitle;
    // Whether the host follows the page's title, asked at each call.
    std::function<bool()> needObserveWebviewTitle;
    // The toolbar: drop the optional last item, ask for an item, add one at the end.
    std::function<void()> trimToolbarItems;
    std::function<bool(const std::string& identifier)> toolbarHasItem;
    std::function<void(const std::string& identifier)> insertToolbarItem;
};

// The hosted page's native interface: the page calls prompt(name, JSON parameters) and gets a JSON text back, or
// null. Served only to frames of the loaded page's own origin, so the bearer token and tickets reach no other
// site. Main thread only.
class BaseWebScriptBridge final {
public:
    enum class ApiName { getTicket, getHeaderParams, onHandleUri, onClose, onCopy, syncClientStatus, setNavConfig };
    enum class ErrorCode : int {
        none = 0,
        unknown = -100,
        invalidParams = -1001,
        unsupportedApi = -1002,
        paymentFailed = -1003,
    };
    struct CustomError {
        ErrorCode code = ErrorCode::unknown;
        std::string msg;
        // {"code":…,"msg":…}.
        [[nodiscard]] std::string text() const;
    };
    using Answer = std::optional<std::string>;
    using Completion = std::function<void(const Answer& answer)>;
    using TicketRequest = std::function<Promise<std::string>()>;

    static constexpr std::string_view kMarkAllMessagesAsRead = "markAllMessagesAsRead";

    // Tickets go only to frames of `ticketPage`'s origin, the service's own web host (the message centre's page
    // when none is given).
    explicit BaseWebScriptBridge(BaseWebBridgeHost host, TicketRequest ticket = {}, std::string ticketPage = {});

    // The prompt() texts whose answer comes after the page's call (the host lets the page wait for them).
    [[nodiscard]] static std::vector<std::string> answeredLater() { return {"getTicket"}; }

    [[nodiscard]] static std::optional<ApiName> apiName(std::string_view prompt);
    // Scheme, host and port alike.
    [[nodiscard]] static bool sameOrigin(std::string_view frameOrigin, std::string_view pageURL);

    // One prompt() of the page. The completion runs once: at once, or for getTicket when the request settles.
    void handleBridgeCall(std::string_view frameOrigin, std::string_view pageURL, std::string_view prompt,
                          const std::optional<std::string>& params, const Completion& completion);

private:
    [[nodiscard]] Answer setNavConfig(const std::optional<std::string>& params);
    void requestTicket(const Completion& completion);

    BaseWebBridgeHost host_;
    TicketRequest ticket_;
    std::string ticketPage_;
};

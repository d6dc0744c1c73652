#pragma once

#include "Common/Tools/JsonValue.h"
#include "Dravin/WebURL.h"
#include "Quillet/FeedbackPortalController.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Quillet {

// The page's way into the program: six named messages whose JSON bodies carry arguments and the names of the
// page's functions to call back. Answers are scripts evaluated in the page. Owned by its portal controller, which
// outlives it; replies that arrive after it is gone are dropped.
class FeedbackScriptBridge final : public std::enable_shared_from_this<FeedbackScriptBridge> {
public:
    static constexpr std::array<std::string_view, 6> kMessageNames = {
        "get_token", "get_dv_urls", "event_call_back", "show_native_page", "get_client_extra_info", "download_file"};

    explicit FeedbackScriptBridge(FeedbackPortalController& controller);

    // The page the portal requested; messages are answered only for frames of its https origin.
    void setPageURL(std::optional<std::string> url);

    // One message of the page. `body` is absent when the page posted something other than text.
    void receive(const std::string& frameOrigin, const std::string& name, const std::optional<std::string>& body);

    // A script string literal in the given quote: nothing from outside can end it or change the script.
    [[nodiscard]] static std::string literal(std::string_view text, char quote);
    // Names of page functions are dotted script identifiers ("onToken", "bridge.cb").
    [[nodiscard]] static bool isCallbackName(std::string_view name);
    [[nodiscard]] static std::string call(const std::string& callback, const std::string& arguments);
    // Compact JSON as the page has always received it.
    [[nodiscard]] static std::string jsonText(const JsonValue& value);

private:
    void getToken(const JsonValue::Object& args);
    void getDvUrls(const JsonValue::Object& args);
    void uploadMedia(const std::string& onSuccess, const std::string& onError);
    void uploadLogs(const std::string& onSuccess, const std::string& onError);
    void eventCallBack(const JsonValue::Object& args);
    void showNativePage(const JsonValue::Object& args);
    void getClientExtraInfo(const JsonValue::Object& args);
    void downloadFile(const JsonValue::Object& args);

    void reply(const std::string& script);

    FeedbackPortalController& controller_;
    std::optional<Dravin::WebURL> pageURL_;
};

} // namespace Quillet

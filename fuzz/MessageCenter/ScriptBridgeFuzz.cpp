#include "Module/MessageCenter/ViewController/BaseWebScriptBridge.h"
#include "Platform/Promise.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A page's prompt(): the first line names the operation, the rest is its parameter text. Whatever the page
// sends, each call is answered exactly once.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto line = input.find('\n');
    const std::string name(input.substr(0, line));
    const std::string params(line == std::string_view::npos ? std::string_view() : input.substr(line + 1));
    // These two reach the service; their parameters are read as every other operation's are.
    if (name == "getTicket" || name == "syncClientStatus")
        return 0;
    BaseWebBridgeHost host;
    host.needObserveWebviewTitle = [] { return true; };
    host.setTitle = [](const std::string&) {};
    host.trimToolbarItems = [] {};
    host.toolbarHasItem = [](const std::string&) { return false; };
    host.insertToolbarItem = [](const std::string&) {};
    host.closeWindow = [] {};
    BaseWebScriptBridge bridge(host, [] { return Promise<std::string>::fulfilled("ticket"); });
    int answers = 0;
    bridge.handleBridgeCall("https://127.0.0.1:18443", "https://127.0.0.1:18443/message-center", name, params,
                            [&answers](const BaseWebScriptBridge::Answer&) { ++answers; });
    if (answers != 1)
        __builtin_trap();
    return 0;
}

#include "Module/MessageCenter/ViewController/DeepLinkHandler.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Links come from the hosted page; whatever it sends, handling must end with a result and open only web pages.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view link(reinterpret_cast<const char*>(data), size);
    DeepLinkActions actions;
    actions.openURL = [](const std::string& url) {
        if (!url.starts_with("http://") && !url.starts_with("https://"))
            __builtin_trap();
    };
    actions.openFeedback = [](const Quillet::FeedbackPath& path) { (void)path.path(); };
    (void)DeepLinkHandler::handle(link, actions);
    return 0;
}

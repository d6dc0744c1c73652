// Outside input of the feedback and upload libraries: the host's token text, the file store's replies and
// addresses, the portal's route paths and page events. The first byte chooses the parser.
#include "Dravin/DravinTaskError/DravinTaskError.h"
#include "Dravin/DravinTaskResponseBody.h"
#include "Dravin/ImageURL.h"
#include "Dravin/WebURL.h"
#include "Quillet/Classes/WebView/FeedbackScriptBridge.h"
#include "Quillet/FeedbackEvent.h"
#include "Quillet/FeedbackPath.h"
#include "Quillet/FeedbackReplyModels.h"
#include "Quillet/FeedbackTokenInfo.h"
#include "Quillet/FeedbackUploadManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 7) {
    case 0:
        (void)Quillet::FeedbackTokenInfo::parse(text);
        (void)Quillet::FeedbackUploadManager::tokenExpiry(text);
        break;
    case 1:
        (void)Dravin::DravinTaskResponseBody::decode(text);
        (void)json::decode<Quillet::DataResponse<Quillet::UploadTokenResponse>>(text);
        break;
    case 2: {
        const int status = size > 1 ? 100 + data[1] * 2 : 200;
        Dravin::DravinURLRequest request;
        request.url = "https://files.example/up";
        request.headers["Authorization"] = "secret";
        if (auto error = Dravin::DravinTaskError::make(status, request, text, std::nullopt)) {
            const auto description = error->errorDescription();
            if (description.find("secret") != std::string::npos)
                __builtin_trap();
        }
        break;
    }
    case 3:
        (void)Quillet::FeedbackPath::fromPath(text);
        break;
    case 4:
        (void)Dravin::resized(text, Dravin::DravinContentMode::mode1, 10, 10, 95, 0.5f, Dravin::ImageFormat::png);
        break;
    case 5:
        if (auto value = JsonValue::parse(text); value && value->object())
            (void)Quillet::FeedbackEvent::fromPage("page_load_fail", *value->object());
        break;
    default: {
        const auto literal = Quillet::FeedbackScriptBridge::literal(text, '\'');
        // Only the closing quote may stand unescaped.
        for (size_t i = 1; i + 1 < literal.size(); ++i) {
            if (literal[i] == '\\') {
                ++i;
                continue;
            }
            if (literal[i] == '\'' || literal[i] == '\n' || literal[i] == '\r')
                __builtin_trap();
        }
        (void)Quillet::FeedbackScriptBridge::isCallbackName(text);
        break;
    }
    }
    return 0;
}

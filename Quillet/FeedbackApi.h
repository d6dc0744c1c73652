#pragma once

#include "Common/Storage/Network/HTTPRequest.h"
#include "Common/Storage/Network/HTTPResponse.h"
#include "Common/Tools/JsonCodable.h"
#include "Extension/RawEnum.h"
#include "Platform/Promise.h"
#include "Platform/Result.h"
#include "Quillet/BaseError.h"
#include "Quillet/FeedbackReplyModels.h"
#include "Quillet/FeedbackRequestModels.h"
#include "Quillet/FeedbackTokenInfo.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Quillet {

enum class UploadFileType { image, video, log };
enum class DebugLevel : std::int64_t { verbose = 0, info = 1, warning = 2, error = 3 };

// The operations of the feedback service.
struct FeedbackApi {
    struct GetUploadToken {
        UploadFileType fileType;
    };
    struct ClientLogs {
        std::vector<FeedbackClientLog> logs;
    };
    struct Add {
        std::vector<FeedbackQuestion> questions;
        FeedbackLogFiles logFiles;
        std::map<std::string, std::string> clientExtraInfo;
    };
    struct ErrorCodeAdd {
        std::vector<FeedbackQuestion> questions;
        FeedbackLogFiles logFiles;
        std::map<std::string, std::string> clientExtraInfo;
    };
    struct Stash {
        FeedbackLogFiles logFiles;
        std::map<std::string, std::string> clientExtraInfo;
        std::optional<FeedbackPage> page;
        std::optional<bool> noRedirect;
    };
    // A file of the service (or of anywhere else) saved to a local file address, or into the download folder.
    struct Download {
        std::string url;
        std::optional<std::string> toUrl;
    };
    struct GetUnreadList {};
    struct GetLangConfig {};
    struct GetCustomQuestions {};
    struct GetDravinErrorCodeToken {};

    using Operation = std::variant<GetUploadToken, ClientLogs, Add, ErrorCodeAdd, Stash, Download, GetUnreadList,
                                   GetLangConfig, GetCustomQuestions, GetDravinErrorCodeToken>;
    Operation operation;
};

// The token every request takes its address and identity from. Callers assign it right before they request, on
// the main thread.
[[nodiscard]] std::optional<FeedbackTokenInfo>& currentTokenInfo();

// The user's Downloads folder, else the temporary folder.
[[nodiscard]] const std::filesystem::path& defaultDownloadFolder();

// The request of an operation as it would be sent now; an error when the current token gives no service address.
[[nodiscard]] Result<HTTPRequest> makeFeedbackRequest(const FeedbackApi& api);

// Sends one request; the HTTP client in the program, a stand-in in tests.
using FeedbackSender = std::function<Promise<HTTPResponse>(HTTPRequest)>;
void setFeedbackSender(FeedbackSender sender);

// Sends the operation and checks the reply envelope; fulfils with the reply body when its "status" is "ok".
[[nodiscard]] Promise<std::string> sendFeedbackRequest(const FeedbackApi& api);
// Saves the file; only a 2xx reply is written, and never partly.
[[nodiscard]] Promise<bool> requestFeedbackDownload(const FeedbackApi::Download& download);

// Runs the operation and decodes its reply as T.
template <class T> [[nodiscard]] Promise<T> requestFeedbackApi(const FeedbackApi& api) {
    return sendFeedbackRequest(api).then([](const std::string& body) -> Promise<T> {
        auto decoded = json::decode<T>(body);
        if (!decoded)
            return Promise<T>::rejected(decoded.error());
        return Promise<T>::fulfilled(std::move(decoded.value()));
    });
}

// Compact JSON in the form the service has always received: every "/" escaped.
[[nodiscard]] std::string serviceJSON(const std::string& compact);

} // namespace Quillet

template <> struct RawValues<Quillet::UploadFileType> {
    static constexpr auto cases = std::to_array<RawCase<Quillet::UploadFileType>>({
        {Quillet::UploadFileType::image, "user_image"},
        {Quillet::UploadFileType::video, "user_video"},
        {Quillet::UploadFileType::log, "user_log"},
    });
};
template <> struct RawValues<Quillet::DebugLevel> {
    static constexpr auto cases = std::to_array<RawCase<Quillet::DebugLevel, std::int64_t>>({
        {Quillet::DebugLevel::verbose, 0},
        {Quillet::DebugLevel::info, 1},
        {Quillet::DebugLevel::warning, 2},
        {Quillet::DebugLevel::error, 3},
    });
};

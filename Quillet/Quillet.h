#pragma once

#include "Common/Tools/JsonValue.h"
#include "Platform/Promise.h"
#include "Quillet/FeedbackApi.h"
#include "Quillet/FeedbackEvent.h"
#include "Quillet/FeedbackPortalController.h"
#include "Quillet/FeedbackRequestModels.h"
#include "Quillet/FeedbackTokenInfo.h"
#include "Quillet/FeedbackUploadManager.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillet {

// What only the host knows. The token answer may come on any thread; the other answers on the main thread.
class FeedbackDataSource {
public:
    using TokenAnswer = std::function<void(std::optional<std::string> token, std::optional<Error> error)>;
    virtual ~FeedbackDataSource() = default;
    virtual void responseToken(TokenAnswer answer) = 0;
    virtual JsonValue::Object additionalInfo();
    virtual JsonValue::Object extraInfo();
    // Addresses of log files to attach; an empty answer makes the library ask logFileModels().
    virtual void logFileURLs(FeedbackPortalController& controller,
                             std::function<void(std::vector<std::string>)> completion);
    virtual void logFileModels(FeedbackPortalController& controller,
                               std::function<void(FeedbackLogFiles)> completion) = 0;
    // A host without native pages calls notImplemented.
    virtual void showNativePage(FeedbackPortalController& controller, const std::string& key,
                                const std::string& parameters, std::function<void(std::string)> onChosen,
                                std::function<void()> onCancel, std::function<void()> notImplemented);
};

// What the host hears of the portal.
class FeedbackDelegate {
public:
    enum class NavigationPolicy { cancel, allow };
    virtual ~FeedbackDelegate() = default;
    virtual void didFinishUploadLogFiles(FeedbackPortalController&, const std::optional<Error>&) {}
    virtual void willLoad(FeedbackPortalController&, const std::optional<std::string>&) {}
    virtual void didFinishFirstLoad(FeedbackPortalController&, const std::optional<std::string>&) {}
    virtual void didReceive(FeedbackPortalController&, const FeedbackEvent&) {}
    // Asked for navigations to another host; the handler must be called once.
    virtual void decidePolicy(FeedbackPortalController&, const std::string& /*url*/,
                              std::function<void(NavigationPolicy)> decisionHandler) {
        decisionHandler(NavigationPolicy::allow);
    }
};

// The feedback library's entry: the host's collaborators, the cached token and a few service operations.
// Used on the main thread.
class Quillet final : public std::enable_shared_from_this<Quillet> {
public:
    [[nodiscard]] static std::shared_ptr<Quillet>& shared();

    std::weak_ptr<FeedbackDataSource> dataSource;
    std::weak_ptr<FeedbackDelegate> delegate;
    bool isGzipSupported = true;
    DebugLevel logLevel = DebugLevel::info;
    bool autoCheckWebView = false;
    std::optional<std::string> clientPreferLang;
    std::optional<FeedbackTokenInfo> tokenInfo;
    JsonValue::Object clientExtraInfo;

    [[nodiscard]] std::shared_ptr<FeedbackUploadManager> uploadManager();
    void setUploadManager(std::shared_ptr<FeedbackUploadManager> manager);

    // The cached token while it has more than 10 s left, else a new one from the data source. Without a data
    // source the promise is rejected rather than left waiting.
    [[nodiscard]] Promise<FeedbackTokenInfo> fetchTokenInfo();
    void resetToken();
    void setClientPreferLang(std::optional<std::string> language);
    void setClientExtraInfo(JsonValue::Object info);

    // 0 on any failure.
    void getUnreadCount(std::function<void(int)> completion);
    // Empty on any failure.
    void getLangs(std::function<void(std::vector<std::string>)> completion);
    void addErrorCode(const std::vector<FeedbackQuestion>& questions, const FeedbackLogFiles& logFiles,
                      std::function<void(bool, std::optional<Error>)> completion);
    [[nodiscard]] Promise<Void> addErrorCode(const std::vector<FeedbackQuestion>& questions,
                                             const FeedbackLogFiles& logFiles);

    // One service request with the cached token.
    template <class T> [[nodiscard]] Promise<T> request(const FeedbackApi& api) {
        currentTokenInfo() = tokenInfo;
        return requestFeedbackApi<T>(api);
    }

private:
    std::shared_ptr<FeedbackUploadManager> uploadManager_;
};

// Every entry as text: a text value as it is, any other value as its JSON.
[[nodiscard]] std::map<std::string, std::string> textDictionary(const JsonValue::Object& values);
[[nodiscard]] std::string textForm(const JsonValue& value);

} // namespace Quillet

#pragma once

#include "Quillet/Classes/WebView/WebViewHost.h"

namespace Quillet {

class FeedbackWebViewController;

// The portal's page: it carries the script bridge's messages (posted through prompt()), asks the controller about
// every navigation, shows no panels and trusts a development service's own CA as the HTTP client does.
class FeedbackWebPage final : public WebViewClient {
public:
    static constexpr const char* kBridgePrefix = "quillet-bridge:";

    explicit FeedbackWebPage(FeedbackWebViewController& controller) : controller_(controller) {}

    bool decideNavigation(const QUrl& url, bool isMainFrame) override;
    std::optional<QString> javaScriptPrompt(const QUrl& securityOrigin, const QString& message,
                                            const QString& defaultValue) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
    // The page's loads are judged by navigationEnded, which knows the answer's status.
    void loadFinished(bool) override {}
    void navigationEnded(const WebViewNavigationResult& result) override;
    void loadProgress(int percent) override;
    void renderProcessTerminated() override;
    bool acceptUntrustedCertificate(const QList<QByteArray>& chain) override;

private:
    FeedbackWebViewController& controller_;
};

// The script that gives the page its message handlers; each posts through prompt() with the frame's origin.
[[nodiscard]] QString bridgeShimScript();

} // namespace Quillet

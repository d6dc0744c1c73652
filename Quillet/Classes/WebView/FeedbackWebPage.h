#pragma once

#include <QWebEnginePage>

namespace Quillet {

class FeedbackWebViewController;

// The portal's page: it carries the script bridge's messages (posted through prompt()), asks the controller about
// every navigation, opens no windows and shows no panels.
class FeedbackWebPage final : public QWebEnginePage {
    Q_OBJECT
public:
    static constexpr const char* kBridgePrefix = "quillet-bridge:";

    FeedbackWebPage(QWebEngineProfile* profile, FeedbackWebViewController& controller);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;

private:
    FeedbackWebViewController& controller_;
};

// The script that gives the page its message handlers; each posts through prompt() with the frame's origin.
[[nodiscard]] QString bridgeShimScript();

} // namespace Quillet

#pragma once

#include <QWebEnginePage>

namespace Quillet {

class WebViewClient;

// The page hands navigation decisions and script dialogs to the client, and opens no windows.
class WebEngineViewPage final : public QWebEnginePage {
public:
    WebEngineViewPage(QWebEngineProfile* profile, WebViewClient& client, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;

private:
    WebViewClient& client_;
};

} // namespace Quillet

/*
 * Passes the engine's page callbacks straight to the client and hands its answer back within the
 * same call, so the client reference has to stay valid as long as the page.
 */
#include "Quillet/Classes/WebView/WebEngine/WebEngineViewPage.h"

#include "Quillet/Classes/WebView/WebViewHost.h"

namespace Quillet {

WebEngineViewPage::WebEngineViewPage(QWebEngineProfile* profile, WebViewClient& client, QObject* parent)
    : QWebEnginePage(profile, parent), client_(client) {}

bool WebEngineViewPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    // The navigation type is dropped: link clicks, reloads and redirects reach the client alike.
    return client_.decideNavigation(url, isMainFrame);
}

// With a null page Qt WebEngine drops the request, so window.open() loads nothing.
QWebEnginePage* WebEngineViewPage::createWindow(WebWindowType) {
    return nullptr;
}

bool WebEngineViewPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                                         QString* result) {
    auto answer = client_.javaScriptPrompt(securityOrigin, msg, defaultValue);
    // False means cancelled; an empty string still counts as an answer.
    if (!answer)
        return false;
    if (result)
        *result = *answer;
    return true;
}

void WebEngineViewPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg) {
    client_.javaScriptAlert(securityOrigin, msg);
}

bool WebEngineViewPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) {
    return client_.javaScriptConfirm(securityOrigin, msg);
}

} // namespace Quillet

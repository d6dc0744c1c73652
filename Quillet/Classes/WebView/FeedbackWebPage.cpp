#include "Quillet/Classes/WebView/FeedbackWebPage.h"

#include "Quillet/Classes/WebView/FeedbackScriptBridge.h"
#include "Quillet/Classes/WebView/FeedbackWebViewController.h"

#include <QStringList>

namespace Quillet {

FeedbackWebPage::FeedbackWebPage(QWebEngineProfile* profile, FeedbackWebViewController& controller)
    : QWebEnginePage(profile, &controller), controller_(controller) {}

bool FeedbackWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return controller_.decideNavigation(url, isMainFrame);
}

QWebEnginePage* FeedbackWebPage::createWindow(WebWindowType) {
    // A request for a new window opens nothing anywhere.
    return nullptr;
}

bool FeedbackWebPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                                       QString*) {
    const QString prefix = QString::fromLatin1(kBridgePrefix);
    if (msg.startsWith(prefix)) {
        QStringList parts = msg.mid(prefix.size()).split(QLatin1Char(':'));
        const bool isText = parts.size() == 1;
        controller_.receiveScriptMessage(securityOrigin.toString(QUrl::RemovePath | QUrl::RemoveQuery).toStdString(),
                                         parts.value(0).toStdString(),
                                         isText ? std::optional(defaultValue.toStdString()) : std::nullopt);
    }
    return false;
}

void FeedbackWebPage::javaScriptAlert(const QUrl&, const QString&) {}

bool FeedbackWebPage::javaScriptConfirm(const QUrl&, const QString&) {
    return false;
}

QString bridgeShimScript() {
    QStringList names;
    for (auto name : FeedbackScriptBridge::kMessageNames)
        names << QStringLiteral("\"%1\"").arg(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
    return QStringLiteral(R"JS((function () {
  var names = [%1];
  var handlers = {};
  names.forEach(function (name) {
    handlers[name] = {
      postMessage: function (body) {
        if (typeof body === "string") prompt("%2" + name, body);
        else prompt("%2" + name + ":not-text", "");
      }
    };
  });
  window.webkit = window.webkit || {};
  window.webkit.messageHandlers = handlers;
})();)JS")
        .arg(names.join(QLatin1Char(',')), QString::fromLatin1(FeedbackWebPage::kBridgePrefix));
}

} // namespace Quillet

#include "Quillet/Classes/WebView/FeedbackWebPage.h"

#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/Network/TrustStore.h"
#include "Quillet/Classes/WebView/FeedbackScriptBridge.h"
#include "Quillet/Classes/WebView/FeedbackWebViewController.h"

#include <QStringList>
#include <string_view>

namespace Quillet {

namespace {

// A development service signs with its own CA (VELKOR_CA_FILE); its certificates are accepted exactly when
// that CA is in the chain, as the HTTP client does. Every other certificate error is refused.
bool signedByDevelopmentCA(const QList<QByteArray>& chain) {
    const auto& caFile = Environment::extraCAFile();
    if (!caFile || chain.isEmpty())
        return false;
    const QByteArray& der = chain.front();
    return TrustStore::signedByExtraCA(std::string_view(der.constData(), size_t(der.size())), *caFile);
}

} // namespace

bool FeedbackWebPage::decideNavigation(const QUrl& url, bool isMainFrame) {
    return controller_.decideNavigation(url, isMainFrame);
}

std::optional<QString> FeedbackWebPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& message,
                                                         const QString& defaultValue) {
    const QString prefix = QString::fromLatin1(kBridgePrefix);
    if (message.startsWith(prefix)) {
        QStringList parts = message.mid(prefix.size()).split(QLatin1Char(':'));
        const bool isText = parts.size() == 1;
        controller_.receiveScriptMessage(securityOrigin.toString(QUrl::RemovePath | QUrl::RemoveQuery).toStdString(),
                                         parts.value(0).toStdString(),
                                         isText ? std::optional(defaultValue.toStdString()) : std::nullopt);
    }
    return std::nullopt;
}

void FeedbackWebPage::javaScriptAlert(const QUrl&, const QString&) {}

bool FeedbackWebPage::javaScriptConfirm(const QUrl&, const QString&) {
    return false;
}

void FeedbackWebPage::loadProgress(int) {
    controller_.loadProgressed();
}

void FeedbackWebPage::navigationEnded(const WebViewNavigationResult& result) {
    controller_.navigationEnded(result);
}

void FeedbackWebPage::renderProcessTerminated() {
    controller_.reloadAfterRendererEnded();
}

bool FeedbackWebPage::acceptUntrustedCertificate(const QList<QByteArray>& chain) {
    return signedByDevelopmentCA(chain);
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

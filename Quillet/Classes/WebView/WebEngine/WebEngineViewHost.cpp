#include "Quillet/Classes/WebView/WebEngine/WebEngineViewHost.h"

#include "Quillet/Classes/WebView/WebEngine/WebEngineViewPage.h"
#include "Quillet/Classes/WebView/WebViewModule.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkCookie>
#include <QPointer>
#include <QUrlQuery>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace Quillet {

namespace {

WebViewNavigationResult navigationResult(const QWebEngineLoadingInfo& info) {
    using Result = WebViewNavigationResult;
    Result result;
    result.url = info.url();
    result.isErrorPage = info.isErrorPage();
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
    case QWebEngineLoadingInfo::LoadStartedStatus:
        result.outcome = Result::Outcome::succeeded;
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        result.outcome = Result::Outcome::failed;
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        result.outcome = Result::Outcome::stopped;
        break;
    }
    result.errorCode = info.errorCode();
    result.errorText = info.errorString();
    switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::NoErrorDomain:
        result.errorKind = Result::ErrorKind::none;
        break;
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        // The engine reports the answer's status in this domain, for a good answer as well as a bad one.
        result.httpStatus = info.errorCode();
        result.errorKind =
            result.outcome == Result::Outcome::succeeded ? Result::ErrorKind::none : Result::ErrorKind::httpStatus;
        break;
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain:
    case QWebEngineLoadingInfo::HttpErrorDomain:
    case QWebEngineLoadingInfo::FtpErrorDomain:
        result.errorKind = Result::ErrorKind::network;
        break;
    case QWebEngineLoadingInfo::CertificateErrorDomain:
        result.errorKind = Result::ErrorKind::certificate;
        break;
    case QWebEngineLoadingInfo::InternalErrorDomain:
        result.errorKind = Result::ErrorKind::other;
        break;
    }
    return result;
}

// prompt() returns only once the engine's dialog callback has returned its text, so an answer that comes later
// (one waiting for the service) cannot be given there. The page's prompt() of those texts is instead a synchronous
// request to this scheme: the page's script waits for its reply as for a dialog, while the request is answered
// whenever the answer is in, the program's own loop running on.
constexpr char kPromptScheme[] = "velkor-prompt";

void registerPromptScheme() {
    static const bool registered = [] {
        QWebEngineUrlScheme scheme(kPromptScheme);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        // Reached from the page's own origin (a secure one) and past its content policy, as a dialog would be.
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                        QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
        QWebEngineUrlScheme::registerScheme(scheme);
        return true;
    }();
    (void)registered;
}

QString promptShimScript(const QStringList& messages) {
    const QString names =
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(messages)).toJson(QJsonDocument::Compact));
    return QStringLiteral(R"JS((function () {
  var names = %1;
  var original = window.prompt;
  window.prompt = function (message, value) {
    if (names.indexOf(String(message)) < 0)
      return original.apply(window, arguments);
    try {
      var request = new XMLHttpRequest();
      request.open("GET", "%2:answer?message=" + encodeURIComponent(String(message)) +
        "&value=" + encodeURIComponent(value === undefined ? "" : String(value)), false);
      request.send();
      return request.status === 200 ? request.responseText : null;
    } catch (error) {
      return null;
    }
  };
})();)JS")
        .arg(names, QLatin1String(kPromptScheme));
}

class PromptSchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    PromptSchemeHandler(WebViewClient& client, QObject* parent) : QWebEngineUrlSchemeHandler(parent), client_(client) {}

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        if (job->requestMethod() != "GET") {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QUrlQuery query(job->requestUrl());
        const QString message = query.queryItemValue(QStringLiteral("message"), QUrl::FullyDecoded);
        const QString value = query.queryItemValue(QStringLiteral("value"), QUrl::FullyDecoded);
        // The job goes with its page: an answer after that finds nothing.
        QPointer<QWebEngineUrlRequestJob> waiting(job);
        client_.waitingPrompt(job->initiator(), message, value, [waiting](const std::optional<QString>& text) {
            if (!waiting)
                return;
            if (!text) {
                waiting->fail(QWebEngineUrlRequestJob::RequestDenied);
                return;
            }
            auto* body = new QBuffer(waiting.data());
            body->setData(text->toUtf8());
            body->open(QIODevice::ReadOnly);
            waiting->reply("text/plain;charset=utf-8", body);
        });
    }

private:
    WebViewClient& client_;
};

} // namespace

WebEngineViewHost::WebEngineViewHost(WebViewClient& client, QWidget* parent) : client_(client) {
    // Before the engine's first profile: schemes cannot be added once it runs.
    registerPromptScheme();
    // A profile without a storage name keeps everything in memory, and only for this view.
    profile_ = new QWebEngineProfile();
    profile_->setHttpCacheType(QWebEngineProfile::NoCache);
    auto* settings = profile_->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);

    page_ = new WebEngineViewPage(profile_, client, nullptr);
    QObject::connect(page_, &QWebEnginePage::certificateError, page_, [&client](QWebEngineCertificateError error) {
        QList<QByteArray> chain;
        for (const auto& certificate : error.certificateChain())
            chain << certificate.toDer();
        if (client.acceptUntrustedCertificate(chain))
            error.acceptCertificate();
        else
            error.rejectCertificate();
    });
    QObject::connect(page_, &QWebEnginePage::loadFinished, page_, [&client](bool ok) { client.loadFinished(ok); });
    QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, page_,
                     [&client] { client.renderProcessTerminated(); });
    QObject::connect(page_, &QWebEnginePage::loadingChanged, page_, [&client](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            client.loadStarted(info.url());
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            client.loadEnded(info.url(), true);
            client.navigationEnded(navigationResult(info));
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            client.loadEnded(info.url(), false);
            client.navigationEnded(navigationResult(info));
            break;
        }
    });
    QObject::connect(page_, &QWebEnginePage::loadProgress, page_,
                     [&client](int percent) { client.loadProgress(percent); });
    QObject::connect(page_, &QWebEnginePage::titleChanged, page_,
                     [&client](const QString& title) { client.titleChanged(title); });
    QObject::connect(page_, &QWebEnginePage::urlChanged, page_, [&client](const QUrl& url) { client.urlChanged(url); });

    view_ = new QWebEngineView(parent);
    view_->setPage(page_);
}

WebEngineViewHost::~WebEngineViewHost() {
    // The page must go before the profile it was made with, and the view before its page.
    delete view_.data();
    delete page_;
    if (promptHandler_)
        profile_->removeAllUrlSchemeHandlers();
    delete promptHandler_;
    delete profile_;
}

QWidget* WebEngineViewHost::widget() const {
    return view_.data();
}

void WebEngineViewHost::addUserScript(const WebViewScript& script) {
    QWebEngineScript injected;
    injected.setName(script.name);
    injected.setSourceCode(script.source);
    injected.setInjectionPoint(script.injectionPoint == WebViewScript::InjectionPoint::documentCreation
                                   ? QWebEngineScript::DocumentCreation
                                   : QWebEngineScript::DocumentReady);
    injected.setWorldId(QWebEngineScript::MainWorld);
    injected.setRunsOnSubFrames(script.runsOnSubFrames);
    profile_->scripts()->insert(injected);
}

void WebEngineViewHost::setCookie(const WebViewCookie& cookie, const QUrl& origin) {
    QNetworkCookie stored(cookie.name, cookie.value);
    stored.setDomain(cookie.domain);
    stored.setPath(cookie.path);
    if (cookie.expiry.isValid())
        stored.setExpirationDate(cookie.expiry);
    stored.setSecure(cookie.secure);
    profile_->cookieStore()->setCookie(stored, origin);
}

void WebEngineViewHost::setBackgroundColor(const QColor& color) {
    page_->setBackgroundColor(color);
}

void WebEngineViewHost::load(const QUrl& url, const QList<Header>& headers) {
    QWebEngineHttpRequest request(url);
    for (const auto& [name, value] : headers)
        request.setHeader(name, value);
    page_->load(request);
}

void WebEngineViewHost::reload() {
    page_->triggerAction(QWebEnginePage::Reload);
}

bool WebEngineViewHost::canGoBack() const {
    return page_->history()->canGoBack();
}

bool WebEngineViewHost::canGoForward() const {
    return page_->history()->canGoForward();
}

void WebEngineViewHost::back() {
    page_->history()->back();
}

void WebEngineViewHost::forward() {
    page_->history()->forward();
}

QUrl WebEngineViewHost::url() const {
    return page_->url();
}

QUrl WebEngineViewHost::requestedUrl() const {
    return page_->requestedUrl();
}

bool WebEngineViewHost::isLoading() const {
    return page_->isLoading();
}

void WebEngineViewHost::stop() {
    page_->triggerAction(QWebEnginePage::Stop);
}

void WebEngineViewHost::appendToUserAgent(const QString& suffix) {
    profile_->setHttpUserAgent(profile_->httpUserAgent() + QLatin1Char(' ') + suffix);
}

void WebEngineViewHost::runJavaScript(const QString& script, std::function<void(const QVariant&)> done) {
    if (done)
        page_->runJavaScript(script, std::move(done));
    else
        page_->runJavaScript(script);
}

void WebEngineViewHost::answerPromptsLater(const QStringList& messages) {
    if (!promptHandler_) {
        auto* handler = new PromptSchemeHandler(client_, nullptr);
        profile_->installUrlSchemeHandler(kPromptScheme, handler);
        promptHandler_ = handler;
    }
    QWebEngineScript shim;
    shim.setName(QStringLiteral("waiting-prompts"));
    shim.setSourceCode(promptShimScript(messages));
    shim.setInjectionPoint(QWebEngineScript::DocumentCreation);
    shim.setWorldId(QWebEngineScript::MainWorld);
    // Every frame: a frame of another origin asks through the same road and is answered by its origin.
    shim.setRunsOnSubFrames(true);
    profile_->scripts()->insert(shim);
}

} // namespace Quillet

extern "C" __attribute__((visibility("default"))) Quillet::WebViewHost*
velkorMakeWebViewHost(int interfaceVersion, Quillet::WebViewClient* client, QWidget* parent) {
    if (interfaceVersion != Quillet::WebViewModule::kInterfaceVersion || !client)
        return nullptr;
    return new Quillet::WebEngineViewHost(*client, parent);
}

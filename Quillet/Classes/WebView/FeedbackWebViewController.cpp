#include "Quillet/Classes/WebView/FeedbackWebViewController.h"

#include "Common/Storage/Network/Environment.h"
#include "Dravin/WebURL.h"
#include "Quillet/Classes/WebView/FeedbackNetWorkErrorView.h"
#include "Quillet/Classes/WebView/FeedbackPanelWindow.h"
#include "Quillet/Classes/WebView/FeedbackScriptBridge.h"
#include "Quillet/Classes/WebView/FeedbackWebPage.h"
#include "Quillet/Quillet.h"

#include <QDateTime>
#include <QNetworkCookie>
#include <QPainter>
#include <QPointer>
#include <QSslCertificate>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cstdio>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace Quillet {

namespace {

// A development service signs with its own CA (VELKOR_CA_FILE); its certificates are accepted exactly when
// that CA is in the chain, as the HTTP client does. Every other certificate error is refused.
bool signedByDevelopmentCA(const QList<QSslCertificate>& chain) {
    const auto& caFile = Environment::extraCAFile();
    if (!caFile || chain.isEmpty())
        return false;
    FILE* file = std::fopen(caFile->c_str(), "r");
    if (!file)
        return false;
    X509* ca = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    if (!ca)
        return false;
    const QByteArray der = chain.front().toDer();
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    X509* leaf = d2i_X509(nullptr, &bytes, der.size());
    bool trusted = false;
    if (leaf) {
        EVP_PKEY* key = X509_get0_pubkey(ca);
        trusted = key && X509_check_issued(ca, leaf) == X509_V_OK && X509_verify(leaf, key) == 1;
        X509_free(leaf);
    }
    X509_free(ca);
    return trusted;
}

std::string hostOf(const std::optional<std::string>& url) {
    if (!url)
        return {};
    auto parsed = Dravin::WebURL::parse(*url);
    return parsed && parsed->host() ? Dravin::lowercased(*parsed->host()) : std::string();
}

} // namespace

FeedbackWebViewController::FeedbackWebViewController(QWidget* parent) : QWidget(parent) {
    bridge_ = std::make_shared<FeedbackScriptBridge>(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    errorView_ = new FeedbackNetWorkErrorView(this);
    errorView_->hide();
    errorView_->onRetry = [this] { reloadWebview(); };
    layout->addWidget(errorView_);
}

FeedbackWebViewController::~FeedbackWebViewController() {
    *alive_ = false;
    bridge_.reset();
    // The page must go before the profile it was made with.
    delete webView_;
    delete page_;
    delete profile_;
}

FeedbackWindow* FeedbackWebViewController::feedbackWindow() {
    if (!isVisible())
        return nullptr;
    if (panelWindow_)
        return panelWindow_.get();
    if (!defaultPanels_)
        defaultPanels_ = std::make_shared<FeedbackPanelWindow>(window());
    return defaultPanels_.get();
}

void FeedbackWebViewController::evaluateScript(const std::string& script) {
    if (page_)
        page_->runJavaScript(QString::fromStdString(script));
}

void FeedbackWebViewController::makeWebViewOpaque() {
    if (webView_)
        webView_->show();
}

bool FeedbackWebViewController::isShowingError() const {
    return errorView_->isVisible();
}

QColor FeedbackWebViewController::backgroundColor() const {
    switch (pageTheme) {
    case FeedbackPageTheme::light:
        return lightBackgroundColor;
    case FeedbackPageTheme::dark:
        return darkBackgroundColor;
    case FeedbackPageTheme::autoTheme:
        break;
    }
    return palette().color(QPalette::Window).lightness() < 128 ? darkBackgroundColor : lightBackgroundColor;
}

void FeedbackWebViewController::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor());
}

void FeedbackWebViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (viewLoaded_)
        return;
    viewLoaded_ = true;
    reloadWebview();
}

std::map<std::string, std::string> FeedbackWebViewController::pageCookies() const {
    auto quillet = Quillet::shared();
    FeedbackPortalRequest::Options options{showNavigation, pageTheme, skinName, quillet->clientPreferLang};
    return FeedbackPortalRequest::pageCookies(quillet->tokenInfo, options);
}

void FeedbackWebViewController::goBack() {
    if (webView_ && webView_->history()->canGoBack())
        webView_->back();
}

void FeedbackWebViewController::navForwardTapped() {
    if (webView_ && webView_->history()->canGoForward())
        webView_->forward();
}

void FeedbackWebViewController::reloadWebview() {
    if (webPageRequest_ && webView_) {
        webView_->reload();
        return;
    }
    auto quillet = Quillet::shared();
    if (auto delegate = quillet->delegate.lock())
        delegate->willLoad(*this, webPageRequest_);
    std::weak_ptr<bool> alive = alive_;
    quillet->fetchTokenInfo().observe([this, alive](const Promise<FeedbackTokenInfo>::Result& result) {
        if (alive.expired())
            return;
        auto manager = Quillet::shared()->uploadManager();
        if (result.index() == 0) {
            loadPage();
        } else {
            errorView_->show();
            if (auto delegate = Quillet::shared()->delegate.lock())
                delegate->didFinishFirstLoad(*this, std::nullopt);
        }
        // Fills the upload-token cache before the page needs it; the answers themselves are not used.
        for (auto type : {UploadFileType::image, UploadFileType::video, UploadFileType::log})
            (void)manager->requestUploadToken(type).catchError([](const Error&) {});
    });
}

void FeedbackWebViewController::makeWebView() {
    delete webView_;
    delete page_;
    delete profile_;
    // A new store for every load: nothing of an earlier page or token is kept.
    profile_ = new QWebEngineProfile(this);
    profile_->setHttpCacheType(QWebEngineProfile::NoCache);
    auto* settings = profile_->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);

    QWebEngineScript shim;
    shim.setName(QStringLiteral("feedback-bridge"));
    shim.setSourceCode(bridgeShimScript());
    shim.setInjectionPoint(QWebEngineScript::DocumentCreation);
    shim.setWorldId(QWebEngineScript::MainWorld);
    shim.setRunsOnSubFrames(true);
    profile_->scripts()->insert(shim);
    QWebEngineScript callout;
    callout.setName(QStringLiteral("feedback-callout"));
    callout.setSourceCode(QStringLiteral("document.documentElement.style.webkitTouchCallout='none';"));
    callout.setInjectionPoint(QWebEngineScript::DocumentReady);
    callout.setWorldId(QWebEngineScript::MainWorld);
    callout.setRunsOnSubFrames(false);
    profile_->scripts()->insert(callout);

    page_ = new FeedbackWebPage(profile_, *this);
    page_->setBackgroundColor(Qt::transparent);
    connect(page_, &QWebEnginePage::certificateError, this, [](QWebEngineCertificateError error) {
        if (signedByDevelopmentCA(error.certificateChain()))
            error.acceptCertificate();
        else
            error.rejectCertificate();
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) { pageLoadFinished(ok); });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, [this] {
        if (webView_)
            webView_->reload();
    });

    webView_ = new QWebEngineView(this);
    webView_->setPage(page_);
    layout()->addWidget(webView_);
    if (delayShowWebView)
        webView_->hide();
}

void FeedbackWebViewController::loadPage() {
    makeWebView();
    const auto& token = Quillet::shared()->tokenInfo;
    if (!token)
        return;
    auto address = FeedbackPortalRequest::pageAddress(*token, feedbackPath_);
    if (!address)
        return;

    const auto cookies = pageCookies();
    const QUrl origin(QString::fromStdString(token->webDomain));
    const auto expiry = QDateTime::currentDateTimeUtc().addSecs(86400);
    for (const auto& [name, value] : cookies) {
        QNetworkCookie cookie(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
        cookie.setDomain(origin.host(QUrl::FullyEncoded));
        cookie.setPath(QStringLiteral("/"));
        cookie.setExpirationDate(expiry);
        cookie.setSecure(true);
        profile_->cookieStore()->setCookie(cookie, origin);
    }

    QWebEngineHttpRequest request{QUrl(QString::fromStdString(*address))};
    request.setHeader(QByteArrayLiteral("Cookie"),
                      QByteArray::fromStdString(FeedbackPortalRequest::cookieHeader(cookies)));
    webPageRequest_ = address;
    bridge_->setPageURL(address);
    page_->load(request);
}

bool FeedbackWebViewController::decideNavigation(const QUrl& url, bool) {
    const std::string text = url.toString().toStdString();
    if (!url.path().isEmpty())
        reportLog_ = FeedbackClientLog(std::nullopt, {"", url.path().toStdString(), std::nullopt, std::nullopt});
    errorView_->hide();
    // Only web pages load here; a local file or any other scheme is refused.
    if (!FeedbackPortalRequest::isWebAddress(text))
        return false;
    if (hostOf(text) == hostOf(webPageRequest_))
        return true;
    auto delegate = Quillet::shared()->delegate.lock();
    if (!delegate)
        return true;
    if (allowedURL_ && *allowedURL_ == url) {
        allowedURL_.reset();
        return true;
    }
    struct Decision {
        bool synchronous = true;
        std::optional<bool> allow;
    };
    auto decision = std::make_shared<Decision>();
    QPointer<FeedbackWebViewController> self(this);
    delegate->decidePolicy(*this, text, [decision, self, url](FeedbackDelegate::NavigationPolicy policy) {
        if (decision->allow)
            return;
        decision->allow = policy == FeedbackDelegate::NavigationPolicy::allow;
        // A late permission loads the address now; it is let through once.
        if (!decision->synchronous && *decision->allow && self && self->page_) {
            self->allowedURL_ = url;
            self->page_->load(url);
        }
    });
    decision->synchronous = false;
    return decision->allow.value_or(false);
}

void FeedbackWebViewController::receiveScriptMessage(const std::string& origin, const std::string& name,
                                                     const std::optional<std::string>& body) {
    std::weak_ptr<FeedbackScriptBridge> weak = bridge_;
    // Handled after the page's prompt() has returned.
    DispatchQueue::main().async([weak, origin, name, body] {
        if (auto bridge = weak.lock())
            bridge->receive(origin, name, body);
    });
}

void FeedbackWebViewController::firstLoadEnded(std::optional<std::string> url) {
    if (didLoadedAtFirst_)
        return;
    didLoadedAtFirst_ = true;
    if (auto delegate = Quillet::shared()->delegate.lock())
        delegate->didFinishFirstLoad(*this, url);
}

void FeedbackWebViewController::pageLoadFinished(bool ok) {
    if (reportLog_) {
        auto log = *reportLog_;
        reportLog_.reset();
        if (ok) {
            const auto now = nowMilliseconds();
            log.data.deltaTime = now - log.time;
            sendClientLog(FeedbackClientLog(FeedbackClientLogEvent::pageShowTime, log.data));
        } else {
            log.data.errorMsg = "The page could not be loaded";
            sendClientLog(FeedbackClientLog(FeedbackClientLogEvent::pageLoadError, log.data));
        }
    }
    if (ok) {
        firstLoadEnded(webPageRequest_);
        return;
    }
    firstLoadEnded(std::nullopt);
    if (auto delegate = Quillet::shared()->delegate.lock())
        delegate->didReceive(*this, {FeedbackEvent::PageLoadResult{
                                        feedbackPath_, BaseError::make("The page could not be loaded"), std::nullopt}});
}

void FeedbackWebViewController::sendClientLog(FeedbackClientLog log) {
    (void)retry(3, 2.0, nullptr, [log] {
        currentTokenInfo() = Quillet::shared()->tokenInfo;
        return requestFeedbackApi<BaseResponse>(FeedbackApi{FeedbackApi::ClientLogs{{log}}});
    }).catchError([](const Error&) {});
}

FeedbackWebViewController* makeFeedbackViewController(FeedbackPath path, QColor lightBackgroundColor,
                                                      QColor darkBackgroundColor, FeedbackPageTheme pageTheme,
                                                      std::optional<std::string> skinName, QRect frame,
                                                      QWidget* parent) {
    auto* controller = new FeedbackWebViewController(parent);
    controller->setFeedbackPath(std::move(path));
    controller->lightBackgroundColor = lightBackgroundColor;
    controller->darkBackgroundColor = darkBackgroundColor;
    controller->pageTheme = pageTheme;
    controller->skinName = std::move(skinName);
    controller->setGeometry(frame);
    controller->showNavigation = true;
    return controller;
}

} // namespace Quillet

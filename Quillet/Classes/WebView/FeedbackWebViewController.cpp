#include "Quillet/Classes/WebView/FeedbackWebViewController.h"

#include "Common/Storage/Network/Environment.h"
#include "Dravin/WebURL.h"
#include "Quillet/Classes/WebView/FeedbackNetWorkErrorView.h"
#include "Quillet/Classes/WebView/FeedbackPanelWindow.h"
#include "Quillet/Classes/WebView/FeedbackScriptBridge.h"
#include "Quillet/Classes/WebView/FeedbackWebPage.h"
#include "Quillet/Quillet.h"

#include <QDateTime>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace Quillet {

namespace {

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
    webView_.reset();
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
    if (webView_)
        webView_->runJavaScript(QString::fromStdString(script));
}

void FeedbackWebViewController::makeWebViewOpaque() {
    if (webView_)
        webView_->widget()->show();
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
    if (webView_ && webView_->canGoBack())
        webView_->back();
}

void FeedbackWebViewController::navForwardTapped() {
    if (webView_ && webView_->canGoForward())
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

bool FeedbackWebViewController::makeWebView() {
    // A new view for every load, with a store of its own: nothing of an earlier page or token is kept.
    webView_.reset();
    if (!page_)
        page_ = std::make_unique<FeedbackWebPage>(*this);
    webView_ = makeWebViewHost(*page_, this);
    if (!webView_)
        return false;
    webView_->addUserScript(
        {QStringLiteral("feedback-bridge"), bridgeShimScript(), WebViewScript::InjectionPoint::documentCreation, true});
    webView_->addUserScript({QStringLiteral("feedback-callout"),
                             QStringLiteral("document.documentElement.style.webkitTouchCallout='none';"),
                             WebViewScript::InjectionPoint::documentReady, false});
    webView_->setBackgroundColor(Qt::transparent);
    layout()->addWidget(webView_->widget());
    if (delayShowWebView)
        webView_->widget()->hide();
    return true;
}

void FeedbackWebViewController::reloadAfterRendererEnded() {
    if (webView_)
        webView_->reload();
}

void FeedbackWebViewController::loadPage() {
    if (!makeWebView()) {
        errorView_->show();
        firstLoadEnded(std::nullopt);
        return;
    }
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
        WebViewCookie cookie{QByteArray::fromStdString(name),
                             QByteArray::fromStdString(value),
                             origin.host(QUrl::FullyEncoded),
                             QStringLiteral("/"),
                             expiry,
                             true};
        webView_->setCookie(cookie, origin);
    }

    webPageRequest_ = address;
    bridge_->setPageURL(address);
    webView_->load(
        QUrl(QString::fromStdString(*address)),
        {{QByteArrayLiteral("Cookie"), QByteArray::fromStdString(FeedbackPortalRequest::cookieHeader(cookies))}});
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
        if (!decision->synchronous && *decision->allow && self && self->webView_) {
            self->allowedURL_ = url;
            self->webView_->load(url);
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

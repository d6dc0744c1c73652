#include "Quillet/Classes/WebView/FeedbackWebViewController.h"

#include "Common/Storage/Network/Environment.h"
#include "Dravin/WebURL.h"
#include "Quillet/Classes/WebView/FeedbackNetWorkErrorView.h"
#include "Quillet/Classes/WebView/FeedbackPanelWindow.h"
#include "Quillet/Classes/WebView/FeedbackScriptBridge.h"
#include "Quillet/Classes/WebView/FeedbackWebPage.h"
#include "Quillet/Quillet.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>
#include <string_view>
#include <utility>

namespace Quillet {

namespace {

constexpr std::string_view kNavigationErrorDomain = "Quillet.WebView";

// The error area: a click anywhere on it is the retry gesture.
class TapControl final : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (clicked)
            clicked();
    }
};

std::string hostOf(const std::optional<std::string>& url) {
    if (!url)
        return {};
    auto parsed = Dravin::WebURL::parse(*url);
    return parsed && parsed->host() ? Dravin::lowercased(*parsed->host()) : std::string();
}

} // namespace

FeedbackWebViewController::FeedbackWebViewController(QWidget* parent) : QWidget(parent) {
    bridge_ = std::make_shared<FeedbackScriptBridge>(*this);
    auto* tap = new TapControl(this);
    tap->setAttribute(Qt::WA_TranslucentBackground);
    tap->hide();
    QPointer<FeedbackWebViewController> self(this);
    tap->clicked = [self] {
        if (self && self->retryOnClick_)
            self->reloadWebview();
    };
    emptyTapControl_ = tap;
    errorView_ = new FeedbackNetWorkErrorView(emptyTapControl_);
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
    webViewOpaque_ = true;
    updateWebViewShown();
}

bool FeedbackWebViewController::isShowingError() const {
    return !emptyTapControl_->isHidden();
}

bool FeedbackWebViewController::isShowingPage() const {
    return webView_ && !webView_->widget()->isHidden();
}

FeedbackEmptyView& FeedbackWebViewController::errorEmptyView() {
    return *errorView_;
}

void FeedbackWebViewController::updateWebViewShown() {
    if (webView_)
        webView_->widget()->setVisible(webViewOpaque_ && !refusedAnswerShown_);
}

void FeedbackWebViewController::showErrorView() {
    emptyTapControl_->show();
    emptyTapControl_->raise();
    layoutViews();
}

void FeedbackWebViewController::hideErrorView() {
    emptyTapControl_->hide();
}

void FeedbackWebViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutViews();
}

void FeedbackWebViewController::layoutViews() {
    if (webView_)
        webView_->widget()->setGeometry(rect());
    emptyTapControl_->setGeometry(rect());
    // As wide as the area, as high as its content, centred on the area's centre moved by the view's offset.
    QWidget* view = errorView_;
    view->resize(width(), view->height());
    const int height = view->sizeHint().height();
    const QPointF offset = errorView_->centerOffset();
    const QPointF centre = QRectF(rect()).center() + offset;
    view->setGeometry(int(std::lround(centre.x() - width() / 2.0)), int(std::lround(centre.y() - height / 2.0)),
                      width(), height);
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
    retryOnClick_ = errorView_->isFullScreenEnable();
    layoutViews();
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
        startPageTimeout();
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
            showErrorView();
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
    webViewOpaque_ = !delayShowWebView;
    refusedAnswerShown_ = false;
    updateWebViewShown();
    // Under the error area, which shows over it when it must.
    webView_->widget()->lower();
    layoutViews();
    return true;
}

void FeedbackWebViewController::reloadAfterRendererEnded() {
    if (!webView_)
        return;
    webView_->reload();
    startPageTimeout();
}

void FeedbackWebViewController::loadPage() {
    if (!makeWebView()) {
        showErrorView();
        firstLoadEnded(std::nullopt);
        return;
    }
    const auto& token = Quillet::shared()->tokenInfo;
    const auto address = token ? FeedbackPortalRequest::pageAddress(*token, feedbackPath_) : std::nullopt;
    // Nothing to load would leave an empty window: offer the retry, which asks for a token again.
    if (!address) {
        showErrorView();
        if (auto delegate = Quillet::shared()->delegate.lock())
            delegate->didFinishFirstLoad(*this, std::nullopt);
        return;
    }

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
    startPageTimeout();
}

void FeedbackWebViewController::startPageTimeout() {
    pageTimedOut_ = false;
    QPointer<FeedbackWebViewController> self(this);
    pageTimeout_ = std::make_unique<Timer>(kPageRequestTimeout, false, [self] {
        if (self)
            self->pageRequestTimedOut();
    });
}

void FeedbackWebViewController::loadProgressed() {
    if (pageTimeout_)
        startPageTimeout();
}

void FeedbackWebViewController::pageRequestTimedOut() {
    pageTimeout_.reset();
    if (!webView_ || !webView_->isLoading())
        return;
    // The engine ends the stopped load as a failure, which navigationEnded reports as this time-out.
    pageTimedOut_ = true;
    webView_->stop();
}

bool FeedbackWebViewController::decideNavigation(const QUrl& url, bool) {
    const std::string text = url.toString().toStdString();
    if (!url.path().isEmpty())
        reportLog_ = FeedbackClientLog(std::nullopt, {"", url.path().toStdString(), std::nullopt, std::nullopt});
    hideErrorView();
    // Only web pages load here; a local file or any other scheme is refused.
    if (!FeedbackPortalRequest::isWebAddress(text)) {
        refusedURL_ = url;
        return false;
    }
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
    const bool allowed = decision->allow.value_or(false);
    if (!allowed)
        refusedURL_ = url;
    return allowed;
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

std::optional<FeedbackWebViewController::LoadFailure>
FeedbackWebViewController::loadFailure(const WebViewNavigationResult& result) {
    using Outcome = WebViewNavigationResult::Outcome;
    using Kind = WebViewNavigationResult::ErrorKind;
    const auto refused = [](int code, const std::string& text) {
        return LoadFailure{Error(std::string(kNavigationErrorDomain), code, text), false, true};
    };
    if (result.outcome == Outcome::succeeded) {
        if (result.httpStatus == 200)
            return std::nullopt;
        if (result.httpStatus)
            return refused(*result.httpStatus,
                           "The page answered with HTTP status " + std::to_string(*result.httpStatus));
        return refused(0, "The page is not an answer of a web server");
    }
    if (result.errorKind == Kind::httpStatus)
        return refused(result.errorCode, "The page answered with HTTP status " + std::to_string(result.errorCode));
    std::string text = result.errorText.toStdString();
    if (text.empty())
        text = result.outcome == Outcome::stopped ? "The page load was stopped" : "The page could not be loaded";
    // An error page of the engine stands where the page never arrived; otherwise the page had begun to show.
    const bool committed = result.outcome == Outcome::failed && !result.isErrorPage;
    return LoadFailure{Error(std::string(kNavigationErrorDomain), result.errorCode, text), committed, false};
}

void FeedbackWebViewController::navigationEnded(const WebViewNavigationResult& result) {
    // A navigation this portal refused itself ends without reaching anything.
    if (refusedURL_ && *refusedURL_ == result.url && result.outcome != WebViewNavigationResult::Outcome::succeeded) {
        refusedURL_.reset();
        return;
    }
    pageTimeout_.reset();
    auto failure = loadFailure(result);
    if (std::exchange(pageTimedOut_, false) && failure && result.outcome == WebViewNavigationResult::Outcome::stopped)
        failure->error = Error(std::string(kNavigationErrorDomain), kTimedOutErrorCode, "The request timed out.");
    // A refused answer is not shown; the next page that is accepted shows again.
    refusedAnswerShown_ = failure && failure->refusedAnswer;
    updateWebViewShown();
    if (failure)
        pageLoadFailed(*failure);
    else
        pageLoadSucceeded();
}

void FeedbackWebViewController::pageLoadSucceeded() {
    if (reportLog_) {
        auto log = *reportLog_;
        reportLog_.reset();
        log.data.deltaTime = nowMilliseconds() - log.time;
        sendClientLog(FeedbackClientLog(FeedbackClientLogEvent::pageShowTime, log.data));
    }
    firstLoadEnded(webPageRequest_);
}

void FeedbackWebViewController::pageLoadFailed(const LoadFailure& failure) {
    // Only a failure after the page had begun reports the load; the log stays for the next try otherwise.
    if (failure.committed && reportLog_) {
        auto log = *reportLog_;
        reportLog_.reset();
        log.data.errorMsg = failure.error.description();
        sendClientLog(FeedbackClientLog(FeedbackClientLogEvent::pageLoadError, log.data));
    }
    firstLoadEnded(std::nullopt);
    if (auto delegate = Quillet::shared()->delegate.lock())
        delegate->didReceive(*this, {FeedbackEvent::PageLoadResult{feedbackPath_, failure.error, std::nullopt}});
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

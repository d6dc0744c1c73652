#include "Module/MessageCenter/ViewController/BaseWebViewController.h"

#include "Common/Common/AppInfo.h"
#include "Common/Log/Log.h"
#include "Module/MessageCenter/View/SquareProgressIndicator.h"
#include "Module/MessageCenter/View/WebPageHost.h"
#include "Platform/DispatchQueue.h"
#include "Resources/AssetImage.h"
#include "Resources/Localizable.h"
#include "Ruvane/MacButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

namespace {

constexpr double kRequestTimeout = 10;
constexpr char kStopMediaScript[] = "document.querySelectorAll('video, audio').forEach(media => {\n"
                                    "    media.pause();\n"
                                    "    media.src = '';\n"
                                    "    media.load();\n"
                                    "});";

// The error view: covers the page and swallows clicks while shown.
class EmptyTapControl final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

std::string applicationName() {
    const auto version = AppInfo::versionCode();
    return version != "unknown" ? "remote-Mac/" + version : std::string("remote-Mac");
}

} // namespace

BaseWebViewController::BaseWebViewController() {
    BaseWebBridgeHost host;
    host.closeWindow = [this] {
        // After the prompt has returned: the page must not go while its script waits.
        QPointer<QWidget> root = isViewLoaded() ? view() : nullptr;
        DispatchQueue::main().async([root] {
            if (root && root->window() != root.data())
                root->window()->close();
        });
    };
    host.setTitle = [this](const std::string& title) { controllerTitle_ = title; };
    host.needObserveWebviewTitle = [this] { return needObserveWebviewTitle; };
    host.trimToolbarItems = [this] { trimToolbarItems(); };
    host.toolbarHasItem = [this](const std::string& identifier) { return toolbarHasItem(identifier); };
    host.insertToolbarItem = [this](const std::string& identifier) {
        toolbarItems_.push_back(identifier);
        rebuildToolbar();
    };
    bridge_ = std::make_unique<BaseWebScriptBridge>(std::move(host));
    toolbarItems_ = {kGoBack, kTitle, kFlexibleSpace};
    titleText_ = QString::fromStdString(Localizable::BaseWebView::messageTitle());
}

void BaseWebViewController::setTitleText(const QString& text) {
    titleText_ = text;
    if (titleLabel_)
        titleLabel_->setText(text);
}

BaseWebViewController::~BaseWebViewController() {
    *alive_ = false;
    if (toolbar_)
        delete toolbar_.data();
}

SquareProgressIndicator* BaseWebViewController::loadingProgressView() const {
    return loadingProgressView_;
}

QLabel* BaseWebViewController::titleLabel() const {
    return titleLabel_;
}

WebPageHost* BaseWebViewController::webView() {
    if (!webView_ && !webViewReleased_)
        makeWebView();
    return webView_.get();
}

void BaseWebViewController::makeWebView() {
    webView_ = WebPageHost::make(nullptr, applicationName());
    auto& callbacks = webView_->callbacks;
    callbacks.decideNavigation = [this](const std::string&) {
        if (!isManuallyHidden_)
            setErrorViewShown(false);
        hiddenReloadButton_ = true;
        return true;
    };
    callbacks.provisionalStarted = [this] {
        if (!isManuallyHidden_)
            setErrorViewShown(false);
        hiddenReloadButton_ = true;
    };
    callbacks.provisionalFailed = [this](bool pageIsEmpty) { provisionalFailed(pageIsEmpty); };
    callbacks.finished = [] { Log::debug("BaseWebView didFinish"); };
    callbacks.progressChanged = [this](double progress) { progressChanged(progress); };
    callbacks.titleChanged = [this](const std::string& title) {
        if (needObserveWebviewTitle && !title.empty())
            setTitleText(QString::fromStdString(title));
    };
    callbacks.canGoBackChanged = [this](bool can) {
        canGoBack_ = can;
        validateToolbarItems();
    };
    callbacks.prompt = [this](const std::string& origin, const std::string& text, const std::string& defaultText) {
        return answerPrompt(origin, text, defaultText);
    };
    callbacks.waitingPrompt = [this](const std::string& origin, const std::string& text, const std::string& defaultText,
                                     std::function<void(const std::optional<std::string>&)> answer) {
        answerWaitingPrompt(origin, text, defaultText, std::move(answer));
    };
    webView_->answerPromptsLater(BaseWebScriptBridge::answeredLater());
}

void BaseWebViewController::loadView() {
    auto* root = new QWidget();
    root->setGeometry(pageFrame);
    root->resize(pageFrame.size());
    if (backgroundColor) {
        root->setAutoFillBackground(true);
        QPalette colours = root->palette();
        colours.setColor(QPalette::Window, *backgroundColor);
        root->setPalette(colours);
    }
    setView(root);
    if (auto* web = webView()) {
        web->view()->setParent(root);
        web->view()->setGeometry(root->rect());
        web->view()->show();
    }
    loadingProgressView_ = new SquareProgressIndicator(root);
    loadingProgressView_->setGeometry(0, 0, root->width(), 4);
    loadingProgressView_->hide();
}

void BaseWebViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    buildErrorView();
    if (webPageRequest_)
        load(*webPageRequest_, std::nullopt);
}

void BaseWebViewController::viewDidAppear() {
    BaseViewController::viewDidAppear();
    configureToolbar();
}

void BaseWebViewController::buildErrorView() {
    QWidget* root = view();
    emptyTapControl_ = new EmptyTapControl(root);
    emptyTapControl_->setGeometry(root->rect());
    emptyTapControl_->setAutoFillBackground(true);
    QPalette colours = emptyTapControl_->palette();
    colours.setColor(QPalette::Window, backgroundColor.value_or(QColor(Qt::white)));
    emptyTapControl_->setPalette(colours);
    emptyImage_ = new QLabel(emptyTapControl_);
    const QPixmap image = assetImage("icon_message_error");
    emptyImage_->setPixmap(image);
    emptyImage_->setGeometry((root->width() - image.width()) / 2, 240, image.width(), image.height());
    reloadButton_ = new Ruvane::MacButton(emptyTapControl_);
    reloadButton_->setObjectName(QStringLiteral("reloadButton"));
    reloadButton_->setCornerRadius(5);
    reloadButton_->setBorder(QColor(0, 0, 0, 26), 1);
    reloadButton_->setImage(assetImage("icon_message_reload_normal"), Ruvane::MacButtonState::normal,
                            Ruvane::ImagePosition::imageOnly);
    reloadButton_->setImage(assetImage("icon_message_reload_hover"), Ruvane::MacButtonState::hover,
                            Ruvane::ImagePosition::imageOnly);
    reloadButton_->setImage(assetImage("icon_message_reload_seleted"), Ruvane::MacButtonState::active,
                            Ruvane::ImagePosition::imageOnly);
    reloadButton_->setGeometry((root->width() - 120) / 2, 240 + image.height() + 10, 120, 28);
    reloadButton_->addTarget(emptyTapControl_, [this](Ruvane::MacButton&) { tapReloadButton(); });
    emptyTapControl_->hide();
}

bool BaseWebViewController::isShowingError() const {
    return emptyTapControl_ && !emptyTapControl_->isHidden();
}

void BaseWebViewController::setErrorViewShown(bool shown) {
    if (!emptyTapControl_)
        return;
    emptyTapControl_->setVisible(shown);
    if (shown)
        emptyTapControl_->raise();
}

void BaseWebViewController::load(const std::string& urlString) {
    if (urlString.empty())
        return;
    load(urlString, std::nullopt);
}

void BaseWebViewController::load(const std::string& url, const std::optional<std::string>& title) {
    if (title)
        setTitleText(QString::fromStdString(*title));
    webPageRequest_ = url;
    if (!isViewLoaded())
        return;
    if (auto* web = webView())
        web->load(url, kRequestTimeout);
}

void BaseWebViewController::reloadWebview() {
    if (webPageRequest_)
        load(*webPageRequest_, std::nullopt);
}

void BaseWebViewController::tapReloadButton() {
    reloadWebview();
    suspendErrorView();
}

void BaseWebViewController::suspendErrorView() {
    setErrorViewShown(false);
    isManuallyHidden_ = true;
    const unsigned task = ++toggleReloadButtonTask_;
    std::weak_ptr<Ruvane::ViewController> weak = weak_from_this();
    DispatchQueue::main().asyncAfter(reloadDismissButtonTime, [weak, task] {
        auto self = std::dynamic_pointer_cast<BaseWebViewController>(weak.lock());
        if (!self || task != self->toggleReloadButtonTask_)
            return;
        self->isManuallyHidden_ = false;
        self->setErrorViewShown(!self->hiddenReloadButton_);
    });
}

void BaseWebViewController::provisionalFailed(bool pageIsEmpty) {
    if (!isManuallyHidden_)
        setErrorViewShown(pageIsEmpty);
    hiddenReloadButton_ = !pageIsEmpty;
}

void BaseWebViewController::progressChanged(double progress) {
    if (!loadingProgressView_)
        return;
    const double value = progress * 100;
    loadingProgressView_->setDoubleValue(value);
    loadingProgressView_->setVisible(value > 0 && value < 100);
    if (loadingProgressView_->isVisible())
        loadingProgressView_->raise();
    Log::debug("BaseWebView progress " + std::to_string(value));
}

void BaseWebViewController::navBackTapped() {
    if (webView_ && webView_->canGoBack())
        webView_->goBack();
}

void BaseWebViewController::navForwardTapped() {
    if (webView_)
        webView_->goForward();
}

void BaseWebViewController::sentMessageCenterReadAllToWeb(
    const std::optional<std::string>& data, std::function<void(const std::optional<std::string>&)> completion) {
    if (!webView_)
        return;
    const std::string script = data ? "window.ReceivedClientEvent('markAllMessagesAsRead', " + *data + ")"
                                    : std::string("window.ReceivedClientEvent('markAllMessagesAsRead')");
    webView_->evaluate(script, std::move(completion));
}

void BaseWebViewController::stopPageMedia() {
    if (webView_)
        webView_->evaluate(kStopMediaScript, nullptr);
    // The scheduled step keeps the controller alive until it has released the view.
    auto self = std::dynamic_pointer_cast<BaseWebViewController>(shared_from_this());
    DispatchQueue::main().asyncAfter(0.5, [self] { self->releaseWebView(); });
}

void BaseWebViewController::releaseWebView() {
    if (!webView_)
        return;
    if (waitingPrompts_ > 0) {
        releaseWhenAnswered_ = true;
        return;
    }
    webView_->release();
    webViewReleased_ = true;
}

std::optional<std::string> BaseWebViewController::answerPrompt(const std::string& origin, const std::string& prompt,
                                                               const std::string& defaultText) {
    // An operation answered later comes through answerWaitingPrompt; here it could only return null.
    if (std::ranges::count(BaseWebScriptBridge::answeredLater(), prompt) > 0)
        return std::nullopt;
    std::optional<BaseWebScriptBridge::Answer> answer;
    bridge_->handleBridgeCall(origin, webPageRequest_.value_or(""), prompt, defaultText,
                              [&answer](const BaseWebScriptBridge::Answer& text) { answer = text; });
    return answer.value_or(std::nullopt);
}

void BaseWebViewController::answerWaitingPrompt(const std::string& origin, const std::string& prompt,
                                                const std::string& defaultText,
                                                std::function<void(const std::optional<std::string>&)> answer) {
    // Held by the call until it is answered, so a window closed meanwhile releases its page only afterwards.
    auto self = std::dynamic_pointer_cast<BaseWebViewController>(weak_from_this().lock());
    ++waitingPrompts_;
    bridge_->handleBridgeCall(
        origin, webPageRequest_.value_or(""), prompt, defaultText,
        [this, self, alive = alive_, answer = std::move(answer)](const BaseWebScriptBridge::Answer& text) {
            answer(text);
            if (!*alive)
                return;
            if (--waitingPrompts_ == 0 && releaseWhenAnswered_) {
                releaseWhenAnswered_ = false;
                releaseWebView();
            }
        });
}

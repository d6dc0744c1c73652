#pragma once

#include "Common/UI/BaseViewController.h"
#include "Module/MessageCenter/ViewController/BaseWebScriptBridge.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class SquareProgressIndicator;
class WebPageHost;
namespace Ruvane {
class MacButton;
}

// One page of the service's web host with its small native interface (the prompt() bridge), a load bar, an error
// view with a reload button for loads that fail on an empty page, and a toolbar with back, the title and the
// optional mark-all button in the window that shows it.
class BaseWebViewController : public BaseViewController {
public:
    static constexpr int kToolbarHeight = 50;
    static constexpr char kGoBack[] = "toolbarItemGoBack";
    static constexpr char kTitle[] = "toolbarItemTitle";
    static constexpr char kFlexibleSpace[] = "NSToolbarFlexibleSpaceItem";
    static constexpr char kMarkAll[] = "markAllMessagesAsRead";

    BaseWebViewController();
    ~BaseWebViewController() override;

    // Set before the view is built.
    std::optional<QColor> backgroundColor;
    QRect pageFrame{0, 0, 680, 680};
    bool needObserveWebviewTitle = false;
    double reloadDismissButtonTime = 0.2;
    int toolbarMaxButtonCount = 4;

    void load(const std::string& urlString);
    void load(const std::string& url, const std::optional<std::string>& title);
    void reloadWebview();
    void tapReloadButton();
    void navBackTapped();
    void navForwardTapped();
    void sentMessageCenterReadAllToWeb(const std::optional<std::string>& data = std::nullopt,
                                       std::function<void(const std::optional<std::string>&)> completion = {});
    void stopPageMedia();
    void configureToolbar();
    void trimToolbarItems();
    [[nodiscard]] bool toolbarHasItem(const std::string& identifier) const;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;

    // The web view; null once released.
    [[nodiscard]] WebPageHost* webView();
    [[nodiscard]] const std::optional<std::string>& webPageRequest() const { return webPageRequest_; }
    [[nodiscard]] const std::string& pageTitleText() const { return controllerTitle_; }
    [[nodiscard]] QWidget* emptyTapControl() const { return emptyTapControl_; }
    [[nodiscard]] bool isShowingError() const;
    [[nodiscard]] SquareProgressIndicator* loadingProgressView() const;
    [[nodiscard]] QWidget* webViewToolBar() const { return toolbar_; }
    [[nodiscard]] const std::vector<std::string>& toolbarItems() const { return toolbarItems_; }
    [[nodiscard]] QWidget* toolbarItemView(const std::string& identifier) const;
    [[nodiscard]] QLabel* titleLabel() const;
    [[nodiscard]] bool canGoBack() const { return canGoBack_; }
    [[nodiscard]] BaseWebScriptBridge& bridge() { return *bridge_; }

private:
    void makeWebView();
    void buildErrorView();
    void setErrorViewShown(bool shown);
    void suspendErrorView();
    void releaseWebView();
    void provisionalFailed(bool pageIsEmpty);
    void progressChanged(double progress);
    void rebuildToolbar();
    void validateToolbarItems();
    // A prompt() answered before it returns.
    std::optional<std::string> answerPrompt(const std::string& origin, const std::string& prompt,
                                            const std::string& defaultText);
    // A prompt() whose page waits for an answer that comes later (a ticket). The controller and its page stay
    // until it is answered: a window closed meanwhile is hidden at once and its page released afterwards.
    void answerWaitingPrompt(const std::string& origin, const std::string& prompt, const std::string& defaultText,
                             std::function<void(const std::optional<std::string>&)> answer);

    std::unique_ptr<WebPageHost> webView_;
    bool webViewReleased_ = false;
    int waitingPrompts_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool releaseWhenAnswered_ = false;
    std::unique_ptr<BaseWebScriptBridge> bridge_;
    QPointer<QWidget> emptyTapControl_;
    QPointer<QLabel> emptyImage_;
    QPointer<Ruvane::MacButton> reloadButton_;
    QPointer<SquareProgressIndicator> loadingProgressView_;
    QPointer<QWidget> toolbar_;
    QPointer<QLabel> titleLabel_;
    std::vector<std::string> toolbarItems_;
    std::optional<std::string> webPageRequest_;
    std::string controllerTitle_;
    // What titleLabel shows, kept for the label of every rebuilt toolbar.
    QString titleText_;
    void setTitleText(const QString& text);
    bool hiddenReloadButton_ = false;
    bool isManuallyHidden_ = false;
    // Bumped for each reload tap, so only the latest one ends the forced-hidden period.
    unsigned toggleReloadButtonTask_ = 0;
    bool canGoBack_ = false;
};

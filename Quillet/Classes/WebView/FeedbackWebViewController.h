#pragma once

#include "Platform/Timer.h"
#include "Quillet/Classes/WebView/FeedbackPortalRequest.h"
#include "Quillet/Classes/WebView/WebViewHost.h"
#include "Quillet/FeedbackEvent.h"
#include "Quillet/FeedbackPortalController.h"
#include "Quillet/FeedbackRequestModels.h"

#include <QColor>
#include <QUrl>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Quillet {

class FeedbackEmptyView;
class FeedbackNetWorkErrorView;
class FeedbackScriptBridge;
class FeedbackWebPage;

// The feedback portal: the service's web application in a web view, its cookies and page request, navigation
// decisions, page-load reports and the script bridge. A plain widget the host embeds: the interface kit's base
// view controllers are not part of this build yet.
class FeedbackWebViewController final : public QWidget, public FeedbackPortalController {
    Q_OBJECT
public:
    explicit FeedbackWebViewController(QWidget* parent = nullptr);
    ~FeedbackWebViewController() override;

    // Settings, taken when the page is first requested.
    bool delayShowWebView = false;
    QColor lightBackgroundColor = Qt::white;
    QColor darkBackgroundColor = Qt::black;
    bool showNavigation = false;
    FeedbackPageTheme pageTheme = FeedbackPageTheme::autoTheme;
    std::optional<std::string> skinName;
    void setFeedbackPath(FeedbackPath path) { feedbackPath_ = std::move(path); }
    // File panels come from here instead of the toolkit's dialogs (a host with panels of its own, or a test).
    void setPanelWindow(std::shared_ptr<FeedbackWindow> window) { panelWindow_ = std::move(window); }

    const FeedbackPath& feedbackPath() const override { return feedbackPath_; }
    FeedbackWindow* feedbackWindow() override;
    void evaluateScript(const std::string& script) override;
    void makeWebViewOpaque() override;

    // Loads the portal, or reloads its page request once there is one.
    void reloadWebview();
    void goBack();
    void navForwardTapped();
    [[nodiscard]] std::map<std::string, std::string> pageCookies() const;

    // None until the page is first loaded, or when no web view could be made.
    [[nodiscard]] WebViewHost* webView() const { return webView_.get(); }
    [[nodiscard]] const std::optional<std::string>& webPageRequest() const { return webPageRequest_; }
    [[nodiscard]] bool didLoadedAtFirst() const { return didLoadedAtFirst_; }
    [[nodiscard]] bool isShowingError() const;
    [[nodiscard]] QColor backgroundColor() const;
    // The error view and the area around it that carries the retry click; the host may give the view a title and
    // a retry button of its own before the portal shows.
    [[nodiscard]] FeedbackEmptyView& errorEmptyView();
    [[nodiscard]] QWidget* emptyTapControl() const { return emptyTapControl_; }
    // Whether the page in the web view is shown: not while an answer other than HTTP 200 is in it.
    [[nodiscard]] bool isShowingPage() const;

    // How a load of the web view ended, for the portal: a failure before the page was in place (provisional),
    // one after (committed), with the error the host is told. An answer other than HTTP 200, or none at all, is
    // refused and counts as a provisional failure.
    struct LoadFailure {
        Error error;
        bool committed = false;
        bool refusedAnswer = false;
    };
    [[nodiscard]] static std::optional<LoadFailure> loadFailure(const WebViewNavigationResult& result);

    // Called by the page.
    bool decideNavigation(const QUrl& url, bool isMainFrame);
    void receiveScriptMessage(const std::string& origin, const std::string& name,
                              const std::optional<std::string>& body);
    void navigationEnded(const WebViewNavigationResult& result);
    void loadProgressed();
    void reloadAfterRendererEnded();

    // The page request gives up after this long without an answer: the load is stopped and fails.
    static constexpr double kPageRequestTimeout = 30;
    static constexpr int kTimedOutErrorCode = -1001;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadPage();
    [[nodiscard]] bool makeWebView();
    void sendClientLog(FeedbackClientLog log);
    void firstLoadEnded(std::optional<std::string> url);
    void showErrorView();
    void hideErrorView();
    void layoutViews();
    void updateWebViewShown();
    void pageLoadSucceeded();
    void pageLoadFailed(const LoadFailure& failure);
    void startPageTimeout();
    void pageRequestTimedOut();

    FeedbackPath feedbackPath_;
    std::shared_ptr<FeedbackWindow> panelWindow_;
    std::shared_ptr<FeedbackWindow> defaultPanels_;
    std::shared_ptr<FeedbackScriptBridge> bridge_;
    std::unique_ptr<FeedbackWebPage> page_;
    std::unique_ptr<WebViewHost> webView_;
    FeedbackNetWorkErrorView* errorView_ = nullptr;
    QWidget* emptyTapControl_ = nullptr;
    std::optional<std::string> webPageRequest_;
    std::optional<FeedbackClientLog> reportLog_;
    std::optional<QUrl> allowedURL_;
    // The last address a navigation was refused for: the engine may still report its end.
    std::optional<QUrl> refusedURL_;
    // Runs while a load of the page request waits for the engine; each sign of progress starts it again.
    std::unique_ptr<Timer> pageTimeout_;
    bool pageTimedOut_ = false;
    bool didLoadedAtFirst_ = false;
    bool viewLoaded_ = false;
    // Read when the view loads: a click on the error area retries.
    bool retryOnClick_ = true;
    // A page made transparent waits for the page's own word; a refused answer is never shown.
    bool webViewOpaque_ = true;
    bool refusedAnswerShown_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The portal as the host's feedback page asks for it; nothing loads until it is shown.
[[nodiscard]] FeedbackWebViewController* makeFeedbackViewController(FeedbackPath path, QColor lightBackgroundColor,
                                                                    QColor darkBackgroundColor,
                                                                    FeedbackPageTheme pageTheme,
                                                                    std::optional<std::string> skinName, QRect frame,
                                                                    QWidget* parent = nullptr);

} // namespace Quillet

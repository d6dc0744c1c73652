#pragma once

#include "Module/MessageCenter/View/WebPageHost.h"
#include "Quillet/Classes/WebView/WebViewHost.h"

#include <memory>

// The page host on the program's web view, whose engine is loaded with the first page: a view of its own that
// refuses file access and non-web navigations, opens no windows, shows no panels and carries prompt() to its owner.
class QtWebPageHost final : public WebPageHost, private Quillet::WebViewClient {
public:
    QtWebPageHost(QWidget* parent, const std::string& applicationName);
    ~QtWebPageHost() override;

    [[nodiscard]] QWidget* view() const override;
    void load(const std::string& url, double timeoutSeconds) override;
    void goBack() override;
    void goForward() override;
    [[nodiscard]] bool canGoBack() const override;
    void evaluate(const std::string& script, ScriptResult result) override;
    void release() override;
    void answerPromptsLater(const std::vector<std::string>& texts) override;

private:
    bool decideNavigation(const QUrl& url, bool isMainFrame) override;
    std::optional<QString> javaScriptPrompt(const QUrl& securityOrigin, const QString& message,
                                            const QString& defaultValue) override;
    void waitingPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                       PromptAnswer answer) override;
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    void loadFinished(bool) override {}
    void renderProcessTerminated() override;
    bool acceptUntrustedCertificate(const QList<QByteArray>& chain) override;
    void loadStarted(const QUrl& url) override;
    // Only a 200 answer shows a page: anything else fails the load.
    void navigationEnded(const Quillet::WebViewNavigationResult& result) override;
    void loadProgress(int percent) override;
    void titleChanged(const QString& title) override;
    void urlChanged(const QUrl& url) override;

    // None when the web engine could not be loaded: the host then fails every load.
    std::unique_ptr<Quillet::WebViewHost> web_;
    // Stands in for the view when there is no engine, so the page still has something to lay out.
    QWidget* placeholder_ = nullptr;
    // Told apart from late timers of an earlier host at the same address.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool released_ = false;
    // Whether a page of our own has ever shown in the view.
    bool hasShownPage_ = false;
};

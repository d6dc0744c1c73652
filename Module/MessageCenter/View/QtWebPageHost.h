#pragma once

#include "Module/MessageCenter/View/WebPageHost.h"

#include <QPointer>
#include <QUrl>

class QWebEngineProfile;
class QWebEngineView;
class QtWebEnginePageBridge;

// The one place that talks to Qt WebEngine: a view on a page of its own profile that refuses file access and
// non-web navigations, opens no windows, shows no panels and carries prompt() to its owner.
class QtWebPageHost final : public WebPageHost {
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

private:
    friend class QtWebEnginePageBridge;
    void loadingChanged(bool started, bool failed, const QUrl& url);

    QPointer<QWebEngineView> webView_;
    // Both go with the window that shows them.
    QPointer<QtWebEnginePageBridge> page_;
    bool released_ = false;
    // Whether a page of our own has ever shown in the view.
    bool hasShownPage_ = false;
};

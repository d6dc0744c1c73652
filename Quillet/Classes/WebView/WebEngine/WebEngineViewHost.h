#pragma once

#include "Quillet/Classes/WebView/WebViewHost.h"

#include <QPointer>

class QWebEngineProfile;
class QWebEngineView;

namespace Quillet {

class WebEngineViewPage;

// The web view on Qt WebEngine: an off-the-record profile of its own, its page and the view.
class WebEngineViewHost final : public WebViewHost {
public:
    WebEngineViewHost(WebViewClient& client, QWidget* parent);
    ~WebEngineViewHost() override;

    [[nodiscard]] QWidget* widget() const override;
    void addUserScript(const WebViewScript& script) override;
    void setCookie(const WebViewCookie& cookie, const QUrl& origin) override;
    void setBackgroundColor(const QColor& color) override;
    void load(const QUrl& url, const QList<Header>& headers) override;
    void reload() override;
    [[nodiscard]] bool canGoBack() const override;
    [[nodiscard]] bool canGoForward() const override;
    void back() override;
    void forward() override;
    [[nodiscard]] QUrl url() const override;
    [[nodiscard]] QUrl requestedUrl() const override;
    [[nodiscard]] bool isLoading() const override;
    void stop() override;
    void appendToUserAgent(const QString& suffix) override;
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override;
    void answerPromptsLater(const QStringList& messages) override;

private:
    WebViewClient& client_;
    QWebEngineProfile* profile_ = nullptr;
    // Serves the requests through which a waiting prompt() is answered.
    QObject* promptHandler_ = nullptr;
    WebEngineViewPage* page_ = nullptr;
    // The parent may delete the view first.
    QPointer<QWebEngineView> view_;
};

} // namespace Quillet

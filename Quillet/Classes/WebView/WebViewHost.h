#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace Quillet {

// A web view without the web engine's headers. The engine (and the hundred-odd libraries it pulls in) lives in a
// module of its own that is loaded the first time a page is opened, so a program that never shows a web page never
// pays for it.
//
// A page owner implements `WebViewClient` and asks `makeWebViewHost` for a view:
//   - `load` with extra headers (cookies of the first request), `reload`, `back`/`forward`;
//   - `runJavaScript` runs a script in the main frame; the callback, if any, gets its result on the main thread;
//   - `addUserScript` injects a script at document creation or once the document is ready, e.g. a shim that gives
//     the page message handlers posting through prompt();
//   - the client decides every navigation, answers prompt()/alert()/confirm(), hears about page loads, and
//     decides on certificates the system does not trust.
// Windows the page asks to open are never opened. Every call and every callback happens on the main thread.

// How a main-frame load ended, as far as the engine tells.
struct WebViewNavigationResult {
    enum class Outcome { succeeded, failed, stopped };
    // Where a failure comes from: the network before any answer, the answer's HTTP status, or elsewhere.
    enum class ErrorKind { none, network, certificate, httpStatus, other };
    QUrl url;
    Outcome outcome = Outcome::succeeded;
    // The engine put its own error page in place of the page.
    bool isErrorPage = false;
    ErrorKind errorKind = ErrorKind::none;
    // The engine's error code, or the HTTP status when the kind is httpStatus.
    int errorCode = 0;
    QString errorText;
    // The answer's HTTP status when the engine reports it (also for a successful load); none for a page that is
    // not an HTTP answer or never got one.
    std::optional<int> httpStatus;
};

// The page's side: called from inside the engine's own callbacks, so each answer is given at once (a decision that
// comes later loads the address itself).
class WebViewClient {
public:
    virtual ~WebViewClient() = default;
    // Whether the page may go to `url`, in its main frame or a sub-frame.
    virtual bool decideNavigation(const QUrl& url, bool isMainFrame) = 0;
    // The text prompt() returns; nothing when the prompt counts as cancelled.
    virtual std::optional<QString> javaScriptPrompt(const QUrl& securityOrigin, const QString& message,
                                                    const QString& defaultValue) = 0;
    // A prompt() whose text the host answers later (`WebViewHost::answerPromptsLater`): the page's script waits for
    // `answer` while the program runs on. Nothing (or an answer never given, or given after the page went) makes
    // prompt() return null; the answer is given at most once.
    using PromptAnswer = std::function<void(const std::optional<QString>& text)>;
    virtual void waitingPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                               PromptAnswer answer) {
        (void)securityOrigin, (void)message, (void)defaultValue;
        answer(std::nullopt);
    }
    virtual void javaScriptAlert(const QUrl& securityOrigin, const QString& message) = 0;
    virtual bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) = 0;
    virtual void loadFinished(bool ok) = 0;
    // The page's renderer ended before the page did.
    virtual void renderProcessTerminated() = 0;
    // A certificate chain (DER, leaf first) the system does not trust: true accepts it for this load.
    virtual bool acceptUntrustedCertificate(const QList<QByteArray>& chain) = 0;
    // Progress of the main frame's loads, for owners that show it; each load that starts also ends.
    virtual void loadStarted(const QUrl& url) { (void)url; }
    virtual void loadEnded(const QUrl& url, bool ok) { (void)url, (void)ok; }
    // The same end with what the engine knows of it, for owners that tell failures apart.
    virtual void navigationEnded(const WebViewNavigationResult& result) { (void)result; }
    virtual void loadProgress(int percent) { (void)percent; }
    virtual void titleChanged(const QString& title) { (void)title; }
    virtual void urlChanged(const QUrl& url) { (void)url; }
};

struct WebViewScript {
    enum class InjectionPoint { documentCreation, documentReady };
    QString name;
    QString source;
    InjectionPoint injectionPoint = InjectionPoint::documentCreation;
    bool runsOnSubFrames = false;
};

struct WebViewCookie {
    QByteArray name;
    QByteArray value;
    QString domain;
    QString path = QStringLiteral("/");
    QDateTime expiry;
    bool secure = true;
};

// Each host has a store of its own (cookies, scripts) that ends with it: nothing of one page is kept for the next.
// It keeps no HTTP cache, and local files may neither read other files nor reach the network.
class WebViewHost {
public:
    using Header = std::pair<QByteArray, QByteArray>;

    virtual ~WebViewHost() = default;
    // The view, a child of the parent the host was made with.
    [[nodiscard]] virtual QWidget* widget() const = 0;
    virtual void addUserScript(const WebViewScript& script) = 0;
    virtual void setCookie(const WebViewCookie& cookie, const QUrl& origin) = 0;
    virtual void setBackgroundColor(const QColor& color) = 0;
    virtual void load(const QUrl& url, const QList<Header>& headers = {}) = 0;
    virtual void reload() = 0;
    [[nodiscard]] virtual bool canGoBack() const = 0;
    [[nodiscard]] virtual bool canGoForward() const = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    [[nodiscard]] virtual QUrl url() const = 0;
    // The address of the load in progress or last asked for, before any redirect.
    [[nodiscard]] virtual QUrl requestedUrl() const = 0;
    [[nodiscard]] virtual bool isLoading() const = 0;
    // Stopping a load fails it.
    virtual void stop() = 0;
    // Added to the engine's user agent for this view's requests.
    virtual void appendToUserAgent(const QString& suffix) = 0;
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> done = {}) = 0;
    // prompt() calls of any frame whose text is one of these reach `WebViewClient::waitingPrompt`, which may answer
    // after the engine's callback has returned. Call before the first load.
    virtual void answerPromptsLater(const QStringList& messages) = 0;
};

// A new view under `parent` that reports to `client` (which must outlive it). Loads the web engine module on the
// first call; none when the module cannot be loaded, the reason then in the log.
[[nodiscard]] std::unique_ptr<WebViewHost> makeWebViewHost(WebViewClient& client, QWidget* parent);

} // namespace Quillet

/*
 * Puts a web view behind the page host's interface: calls from the owner go down to web_, and
 * events from the view come back through the handlers in callbacks. Once released_ is set, those
 * handlers are no longer run and new loads are ignored. Without an engine, web_ stays null, a
 * plain widget takes its place and each load reports a failure. Work queued on the main queue
 * holds a copy of alive_ and checks it before touching the host.
 */
#include "Module/MessageCenter/View/QtWebPageHost.h"

#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/Network/TrustStore.h"
#include "Platform/DispatchQueue.h"

#include <QWidget>

namespace {

bool isWebScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Recognises the page that release() loads, so that it may pass decideNavigation while its start
// and end are kept from the owner.
bool isBlank(const QUrl& url) {
    return url.toString() == QLatin1String("about:blank");
}

} // namespace

std::unique_ptr<WebPageHost> WebPageHost::make(QWidget* parent, const std::string& applicationName) {
    return std::make_unique<QtWebPageHost>(parent, applicationName);
}

QtWebPageHost::QtWebPageHost(QWidget* parent, const std::string& applicationName)
    : web_(Quillet::makeWebViewHost(*this, parent)) {
    if (!web_) {
        placeholder_ = new QWidget(parent);
        return;
    }
    web_->appendToUserAgent(QString::fromStdString(applicationName));
    web_->setBackgroundColor(Qt::transparent);
    Quillet::WebViewScript callout;
    callout.name = QStringLiteral("callout");
    callout.source = QStringLiteral("document.documentElement.style.webkitTouchCallout='none';");
    // The script writes to document.documentElement, which must exist by the time it runs.
    callout.injectionPoint = Quillet::WebViewScript::InjectionPoint::documentReady;
    web_->addUserScript(callout);
}

// The order matters: alive_ turns queued blocks into no-ops, and callbacks and released_ are
// settled before web_ goes, so an event sent during its destruction reaches no owner.
QtWebPageHost::~QtWebPageHost() {
    *alive_ = false;
    callbacks = {};
    released_ = true;
    web_.reset();
    delete placeholder_;
}

QWidget* QtWebPageHost::view() const {
    return web_ ? web_->widget() : placeholder_;
}

void QtWebPageHost::load(const std::string& url, double timeoutSeconds) {
    if (released_)
        return;
    const QUrl requested(QString::fromStdString(url));
    if (!web_) {
        // Answered later, as a load would be.
        DispatchQueue::main().async([this, alive = alive_] {
            // The host may have been destroyed or released between the call and this block, so
            // both are checked again. No page can have shown without an engine, so the argument is
            // true.
            if (*alive && !released_ && callbacks.provisionalFailed)
                callbacks.provisionalFailed(!hasShownPage_);
        });
        return;
    }
    web_->load(requested);
    // The engine has no time-out of its own: a load still running then is stopped, which fails it.
    DispatchQueue::main().asyncAfter(timeoutSeconds, [this, alive = alive_, requested] {
        // The address check keeps an old timer from stopping a newer load: if A is loaded with 30
        // seconds and B follows after 10, A's timer finds B requested and does nothing.
        if (*alive && web_ && web_->isLoading() && web_->requestedUrl() == requested)
            web_->stop();
    });
}

void QtWebPageHost::goBack() {
    if (web_ && web_->canGoBack())
        web_->back();
}

void QtWebPageHost::goForward() {
    if (web_ && web_->canGoForward())
        web_->forward();
}

bool QtWebPageHost::canGoBack() const {
    return web_ && web_->canGoBack();
}

// Only a string comes back as a value; a script that yields a number, such as 1+1, gives none, so
// scripts must convert their result to text themselves. Without an engine, result is not called at
// all.
void QtWebPageHost::evaluate(const std::string& script, ScriptResult result) {
    if (!web_)
        return;
    web_->runJavaScript(QString::fromStdString(script), [result](const QVariant& value) {
        if (!result)
            return;
        if (value.typeId() == QMetaType::QString)
            result(value.toString().toStdString());
        else
            result(std::nullopt);
    });
}

void QtWebPageHost::release() {
    if (released_)
        return;
    // Set before the blank page is loaded, so that events from that load find the host already
    // released. A second call returns above.
    released_ = true;
    callbacks = {};
    if (!web_)
        return;
    web_->load(QUrl(QStringLiteral("about:blank")));
    web_->stop();
    // Out of its parent, the widget is no longer deleted along with it; web_ stays with this host
    // until the destructor.
    if (auto* widget = web_->widget())
        widget->setParent(nullptr);
}

// The order of the tests counts. The blank page passes first because release() needs it after
// released_ is set; then the scheme is tested for every frame, and only main-frame navigations are
// put to the owner. An https subframe therefore loads without a question, while a mailto link is
// refused in any frame.
bool QtWebPageHost::decideNavigation(const QUrl& url, bool isMainFrame) {
    if (isBlank(url))
        return true;
    // Pages reach no local files and start no other programs through a link.
    if (!isWebScheme(url))
        return false;
    if (released_)
        return false;
    if (!isMainFrame || !callbacks.decideNavigation)
        return true;
    return callbacks.decideNavigation(url.toString().toStdString());
}

std::optional<QString> QtWebPageHost::javaScriptPrompt(const QUrl& securityOrigin, const QString& message,
                                                       const QString& defaultValue) {
    if (released_ || !callbacks.prompt)
        return std::nullopt;
    // Path, query and fragment are cut off, so the owner learns where the prompt comes from but
    // not which page.
    const auto origin = securityOrigin.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const auto answer = callbacks.prompt(origin.toStdString(), message.toStdString(), defaultValue.toStdString());
    // None and an empty string are different answers; the empty string is passed on as text.
    if (!answer)
        return std::nullopt;
    return QString::fromStdString(*answer);
}

void QtWebPageHost::waitingPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                                  PromptAnswer answer) {
    if (released_ || !callbacks.waitingPrompt) {
        // Answered at once, so the page is not left waiting for an owner that no longer listens.
        answer(std::nullopt);
        return;
    }
    const auto origin = securityOrigin.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    // The closure takes answer with it and does not capture this, so the owner can reply later
    // without reaching into the host.
    callbacks.waitingPrompt(origin.toStdString(), message.toStdString(), defaultValue.toStdString(),
                            [answer = std::move(answer)](const std::optional<std::string>& text) {
                                answer(text ? std::optional(QString::fromStdString(*text)) : std::nullopt);
                            });
}

void QtWebPageHost::answerPromptsLater(const std::vector<std::string>& texts) {
    if (!web_)
        return;
    QStringList messages;
    for (const auto& text : texts)
        messages << QString::fromStdString(text);
    web_->answerPromptsLater(messages);
}

void QtWebPageHost::renderProcessTerminated() {
    // This goes past load(), so no time-out is set for the reloaded page.
    if (!released_ && web_)
        web_->reload();
}

// A development service signs with its own CA (VELKOR_CA_FILE): exactly its certificates pass.
bool QtWebPageHost::acceptUntrustedCertificate(const QList<QByteArray>& chain) {
    const auto& caFile = Environment::extraCAFile();
    const QByteArray der = chain.isEmpty() ? QByteArray() : chain.front();
    // Without a configured CA file the test ends here with false, before caFile is dereferenced.
    // Only the first certificate of the chain is handed over.
    return caFile && TrustStore::signedByExtraCA(std::string_view(der.constData(), size_t(der.size())), *caFile);
}

void QtWebPageHost::loadStarted(const QUrl& url) {
    if (released_ || isBlank(url))
        return;
    if (callbacks.provisionalStarted)
        callbacks.provisionalStarted();
}

void QtWebPageHost::navigationEnded(const Quillet::WebViewNavigationResult& result) {
    if (released_ || isBlank(result.url))
        return;
    // A page that arrives with a 404 counts as failed although the engine did load it.
    const bool ok = result.outcome == Quillet::WebViewNavigationResult::Outcome::succeeded && result.httpStatus == 200;
    if (!ok) {
        // The argument tells whether nothing has been shown yet: a first load that fails gives
        // true, a failure after an earlier 200 page gives false.
        if (callbacks.provisionalFailed)
            callbacks.provisionalFailed(!hasShownPage_);
        return;
    }
    hasShownPage_ = true;
    if (callbacks.finished)
        callbacks.finished();
    if (callbacks.canGoBackChanged)
        callbacks.canGoBackChanged(canGoBack());
}

void QtWebPageHost::loadProgress(int percent) {
    // Percent becomes a fraction, 45 to 0.45; dividing by an integer 100 would give 0 until the
    // very end.
    if (!released_ && callbacks.progressChanged)
        callbacks.progressChanged(percent / 100.0);
}

void QtWebPageHost::titleChanged(const QString& title) {
    if (!released_ && callbacks.titleChanged)
        callbacks.titleChanged(title.toStdString());
}

// The address itself is not used; a change of it is a moment at which the way back may have opened
// or closed.
void QtWebPageHost::urlChanged(const QUrl&) {
    if (!released_ && callbacks.canGoBackChanged)
        callbacks.canGoBackChanged(canGoBack());
}

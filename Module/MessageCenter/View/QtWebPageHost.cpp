#include "Module/MessageCenter/View/QtWebPageHost.h"

#include "Common/Storage/Network/Environment.h"
#include "Common/Storage/Network/TrustStore.h"
#include "Platform/DispatchQueue.h"

#include <QCoreApplication>
#include <QWebEngineCertificateError>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

bool isWebScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// One profile for every hosted page of this run: nothing of it is kept on disk.
QWebEngineProfile& hostProfile(const std::string& applicationName) {
    static QWebEngineProfile* profile = [&] {
        auto* made = new QWebEngineProfile(QCoreApplication::instance());
        made->setHttpCacheType(QWebEngineProfile::NoCache);
        made->setHttpUserAgent(made->httpUserAgent() + QLatin1Char(' ') + QString::fromStdString(applicationName));
        return made;
    }();
    return *profile;
}

} // namespace

// The page: navigations, windows, panels and prompt() go to the host.
class QtWebEnginePageBridge final : public QWebEnginePage {
public:
    QtWebEnginePageBridge(QWebEngineProfile& profile, QtWebPageHost& host, QObject* parent)
        : QWebEnginePage(&profile, parent), host_(&host) {}
    void detach() { host_ = nullptr; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (url.toString() == QLatin1String("about:blank"))
            return true;
        // Pages reach no local files and start no other programs through a link.
        if (!isWebScheme(url))
            return false;
        if (!host_ || !isMainFrame || !host_->callbacks.decideNavigation)
            return host_ != nullptr;
        return host_->callbacks.decideNavigation(url.toString().toStdString());
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override {
        if (!host_ || !host_->callbacks.prompt)
            return false;
        const auto origin = securityOrigin.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
        const auto answer =
            host_->callbacks.prompt(origin.toStdString(), msg.toStdString(), defaultValue.toStdString());
        if (!answer)
            return false;
        *result = QString::fromStdString(*answer);
        return true;
    }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }

private:
    QtWebPageHost* host_;
};

std::unique_ptr<WebPageHost> WebPageHost::make(QWidget* parent, const std::string& applicationName) {
    return std::make_unique<QtWebPageHost>(parent, applicationName);
}

QtWebPageHost::QtWebPageHost(QWidget* parent, const std::string& applicationName)
    : webView_(new QWebEngineView(parent)) {
    page_ = new QtWebEnginePageBridge(hostProfile(applicationName), *this, webView_);
    auto* settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    page_->setBackgroundColor(Qt::transparent);

    QWebEngineScript callout;
    callout.setSourceCode(QStringLiteral("document.documentElement.style.webkitTouchCallout='none';"));
    callout.setInjectionPoint(QWebEngineScript::DocumentReady);
    callout.setRunsOnSubFrames(false);
    callout.setWorldId(QWebEngineScript::MainWorld);
    page_->scripts().insert(callout);

    QObject::connect(page_, &QWebEnginePage::loadingChanged, webView_, [this](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            loadingChanged(true, false, info.url());
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            loadingChanged(false, false, info.url());
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            loadingChanged(false, true, info.url());
            break;
        }
    });
    QObject::connect(page_, &QWebEnginePage::loadProgress, webView_, [this](int progress) {
        if (!released_ && callbacks.progressChanged)
            callbacks.progressChanged(progress / 100.0);
    });
    QObject::connect(page_, &QWebEnginePage::titleChanged, webView_, [this](const QString& title) {
        if (!released_ && callbacks.titleChanged)
            callbacks.titleChanged(title.toStdString());
    });
    QObject::connect(page_, &QWebEnginePage::urlChanged, webView_, [this](const QUrl&) {
        if (!released_ && callbacks.canGoBackChanged)
            callbacks.canGoBackChanged(canGoBack());
    });
    QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, webView_,
                     [this](QWebEnginePage::RenderProcessTerminationStatus, int) {
                         if (!released_)
                             page_->triggerAction(QWebEnginePage::Reload);
                     });
    // A development service signs with its own CA (VELKOR_CA_FILE): exactly its certificates pass.
    QObject::connect(page_, &QWebEnginePage::certificateError, webView_, [](QWebEngineCertificateError error) {
        const auto& caFile = Environment::extraCAFile();
        const auto chain = error.certificateChain();
        const QByteArray der = chain.isEmpty() ? QByteArray() : chain.front().toDer();
        if (caFile && TrustStore::signedByExtraCA(std::string_view(der.constData(), size_t(der.size())), *caFile))
            error.acceptCertificate();
        else
            error.rejectCertificate();
    });
    webView_->setPage(page_);
}

QtWebPageHost::~QtWebPageHost() {
    if (page_)
        page_->detach();
    delete webView_.data();
}

QWidget* QtWebPageHost::view() const {
    return webView_;
}

void QtWebPageHost::load(const std::string& url, double timeoutSeconds) {
    if (released_ || !page_)
        return;
    page_->load(QUrl(QString::fromStdString(url)));
    // The engine has no time-out of its own: a load still running then is stopped, which fails it.
    QPointer<QWebEngineView> view = webView_;
    QPointer<QtWebEnginePageBridge> page = page_;
    const QUrl requested(QString::fromStdString(url));
    DispatchQueue::main().asyncAfter(timeoutSeconds, [view, page, requested] {
        if (view && page && view->page() == page && page->isLoading() && page->requestedUrl() == requested)
            page->triggerAction(QWebEnginePage::Stop);
    });
}

void QtWebPageHost::goBack() {
    if (page_ && canGoBack())
        page_->triggerAction(QWebEnginePage::Back);
}

void QtWebPageHost::goForward() {
    if (page_ && page_->history()->canGoForward())
        page_->triggerAction(QWebEnginePage::Forward);
}

bool QtWebPageHost::canGoBack() const {
    return page_ && page_->history()->canGoBack();
}

void QtWebPageHost::evaluate(const std::string& script, ScriptResult result) {
    if (!page_)
        return;
    page_->runJavaScript(QString::fromStdString(script), [result](const QVariant& value) {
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
    released_ = true;
    callbacks = {};
    if (!page_ || !webView_)
        return;
    page_->load(QUrl(QStringLiteral("about:blank")));
    page_->triggerAction(QWebEnginePage::Stop);
    page_->detach();
    webView_->setParent(nullptr);
}

void QtWebPageHost::loadingChanged(bool started, bool failed, const QUrl& url) {
    if (released_ || url.toString() == QLatin1String("about:blank"))
        return;
    if (started) {
        if (callbacks.provisionalStarted)
            callbacks.provisionalStarted();
        return;
    }
    if (failed) {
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

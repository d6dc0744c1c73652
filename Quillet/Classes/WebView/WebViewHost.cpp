#include "Quillet/Classes/WebView/WebViewHost.h"

#include "Platform/DiagnosticLog.h"
#include "Platform/LoadableModule.h"
#include "Quillet/Classes/WebView/WebViewModule.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <string>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace Quillet {

namespace {

QOpenGLContext* ownShareContext = nullptr;

void releaseShareContext() {
    if (qt_gl_global_share_context() == ownShareContext)
        qt_gl_set_global_share_context(nullptr);
    delete ownShareContext;
    ownShareContext = nullptr;
}

// The web engine draws through a GL context shared with the application's, and looks for it as it loads. Qt makes
// one at start only when asked before the application exists, which costs every start a GL context; so it is made
// here, once, before the engine is loaded.
void ensureShareContext() {
    if (qt_gl_global_share_context())
        return;
    ownShareContext = new QOpenGLContext();
    ownShareContext->setFormat(QSurfaceFormat::defaultFormat());
    ownShareContext->create();
    qt_gl_set_global_share_context(ownShareContext);
    qAddPostRoutine(releaseShareContext);
}

#ifndef VELKOR_WEBVIEW_MODULE_BUILD_PATH
#define VELKOR_WEBVIEW_MODULE_BUILD_PATH ""
#endif

// Loaded once and kept for the life of the process: the web engine cannot be unloaded.
WebViewModule::Entry loadEntry() {
    ensureShareContext();
    return reinterpret_cast<WebViewModule::Entry>(LoadableModule::entry(
        WebViewModule::kFileName, VELKOR_WEBVIEW_MODULE_BUILD_PATH, WebViewModule::kEntryName));
}

} // namespace

std::unique_ptr<WebViewHost> makeWebViewHost(WebViewClient& client, QWidget* parent) {
    static const WebViewModule::Entry entry = loadEntry();
    if (!entry)
        return nullptr;
    std::unique_ptr<WebViewHost> host(entry(WebViewModule::kInterfaceVersion, &client, parent));
    if (!host)
        diagnosticLog(DiagnosticLevel::error,
                      "The web view module refused to make a view: it belongs to another build");
    return host;
}

} // namespace Quillet

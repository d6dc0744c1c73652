#include "Quillet/Classes/WebView/WebViewHost.h"

#include "Platform/DiagnosticLog.h"
#include "Quillet/Classes/WebView/WebViewModule.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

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

// Where the module is: beside the program's libraries in an installation (<root>/bin, <root>/lib), else where
// this build made it.
std::vector<std::filesystem::path> moduleCandidates() {
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        candidates.push_back(program.parent_path().parent_path() / "lib" / WebViewModule::kFileName);
#ifdef VELKOR_WEBVIEW_MODULE_BUILD_PATH
    candidates.emplace_back(VELKOR_WEBVIEW_MODULE_BUILD_PATH);
#endif
    return candidates;
}

// Loaded once and kept for the life of the process: the web engine cannot be unloaded.
WebViewModule::Entry loadEntry() {
    ensureShareContext();
    std::string reasons;
    for (const auto& candidate : moduleCandidates()) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error))
            continue;
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            reasons += std::string(" ") + (reason ? reason : candidate.string());
            continue;
        }
        if (auto* entry = reinterpret_cast<WebViewModule::Entry>(dlsym(handle, WebViewModule::kEntryName)))
            return entry;
        reasons += " " + candidate.string() + " has no entry point";
        dlclose(handle);
    }
    diagnosticLog(DiagnosticLevel::error,
                  "The web view module could not be loaded:" + (reasons.empty() ? std::string(" not found") : reasons));
    return nullptr;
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

#include "Common/Storage/Network/CurlLibrary.h"

#include "Platform/DiagnosticLog.h"

#include <dlfcn.h>
#include <mutex>

namespace Curl {

namespace {

struct State {
    std::once_flag once;
    std::string file = kDefaultFile;
    Library library{};
    bool opened = false;
    std::string failure;
};

State& state() {
    // Never destroyed: a client's thread may still use the table while the process exits.
    static auto* shared = new State;
    return *shared;
}

template <typename Function> bool bind(void* handle, const char* name, Function& slot, std::string& missing) {
    slot = reinterpret_cast<Function>(dlsym(handle, name));
    if (!slot)
        missing += std::string(missing.empty() ? "" : ", ") + name;
    return slot != nullptr;
}

void load(State& s) {
    void* handle = dlopen(s.file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        s.failure = "libcurl could not be loaded: " + std::string(reason ? reason : s.file);
        diagnosticLog(DiagnosticLevel::error, s.failure);
        return;
    }
    Library& l = s.library;
    std::string missing;
    bind(handle, "curl_global_init", l.global_init, missing);
    bind(handle, "curl_easy_init", l.easy_init, missing);
    bind(handle, "curl_easy_cleanup", l.easy_cleanup, missing);
    bind(handle, "curl_easy_setopt", l.easy_setopt, missing);
    bind(handle, "curl_easy_getinfo", l.easy_getinfo, missing);
    bind(handle, "curl_easy_strerror", l.easy_strerror, missing);
    bind(handle, "curl_easy_pause", l.easy_pause, missing);
    bind(handle, "curl_easy_escape", l.easy_escape, missing);
    bind(handle, "curl_free", l.free, missing);
    bind(handle, "curl_multi_init", l.multi_init, missing);
    bind(handle, "curl_multi_cleanup", l.multi_cleanup, missing);
    bind(handle, "curl_multi_add_handle", l.multi_add_handle, missing);
    bind(handle, "curl_multi_remove_handle", l.multi_remove_handle, missing);
    bind(handle, "curl_multi_perform", l.multi_perform, missing);
    bind(handle, "curl_multi_poll", l.multi_poll, missing);
    bind(handle, "curl_multi_wakeup", l.multi_wakeup, missing);
    bind(handle, "curl_multi_info_read", l.multi_info_read, missing);
    bind(handle, "curl_share_init", l.share_init, missing);
    bind(handle, "curl_share_setopt", l.share_setopt, missing);
    bind(handle, "curl_share_cleanup", l.share_cleanup, missing);
    bind(handle, "curl_slist_append", l.slist_append, missing);
    bind(handle, "curl_slist_free_all", l.slist_free_all, missing);
    if (!missing.empty()) {
        // An older libcurl than the one the program was built for: nothing of it is used.
        s.failure = "libcurl could not be loaded: " + s.file + " lacks " + missing;
        diagnosticLog(DiagnosticLevel::error, s.failure);
        return;
    }
    s.opened = true;
}

} // namespace

const Library* open() {
    State& s = state();
    std::call_once(s.once, [&s] { load(s); });
    return s.opened ? &s.library : nullptr;
}

const std::string& failure() {
    (void)open();
    return state().failure;
}

void setFileForTesting(std::string file) {
    state().file = std::move(file);
}

} // namespace Curl

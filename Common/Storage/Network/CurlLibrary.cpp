#include "Common/Storage/Network/CurlLibrary.h"

#include "Platform/DiagnosticLog.h"
#include "Platform/LazyLibrary.h"

namespace Curl {

namespace {

void bindAll(LazyLibrary<Library>::Binding& bind, Library& l) {
    bind("curl_global_init", l.global_init);
    bind("curl_easy_init", l.easy_init);
    bind("curl_easy_cleanup", l.easy_cleanup);
    bind("curl_easy_setopt", l.easy_setopt);
    bind("curl_easy_getinfo", l.easy_getinfo);
    bind("curl_easy_strerror", l.easy_strerror);
    bind("curl_easy_pause", l.easy_pause);
    bind("curl_easy_escape", l.easy_escape);
    bind("curl_free", l.free);
    bind("curl_multi_init", l.multi_init);
    bind("curl_multi_cleanup", l.multi_cleanup);
    bind("curl_multi_add_handle", l.multi_add_handle);
    bind("curl_multi_remove_handle", l.multi_remove_handle);
    bind("curl_multi_perform", l.multi_perform);
    bind("curl_multi_poll", l.multi_poll);
    bind("curl_multi_wakeup", l.multi_wakeup);
    bind("curl_multi_info_read", l.multi_info_read);
    bind("curl_share_init", l.share_init);
    bind("curl_share_setopt", l.share_setopt);
    bind("curl_share_cleanup", l.share_cleanup);
    bind("curl_slist_append", l.slist_append);
    bind("curl_slist_free_all", l.slist_free_all);
}

LazyLibrary<Library>& shared() {
    // Never destroyed: a client's thread may still use the table while the process exits.
    // libcurl brings some twenty libraries of its own (TLS, Kerberos, LDAP, SSH, IDN …), opened while the
    // application starts.
    static auto* library = new LazyLibrary<Library>(
        "libcurl", kDefaultFile, &bindAll,
        [](const std::string& failure) { diagnosticLog(DiagnosticLevel::error, failure); },
        LazyLibrary<Library>::Lookup::ownDependenciesFirst);
    return *library;
}

} // namespace

const Library* open() {
    return shared().open();
}

const std::string& failure() {
    return shared().failure();
}

void setFileForTesting(std::string file) {
    shared().setFile(std::move(file));
}

} // namespace Curl

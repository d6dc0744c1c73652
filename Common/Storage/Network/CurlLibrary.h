#pragma once

#include <curl/curl.h>
#include <string>

// libcurl is opened at its first use rather than by the loader at the program's start: the libraries it brings
// (TLS, HTTP/2, LDAP, SSH, IDN …) are a good part of what a start maps and relocates, and nothing the first window
// shows needs them.
namespace Curl {

struct Library {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_easy_pause) easy_pause;
    decltype(&curl_easy_escape) easy_escape;
    decltype(&curl_free) free;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_wakeup) multi_wakeup;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_share_init) share_init;
    decltype(&curl_share_setopt) share_setopt;
    decltype(&curl_share_cleanup) share_cleanup;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
};

// The library, opened by the first call on whichever thread makes it (later callers wait for that one) and kept
// for the life of the process. Null when it cannot be opened or lacks an entry point; `failure()` then says why,
// and the reason is logged once.
[[nodiscard]] const Library* open();
[[nodiscard]] const std::string& failure();

// For code that has had a library from `open()`.
[[nodiscard]] inline const Library& api() {
    return *open();
}

// The soname opened, and for tests another file in its place (before the first `open()`).
inline constexpr const char* kDefaultFile = "libcurl.so.4";
void setFileForTesting(std::string file);

} // namespace Curl

#pragma once

#include <curl/curl.h>

// libcurl lives in a module of its own, loaded by the first request: it brings two dozen libraries (TLS, Kerberos,
// LDAP, SSH, IDN…) whose loading and set-up would otherwise come before the first window. The request layer calls
// libcurl only through this table.
namespace CurlModule {

inline constexpr int kInterfaceVersion = 1;
inline constexpr const char* kEntryName = "velkorCurlFunctions";
inline constexpr const char* kFileName = "libvelkor_curl.so";

struct Functions {
    CURL* (*easyInit)();
    void (*easyCleanup)(CURL* easy);
    CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...);
    CURLcode (*easyPause)(CURL* easy, int bitmask);
    const char* (*easyStrerror)(CURLcode code);
    char* (*easyEscape)(CURL* easy, const char* text, int length);
    void (*free)(void* pointer);
    CURLM* (*multiInit)();
    CURLMcode (*multiCleanup)(CURLM* multi);
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiPerform)(CURLM* multi, int* running);
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* left);
    CURLMcode (*multiPoll)(CURLM* multi, curl_waitfd* extra, unsigned count, int timeoutMs, int* ready);
    CURLMcode (*multiWakeup)(CURLM* multi);
    CURLSH* (*shareInit)();
    CURLSHcode (*shareCleanup)(CURLSH* share);
    CURLSHcode (*shareSetopt)(CURLSH* share, CURLSHoption option, ...);
    curl_slist* (*slistAppend)(curl_slist* list, const char* text);
    void (*slistFreeAll)(curl_slist* list);
};

using Entry = const Functions* (*)(int interfaceVersion);

// libcurl, set up once per process, or null when the module or libcurl cannot be loaded (the reason is logged
// once). Safe from any thread; the first call loads.
[[nodiscard]] const Functions* library();

} // namespace CurlModule

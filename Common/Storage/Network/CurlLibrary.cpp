// The module that links libcurl; everything else reaches it through CurlModule::Functions.
#include "Common/Storage/Network/CurlModule.h"

extern "C" __attribute__((visibility("default"))) const CurlModule::Functions*
velkorCurlFunctions(int interfaceVersion) {
    static const CurlModule::Functions functions{
        &curl_easy_init,      &curl_easy_cleanup,    &curl_easy_setopt,      &curl_easy_getinfo,
        &curl_easy_pause,     &curl_easy_strerror,   &curl_easy_escape,      &curl_free,
        &curl_multi_init,     &curl_multi_cleanup,   &curl_multi_add_handle, &curl_multi_remove_handle,
        &curl_multi_perform,  &curl_multi_info_read, &curl_multi_poll,       &curl_multi_wakeup,
        &curl_share_init,     &curl_share_cleanup,   &curl_share_setopt,     &curl_slist_append,
        &curl_slist_free_all,
    };
    if (interfaceVersion != CurlModule::kInterfaceVersion)
        return nullptr;
    // Once per process, before any other call; the loader calls this entry once.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised ? &functions : nullptr;
}

#pragma once
// The functions of curl the web transfers call, looked up when the first http(s) transfer starts:
// a run that never leaves its files maps neither curl nor its TLS, name and proxy libraries.

#include <curl/curl.h>

namespace zindle {

struct CurlLibrary {
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_cleanup) multiCleanup;
    decltype(&curl_multi_add_handle) multiAddHandle;
    decltype(&curl_multi_remove_handle) multiRemoveHandle;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_info_read) multiInfoRead;
    decltype(&curl_multi_poll) multiPoll;
    decltype(&curl_multi_wakeup) multiWakeup;
    decltype(&curl_slist_append) slistAppend;
    decltype(&curl_slist_free_all) slistFreeAll;
};

/// Loads curl and runs its global initialisation, once per process and thread-safe; throws
/// SharedLibraryError (and tries again on the next call) when curl cannot be loaded.
const CurlLibrary& LoadedCurl();

}  // namespace zindle

/*
 * Fills one table of function pointers from the library ZINDLE_CURL_SONAME, so that callers reach
 * curl through LoadedCurl() and never look up names themselves.
 */
#include "platform/net/internal/CurlLibrary.h"

#include "platform/base/SharedLibrary.h"

namespace zindle {

namespace {

CurlLibrary Load() {
    // Kept for the process: request threads run curl's code until they end.
    static const SharedLibrary library(ZINDLE_CURL_SONAME);
    CurlLibrary curl{};
    library.Bind(curl.easyInit, "curl_easy_init");
    library.Bind(curl.easyCleanup, "curl_easy_cleanup");
    library.Bind(curl.easySetopt, "curl_easy_setopt");
    library.Bind(curl.easyGetinfo, "curl_easy_getinfo");
    library.Bind(curl.easyStrerror, "curl_easy_strerror");
    library.Bind(curl.multiInit, "curl_multi_init");
    library.Bind(curl.multiCleanup, "curl_multi_cleanup");
    library.Bind(curl.multiAddHandle, "curl_multi_add_handle");
    library.Bind(curl.multiRemoveHandle, "curl_multi_remove_handle");
    library.Bind(curl.multiPerform, "curl_multi_perform");
    library.Bind(curl.multiInfoRead, "curl_multi_info_read");
    library.Bind(curl.multiPoll, "curl_multi_poll");
    library.Bind(curl.multiWakeup, "curl_multi_wakeup");
    library.Bind(curl.slistAppend, "curl_slist_append");
    library.Bind(curl.slistFreeAll, "curl_slist_free_all");
    // curl asks for its global setup before other use. Running it inside Load means no caller can
    // hold the table before the setup has been called.
    library.Find<decltype(curl_global_init)>("curl_global_init")(CURL_GLOBAL_DEFAULT);
    return curl;
}

}  // namespace

const CurlLibrary& LoadedCurl() {
    // A local static lets one thread run Load while others wait; an exception leaves it unset,
    // hence the retry.
    static const CurlLibrary curl = Load();
    return curl;
}

}  // namespace zindle

#include "engine/Curl.h"

#include "engine/SharedLibrary.h"

namespace zoble::engine {

const CurlLibrary* Curl() {
  static const CurlLibrary* loaded = []() -> const CurlLibrary* {
    static SharedLibrary lib{"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"};
    static CurlLibrary api;
    if (!lib.Open()) return nullptr;
    decltype(&::curl_global_init) globalInit = nullptr;
    const bool all =
        lib.Bind(globalInit, "curl_global_init") && lib.Bind(api.easy_init, "curl_easy_init") &&
        lib.Bind(api.easy_cleanup, "curl_easy_cleanup") && lib.Bind(api.easy_setopt, "curl_easy_setopt") &&
        lib.Bind(api.easy_getinfo, "curl_easy_getinfo") && lib.Bind(api.easy_perform, "curl_easy_perform") &&
        lib.Bind(api.easy_strerror, "curl_easy_strerror") && lib.Bind(api.easy_escape, "curl_easy_escape") &&
        lib.Bind(api.free, "curl_free") && lib.Bind(api.slist_append, "curl_slist_append") &&
        lib.Bind(api.slist_free_all, "curl_slist_free_all") && lib.Bind(api.multi_init, "curl_multi_init") &&
        lib.Bind(api.multi_cleanup, "curl_multi_cleanup") &&
        lib.Bind(api.multi_add_handle, "curl_multi_add_handle") &&
        lib.Bind(api.multi_remove_handle, "curl_multi_remove_handle") &&
        lib.Bind(api.multi_perform, "curl_multi_perform") &&
        lib.Bind(api.multi_info_read, "curl_multi_info_read") && lib.Bind(api.multi_poll, "curl_multi_poll");
    if (!all || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    return &api;
  }();
  return loaded;
}

}  // namespace zoble::engine

#pragma once

#include <curl/curl.h>

namespace brindova {

// The libcurl functions the game uses, from the library loaded when first asked for rather than with the
// game: the loader's time for libcurl and all it brings (TLS, LDAP, SSH and more) would come ahead of the
// first frame, and the downloads and links only come after it.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit;
    decltype(&curl_global_cleanup) globalCleanup;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_add_handle) multiAddHandle;
    decltype(&curl_multi_remove_handle) multiRemoveHandle;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_info_read) multiInfoRead;
    decltype(&curl_multi_cleanup) multiCleanup;
    decltype(&curl_url) url;
    decltype(&curl_url_set) urlSet;
    decltype(&curl_url_get) urlGet;
    decltype(&curl_url_cleanup) urlCleanup;
    decltype(&curl_free) free;

    // The process's one libcurl, loaded at the first call from any thread; null where it cannot be loaded
    // or lacks a function (the game then downloads nothing and opens no link, and says why once).
    static const CurlLibrary* get();
};

}  // namespace brindova

/*
 * Fills one process-wide table of libcurl function pointers by opening the shared library at run
 * time and looking up each function by name. openLibrary stops at the first symbol it cannot find
 * and loadedOnce then keeps no table, so a caller gets either a complete table or null and needs
 * just one null check.
 */
#include "platform/desktop/curl_library.h"

#include <dlfcn.h>

#include "platform/desktop/opened_library.h"

namespace brindova {

const CurlLibrary* CurlLibrary::get() {
    // Only the error text leaves this lambda: an empty one makes loadedOnce keep the table. The
    // handle is not stored, because the library stays open until the process ends.
    return loadedOnce<CurlLibrary>("nothing is downloaded and no link is opened", [](CurlLibrary& c) {
        // The ABI the game is built against: libcurl's soname has stayed 4 since 2006.
        return openLibrary("libcurl.so.4", RTLD_LOCAL, SymbolLookup::Library,
                           {{"curl_global_init", c.globalInit},
                            {"curl_global_cleanup", c.globalCleanup},
                            {"curl_easy_init", c.easyInit},
                            {"curl_easy_setopt", c.easySetopt},
                            {"curl_easy_getinfo", c.easyGetinfo},
                            {"curl_easy_cleanup", c.easyCleanup},
                            {"curl_multi_init", c.multiInit},
                            {"curl_multi_add_handle", c.multiAddHandle},
                            {"curl_multi_remove_handle", c.multiRemoveHandle},
                            {"curl_multi_perform", c.multiPerform},
                            {"curl_multi_info_read", c.multiInfoRead},
                            {"curl_multi_cleanup", c.multiCleanup},
                            {"curl_url", c.url},
                            {"curl_url_set", c.urlSet},
                            {"curl_url_get", c.urlGet},
                            {"curl_url_cleanup", c.urlCleanup},
                            {"curl_free", c.free}})
            .error;
    });
}

}  // namespace brindova

#include "platform/desktop/curl_library.h"

#include <dlfcn.h>

#include <optional>

namespace brindova {

namespace {

template <typename F>
bool look(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

std::optional<CurlLibrary> load() {
    // The ABI the game is built against: libcurl's soname has stayed 4 since 2006.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    CurlLibrary c{};
    const bool all = look(library, "curl_global_init", c.globalInit) && look(library, "curl_global_cleanup", c.globalCleanup) &&
                     look(library, "curl_easy_init", c.easyInit) && look(library, "curl_easy_setopt", c.easySetopt) &&
                     look(library, "curl_easy_getinfo", c.easyGetinfo) && look(library, "curl_easy_cleanup", c.easyCleanup) &&
                     look(library, "curl_multi_init", c.multiInit) && look(library, "curl_multi_add_handle", c.multiAddHandle) &&
                     look(library, "curl_multi_remove_handle", c.multiRemoveHandle) &&
                     look(library, "curl_multi_perform", c.multiPerform) && look(library, "curl_multi_info_read", c.multiInfoRead) &&
                     look(library, "curl_multi_cleanup", c.multiCleanup) && look(library, "curl_url", c.url) &&
                     look(library, "curl_url_set", c.urlSet) && look(library, "curl_url_get", c.urlGet) &&
                     look(library, "curl_url_cleanup", c.urlCleanup) && look(library, "curl_free", c.free);
    // Kept loaded for the rest of the process, whatever it lacks: its threads and handlers may still run.
    if (!all) return std::nullopt;
    return c;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
    static const std::optional<CurlLibrary> loaded = load();
    return loaded ? &*loaded : nullptr;
}

}  // namespace brindova

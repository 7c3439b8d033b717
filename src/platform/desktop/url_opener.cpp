/*
 * Drops any address isOpenableLink refuses, then logs it before the optional SDL_OpenURL call.
 */
#include "platform/desktop/url_opener.h"

#include <SDL.h>

namespace brindova {

void SdlLinks::open(const std::string& url) {
    if (!isOpenableLink(url)) return;
    if (log_ != nullptr) log_->add("link", url);
    if (open_) SDL_OpenURL(url.c_str());
}

}  // namespace brindova

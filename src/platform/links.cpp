#include <algorithm>
#include <cctype>

#include "platform/services.h"

namespace brindova {

bool isOpenableLink(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string rest = url.substr(colon + 1);
    // Nothing that a shell or a terminal could read as more than one address.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x21 || c == 0x7f; })) return false;
    if (scheme == "http" || scheme == "https") return rest.rfind("//", 0) == 0 && rest.size() > 2;
    if (scheme == "market") return rest.size() > 2 && rest.rfind("//", 0) == 0;
    return false;
}

bool isWebAddress(const std::string& url) {
    return isOpenableLink(url) && (url.rfind("http", 0) == 0 || url.rfind("HTTP", 0) == 0);
}

}  // namespace brindova

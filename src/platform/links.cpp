#include <algorithm>
#include <cctype>

#include "platform/services.h"

namespace brindova {

namespace {

// The scheme of an address in lower case, where the address is one piece of printable ASCII with "//"
// after the colon; empty otherwise. Spaces and control bytes could split it for a shell or a terminal;
// bytes above ASCII (broken UTF-8, a right-to-left override) could make it read as another address.
std::string schemeOf(const std::string& url) {
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x21 || c > 0x7e; })) return {};
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || url.compare(colon + 1, 2, "//") != 0 || url.size() <= colon + 3)
        return {};
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

}  // namespace

bool isWebAddress(const std::string& url) {
    const std::string scheme = schemeOf(url);
    return scheme == "http" || scheme == "https";
}

bool isOpenableLink(const std::string& url) { return isWebAddress(url) || schemeOf(url) == "market"; }

}  // namespace brindova

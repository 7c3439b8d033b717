// Addresses come from feeds the game does not control: the desktop reads them with libcurl's URL API and
// the page with the runtime's own parser, and the two must trust and normalise every address alike;
// what either opens is trusted again as it is.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/desktop/link_opener.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const brindova::LinkFilter curl(brindova::parseLinkWithCurl, {"example.org", "a.example"});
    static const brindova::LinkFilter plain(brindova::parseLinkPlain, {"example.org", "a.example"});
    const std::string url(reinterpret_cast<const char*>(data), size);
    const auto opened = curl.trusted(url);
    if (plain.trusted(url) != opened) std::abort();
    if (opened && curl.trusted(*opened) != opened) std::abort();
    return 0;
}

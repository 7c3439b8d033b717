#include "platform/desktop/link_opener.h"

#include <SDL.h>

#include <memory>

#include "platform/desktop/curl_library.h"

namespace brindova {

namespace {

struct UrlFree {
    const CurlLibrary* curl;
    void operator()(CURLU* url) const { curl->urlCleanup(url); }
};

// A part of a parsed address; empty where the address has none.
std::string partOf(const CurlLibrary& curl, CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl.urlGet(url, part, &text, flags) != CURLUE_OK) return {};
    std::string out = text;
    curl.free(text);
    return out;
}

}  // namespace

std::optional<ParsedLink> parseLinkWithCurl(const std::string& url) {
    // Without libcurl no address can be read, and none is opened.
    const CurlLibrary* curl = CurlLibrary::get();
    if (curl == nullptr) return std::nullopt;
    const std::unique_ptr<CURLU, UrlFree> parsed(curl->url(), UrlFree{curl});
    if (!parsed) return std::nullopt;
    // The store's scheme is not one curl knows: it is read all the same, by the generic rules.
    if (curl->urlSet(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_DISALLOW_USER) != CURLUE_OK)
        return std::nullopt;
    ParsedLink pieces;
    pieces.scheme = partOf(*curl, parsed.get(), CURLUPART_SCHEME);
    pieces.host = partOf(*curl, parsed.get(), CURLUPART_HOST);
    pieces.port = partOf(*curl, parsed.get(), CURLUPART_PORT);
    pieces.path = partOf(*curl, parsed.get(), CURLUPART_PATH);
    pieces.query = partOf(*curl, parsed.get(), CURLUPART_QUERY);
    pieces.normalised = partOf(*curl, parsed.get(), CURLUPART_URL, CURLU_NO_DEFAULT_PORT);
    if (pieces.host.empty() || pieces.normalised.empty()) return std::nullopt;
    return pieces;
}

std::optional<std::string> openWithSdl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return std::nullopt;
    return std::string(SDL_GetError());
}

void SdlLinks::launch(const std::string& url) {
    if (!open_) return;
    if (const std::optional<std::string> why = opener_(url)) notOpened(url, *why);
}

}  // namespace brindova

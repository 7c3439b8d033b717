#include "platform/desktop/link_opener.h"

#include <SDL.h>
#include <curl/curl.h>

#include <memory>

namespace brindova {

namespace {

struct UrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// A part of a parsed address; empty where the address has none.
std::string partOf(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK) return {};
    std::string out = text;
    curl_free(text);
    return out;
}

}  // namespace

std::optional<ParsedLink> parseLinkWithCurl(const std::string& url) {
    const std::unique_ptr<CURLU, UrlFree> parsed(curl_url());
    if (!parsed) return std::nullopt;
    // The store's scheme is not one curl knows: it is read all the same, by the generic rules.
    if (curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_DISALLOW_USER) != CURLUE_OK)
        return std::nullopt;
    ParsedLink pieces;
    pieces.scheme = partOf(parsed.get(), CURLUPART_SCHEME);
    pieces.host = partOf(parsed.get(), CURLUPART_HOST);
    pieces.port = partOf(parsed.get(), CURLUPART_PORT);
    pieces.path = partOf(parsed.get(), CURLUPART_PATH);
    pieces.query = partOf(parsed.get(), CURLUPART_QUERY);
    pieces.normalised = partOf(parsed.get(), CURLUPART_URL, CURLU_NO_DEFAULT_PORT);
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

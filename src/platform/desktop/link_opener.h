#pragma once

#include "platform/links.h"

namespace brindova {

// The desktop's part of the links module: addresses read by libcurl's URL API (a user name or password
// refused by it, the address written back as it normalises it, default port left out).
std::optional<ParsedLink> parseLinkWithCurl(const std::string& url);

// Hands an address to the system's browser; says why where it could not, nothing where it did.
using UrlOpener = std::function<std::optional<std::string>(const std::string& url)>;

// The desktop's opener: SDL_OpenURL, which hands the address to xdg-open as its one argument (fork and
// exec, no shell).
std::optional<std::string> openWithSdl(const std::string& url);

// Opens trusted addresses with the desktop's opener. In a scripted run they are written to the log and not
// opened.
class SdlLinks : public Links {
public:
    // `log` (may be null) gets a "link" event for each address opened.
    SdlLinks(LinkFilter filter, bool openInBrowser, EventLog* log, UrlOpener opener = openWithSdl)
        : Links(std::move(filter), log), open_(openInBrowser), opener_(std::move(opener)) {}

private:
    void launch(const std::string& url) override;

    bool open_;
    UrlOpener opener_;
};

}  // namespace brindova

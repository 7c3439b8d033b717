#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brindova {

class EventLog;

// The links module: which addresses may leave the game, in what form, and the Links service that opens
// them. The rules live here once; a backend gives only its URL parser and its opener (the desktop's,
// libcurl's URL API and SDL_OpenURL, in desktop/link_opener.h; the page's, the parser below and a new
// tab; the headless backend's, the parser below and the event log alone).
//
// Addresses come from promotion feeds the game does not control. One is opened only when:
// - it is at most kMaxLinkLength bytes of the characters an address is written in (RFC 3986: letters,
//   digits, -._~:/?#[]@!$&'()*+,;= and %XX escapes, none of a control character), with "scheme://" and
//   a host right after, and no % escape, [ or ] in that host;
// - its scheme is http, https or market, and it has no user name or password;
// - for the web: its host is a name (not an IP address in any form) on the list of trusted hosts, its
//   port (if any) 1 to 65535; it is opened in the parser's normalised form;
// - for the store: it is a page of one app, market://details?id=ID, or the search for one maker's apps,
//   market://search?q=pub:ID, ID being letters, digits, dots and underscores; it is written so in the
//   log, and opened as the store's web page (storeWebPage below), for only an Android store opens the
//   store's own addresses and none of the game's platforms is one. That page, too, must be on a trusted
//   host.

inline constexpr std::size_t kMaxLinkLength = 4096;

// The host of the store's web pages.
inline constexpr const char* kStoreWebHost = "play.google.com";

// The store's web page for a store link as the filter writes it: market://details?id=ID as the app's
// details page, market://search?q=pub:ID as the store's web search for that maker's apps; nothing for any
// other address.
std::optional<std::string> storeWebPage(const std::string& storeLink);

// An address as a URL parser reads it. `normalised` is the whole address as the parser writes it back
// (scheme in lower case, dot segments of the path resolved, an empty path made "/", a default port left
// out).
struct ParsedLink {
    std::string scheme;  // lower case
    std::string host;
    std::string port;    // as written; empty where none
    std::string path;
    std::string query;   // without its "?"
    std::string normalised;
};

// Parses an address that already passed the character rules above; nothing where it does not parse or
// names a user or a password (even an empty one).
using LinkParser = std::function<std::optional<ParsedLink>(const std::string& url)>;

// The runtime's own parser, for backends without libcurl (the page): reads and writes back addresses
// as libcurl's URL API does for every address the character rules let through.
std::optional<ParsedLink> parseLinkPlain(const std::string& url);

// The hosts of a comma-separated list, in lower case ("a.example, b.example").
std::vector<std::string> hostsIn(const std::string& list);

class LinkFilter {
public:
    LinkFilter(LinkParser parse, std::vector<std::string> hosts);
    // The address as it would be opened, or nothing where the game does not trust it.
    [[nodiscard]] std::optional<std::string> trusted(const std::string& url) const;
    // Trusts the host of `url` too (the promotion server and the privacy page the game was started with).
    // It is read when the first address is judged: a parser may load a library (the desktop's libcurl),
    // which the game's start need not wait for.
    void trustHostOf(const std::string& url);

private:
    // Adds the hosts of the addresses trustHostOf was given.
    void readTrustedHosts() const;

    LinkParser parse_;
    mutable std::vector<std::string> hosts_;
    mutable std::vector<std::string> hostsToRead_;  // addresses whose hosts are trusted, not read yet
};

// Opens addresses in the browser, each only as the filter gives it, through the backend's opener; every
// address the filter lets through is written to the log (where there is one) as a "link" event, as the
// game asked for it (a store link as a store link, not as the web page that opens). An address that cannot
// be opened leaves the game as it is, and why is written on the standard error.
class Links {
public:
    Links(LinkFilter filter, EventLog* log) : filter_(std::move(filter)), log_(log) {}
    virtual ~Links() = default;
    Links(const Links&) = delete;
    Links& operator=(const Links&) = delete;

    [[nodiscard]] std::optional<std::string> trusted(const std::string& url) const { return filter_.trusted(url); }
    void open(const std::string& url);

protected:
    // Hands a trusted, normalised web address to the browser.
    virtual void launch(const std::string& url) = 0;
    // Says on the standard error why `url` was not opened.
    static void notOpened(const std::string& url, const std::string& why);

private:
    LinkFilter filter_;
    EventLog* log_;
};

// True for the addresses the game may download from: http and https, one piece of printable ASCII.
bool isWebAddress(const std::string& url);

}  // namespace brindova

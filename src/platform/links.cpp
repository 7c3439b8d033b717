/*
 * Decides which addresses may be opened and in what form, then opens them. Links::open passes an
 * address to LinkFilter::trusted, which checks its raw characters, has the filter's parser split
 * it and judges the pieces: a market link is rebuilt from its id, a web link must name a listed
 * host. Links::open goes on with the returned string, as that is the form that was judged. A store
 * link passes the filter twice, the second time as a web page. Hosts given to trustHostOf wait in
 * a queue until the next address is judged.
 */
#include "platform/links.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iostream>

#include "platform/script/event_log.h"

namespace brindova {

namespace {

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool isDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The characters an address is written in (RFC 3986): no space, no control character, nothing a shell,
// a terminal or a browser's own repairs would read another way (` | \ ^ { } < > ").
bool isAddressCharacter(unsigned char c) {
    // strchr also finds the terminating zero of the list, so a zero byte has to be ruled out
    // first.
    return std::isalnum(c) != 0 || (c != 0 && std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr);
}

// The character rules of links.h, before any parser reads the address: its length, its characters, its
// escapes (none of a control character), "scheme://" with a host after it, and a host with no escape
// and no IPv6 brackets.
bool writtenAsAnAddress(const std::string& url) {
    if (url.empty() || url.size() > kMaxLinkLength) return false;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (!isAddressCharacter(static_cast<unsigned char>(url[i]))) return false;
        if (url[i] != '%') continue;
        // Both digits must lie inside the string, so "%4" at the end is refused; after this test
        // the std::stoi below gets exactly two hex digits and cannot throw.
        if (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])) return false;
        const auto byte = std::stoi(url.substr(i + 1, 2), nullptr, 16);
        if (byte < 0x20 || byte == 0x7f) return false;
    }
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0 || std::isalpha(static_cast<unsigned char>(url[0])) == 0) return false;
    if (!std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon),
                     [](unsigned char c) { return std::isalnum(c) != 0 || c == '+' || c == '-' || c == '.'; }))
        return false;
    const std::size_t hostAt = colon + 3;
    // Without a path, query or fragment find_first_of returns npos, and npos - hostAt is still at
    // least the length left, so substr runs to the end.
    const std::string authority = url.substr(hostAt, url.find_first_of("/?#", hostAt) - hostAt);
    return !authority.empty() && authority.find_first_of("%[]") == std::string::npos;
}

// A host name: dot-separated labels of letters, digits and inner hyphens, the last one not a number
// (decimal or 0x hex), for that makes it an IPv4 address in one of the forms resolvers accept.
bool isHostName(const std::string& host) {
    std::vector<std::string> labels;
    for (std::size_t at = 0;;) {
        const std::size_t dot = host.find('.', at);
        // An empty label is kept, so "a..b" and a name with a trailing dot both fail the check
        // below.
        labels.push_back(host.substr(at, dot == std::string::npos ? std::string::npos : dot - at));
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    for (const std::string& label : labels)
        if (label.empty() || label.front() == '-' || label.back() == '-' ||
            !std::all_of(label.begin(), label.end(), [](unsigned char c) { return std::isalnum(c) != 0 || c == '-'; }))
            return false;
    const std::string last = lowered(labels.back());
    const bool hex = last.size() >= 2 && last.compare(0, 2, "0x") == 0 &&
                     std::all_of(last.begin() + 2, last.end(), [](char c) { return isHex(c); });
    return !isDigits(last) && !hex;
}

bool isStoreId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '.' || c == '_';
    });
}

// A store link as the store reads it: one app's page or one maker's apps, rebuilt from its id.
std::optional<std::string> storeLink(const ParsedLink& pieces) {
    // The result is rebuilt from host and query alone, so a port, a real path or a fragment is
    // refused instead of being silently dropped. ParsedLink has no fragment field, hence the
    // search for '#' in the normalised address.
    if (!pieces.port.empty() || (pieces.path != "/" && !pieces.path.empty()) ||
        pieces.normalised.find('#') != std::string::npos)
        return std::nullopt;
    // 3 is the length of "id=". isStoreId allows no '&', so a second parameter, as in
    // "id=a.b&x=1", makes the link fail.
    if (pieces.host == "details" && pieces.query.rfind("id=", 0) == 0 && isStoreId(pieces.query.substr(3)))
        return "market://details?" + pieces.query;
    if (pieces.host == "search" && pieces.query.rfind("q=pub:", 0) == 0 && isStoreId(pieces.query.substr(6)))
        return "market://search?" + pieces.query;
    return std::nullopt;
}

// RFC 3986 5.2.4: "." and ".." segments of a path resolved, as libcurl resolves them.
std::string withoutDotSegments(std::string in) {
    // Each round takes one piece off the front of the input, and out holds the segments kept so
    // far. For "/a/b/../c" out grows to "/a/b", "/../" cuts it back to "/a" and leaves "/c", and
    // the result is "/a/c".
    std::string out;
    while (!in.empty()) {
        if (in.rfind("../", 0) == 0) in.erase(0, 3);
        else if (in.rfind("./", 0) == 0) in.erase(0, 2);
        else if (in.rfind("/./", 0) == 0) in.erase(0, 2);
        else if (in == "/.") in = "/";
        else if (in.rfind("/../", 0) == 0 || in == "/..") {
            in = "/" + in.substr(in == "/.." ? 3 : 4);
            const std::size_t slash = out.rfind('/');
            out.erase(slash == std::string::npos ? 0 : slash);
        } else if (in == "." || in == "..") in.clear();
        else {
            const std::size_t next = in.find('/', 1);
            out += in.substr(0, next);
            in.erase(0, next);
        }
    }
    return out;
}

}  // namespace

std::optional<ParsedLink> parseLinkPlain(const std::string& url) {
    ParsedLink pieces;
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos) return std::nullopt;
    pieces.scheme = lowered(url.substr(0, colon));
    const std::size_t hostAt = colon + 3;
    const std::size_t pathAt = std::min(url.find_first_of("/?#", hostAt), url.size());
    const std::string authority = url.substr(hostAt, pathAt - hostAt);
    if (authority.find('@') != std::string::npos) return std::nullopt;  // a user name or password
    const std::size_t portAt = authority.find(':');
    pieces.host = authority.substr(0, portAt);
    if (pieces.host.empty()) return std::nullopt;
    std::string port = portAt == std::string::npos ? std::string() : authority.substr(portAt + 1);
    if (!port.empty()) {
        if (!isDigits(port)) return std::nullopt;
        // Leading zeros say nothing (":0443" is 443), as libcurl reads them.
        const std::string digits = port.substr(std::min(port.find_first_not_of('0'), port.size() - 1));
        // The length is tested first, so std::stol sees at most five digits and cannot overflow.
        // "65536" fails, while "000" keeps one zero and becomes "0", which trusted() refuses for a
        // web address.
        if (digits.size() > 5 || std::stol(digits) > 65535) return std::nullopt;
        port = std::to_string(std::stol(digits));
    }
    pieces.port = port;
    // The fragment is located before the query and bounds it, because a '?' after '#' belongs to
    // the fragment: "/a#b?c" has no query.
    const std::size_t fragmentAt = std::min(url.find('#', pathAt), url.size());
    const std::size_t queryAt = std::min(url.find('?', pathAt), fragmentAt);
    pieces.path = withoutDotSegments(url.substr(pathAt, queryAt - pathAt));
    if (pieces.path.empty()) pieces.path = "/";
    if (queryAt < fragmentAt) pieces.query = url.substr(queryAt + 1, fragmentAt - queryAt - 1);
    const std::string fragment = fragmentAt < url.size() ? url.substr(fragmentAt + 1) : std::string();

    const bool defaultPort = (pieces.scheme == "https" && port == "443") || (pieces.scheme == "http" && port == "80");
    pieces.normalised = pieces.scheme + "://" + pieces.host + (port.empty() || defaultPort ? "" : ":" + port) + pieces.path +
                       (pieces.query.empty() ? "" : "?" + pieces.query) + (fragment.empty() ? "" : "#" + fragment);
    return pieces;
}

std::vector<std::string> hostsIn(const std::string& list) {
    std::vector<std::string> hosts;
    std::string host;
    for (const char c : list + ",") {
        if (c == ',' || std::isspace(static_cast<unsigned char>(c)) != 0) {
            if (!host.empty()) hosts.push_back(lowered(host));
            host.clear();
        } else {
            host += c;
        }
    }
    return hosts;
}

LinkFilter::LinkFilter(LinkParser parse, std::vector<std::string> hosts) : parse_(std::move(parse)), hosts_(std::move(hosts)) {
    // trusted() looks up host names in lower case, so the list has to be in lower case too.
    for (std::string& host : hosts_) host = lowered(host);
}

std::optional<std::string> LinkFilter::trusted(const std::string& url) const {
    if (!writtenAsAnAddress(url)) return std::nullopt;
    // Must come before the lookup in hosts_, or the hosts queued by trustHostOf would not count
    // for this address.
    readTrustedHosts();
    const std::optional<ParsedLink> pieces = parse_(url);
    if (!pieces) return std::nullopt;
    if (pieces->scheme == "market") return storeLink(*pieces);
    if (pieces->scheme != "http" && pieces->scheme != "https") return std::nullopt;
    if (!isHostName(pieces->host) || (!pieces->port.empty() && (!isDigits(pieces->port) || std::stol(pieces->port) < 1)))
        return std::nullopt;
    if (std::find(hosts_.begin(), hosts_.end(), lowered(pieces->host)) == hosts_.end()) return std::nullopt;
    return pieces->normalised;
}

void LinkFilter::trustHostOf(const std::string& url) { hostsToRead_.push_back(url); }

void LinkFilter::readTrustedHosts() const {
    for (const std::string& url : hostsToRead_) {
        // An address that fails is skipped without a message and not tried again, as the queue is
        // emptied below.
        if (!writtenAsAnAddress(url)) continue;
        const std::optional<ParsedLink> pieces = parse_(url);
        if (pieces && isHostName(pieces->host)) hosts_.push_back(lowered(pieces->host));
    }
    hostsToRead_.clear();
}

// Expects the exact spelling the function storeLink() writes. The id is appended unescaped, which
// works because isStoreId admits only letters, digits, '.' and '_'; the app id a.b gives the page
// /store/apps/details?id=a.b.
std::optional<std::string> storeWebPage(const std::string& storeLink) {
    const std::string store = std::string("https://") + kStoreWebHost + "/store/";
    const auto idAfter = [&](const std::string& start) {
        return storeLink.rfind(start, 0) == 0 ? std::optional<std::string>(storeLink.substr(start.size())) : std::nullopt;
    };
    if (const auto app = idAfter("market://details?id=")) return store + "apps/details?id=" + *app;
    if (const auto maker = idAfter("market://search?q=pub:")) return store + "search?q=pub:" + *maker + "&c=apps";
    return std::nullopt;
}

void Links::open(const std::string& url) {
    const std::optional<std::string> address = filter_.trusted(url);
    if (!address) return;
    // Logged before the attempt to open, so the event is there even when the store's page turns
    // out not to be on a trusted host.
    if (log_ != nullptr) log_->add("link", *address);
    if (address->rfind("market://", 0) != 0) {
        launch(*address);
        return;
    }
    const std::optional<std::string> page = storeWebPage(*address);
    // The page is judged like any web address, so a store link opens only if the store's web host
    // is on the filter's list.
    const std::optional<std::string> trustedPage = page ? filter_.trusted(*page) : std::nullopt;
    if (!trustedPage) {
        notOpened(*address, std::string("the store's web host ") + kStoreWebHost + " is not a trusted host");
        return;
    }
    launch(*trustedPage);
}

void Links::notOpened(const std::string& url, const std::string& why) {
    std::cerr << "brindova: the link " << url << " was not opened: " << why << "\n";
}

bool isWebAddress(const std::string& url) {
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x21 || c > 0x7e; })) return false;
    const std::string scheme = lowered(url.substr(0, url.find("://")));
    // Without "://" the whole text is taken as the scheme, and the length test fails: "http" has 4
    // characters where more than 7 are needed. The host is not compared with any list here.
    return (scheme == "http" || scheme == "https") && url.size() > scheme.size() + 3;
}

}  // namespace brindova

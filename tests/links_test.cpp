/*
 * Checks which addresses may leave the game and in what form they do. A LinkFilter, made of a
 * parser and a list of hosts, returns the normalised address or nothing. storeWebPage then turns a
 * trusted store link into a web page, and SdlLinks joins both steps with an event log and an
 * opener callback. The parser is a parameter, so the same table of addresses is run through two of
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "platform/desktop/link_opener.h"
#include "platform/script/event_log.h"

namespace brindova {
namespace {

using namespace std::string_literals;

// One text with commas and spaces, split by hostsIn. A name stands for itself alone: neither
// evil.example.org nor example.org.evil.test matches example.org.
const std::string kHosts = "example.org, play.google.com, games.quillfen.example";

// Every address a feed could name, and what leaves the game: the address as opened, or nothing. The
// desktop reads addresses with libcurl's URL API, the page with the runtime's own parser: both must
// refuse and normalise alike.
TEST(Links, TheFilterTrustsOnlyNamedHostsAndTheStoresIdFormsAndOpensTheNormalisedAddress) {
    struct Case {
        // Held as std::string, not a C string, because one address contains a zero byte; the s
        // suffix in that row keeps the text after the zero.
        std::string url;
        std::string opened;  // empty: refused
    };
    const std::vector<Case> cases{
        // Refused: a user name, however it is hidden.
        {"https://user:pw@example.org@evil.test/", ""},
        {"https://@example.org/", ""},
        {"https://evil.test@example.org/", ""},
        {"https://example.org\\@evil.test/", ""},
        // Characters a shell, a terminal or a browser's repairs would read another way.
        {"https://example.org/`id`$(id);|id", ""},
        {"https://example.org/ x", ""},
        {"https://example.org/\tx", ""},
        {"https://example.org/\nx", ""},
        {"https://example.org/"s + '\0' + "x", ""},
        {"https://example.org/\x1b[2J", ""},
        {"https://example.org/\x7f", ""},
        {"https://example.org/\xe2\x80\xae" "gpj.exe", ""},
        {"https://caf\xc3\xa9.example/", ""},
        {"https://example.org/{x}<y>^\"", ""},
        {"https://example.org/%0a", ""},
        {"https://example.org/%zz", ""},
        // Hosts that are no names on the list.
        {"https://-oProxyCommand=id/", ""},
        {"https:///triple", ""},
        {"https:/example.org/", ""},
        {"https://", ""},
        {"https://evil.test/", ""},
        {"https://example.org.evil.test/", ""},
        {"https://evil.example.org/", ""},
        {"https://example.org./", ""},
        {"https://ex%61mple.org/", ""},
        {"https://example.org:0/", ""},
        {"https://example.org:99999/", ""},
        // IP addresses, in every form resolvers read.
        {"http://0x7f.1/", ""},
        {"http://127.1/", ""},
        {"http://127.0.0.1/", ""},
        {"http://2130706433/", ""},
        {"http://017700000001/", ""},
        {"http://1.0x7f/", ""},
        {"http://[::1]/", ""},
        {"http://[::ffff:127.0.0.1]/", ""},
        // Too long: 100 KB.
        {"https://example.org/" + std::string(100 * 1024, 'a'), ""},
        // Schemes the game does not open.
        {"ftp://example.org/", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"-https://example.org/", ""},
        {"", ""},
        // Store links other than one app's page or one maker's apps.
        {"market://details?id=org.example.pony%00%0a", ""},
        {"market://details?id=org.example.pony%20", ""},
        {"market://details?id=", ""},
        {"market://details?id=a&b=c", ""},
        {"market://details?id=a#b", ""},
        {"market://details/x?id=a", ""},
        {"market://details:5?id=a", ""},
        {"market://search?q=evil", ""},
        {"market://launch?id=a", ""},
        // Opened, normalised.
        {"https://example.org/games/kittycafe", "https://example.org/games/kittycafe"},
        {"HTTPS://Example.org/a/../b/./c?q=1#f", "https://Example.org/b/c?q=1#f"},
        {"https://example.org", "https://example.org/"},
        {"https://example.org?x", "https://example.org/?x"},
        {"https://example.org:443/x", "https://example.org/x"},
        {"https://example.org:08443/x", "https://example.org:8443/x"},
        {"https://example.org:0000008443/x", "https://example.org:8443/x"},
        {"http://example.org:80/a/b/..?", "http://example.org/a/"},
        {"https://example.org/../../a//../b/.", "https://example.org/a/b/"},
        {"https://example.org/%E2%80%AE?q=%20&r=$(id);", "https://example.org/%E2%80%AE?q=%20&r=$(id);"},
        {"https://play.google.com/store/apps/details?id=com.example", "https://play.google.com/store/apps/details?id=com.example"},
        {"https://games.quillfen.example/more", "https://games.quillfen.example/more"},
        {"market://details?id=air.com.quillfen.brindova", "market://details?id=air.com.quillfen.brindova"},
        {"market://details/?id=org.example.pony", "market://details?id=org.example.pony"},
        {"market://search?q=pub:Quillfen", "market://search?q=pub:Quillfen"},
    };
    for (const auto& [name, parse] : std::vector<std::pair<const char*, LinkParser>>{
             {"libcurl", parseLinkWithCurl}, {"the runtime's parser", parseLinkPlain}}) {
        // A filter for each parser, both with the same hosts, so a difference in results can come
        // from the parser alone.
        const LinkFilter filter(parse, hostsIn(kHosts));
        for (const Case& c : cases) {
            const auto opened = filter.trusted(c.url);
            // A refusal is an empty optional and becomes the empty text used in the table. The
            // message is cut at 80 characters because one address is over 100 KB.
            EXPECT_EQ(opened.value_or(""), c.opened) << name << ": " << c.url.substr(0, 80);
            // What is opened is its own normal form: trusted again, unchanged.
            if (opened) {
                // Normalising must settle in one pass. The address with :08443 comes back with
                // :8443, and that one has to come back unchanged.
                EXPECT_EQ(filter.trusted(*opened), opened) << name << ": " << c.url;
            }
        }
    }
}

TEST(Links, TheBuildTrustsTheStoreThePromotionServerAndThePrivacyPageItStartsWith) {
    GameSettings settings;
    settings.privacyUrl = "https://privacy.example/page";
    // Here the list of hosts comes from the settings and not from kHosts.
    const LinkFilter filter = linkFilter(settings, parseLinkWithCurl);
    EXPECT_TRUE(filter.trusted("https://play.google.com/store/apps/dev?id=1"));
    // promoServer has not been changed yet, so the default of a fresh GameSettings is the one this
    // filter was built with.
    EXPECT_TRUE(filter.trusted(GameSettings{}.promoServer + "/games"));
    EXPECT_TRUE(filter.trusted("https://privacy.example/page"));
    // On the list in the other tests, but not named by these settings.
    EXPECT_FALSE(filter.trusted("https://example.org/"));
    // Being named in the settings is not enough: the rule against IP addresses outranks the list.
    settings.promoServer = "http://127.0.0.1:8765";
    EXPECT_FALSE(linkFilter(settings, parseLinkWithCurl).trusted("http://127.0.0.1:8765/")) << "an IP address is never trusted";
}

// A store link opens as the store's web page, the one form a browser can open; the forms the filter
// does not know are refused before any page is made of them.
TEST(Links, AStoreLinkOpensAsTheStoresWebPage) {
    struct Case {
        std::string url;
        std::string page;  // empty: no page
    };
    // The search page gets &c=apps added. An extra parameter such as &hl=en makes the filter
    // refuse the link, so no page is asked for. The last row fails at the other step: its host is
    // trusted, but it is no store link and storeWebPage gives nothing.
    const std::vector<Case> cases{
        {"market://details?id=air.com.quillfen.brindova", "https://play.google.com/store/apps/details?id=air.com.quillfen.brindova"},
        {"market://search?q=pub:Quillfen", "https://play.google.com/store/search?q=pub:Quillfen&c=apps"},
        {"market://details?id=a.b&hl=en", ""},
        {"market://search?q=pony", ""},
        {"market://dev?id=1", ""},
        {"https://example.org/", ""},
    };
    const LinkFilter filter(parseLinkWithCurl, hostsIn(kHosts));
    for (const Case& c : cases) {
        const auto trusted = filter.trusted(c.url);
        // storeWebPage is given the filter's answer, not the raw text, so it works on the normal
        // form.
        const auto page = trusted ? storeWebPage(*trusted) : std::nullopt;
        EXPECT_EQ(page.value_or(""), c.page) << c.url;
        if (page) {
            // The page needs the filter's consent as well, which it gets because play.google.com
            // is in kHosts. It must come back unchanged, or what is opened would differ from what
            // was made.
            EXPECT_EQ(filter.trusted(*page), page) << "the page is opened as written: " << *page;
        }
    }
}

TEST(Links, TheDesktopOpenerGetsTrustedWebAddressesInTheirNormalFormAndTheLogWhatTheGameAskedFor) {
    EventLog log;
    std::vector<std::string> asked;
    // The opener returns nothing when it succeeded and a text saying why when it did not.
    const auto recording = [&](const std::string& url) -> std::optional<std::string> {
        asked.push_back(url);
        return std::nullopt;
    };
    // The true lets links reach the opener; with false, as further down, they are logged and go no
    // further. The log and the list are declared first and outlive the object that uses them.
    SdlLinks links(LinkFilter(parseLinkWithCurl, hostsIn(kHosts)), true, &log, recording);
    for (const char* url : {"HTTPS://example.org/a/../b", "https://evil.test/", "market://details?id=a.b", "https://a.example/ --x",
                            "market://search?q=pub:Quillfen"})
        links.open(url);
    // Five addresses went in and three come out. The two refused ones, an unlisted host and an
    // address with a space, leave no entry in the log either.
    EXPECT_EQ(log.texts("link"),
              (std::vector<std::string>{"https://example.org/b", "market://details?id=a.b", "market://search?q=pub:Quillfen"}));
    EXPECT_EQ(asked, (std::vector<std::string>{"https://example.org/b", "https://play.google.com/store/apps/details?id=a.b",
                                               "https://play.google.com/store/search?q=pub:Quillfen&c=apps"}));

    // Emptied so that the check below sees calls of the scripted object alone; the log goes on
    // being shared.
    asked.clear();
    SdlLinks scripted(LinkFilter(parseLinkWithCurl, hostsIn(kHosts)), false, &log, recording);
    scripted.open("market://details?id=a.b");
    EXPECT_TRUE(asked.empty()) << "a scripted run only logs";
}

TEST(Links, ALinkThatCannotBeOpenedLeavesTheGameAsItIsAndSaysWhy) {
    struct Case {
        const char* what;
        const char* hosts;
        // The opener's answer: nothing for success, otherwise its reason, which ends up after the
        // colon in the printed line.
        std::optional<std::string> openerSays;
        const char* said;
    };
    // The same market link is opened in both cases and passes the filter in both, since that form
    // needs no host on the list. In the first its web page is then refused, because
    // play.google.com is missing from the hosts, and the opener is not called. In the second the
    // page is trusted and the opener itself gives the reason.
    const Case cases[] = {
        {"the store's web host not trusted", "example.org", std::nullopt,
         "brindova: the link market://details?id=a.b was not opened: the store's web host play.google.com is not a trusted host\n"},
        {"an opener that fails", "play.google.com", "no browser here",
         "brindova: the link https://play.google.com/store/apps/details?id=a.b was not opened: no browser here\n"},
    };
    for (const Case& c : cases) {
        EventLog log;
        int asked = 0;
        SdlLinks links(LinkFilter(parseLinkWithCurl, hostsIn(c.hosts)), true, &log, [&](const std::string&) {
            ++asked;
            return c.openerSays;
        });
        ::testing::internal::CaptureStderr();
        links.open("market://details?id=a.b");
        // Compared as a whole, with its line end, so a second message or stray output fails too.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said) << c.what;
        // The first case has no opener text and expects no call; the second expects exactly one,
        // so a failure is not tried again.
        EXPECT_EQ(asked, c.openerSays ? 1 : 0) << c.what;
        // The log holds what the game asked for, so the entry is there although nothing was
        // opened.
        EXPECT_EQ(log.texts("link"), std::vector<std::string>{"market://details?id=a.b"}) << c.what;
    }
}

TEST(Links, ThePromotionServerBuiltInIsHttps) {
    // rfind with position 0 can match only at the start, which makes it a prefix check.
    EXPECT_EQ(GameSettings{}.promoServer.rfind("https://", 0), 0u) << GameSettings{}.promoServer;
    EXPECT_EQ(GameSettings{}.privacyUrl.rfind("https://", 0), 0u) << GameSettings{}.privacyUrl;
}

}  // namespace
}  // namespace brindova

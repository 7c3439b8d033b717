/*
 * Sends a list of addresses through SdlLinks, set to log and not to open, and checks that the log
 * holds exactly the passing ones.
 */
#include <gtest/gtest.h>

#include "platform/desktop/url_opener.h"

namespace brindova {
namespace {

TEST(DesktopLinks, OnlyWebAndStoreAddressesPass) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"https://www.quillfen.example/privacy", true},
        {"HTTP://games.quillfen.example/", true},
        {"market://details?id=air.com.quillfen.brindova", true},
        {"market://search?q=pub:Quillfen", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a.example/ --new-window", false},
        {"https://a.example/\n--new-window", false},
        {"https://a.example/\xe2\x80\xae", false},
        {"-https://a.example/", false},
        {"https:", false},
        {"", false},
    };
    EventLog log;
    SdlLinks links(false, &log);  // logged, never opened: a test opens no browser
    std::vector<std::string> expected;
    // Expected is filled in the order of the calls, so the comparison also catches an address
    // logged twice or out of turn.
    for (const auto& [url, passes] : cases) {
        links.open(url);
        if (passes) expected.push_back(url);
    }
    EXPECT_EQ(log.texts("link"), expected);
}

}  // namespace
}  // namespace brindova

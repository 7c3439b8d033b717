#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "platform/services.h"

namespace brindova {
namespace {

using namespace std::string_literals;

// An address a feed names reaches the browser only when every byte of it is printable ASCII: anything
// else could make it read as another address, or split it in two.
TEST(Links, OnlyPrintableAsciiAddressesOpen) {
    struct Case {
        std::string url;
        bool opens;
        const char* why;
    };
    const std::vector<Case> cases{
        {"https://www.quillfen.example/privacy", true, "a plain web address"},
        {"market://details?id=air.com.quillfen.brindova", true, "a store link"},
        {"https://a.example/%E2%80%AE?q=%20", true, "escaped bytes are printable ASCII"},
        {"https://a.example/~me?x=[1]{2}|", true, "the last printable byte, ~, and its neighbours"},
        {"https://a.example/\xe2\x80\xae" "gpj.exe", false, "a right-to-left override"},
        {"https://\xe2\x80\x8b" "a.example/", false, "a zero-width space"},
        {"https://caf\xc3\xa9.example/", false, "valid UTF-8 outside ASCII"},
        {"https://a.example/\xff\xfe", false, "invalid UTF-8"},
        {"https://a.example/\xc3", false, "a cut UTF-8 sequence"},
        {"https://a.example/\x80", false, "a lone continuation byte"},
        {"https://a.example/ x", false, "a space"},
        {"https://a.example/\tx", false, "a tab"},
        {"https://a.example/\rx", false, "a carriage return"},
        {"https://a.example/\x1b[2J", false, "a terminal escape"},
        {"https://a.example/\x7f", false, "delete"},
        {"https://a.example/"s + '\0' + "x", false, "a nul byte inside"},
        {"market://details?id=a\xe2\x80\xae", false, "a store link with an override"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isOpenableLink(c.url), c.opens) << c.why;
        // The download filter reads addresses the same way.
        EXPECT_EQ(isWebAddress(c.url), c.opens && c.url.rfind("market:", 0) != 0) << c.why;
    }
}

TEST(Links, ThePromotionServerBuiltInIsHttps) {
    EXPECT_EQ(GameSettings{}.promoServer.rfind("https://", 0), 0u) << GameSettings{}.promoServer;
    EXPECT_EQ(GameSettings{}.privacyUrl.rfind("https://", 0), 0u) << GameSettings{}.privacyUrl;
}

}  // namespace
}  // namespace brindova

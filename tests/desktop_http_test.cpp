#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/sdl/http.h"
#include "tiny_server.h"

namespace brindova {
namespace {

using brindova::testing::pngOf;
using brindova::testing::TinyServer;

class Downloads : public ::testing::Test {
protected:
    TinyServer server{{
        {"/feed.xml", {200, "<feed><game/></feed>"}},
        {"/big.xml", {200, std::string(1024 * 1024 + 1, 'x')}},
        {"/broken", {500, "oops"}},
        {"/pic.png", {200, pngOf(3, 2)}},
        {"/huge.png", {200, pngOf(4097, 1)}},
    }};
    HttpLimits limits = [] {
        HttpLimits l;
        l.totalSeconds = 1;
        return l;
    }();
    CurlHttp http{limits};

    // Polls until every download has ended, as the game's ticks would.
    void settle() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (http.pending() > 0 && std::chrono::steady_clock::now() < until) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(http.pending(), 0);
    }
    std::optional<std::string> text(const std::string& url) {
        std::optional<std::string> got = "not called";
        http.getText(url, [&](std::optional<std::string> body) { got = std::move(body); });
        settle();
        return got;
    }
};

TEST_F(Downloads, TextArrivesWholeAndEveryFailureGetsNothing) {
    EXPECT_EQ(text(server.url("/feed.xml")), "<feed><game/></feed>");
    const std::vector<std::pair<const char*, std::string>> failures{
        {"404", server.url("/missing.xml")},
        {"500", server.url("/broken")},
        {"over 1 MiB", server.url("/big.xml")},
        {"refused", "http://127.0.0.1:1/feed.xml"},
        {"never answers", server.url("/silent")},
        {"not the web", "file:///etc/passwd"},
        {"not an address", "::nonsense"},
    };
    for (const auto& [what, url] : failures) EXPECT_EQ(text(url), std::nullopt) << what;
}

TEST_F(Downloads, PicturesDecodeToPremultipliedPixelsOrFail) {
    PicturePtr got;
    http.getPicture(server.url("/pic.png"), [&](PicturePtr p) { got = std::move(p); });
    settle();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width, 3);
    EXPECT_EQ(got->height, 2);
    EXPECT_NEAR(static_cast<int>(got->pixels[0] >> 24), 0x80, 1);
    EXPECT_NEAR(static_cast<int>((got->pixels[0] >> 16) & 0xFF), 0x80, 1);
    EXPECT_EQ(got->pixels[0] & 0xFFFF, 0u);

    for (const char* path : {"/feed.xml", "/huge.png", "/missing.png"}) {
        bool called = false;
        http.getPicture(server.url(path), [&](PicturePtr p) {
            called = true;
            EXPECT_FALSE(p) << path;
        });
        settle();
        EXPECT_TRUE(called) << path;
    }
}

TEST_F(Downloads, ADoneThatStartsAnotherDownloadIsServedToo) {
    std::optional<std::string> second;
    http.getText(server.url("/feed.xml"), [&](std::optional<std::string>) {
        http.getText(server.url("/feed.xml"), [&](std::optional<std::string> b) { second = std::move(b); });
    });
    settle();
    EXPECT_EQ(second, "<feed><game/></feed>");
}

}  // namespace
}  // namespace brindova

/*
 * Fetches text and pictures through CurlHttp from a small local server and checks what reaches the
 * callbacks. Downloads move on as poll() is called, so a test makes its request, polls until
 * nothing is pending and then looks at what the callback stored. A picture is also decoded on
 * another thread before it is handed over, and a hook run before each decode lets tests count or
 * hold that step. A failed download still calls back, with an empty result.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/desktop/http.h"
#include "tiny_server.h"

namespace brindova {
namespace {

using namespace brindova::testing;

class Downloads : public ::testing::Test {
protected:
    // Declared before http, so the server is still running when http is destroyed. The large text
    // is one byte over 1 MiB. The two liars are small files whose headers claim 60000 by 60000
    // pixels, which at four bytes each would need 14.4 GB.
    TinyServer server{{
        {"/feed.xml", {200, "<feed><game/></feed>"}},
        {"/big.xml", {200, std::string(1024 * 1024 + 1, 'x')}},
        {"/broken", {500, "oops"}},
        {"/pic.png", {200, pngOf(3, 2)}},
        {"/huge.png", {200, pngOf(2561, 1)}},
        {"/liar.png", {200, pngClaiming(60000, 60000)}},
        {"/liar.jpg", {200, jpegClaiming(60000, 60000)}},
        {"/cut.png", {200, pngOf(64, 64).substr(0, 60)}},
        {"/pic.jpg", {200, jpegOf(8, 8, [](int, int) { return 0x2040C0u; })}},
        {"/picture.svg", {200, kSvg}},
        {"/picture.gif", {200, kGif}},
        {"/picture.bmp", {200, kBmp}},
    }};
    // One second in all keeps the request that is never answered short, and well inside the ten
    // seconds that settle() waits. It must come before http, which is built from it.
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
        // A fatal assertion can only stand in a function returning void, and it leaves settle()
        // alone: the calling test goes on.
        ASSERT_EQ(http.pending(), 0);
    }
    // The picture at `url`, once every download has ended; nothing where it did not arrive.
    PicturePtr picture(const std::string& url) {
        // Tells a callback given no picture, as a refused download should give, from one that
        // never ran.
        bool called = false;
        PicturePtr got;
        http.getPicture(url, [&](PicturePtr p) {
            called = true;
            got = std::move(p);
        });
        settle();
        EXPECT_TRUE(called) << url;
        return got;
    }
    std::optional<std::string> text(const std::string& url) {
        // Starts as a text no test expects, so a callback that never ran matches neither a body
        // nor the nullopt of a failure.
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

TEST_F(Downloads, PngAndJpegArriveAsPremultipliedPixels) {
    const PicturePtr png = picture(server.url("/pic.png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 3);
    EXPECT_EQ(png->height, 2);
    // Pixels are packed with alpha in the top byte, then red, green and blue. Red equal to alpha
    // is what premultiplying gives: full red at half alpha is 0xFF * 0x80 / 0xFF = 0x80, where
    // unmultiplied red would be 0xFF.
    EXPECT_NEAR(static_cast<int>(png->pixels[0] >> 24), 0x80, 1);
    EXPECT_NEAR(static_cast<int>((png->pixels[0] >> 16) & 0xFF), 0x80, 1);
    EXPECT_EQ(png->pixels[0] & 0xFFFF, 0u);

    const PicturePtr jpeg = picture(server.url("/pic.jpg"));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 8);
    // Index 27 in a picture 8 wide is row 3, column 3. JPEG is lossy, so the colours may be off by
    // 3, while alpha must be exactly opaque.
    EXPECT_EQ(jpeg->pixels[27] >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((jpeg->pixels[27] >> 16) & 0xFF), 0x20, 3);
    EXPECT_NEAR(static_cast<int>((jpeg->pixels[27] >> 8) & 0xFF), 0x40, 3);
    EXPECT_NEAR(static_cast<int>(jpeg->pixels[27] & 0xFF), 0xC0, 3);
}

TEST_F(Downloads, PicturesThatAreNotPngOrJpegOrLieAboutTheirSizeAreRefusedBeforeDecoding) {
    // Atomic because the hook runs on the decoding thread while the test reads the count on its
    // own.
    std::atomic<int> decoded{0};
    http.setBeforeDecode([&] { ++decoded; });
    for (const char* path : {"/liar.png", "/liar.jpg", "/huge.png", "/picture.svg", "/picture.gif", "/picture.bmp",
                             "/feed.xml", "/missing.png"})
        EXPECT_FALSE(picture(server.url(path))) << path;
    EXPECT_EQ(decoded, 0) << "each was refused on its first bytes";
    // The first 60 bytes hold the PNG signature (8) and the whole header chunk (25), so the 64 by
    // 64 size is read and accepted. The decode therefore begins, and fails on the missing pixel
    // data.
    EXPECT_FALSE(picture(server.url("/cut.png"))) << "a PNG cut short";
    EXPECT_EQ(decoded, 1) << "its header was good, its pixels were not";
}

TEST_F(Downloads, TheTickGoesOnWhileAPictureDecodes) {
    TinyServer large{{{"/big.png", {200, pngOf(2000, 2000)}}}};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<std::thread::id> started;
    std::future<std::thread::id> decodingThread = started.get_future();
    http.setBeforeDecode([&] {
        // A promise can be set once only, so this hook serves a single picture.
        started.set_value(std::this_thread::get_id());
        // Held until the test has polled on; the wait ends anyway so a decode on the wrong thread fails, not hangs.
        released.wait_for(std::chrono::seconds(10));
    });
    PicturePtr got;
    bool called = false;
    http.getPicture(large.url("/big.png"), [&](PicturePtr p) {
        called = true;
        got = std::move(p);
    });
    // Until the download is in and its decode has begun.
    while (decodingThread.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(decodingThread.get(), std::this_thread::get_id()) << "decoded inside poll(), on the game's thread";
    // The decode is still held here, so these polls return without waiting for it and must not run
    // the callback.
    for (int tick = 0; tick < 30; ++tick) http.poll();
    EXPECT_FALSE(called) << "handed over before it was decoded";
    EXPECT_EQ(http.pending(), 1) << "a picture being decoded is still pending";
    release.set_value();
    settle();
    ASSERT_TRUE(called);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width, 2000);
    EXPECT_EQ(got->height, 2000);
}

TEST(DownloadedPictures, WhatTheGameHoldsIsCappedAndLetGoPicturesMakeRoom) {
    TinyServer server{{{"/a.png", {200, pngOf(100, 100)}}}};
    HttpLimits limits;
    // One picture takes 100 * 100 * 4 = 40,000 bytes and the cap is 100,000: two held take 80,000,
    // and a third would make 120,000.
    limits.maxHeldPictureBytes = 100 * 100 * 4 * 5 / 2;  // room for two and a half
    CurlHttp http{limits};
    auto fetch = [&] {
        PicturePtr got;
        http.getPicture(server.url("/a.png"), [&](PicturePtr p) { got = std::move(p); });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (http.pending() > 0 && std::chrono::steady_clock::now() < until) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return got;
    };
    PicturePtr first = fetch(), second = fetch();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_FALSE(fetch()) << "a third would pass the cap";
    first.reset();
    // This picture is a temporary, gone at the end of the statement, so only the second is still
    // held afterwards.
    EXPECT_TRUE(fetch()) << "the first was let go";

    // Pictures asked for together count while they decode.
    second.reset();
    std::vector<PicturePtr> together;
    for (int i = 0; i < 3; ++i) http.getPicture(server.url("/a.png"), [&](PicturePtr p) { together.push_back(std::move(p)); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (http.pending() > 0 && std::chrono::steady_clock::now() < until) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The refused picture calls back too, with null, so there are three results of which two are
    // pictures.
    ASSERT_EQ(together.size(), 3u);
    EXPECT_EQ(std::count_if(together.begin(), together.end(), [](const PicturePtr& p) { return p != nullptr; }), 2);
}

TEST_F(Downloads, ADoneThatStartsAnotherDownloadIsServedToo) {
    std::optional<std::string> second;
    http.getText(server.url("/feed.xml"), [&](std::optional<std::string>) {
        http.getText(server.url("/feed.xml"), [&](std::optional<std::string> b) { second = std::move(b); });
    });
    // The inner request is made from inside a poll(), and must be counted as pending before
    // settle() next looks, or the loop would stop with the second download unfinished.
    settle();
    EXPECT_EQ(second, "<feed><game/></feed>");
}

}  // namespace
}  // namespace brindova

/*
 * Checks how promotion feeds are parsed and what the game makes of them, from the feed's text to
 * the buttons, popups and thumbnails on screen. The parser test works on strings alone; the others
 * run a game against a small local server, whose page table decides which feeds and pictures can
 * be had. Each of those calls start, then uses settle to let downloads end before or after the
 * game moves on to a screen. That order matters: the router's popup gets its picture only if it
 * arrived before the router was built. Links the game opens are read back from the harness in the
 * order they were opened.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game_harness.h"
#include "platform/desktop/http.h"
#include "promo/promo_feed.h"
#include "tiny_server.h"

namespace brindova::testing {
namespace {

// The values go in as they stand, with no escaping, so one holding & or < would change the XML.
// Without a button the ButtonImage element is left out altogether rather than written empty.
std::string adFeed(const std::string& show, const std::string& image, const std::string& link, const std::string& button = "") {
    std::string xml = "<promo><ImageAd>" + image + "</ImageAd><LinkAd>" + link + "</LinkAd><ShowAd>" + show + "</ShowAd>";
    if (!button.empty()) xml += "<ButtonImage>" + button + "</ButtonImage>";
    return xml + "</promo>";
}

std::string gamesFeed(const std::string& show, const std::string& thumbBase) {
    std::string xml = "<games>";
    for (int i = 1; i <= 10; ++i) {
        xml += "<Thumb" + std::to_string(i) + ">" + thumbBase + "/thumb" + std::to_string(i) + ".png</Thumb" + std::to_string(i) + ">";
        xml += "<Link" + std::to_string(i) + ">https://example.org/game" + std::to_string(i) + "</Link" + std::to_string(i) + ">";
    }
    return xml + "<ShowIcons>" + show + "</ShowIcons></games>";
}

// Each case gives a feed, whether it parses, and the text expected for ShowAd and LinkAd. An
// element that is absent reads as empty text, and so does one that occurs twice. Text is handed
// over unjudged: "yes" stays lower case and a javascript: link comes back as written.
TEST(PromoFeed, UntrustedFeedsReadSafely) {
    struct Case {
        const char* xml;
        bool parses;
        const char* showAd;
        const char* link;
    };
    const Case cases[] = {
        {"<a><ShowAd>Yes</ShowAd><LinkAd>https://example.org/x</LinkAd></a>", true, "Yes", "https://example.org/x"},
        {"<a><ShowAd>yes</ShowAd></a>", true, "yes", ""},
        {"<a><LinkAd>javascript:alert(1)</LinkAd><ShowAd>Yes</ShowAd></a>", true, "Yes", "javascript:alert(1)"},
        {"<a><LinkAd>file:///etc/passwd</LinkAd></a>", true, "", "file:///etc/passwd"},
        {"<a><ShowAd>Yes</ShowAd><ShowAd>Yes</ShowAd></a>", true, "", ""},  // said twice: says nothing
        {"<a><ShowAd>Yes</ShowAd><Note>1</Note><Note>2</Note></a>", true, "Yes", ""},  // others are ignored
        {"<a><ShowAd>Yes</ShowAd>", false, "", ""},
        {"not xml at all", false, "", ""},
        {"", false, "", ""},
        // An entity is never fetched or expanded: its reference stays as it was written.
        {"<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><a><ShowAd>&e;</ShowAd></a>", true, "&e;", ""},
    };
    for (const Case& c : cases) {
        auto feed = PromoFeed::parse(c.xml);
        ASSERT_EQ(feed.has_value(), c.parses) << c.xml;
        // The empty strings of a case that does not parse are only fillers and are not compared.
        if (!feed) continue;
        EXPECT_EQ(feed->text("ShowAd"), c.showAd) << c.xml;
        EXPECT_EQ(feed->text("LinkAd"), c.link) << c.xml;  // the links filter judges it when it is opened
    }
}

// Whether a picture holder shows a downloaded picture.
bool showsPicture(const Clip& holder) {
    // Looks at the direct children only; one with a picture is enough, and a holder without
    // children gives false.
    return std::any_of(holder.children().begin(), holder.children().end(), [](const auto& c) { return c->picture() != nullptr; });
}

// Holds every arrival back until released, to bring a feed in late.
class LateHttp : public Http {
public:
    explicit LateHttp(Http& inner) : inner_(inner) {}
    void getText(const std::string& url, TextDone done) override {
        // Nothing is handed on here: the result is copied into the queue and done runs from poll.
        // The callback points back to this object, which must still exist when the inner client
        // delivers.
        inner_.getText(url, [this, done = std::move(done)](std::optional<std::string> body) {
            held_.push_back([done, body] { done(body); });
        });
    }
    void getPicture(const std::string& url, PictureDone done) override {
        inner_.getPicture(url, [this, done = std::move(done)](PicturePtr p) { held_.push_back([done, p] { done(p); }); });
    }
    void poll() override {
        // The inner client is polled even while holding, so downloads go on and their results
        // gather in held_.
        inner_.poll();
        if (!holding) {
            // The queue is emptied before its entries run. An entry may ask for another download,
            // and a result added to held_ during the loop would otherwise invalidate the
            // iteration.
            auto now = std::move(held_);
            held_.clear();
            for (auto& fn : now) fn();
        }
    }
    // A result held back still counts as pending, although the inner client has finished with it.
    [[nodiscard]] int pending() const override { return inner_.pending() + static_cast<int>(held_.size()); }
    bool holding = true;

private:
    // Borrowed, not owned: the inner client has to outlive this one.
    Http& inner_;
    std::vector<std::function<void()>> held_;
};

// The game against a promotion server on 127.0.0.1, over real HTTP.
class Promotions : public ::testing::Test {
protected:
    // Maps a requested path to its status and body. The server comes first because the game needs
    // its address. Calling start again within a test replaces both, so each round begins with a
    // new game.
    void start(std::map<std::string, std::pair<int, std::string>> pages, Http* http = nullptr) {
        server = std::make_unique<TinyServer>(std::move(pages));
        HarnessOptions o;
        o.http = http ? http : &curl;
        game = std::make_unique<Game>(o, server->url(""));
    }
    // Ticks until every download has ended; the network is slower than headless ticks.
    void settle() {
        // The limit keeps a download that never ends from hanging the test; the expectations after
        // it then decide. The pending count is read anew after each tick, because a feed that
        // arrives can start picture downloads of its own.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (curl.pending() > 0 && std::chrono::steady_clock::now() < until) {
            game->h.ticks(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Runs even if nothing was pending, so settle moves the game on by at least one tick.
        game->h.ticks(1);
    }
    // Members are destroyed in reverse order: the game goes first, then the curl client it may be
    // using, then the server.
    std::unique_ptr<TinyServer> server;
    CurlHttp curl;
    std::unique_ptr<Game> game;
};

// Only the exact word "Yes" shows the button; "yes", "No" and an empty element leave it hidden.
// The popup stays closed in every case, as nothing has been pressed.
TEST_F(Promotions, TheExtraFeedSaysWhetherTheLevelSelectShowsItsButton) {
    for (const char* show : {"Yes", "yes", "No", ""}) {
        start({{"//xml/specialXML2.xml", {200, adFeed(show, "http://127.0.0.1:1/none.png", "market://details?id=x.y",
                                                      "http://127.0.0.1:1/none.png")}}});
        settle();
        game->toLevelSelect();
        EXPECT_EQ(game->h.at("XMLButton").visible(), std::string(show) == "Yes") << show;
        EXPECT_FALSE(game->h.at("INGPop").visible());
    }
}

TEST_F(Promotions, TheLevelSelectPopupActsOnTouchDownAndShowsThePictures) {
    // The feed is written before the server exists, so it cannot hold the address yet; {server}
    // marks where it belongs.
    start({{"//xml/specialXML2.xml", {200, adFeed("Yes", "{server}/ad.png", "market://details?id=com.example.pony", "{server}/button.png")}},
           {"/ad.png", {200, pngOf(56, 76)}},
           {"/button.png", {200, pngOf(11, 10)}}});
    settle();
    game->toLevelSelect();
    Clip& button = game->h.at("XMLButton");
    ASSERT_TRUE(button.visible());
    EXPECT_TRUE(button.isPlaying());
    EXPECT_TRUE(showsPicture(button.need("butImage")));
    // Drops the sounds made on the way here, so that the check at the end hears only the
    // promotion.
    game->newSounds();
    game->h.driver().press("XMLButton");
    EXPECT_TRUE(game->h.at("INGPop").visible()) << "on touch-down";
    game->h.driver().lift();  // where it pressed, now on the popup
    EXPECT_TRUE(showsPicture(game->h.at("INGPop/imageAd")));
    // A 56 x 76 picture fills the 560 x 760 area of its holder.
    const Rect box = game->h.at("INGPop/imageAd").children().back()->pictureBox();
    EXPECT_DOUBLE_EQ(box.width(), 560);
    EXPECT_DOUBLE_EQ(box.height(), 760);
    game->h.driver().press("INGPop/imageAd");
    game->h.driver().release("INGPop/imageAd");
    game->h.driver().press("INGPop/downloadB");
    game->h.driver().release("INGPop/downloadB");
    // Two copies of the one link: the first from the tap on the picture, the second from
    // downloadB. Lifting the finger after the popup opened under it added none.
    EXPECT_EQ(game->h.links(), (std::vector<std::string>(2, "market://details?id=com.example.pony")));
    EXPECT_TRUE(game->h.at("INGPop").visible()) << "the popup stays open";
    game->h.driver().press("INGPop/close");
    EXPECT_FALSE(game->h.at("INGPop").visible());
    EXPECT_TRUE(game->newSounds().empty()) << "the promotion plays no sound";

    // The same pictures on the next visit, downloaded once.
    game->router().enterLevel("Makeup");
    game->h.driver().press("mcBackMeniu");
    EXPECT_TRUE(showsPicture(game->h.at("XMLButton/butImage")));
    const auto asked = server->requested();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/ad.png"), 1);
}

TEST_F(Promotions, AFeedArrivingAfterTheRouterKeepsItsPictureFromTheRouterPopup) {
    LateHttp late(curl);
    start({{"//xml/9Bx.xml", {200, adFeed("Yes", "{server}/ad2.png", "https://example.org/second")}},
           {"//xml/specialXML2.xml", {200, adFeed("Yes", "{server}/ad2.png", "https://example.org/extra", "{server}/ad2.png")}},
           {"/ad2.png", {200, pngOf(20, 30)}}},
          &late);
    // The router is built while every result is still held back, the feeds as well as their
    // pictures.
    game->toTitle();
    late.holding = false;
    settle();
    EXPECT_FALSE(showsPicture(game->router().xmlAd2.need("image"))) << "the picture came too late for the popup";
    // The feed says Yes, so only the lacking picture can keep the popup closed.
    game->router().showXML2();
    EXPECT_FALSE(game->router().xmlAd2.visible()) << "a popup without its picture is not offered";
    game->h.tap("btnStart");
    EXPECT_TRUE(game->h.at("XMLButton").visible()) << "the level select reads the feed each time it is built";
}

TEST_F(Promotions, TheRouterPopupsFollowTheirFeeds) {
    start({{"//xml/9B.xml", {200, adFeed("Yes", "{server}/ad.png", "https://example.org/first")}},
           {"//xml/9Bx.xml", {200, adFeed("No", "{server}/ad.png", "https://example.org/second")}},
           {"/ad.png", {200, pngOf(20, 30)}}});
    settle();
    game->toTitle();
    EXPECT_TRUE(showsPicture(game->router().xmlAd2.need("image"))) << "arrived before the router";
    game->h.seconds(1.5);
    EXPECT_FALSE(game->router().xmlAd.visible()) << "the first popup is never shown";
    // The picture did arrive, so the feed's "No" is what keeps this popup closed.
    game->router().showXML2();
    EXPECT_FALSE(game->router().xmlAd2.visible()) << "its feed says No";
}

TEST_F(Promotions, TheMoreGamesWindowOpensEachSlotsLinkAsTheFingerComesOver) {
    start({{"/GirlGamesXML/com.quillfen.brindova.xml", {200, gamesFeed("Yes", "{server}/missing")}}});
    settle();
    game->toTitle();
    // Settles again for downloads still running once the title is up.
    settle();
    EXPECT_TRUE(game->h.at("appsWindow").visible()) << "shown although every thumbnail failed";
    // Slot 10 is pressed as well as slot 1, whose name is the beginning of its own; each must open
    // its own link.
    game->h.driver().press("appsWindow/gameThumb_10");
    game->h.driver().release("appsWindow/gameThumb_10");
    game->h.driver().press("appsWindow/gameThumb_1");
    game->h.driver().move("appsWindow/gameThumb_1");  // the finger moving on the slot opens nothing more
    game->h.driver().release("appsWindow/gameThumb_1");
    game->h.driver().press("appsWindow/gameThumb_1");  // a new touch opens it again
    // Three touch-downs give three links; the move and the releases add nothing.
    EXPECT_EQ(game->h.links(), (std::vector<std::string>{"https://example.org/game10", "https://example.org/game1",
                                                         "https://example.org/game1"}));
}

TEST_F(Promotions, AWindowThatIsNotAskedForStaysHiddenButStillLoadsItsThumbnails) {
    std::map<std::string, std::pair<int, std::string>> pages{
        {"/GirlGamesXML/com.quillfen.brindova.xml", {200, gamesFeed("No", "{server}")}}};
    for (int i = 1; i <= 10; ++i) pages["/thumb" + std::to_string(i) + ".png"] = {200, pngOf(16, 16)};
    start(pages);
    game->toTitle();
    settle();
    EXPECT_FALSE(game->h.at("appsWindow").visible());
    EXPECT_TRUE(showsPicture(game->h.at("appsWindow/gameThumb_3/pic")));
    // Pressed at a bare point, not by a slot's name; whatever lies there, no link may open.
    game->h.driver().pressAt({400, 1200});
    EXPECT_TRUE(game->h.links().empty()) << "a hidden window opens nothing";
}

TEST_F(Promotions, TheSecondPopupOpensOverEveryEntryOfTheGroomOnlyWithItsPicture) {
    struct Case {
        const char* what;
        std::map<std::string, std::pair<int, std::string>> pages;
        bool offered;
    };
    const std::string feed = adFeed("Yes", "{server}/ad2.png", "https://example.org/second");
    const Case cases[] = {
        {"no network: every feed a 404", {}, false},
        {"the feed without its picture", {{"//xml/9Bx.xml", {200, feed}}}, false},
        {"a picture that is no picture", {{"//xml/9Bx.xml", {200, feed}}, {"/ad2.png", {200, "GIF89a"}}}, false},
        {"the feed and its picture", {{"//xml/9Bx.xml", {200, feed}}, {"/ad2.png", {200, pngOf(20, 30)}}}, true},
    };
    for (const Case& c : cases) {
        // The pages are copied, so the table of cases stays as it was.
        start(c.pages);
        settle();
        game->toTitle();
        game->router().enterLevel("Wedding");
        // Stops the test if the level was not entered, since the popup's state would then say
        // nothing about it.
        ASSERT_EQ(game->screen(), "Wedding") << c.what;
        EXPECT_EQ(game->router().xmlAd2.visible(), c.offered) << c.what;
        if (!c.offered) {
            game->router().replyGame("Wedding");
            EXPECT_FALSE(game->router().xmlAd2.visible()) << c.what << ": nor on the replay";
            continue;
        }
        EXPECT_TRUE(showsPicture(game->router().xmlAd2.need("image")));
        // Closing lasts only until the next entry: the replay offers the popup again.
        game->h.tap("xmlAd2/close");
        EXPECT_FALSE(game->router().xmlAd2.visible());
        game->router().replyGame("Wedding");
        EXPECT_TRUE(game->router().xmlAd2.visible()) << "offered again on the replay";
        // Unlike the level select's popup, this one closes once its picture has opened the link.
        game->h.tap("xmlAd2/image");
        EXPECT_EQ(game->h.links(), std::vector<std::string>{"https://example.org/second"});
        EXPECT_FALSE(game->router().xmlAd2.visible());
    }
}

}  // namespace
}  // namespace brindova::testing

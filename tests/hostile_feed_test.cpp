#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game_harness.h"
#include "hostile_server.h"
#include "monkey.h"
#include "platform/desktop/http.h"
#include "tiny_server.h"

namespace brindova::testing {
namespace {

using Pages = std::map<std::string, HostileServer::Page>;

// What each slot of the more-games row is sent in place of a thumbnail, and where its link points.
struct Slot {
    const char* picture;
    std::string bytes;
    bool drip;
    const char* link;
    bool shows;  // the only slot with a real thumbnail
};

const std::vector<Slot>& slots() {
    static const std::vector<Slot> s{
        {"/liar.png", pngClaiming(60000, 60000), false, "javascript:alert(1)", false},
        {"/liar.jpg", jpegClaiming(60000, 60000), false, "file:///etc/passwd", false},
        {"/picture.svg", kSvg, false, "data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==", false},
        {"/picture.gif", kGif, false, "intent://scan/#Intent;scheme=zxing;package=com.example;end", false},
        {"/picture.bmp", kBmp, false, "JAVASCRIPT://%0aalert(1)", false},
        {"/page.html", "<html><body>not a picture</body></html>", false, "about:blank", false},
        {"/drip.png", pngOf(8, 8), true, "vnd.youtube://x", false},
        {"/cut.png", pngOf(64, 64).substr(0, 70), false, "sms://123", false},
        {"/thumb.png", pngOf(16, 16), false, "market://details?id=org.example.good", true},
        {"/empty.png", "", false, "https://example.org/fine", false},
    };
    return s;
}

std::string houseAd(const std::string& image, const std::string& link) {
    return "<houseAd><ImageAd>{server}" + image + "</ImageAd><LinkAd>" + link + "</LinkAd><ShowAd>Yes</ShowAd>"
           "<ButtonImage>{server}" + image + "</ButtonImage></houseAd>";
}

// The feeds and pictures of a server that lies about everything it sends.
Pages lyingServer() {
    Pages pages;
    std::string games = "<moreGames>";
    for (std::size_t i = 0; i < slots().size(); ++i) {
        const Slot& s = slots()[i];
        const std::string n = std::to_string(i + 1);
        games += "<Thumb" + n + ">{server}" + s.picture + "</Thumb" + n + "><Link" + n + ">" + s.link + "</Link" + n + ">";
        pages[s.picture] = {s.bytes, s.drip};
    }
    pages["/GirlGamesXML/com.quillfen.brindova.xml"] = {games + "<ShowIcons>Yes</ShowIcons></moreGames>"};
    pages["//xml/9B.xml"] = {houseAd("/liar.png", "javascript:alert(1)")};
    pages["//xml/9Bx.xml"] = {houseAd("/picture.svg", "intent://x#Intent;end")};
    pages["//xml/specialXML2.xml"] = {houseAd("/drip.png", "file:///etc/passwd")};
    return pages;
}

std::string nested(int depth) {
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<a>";
    for (int i = 0; i < depth; ++i) xml += "</a>";
    return xml;
}

// Feeds that go for the reader itself: too large, entities that multiply, nesting a hundred thousand deep, a feed
// that comes a byte a second, and bytes that are no document at all.
Pages attackingServer() {
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    laughs += "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">";
    for (int i = 2; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&lol" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><houseAd><ShowAd>Yes</ShowAd><LinkAd>&lol9;</LinkAd></houseAd>";
    Pages pages;
    pages["/GirlGamesXML/com.quillfen.brindova.xml"] = {"<moreGames>" + std::string(3 * 1024 * 1024, ' ') + "</moreGames>"};
    pages["//xml/9B.xml"] = {laughs};
    pages["//xml/9Bx.xml"] = {nested(100000)};
    pages["//xml/specialXML2.xml"] = {houseAd("/none.png", "https://example.org/slow"), true};
    return pages;
}

bool showsPicture(const Clip& holder) {
    return std::any_of(holder.children().begin(), holder.children().end(), [](const auto& c) { return c->picture() != nullptr; });
}

class HostileFeeds : public ::testing::Test {
protected:
    void start(Pages pages) {
        server = std::make_unique<HostileServer>(std::move(pages));
        HarnessOptions o;
        o.http = &curl;
        game = std::make_unique<Game>(o, server->url(""));
    }
    // Game ticks with the network's real time passing between them, until `done` or ten seconds.
    void playUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) {
            game->h.ticks(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    [[nodiscard]] bool asked(const std::string& path) const {
        const auto paths = server->requested();
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    }
    void expectOnlyTrustedLinks() {
        const Links& filter = game->h.stage().services().links;
        for (const std::string& link : game->h.links()) EXPECT_EQ(filter.trusted(link), link) << "opened untrusted";
    }
    CurlHttp curl;
    std::unique_ptr<HostileServer> server;
    std::unique_ptr<Game> game;
};

TEST_F(HostileFeeds, LyingPicturesAndLinksShowNothingOpenNothingAndNeverHoldUpTheGame) {
    start(lyingServer());
    // Every picture but the slow one has come and gone, and the slow one is still coming a byte a second.
    // The title asks for the more-games row; every picture but the slow ones comes and goes, and those
    // are still coming a byte a second.
    playUntil([&] {
        return game->screen() == "TitleScreen" && server->dripping() > 0 && curl.pending() == server->dripping() &&
               asked("/thumb.png");
    });
    const int slow = server->dripping();
    ASSERT_GT(slow, 0) << "the slow pictures were never asked for";
    ASSERT_EQ(game->screen(), "TitleScreen");
    ASSERT_TRUE(game->h.at("appsWindow").visible());
    for (std::size_t i = 0; i < slots().size(); ++i) {
        const std::string slot = "appsWindow/gameThumb_" + std::to_string(i + 1);
        EXPECT_EQ(showsPicture(game->h.at(slot + "/pic")), slots()[i].shows) << slots()[i].picture;
        game->h.driver().press(slot);
        game->h.driver().release(slot);
    }
    game->router().showXML2();
    if (game->router().xmlAd2.visible()) game->h.tap("xmlAd2/image");
    game->h.tap("btnStart");
    EXPECT_EQ(game->screen(), "LevelSelect") << "the game moves on while a picture is still coming";
    if (game->h.at("XMLButton").visible()) {
        game->h.driver().press("XMLButton");
        game->h.driver().press("INGPop/downloadB");
    }
    expectOnlyTrustedLinks();
    const auto links = game->h.links();
    EXPECT_NE(std::find(links.begin(), links.end(), "market://details?id=org.example.good"), links.end())
        << "the one good link was not opened: the slots were never touched";
    EXPECT_EQ(server->dripping(), slow) << "the slow pictures ended before the game had gone on";
}

TEST_F(HostileFeeds, FeedsThatAttackTheReaderAreNoFeeds) {
    start(attackingServer());
    playUntil([&] { return game->screen() == "TitleScreen" && curl.pending() == 1 && server->dripping() == 1; });
    ASSERT_EQ(server->dripping(), 1) << "the slow feed was never asked for";
    game->h.tap("btnStart");
    ASSERT_EQ(game->screen(), "LevelSelect");
    EXPECT_FALSE(game->h.at("XMLButton").visible()) << "the slow feed has not come";
    game->router().showXML2();
    EXPECT_EQ(game->h.driver().aim("xmlAd2/image").why, "xmlAd2/image is hidden") << "no picture came: nothing to tap";
    game->h.tap("moreApps");
    expectOnlyTrustedLinks();
    const auto links = game->h.links();
    EXPECT_EQ(std::count_if(links.begin(), links.end(), [](const std::string& l) { return l.find("lol") != std::string::npos; }), 0);
}

// The monkey against the lying server, the network's real time passing under it.
TEST_F(HostileFeeds, AMonkeyPlaysThroughTheLyingServer) {
    HostileServer lying(lyingServer());
    EventLog log;
    MemoryStorage memory(log);
    Monkey monkey({5, &memory, &curl, lying.url("")});
    EXPECT_EQ(monkey.run(3000), "");
    const auto links = monkey.game().h.links();
    const Links& filter = monkey.game().h.stage().services().links;
    for (const std::string& link : links) EXPECT_EQ(filter.trusted(link), link) << "opened untrusted";
}

}  // namespace
}  // namespace brindova::testing

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include "app/title_screen.h"
#include "app/parental_gate.h"
#include "game_binary.h"
#include "game_harness.h"
#include "platform/script/script.h"
#include "temp_folder.h"

namespace brindova::testing {
namespace {

const std::string kMoreApps = TitleScreen::kMoreAppsLink;

// Feeds that show every promotion; slot 5 of the more-games row names an address no browser gets.
void answerFeeds(OfflineHttp& http, const std::string& server) {
    const std::string extra = "<p><ImageAd>https://x.example/a.png</ImageAd><LinkAd>https://example.org/extra</LinkAd>"
                              "<ShowAd>Yes</ShowAd><ButtonImage>https://x.example/b.png</ButtonImage></p>";
    const std::string second = "<p><ImageAd>https://x.example/a.png</ImageAd><LinkAd>https://example.org/second</LinkAd>"
                               "<ShowAd>Yes</ShowAd></p>";
    std::string games = "<g><ShowIcons>Yes</ShowIcons>";
    for (int i = 1; i <= 10; ++i) {
        const std::string n = std::to_string(i);
        const std::string link = i == 5 ? "javascript:open('https://example.org/game5')" : "https://example.org/game" + n;
        games += "<Link" + n + ">" + link + "</Link" + n + ">";
    }
    games += "</g>";
    http.answers[server + "//xml/specialXML2.xml"] = extra;
    http.answers[server + "//xml/9Bx.xml"] = second;
    http.answers[server + "/GirlGamesXML/com.quillfen.brindova.xml"] = games;
    http.pictureAnswers["https://x.example/a.png"] = Picture(4, 4);  // the house ad shows only with its picture
}

// The whole game on the title screen, the gate on or off, its challenges from a fixed seed.
std::unique_ptr<Game> startGame(bool gated, std::uint32_t seed = 14) {
    auto g = std::make_unique<Game>();
    g->settings.parentalGate = gated;  // read when the router is built, after the splash
    g->settings.gateSeed = seed;
    answerFeeds(g->h.offlineHttp(), g->settings.promoServer);
    g->toTitle();
    g->h.ticks(1);  // the more-games feed arrives
    return g;
}

ParentalGate* gateOf(Game& g) { return g.router().linkGate().gate(); }

bool asking(Game& g) {
    const ParentalGate* gate = gateOf(g);
    return gate != nullptr && gate->asking() && gate->visible();
}

// Taps the keys of the challenge now shown, as a grown-up reads them.
void passGate(Game& g) {
    ASSERT_TRUE(asking(g));
    for (const std::string& key : parentalGateAnswer()) g.h.tap(key);
}

// A digit that is not the next one asked.
std::string wrongKey(Game& g, int asked) {
    const int right = gateOf(g)->question()[static_cast<std::size_t>(asked)];
    return "gate/digit_" + std::to_string(right % ParentalGate::kKeys + 1);
}

// Lifted where it pressed: what it opened may lie there by then.
void pressAndLift(Game& g, const std::string& path) {
    g.h.driver().press(path);
    g.h.driver().lift();
}

// Every way an address leaves the game, from the title screen on.
struct WayOut {
    const char* name;
    std::function<void(Game&)> act;
    std::string link;  // empty: the privacy page of the settings
};

const std::vector<WayOut>& waysOut() {
    static const std::vector<WayOut> ways{
        {"the privacy page", [](Game& g) { g.h.tap("mcForParents"); g.h.tap("forParentsPop/linkTerms"); }, ""},
        {"the maker's apps on the title screen", [](Game& g) { g.h.tap("moreApps"); }, kMoreApps},
        {"a more-games slot", [](Game& g) { pressAndLift(g, "appsWindow/gameThumb_4"); }, "https://example.org/game4"},
        {"the rate prompt's store link", [](Game& g) { g.h.tap("rateButton"); g.h.tap("ratePop/rate"); }, MainMenu::kStoreLink},
        {"the house ad", [](Game& g) { g.router().showXML2(); g.h.tap("xmlAd2/image"); }, "https://example.org/second"},
        {"the maker's apps on the level select", [](Game& g) { g.h.tap("btnStart"); g.h.tap("moreApps"); }, kMoreApps},
        {"the promotion's picture",
         [](Game& g) { g.h.tap("btnStart"); pressAndLift(g, "XMLButton"); pressAndLift(g, "INGPop/imageAd"); },
         "https://example.org/extra"},
        {"the promotion's download button",
         [](Game& g) { g.h.tap("btnStart"); pressAndLift(g, "XMLButton"); pressAndLift(g, "INGPop/downloadB"); },
         "https://example.org/extra"},
    };
    return ways;
}

std::string linkOf(const WayOut& way, const Game& g) { return way.link.empty() ? g.settings.privacyUrl : way.link; }

TEST(ParentalGate, OffEveryAddressOpensAtOnceAndNoGateIsBuilt) {
    for (const WayOut& way : waysOut()) {
        auto g = startGame(false);
        way.act(*g);
        EXPECT_EQ(g->h.links(), std::vector<std::string>{linkOf(way, *g)}) << way.name;
        EXPECT_EQ(gateOf(*g), nullptr) << way.name;
        EXPECT_EQ(g->router().child(LinkGate::kInstance), nullptr) << way.name;
    }
}

TEST(ParentalGate, OnEveryAddressWaitsForTheGateAndARightAnswerOpensExactlyIt) {
    for (const WayOut& way : waysOut()) {
        auto g = startGame(true);
        way.act(*g);
        EXPECT_TRUE(g->h.links().empty()) << way.name << ": opened before the gate";
        ASSERT_TRUE(asking(*g)) << way.name;
        EXPECT_EQ(g->router().children().back().get(), gateOf(*g)) << way.name << ": the gate lies over everything";
        passGate(*g);
        EXPECT_EQ(g->h.links(), std::vector<std::string>{linkOf(way, *g)}) << way.name;
        EXPECT_FALSE(gateOf(*g)->visible()) << way.name;
    }
}

TEST(ParentalGate, AWrongAnswerOrTheCloseButtonOpensNothing) {
    struct Case {
        const char* name;
        int rightFirst;  // keys answered right before the wrong one, or -1 for the close button
    };
    for (const Case c : {Case{"closed at once", -1}, Case{"a wrong first number", 0}, Case{"a wrong second number", 1},
                         Case{"a wrong last number", 2}}) {
        auto g = startGame(true);
        g->h.tap("moreApps");
        ASSERT_TRUE(asking(*g)) << c.name;
        const auto answer = parentalGateAnswer();
        for (int i = 0; i < c.rightFirst; ++i) g->h.tap(answer[static_cast<std::size_t>(i)]);
        g->h.tap(c.rightFirst < 0 ? std::string("gate/close") : wrongKey(*g, c.rightFirst));
        EXPECT_FALSE(gateOf(*g)->visible()) << c.name;
        // The keys of the challenge that was dismissed are gone with it.
        for (const std::string& key : answer) EXPECT_FALSE(g->h.driver().aim(key).at) << c.name << ": " << key;
        EXPECT_TRUE(g->h.links().empty()) << c.name;

        // The next try is a new challenge, and passing it opens the link once.
        g->h.tap("moreApps");
        passGate(*g);
        EXPECT_EQ(g->h.links(), std::vector<std::string>{kMoreApps}) << c.name;
    }
}

TEST(ParentalGate, ASlideAlongTheMoreGamesRowOpensOnlyTheFirstSlot) {
    for (const bool gated : {false, true}) {
        auto g = startGame(gated);
        Driver& d = g->h.driver();
        d.press("appsWindow/gameThumb_2");
        d.move("appsWindow/gameThumb_3");
        d.move("appsWindow/gameThumb_4");
        d.lift();  // over the fourth slot, or the gate that came up over the row
        if (!gated) {
            EXPECT_EQ(g->h.links(), std::vector<std::string>{"https://example.org/game2"});
            // A swipe from outside the row across all ten slots, in one tick, opens the first it came over.
            d.pressAt({20, 1200});
            ASSERT_EQ(g->h.links().size(), 1u) << "the finger lands beside the row";
            for (int slot = 1; slot <= 10; ++slot) d.move("appsWindow/gameThumb_" + std::to_string(slot));
            d.release("appsWindow/gameThumb_10");
            EXPECT_EQ(g->h.links(), (std::vector<std::string>{"https://example.org/game2", "https://example.org/game1"}));
            continue;
        }
        EXPECT_TRUE(g->h.links().empty());
        ASSERT_TRUE(asking(*g));
        const auto question = gateOf(*g)->question();
        // Further addresses while the gate asks change nothing.
        g->router().openLink("https://example.org/other");
        EXPECT_EQ(gateOf(*g)->question(), question);
        passGate(*g);
        EXPECT_EQ(g->h.links(), std::vector<std::string>{"https://example.org/game2"});
    }
}

TEST(ParentalGate, AnAddressNoBrowserGetsRaisesNoGate) {
    auto g = startGame(true);
    pressAndLift(*g, "appsWindow/gameThumb_5");  // a javascript: link from the feed
    g->router().openLink("https://a.example/\xe2\x80\xae");
    EXPECT_FALSE(asking(*g));
    EXPECT_TRUE(g->h.links().empty());
}

TEST(ParentalGate, ChallengesComeFromTheSeedAndTheWordsShowThem) {
    auto ask = [](std::uint32_t seed) {
        auto g = startGame(true, seed);
        std::vector<std::array<int, ParentalGate::kAsked>> asked;
        for (int i = 0; i < 6; ++i) {
            g->h.tap("moreApps");
            const ParentalGate& gate = *gateOf(*g);
            asked.push_back(gate.question());
            const std::set<int> different(gate.question().begin(), gate.question().end());
            EXPECT_EQ(different.size(), static_cast<std::size_t>(ParentalGate::kAsked));
            for (int k = 0; k < ParentalGate::kAsked; ++k) {
                const int n = gate.question()[static_cast<std::size_t>(k)];
                EXPECT_TRUE(n >= 1 && n <= ParentalGate::kKeys) << n;
                EXPECT_EQ(gate.need("word_" + std::to_string(k + 1)).currentFrame(), n) << "the word says the number";
            }
            g->h.tap("gate/close");
        }
        return asked;
    };
    EXPECT_EQ(ask(3), ask(3));
    EXPECT_NE(ask(3), ask(4));
}

TEST(ParentalGate, ItsKeysAreLargeAndOnTheCanvas) {
    auto g = startGame(true);
    g->h.tap("moreApps");
    std::vector<std::string> targets{"gate/close"};
    for (int d = 1; d <= ParentalGate::kKeys; ++d) targets.push_back("gate/digit_" + std::to_string(d));
    const Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
    for (const std::string& path : targets) {
        // The headless screen is the canvas itself, so its pixels are canvas units.
        const Rect box = g->h.at(path).bounds();
        EXPECT_GE(box.width(), 96) << path;
        EXPECT_GE(box.height(), 96) << path;
        EXPECT_TRUE(box.x0 >= canvas.x0 && box.y0 >= canvas.y0 && box.x1 <= canvas.x1 && box.y1 <= canvas.y1) << path;
    }
}

TEST(ParentalGateScript, GatePassIsAStep) {
    std::istringstream in("gate pass\n");
    EXPECT_EQ(parseScript(in, "run.txt").at(0).kind, ScriptStep::Kind::GatePass);
    std::istringstream bad("gate open\n");
    EXPECT_THROW(parseScript(bad, "run.txt"), ScriptError);
}

TEST(ParentalGateScript, AScriptedRunPassesTheGateWithAStep) {
    const TempFolder folder;
    const std::string toTitle = "wait 280\nexpect screen TitleScreen\n";
    auto [status, err] = runGameScript(folder.path(), toTitle + "tap moreApps\nexpect gate visible\ngate pass\n"
                                                       "expect gate hidden\nexpect link " + kMoreApps + "\n",
                                       {"--parental-gate"});
    EXPECT_EQ(status, 0) << err;
    std::tie(status, err) = runGameScript(folder.path(), toTitle + "gate pass\n", {"--parental-gate"});
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("run.txt:3: no parental gate is asking"), std::string::npos) << err;
    // Without the flag the link opens at once, as it always has.
    std::tie(status, err) = runGameScript(folder.path(), toTitle + "tap moreApps\nexpect link " + kMoreApps + "\n");
    EXPECT_EQ(status, 0) << err;
}

}  // namespace
}  // namespace brindova::testing

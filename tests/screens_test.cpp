/*
 * Plays the title and level select screens through a Game harness and judges them by what comes
 * out: the screen label, which clips are visible, links opened, sounds played and records written.
 * A test builds its own Game, walks it to a screen, then acts on clips by instance name or by
 * point. Game time moves by ticks, and a tap itself spends one between press and release, so the
 * frame counts below include it. newSounds() hands over what has played since it was last called,
 * which is why tests call it once and drop the result before the action they measure.
 */
#include <gtest/gtest.h>

#include "app/level_select.h"
#include "components/spark_effect.h"
#include "game_harness.h"

namespace brindova::testing {
namespace {

TEST(TitleScreen, ParentsPopupLinksAndStoreLink) {
    Game g;
    g.toTitle();
    EXPECT_FALSE(g.h.at("forParentsPop").visible());
    // Drops what played on the way to the title, so the four clicks expected at the end belong to
    // the four taps of this test.
    g.newSounds();
    g.h.tap("mcForParents");
    EXPECT_TRUE(g.h.at("forParentsPop").visible());
    g.h.tap("forParentsPop/linkTerms");
    EXPECT_TRUE(g.h.at("forParentsPop").visible()) << "the popup stays open";
    g.h.tap("forParentsPop/close");
    EXPECT_FALSE(g.h.at("forParentsPop").visible());
    g.h.tap("moreApps");
    EXPECT_EQ(g.h.links(), (std::vector<std::string>{g.settings.privacyUrl, "market://search?q=pub:Quillfen"}));
    EXPECT_EQ(g.newSounds(), (std::vector<std::string>{"Click", "Click", "Click", "Click"}));
}

TEST(TitleScreen, ShowXmlIsCalledOnTheRouterEvenAfterTheScreenIsLeft) {
    Game g;
    g.toTitle();
    g.router().xmlAd.show();  // so we can see showXML hide it
    // The ad lies over the start button now: the title is left as the button leaves it.
    EXPECT_EQ(g.h.driver().aim("btnStart").why, "btnStart is covered by xmlAd");
    g.router().goToLevelSelect();
    g.h.seconds(1);
    EXPECT_FALSE(g.router().xmlAd.visible());
    EXPECT_FALSE(g.router().xmlAd.need("close").visible());
}

TEST(LevelSelect, EachButtonStartsItsAnimationAndOpensItsLevelAtItsFrame) {
    for (const auto& b : LevelSelect::kButtons) {
        Game g;
        g.toLevelSelect();
        g.newSounds();
        Clip& button = g.h.at(b.instance);
        g.h.driver().tapAt({button.x(), button.y()});
        // The tap's release comes one tick after the press; the animation starts on the release.
        EXPECT_EQ(button.currentFrame(), b.startFrame) << b.instance;
        EXPECT_EQ(g.newSounds(), (std::vector<std::string>{"Click", "Sparkle"})) << b.instance;
        // Stops one frame short to pin the exact opening frame. btnDressup starts at 61 and opens
        // 46 frames on: 45 ticks must still show LevelSelect, and the next one the level.
        g.h.ticks(b.openFrame - b.startFrame - 1);
        EXPECT_EQ(g.screen(), "LevelSelect") << b.instance << " one frame early";
        g.h.ticks(1);
        EXPECT_EQ(g.screen(), b.label) << b.instance;
    }
}

TEST(LevelSelect, ASecondTapRestartsTheAnimationWithOneWatch) {
    Game g;
    g.toLevelSelect();
    Clip& button = g.h.at("btnDressup");
    g.h.tap("btnDressup");
    // Plays 30 of the 46 frames before the second tap. Had that tap not restarted the count, the
    // level would open well inside the 45 ticks waited below.
    g.h.ticks(30);
    g.newSounds();
    g.h.tap("btnDressup");
    EXPECT_EQ(button.currentFrame(), 61);
    EXPECT_EQ(g.newSounds(), (std::vector<std::string>{"Click", "Sparkle"}));
    int sparkles = 0;
    // The first sparkle is still playing, so the restart adds a second one beside it instead of
    // replacing it.
    for (const auto& c : g.router().currentScreen()->children()) sparkles += dynamic_cast<SparkEffect*>(c.get()) != nullptr;
    EXPECT_EQ(sparkles, 2);
    g.h.ticks(45);
    EXPECT_EQ(g.screen(), "LevelSelect") << "the restart delays the level";
    g.h.ticks(1);
    EXPECT_EQ(g.screen(), "Dressup");
}

TEST(LevelSelect, TheFirstButtonToReachItsFrameWins) {
    Game g;
    g.toLevelSelect();
    g.h.tap("btnMakeup");  // 67 to 108: 41 frames
    g.h.ticks(10);
    g.h.tap("btnNails");  // 61 to 107: 46 frames, 11 ticks behind
    // The makeup button has 41 - 11 = 30 frames left here and the nails button 46, so 40 ticks
    // pass the first mark but not the second.
    g.h.ticks(40);
    EXPECT_EQ(g.screen(), "Makeup");
}

TEST(LevelSelect, TheSparkleSitsOnTheButtonAndGoesAfterFrame42) {
    Game g;
    g.toLevelSelect();
    Clip& button = g.h.at("btnFacial");
    g.h.tap("btnFacial");
    SparkEffect* spark = nullptr;
    for (const auto& c : g.router().currentScreen()->children())
        if (auto* s = dynamic_cast<SparkEffect*>(c.get())) spark = s;
    ASSERT_NE(spark, nullptr);
    EXPECT_DOUBLE_EQ(spark->x(), button.x());
    EXPECT_DOUBLE_EQ(spark->y(), button.y());
    EXPECT_EQ(g.router().currentScreen()->children().back().get(), spark) << "on top of everything";
    // The Life handle can be asked after the clip is gone; spark itself must not be read by then,
    // as it would dangle.
    const Life life = spark->life();
    g.h.ticks(SparkEffect::kLastFrame - 2);
    EXPECT_FALSE(life.expired());
    g.h.ticks(1);
    EXPECT_TRUE(life.expired());
}

TEST(LevelSelect, EveryArrivalWritesTheSavedState) {
    Game g;
    g.toLevelSelect();
    g.router().enterLevel("Makeup");
    // Counted after the level is entered, so the two further records come from the return to the
    // level select alone. That button answers the press, so no release follows.
    const auto before = g.h.log().texts("record").size();
    g.h.driver().press("mcBackMeniu");
    EXPECT_EQ(g.h.log().texts("record").size(), before + 2);
}

TEST(LevelSelect, StoreLinkAndNoPromotionWithoutItsFeed) {
    Game g;
    g.toLevelSelect();
    EXPECT_FALSE(g.h.at("XMLButton").visible());
    EXPECT_FALSE(g.h.at("INGPop").visible());
    g.h.tap("moreApps");
    EXPECT_EQ(g.h.links(), std::vector<std::string>{"market://search?q=pub:Quillfen"});
}

// A long session leaves the stage no more handlers than a short one: each level's go with it.
TEST(LongSession, TheStagesListenersStayAsManyAfterFiftyVisitsToEachLevel) {
    Game g;
    g.toTitle();
    auto visitEach = [&g] {
        for (const char* level : {"Makeup", "Dressup", "Wedding", "Nail", "Facial"}) {
            g.router().enterLevel(level);
            g.h.ticks(2);
            g.router().goToLevelSelect();
            g.h.ticks(2);
            g.h.driver().tapAt({40, 1240});  // on nothing: the press and release go to the screen's handlers
        }
    };
    // One full round comes before the count, so listeners that a first visit adds once and keeps
    // belong to the baseline and only growth from visit to visit fails.
    visitEach();
    const std::size_t afterOne = g.h.stage().listenerCount();
    for (int i = 1; i < 50; ++i) visitEach();
    EXPECT_EQ(g.h.stage().listenerCount(), afterOne);
    EXPECT_EQ(g.screen(), "LevelSelect");
}

}  // namespace
}  // namespace brindova::testing

/*
 * Plays the groom's level through its own buttons: a category button slides a panel in, an item in
 * the panel sets the frame of a garment, and a sparkle marks the change. The category table in
 * Wedding supplies the panel names, item counts and garment names, so most tests follow that table
 * instead of repeating it. Panels are judged by their x position, not by visibility, because they
 * stay visible even when they are out. Slides take time, so an item can be tapped only after its
 * panel has been given time to arrive.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "components/scroll_panel.h"
#include "components/spark_effect.h"
#include "game_harness.h"
#include "levels/groom/wedding.h"

namespace brindova::testing {
namespace {

constexpr double kHomeX = 570;  // where the artwork stands the crown panel
// Where a panel rests when it is out. It lies to the right of kHomeX, so a panel on the move has
// an x between the two.
constexpr double kOutX = kHomeX * PanelSwitch::kOutFactor;

// The groom's screen, opened straight after the splash.
struct Groom {
    // The sounds of opening are dropped, so a test's first newSounds() holds just what the test
    // itself caused.
    Groom() {
        g.toLevel("Wedding");
        g.newSounds();
    }
    Wedding& level() { return g.level<Wedding>(); }
    Clip& at(const std::string& path) { return g.h.at(path); }
    // Categories are numbered from 1 as in the button names, the table from 0. A k of 0 turns into
    // a huge index and at() throws.
    static const Wedding::Category& category(int k) { return Wedding::kCategories.at(static_cast<std::size_t>(k - 1)); }
    Clip& panel(int k) { return at(category(k).panel); }

    // Taps cat_k, paging the row first where it is on the other page.
    void open(int k) {
        // Three buttons to a page: categories 1 to 3 give page 0, and 4 to 6 give page 1.
        const int page = (k - 1) / 3;
        if (level().strip()->currentStepButtons != page) {
            g.h.tap(page == 1 ? "nextButton" : "prevButton");
            // Gives the row time to move, so that the button is in place when it is tapped.
            g.h.seconds(0.4);
        }
        g.h.tap("buttons/cat_" + std::to_string(k));
    }
    // Opens cat_k and lets its panel come to rest.
    void openAndWait(int k) {
        open(k);
        // Longer than a slide, which is under way at 0.25 s and finished by 0.55 s.
        g.h.seconds(0.6);
    }
    // Taps item N of the open panel k, a scrolling column first brought to where the item is in its window.
    void pick(int k, int n) {
        const std::string item = std::string(category(k).panel) + "/holder/item_" + std::to_string(n);
        // Panels that do not scroll give null here and are tapped as they stand. For a column, the
        // holder is moved so that the item would sit at 400, but no further than its scroll
        // limits: an item at y 900 asks for -500, and with a minim of 300 it stops at -300.
        if (auto* column = dynamic_cast<ScrollPanel*>(&panel(k)))
            column->holder().setY(std::clamp(400 - at(item).y(), -static_cast<double>(column->minim), static_cast<double>(column->max)));
        g.h.tap(item);
    }
    Game g;
};

TEST(Wedding, OpensWithOnlyAClickTheCrownAndCapeFrontHiddenEveryPanelOutAndTheSavedStateReloaded) {
    Game g;
    // The steps of Groom are spelled out here because the record has to be stored between the
    // title screen and the opening of the level.
    g.toTitle();
    // A choice saved since the router loaded: the groom's screen reads it again.
    g.h.memoryStorage().records["rateShowdBabyA"] = {{"showRate", 1}};
    g.newSounds();
    g.router().enterLevel("Wedding");
    EXPECT_EQ(g.newSounds(), std::vector<std::string>{"Click"});
    EXPECT_EQ(g.router().showRate, 1);
    EXPECT_FALSE(g.router().xmlAd2.visible()) << "with no second feed nothing lies over the groom";

    auto& level = g.level<Wedding>();
    EXPECT_FALSE(g.h.at("crownMC").visible());
    EXPECT_FALSE(g.h.at("pelerinaOverMC").visible());
    EXPECT_FALSE(g.h.at("photoBut").visible());
    EXPECT_FALSE(g.h.at("endPop").visible());
    EXPECT_EQ(level.strip()->currentStepButtons, 0);
    EXPECT_DOUBLE_EQ(level.room()->panels().defaultX, kHomeX);
    for (const auto& c : Wedding::kCategories) {
        EXPECT_DOUBLE_EQ(g.h.at(c.panel).x(), kOutX) << c.panel;
        EXPECT_TRUE(g.h.at(c.panel).visible()) << c.panel;
    }
    // He stands in the artwork's look: item 1 of each garment he wears, resting there.
    for (const char* worn : {"sacouMC", "pantsMC", "papuciMC", "pelerinaMC", "swordMC"}) {
        EXPECT_TRUE(g.h.at(worn).visible()) << worn;
        EXPECT_EQ(g.h.at(worn).currentFrame(), 1) << worn;
        EXPECT_FALSE(g.h.at(worn).isPlaying()) << worn;
    }
}

TEST(Wedding, EveryWearableHasAFrameForEachItemOfItsCategoryAndRestsOnIt) {
    Groom o;
    // The cape front is not the main garment of a category, so the table does not list it; its 3
    // frames are added by hand.
    std::vector<std::pair<std::string, int>> needs{{"pelerinaOverMC", 3}};
    for (const auto& c : Wedding::kCategories) needs.emplace_back(c.sparkleAt, c.items);
    for (const auto& [name, frames] : needs) {
        Clip& clip = o.at(name);
        ASSERT_GE(clip.totalFrames(), frames) << name;
        // The crown and the cape front start hidden, so each clip is shown before its frames are
        // examined.
        clip.show();
        for (int n = 1; n <= frames; ++n) {
            clip.gotoAndStop(n);
            // A clip that was still playing would move on in this tick, so the frame check below
            // proves that it rests.
            o.g.h.ticks(1);
            EXPECT_EQ(clip.currentFrame(), n) << name;
            EXPECT_FALSE(clip.bounds().empty()) << name << " frame " << n << " shows nothing";
        }
    }
}

TEST(Wedding, EveryItemPutsTheFrameOfItsNumberOnHimWithASparkleWhereTheGarmentSits) {
    Groom o;
    for (int k = 1; k <= 6; ++k) {
        const auto& c = Groom::category(k);
        o.openAndWait(k);
        Clip& worn = o.at(c.sparkleAt);
        // Counts down because the garments worn at the start already show frame 1. Going up, the
        // check for item 1 could pass without the tap doing anything.
        for (int n = c.items; n >= 1; --n) {
            o.g.newSounds();
            o.pick(k, n);
            EXPECT_EQ(worn.currentFrame(), n) << c.panel << " item " << n;
            EXPECT_TRUE(worn.visible()) << c.panel << " item " << n;
            EXPECT_EQ(o.g.newSounds(), std::vector<std::string>{"Sparkle"}) << c.panel << " item " << n;
            auto* spark = dynamic_cast<SparkEffect*>(o.g.router().currentScreen()->children().back().get());
            ASSERT_NE(spark, nullptr) << c.panel;
            // The sparkle is moved right by half its own width: with a garment at x 200 and a
            // sparkle 80 wide, it stands at 240.
            EXPECT_DOUBLE_EQ(spark->x(), worn.x() + spark->boundsIn(spark).width() / 2) << c.panel;
            EXPECT_DOUBLE_EQ(spark->y(), worn.y()) << c.panel;
        }
    }
}

TEST(Wedding, CapesThreeFiveAndSixLayTheirFrontOverTheJacketAndAnyOtherTakesItAway) {
    struct Case {
        int cape;
        int front;  // pelerinaOverMC's frame, 0 for hidden
    };
    // The order matters, as each cape is picked over the one before. Cape 6 follows 3 with the
    // front already showing, and later follows 1 with the front hidden, so both changing the frame
    // and bringing the front back are tried.
    const Case cases[] = {{5, 2}, {4, 0}, {3, 1}, {6, 3}, {1, 0}, {6, 3}, {2, 0}};
    Groom o;
    o.openAndWait(4);
    Clip& front = o.at("pelerinaOverMC");
    for (const Case& c : cases) {
        o.pick(4, c.cape);
        EXPECT_EQ(o.at("pelerinaMC").currentFrame(), c.cape);
        EXPECT_EQ(front.visible(), c.front != 0) << "cape " << c.cape;
        // While the front is hidden its frame has no meaning, so it is left unchecked.
        if (c.front != 0) {
            EXPECT_EQ(front.currentFrame(), c.front) << "cape " << c.cape;
        }
    }
}

TEST(Wedding, TheFirstCrownShowsItAndItStaysForTheVisit) {
    Groom o;
    o.openAndWait(5);
    o.pick(5, 2);
    Clip& crown = o.at("crownMC");
    EXPECT_TRUE(crown.visible());
    EXPECT_EQ(crown.currentFrame(), 2);
    // Items from two other categories are put on in between, and the crown must still be there
    // when its panel is used again.
    o.openAndWait(6);
    o.pick(6, 7);
    o.openAndWait(1);
    o.pick(1, 4);
    o.openAndWait(5);
    o.pick(5, 6);
    EXPECT_TRUE(crown.visible());
    EXPECT_EQ(crown.currentFrame(), 6);
}

TEST(Wedding, ThePhotoButtonComesWithTheFirstCategoryTapAfterFiveDifferentOnes) {
    struct Case {
        const char* name;
        std::vector<int> taps;
        int shownAt;  // the tap (from 1) that shows it, 0 for none
    };
    const Case cases[] = {
        {"the six in turn", {1, 2, 3, 4, 5, 6}, 6},
        {"a repeat after five", {1, 2, 3, 4, 5, 2}, 6},
        {"repeats do not count", {1, 1, 2, 2, 3, 3, 4, 4}, 0},
        {"five, with repeats between", {6, 6, 5, 4, 4, 3, 2, 1}, 8},
    };
    for (const Case& c : cases) {
        Groom o;
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            // Taps without waiting for the panels, since the button depends on the taps and not on
            // the slides.
            o.open(c.taps[i]);
            // Once shown, the button has to stay for the remaining taps. In 6, 6, 5, 4, 4, 3, 2, 1
            // the fifth different category is the 2 at tap 7, so tap 8 is the first that finds
            // five already opened.
            const bool due = c.shownAt != 0 && static_cast<int>(i) + 1 >= c.shownAt;
            EXPECT_EQ(o.at("photoBut").visible(), due) << c.name << ", tap " << i + 1;
        }
    }
}

TEST(Wedding, AnotherCategorySlidesTheOpenPanelOutInSightWhileItsOwnComesIn) {
    Groom o;
    o.openAndWait(1);
    Clip& jackets = o.panel(1);
    Clip& trousers = o.panel(2);
    ASSERT_DOUBLE_EQ(jackets.x(), kHomeX);
    o.open(2);
    // Caught in mid-slide: both panels must be strictly between the two resting places, which
    // shows that they move at the same time.
    o.g.h.seconds(0.25);
    EXPECT_GT(jackets.x(), kHomeX) << "on its way out";
    EXPECT_LT(jackets.x(), kOutX);
    EXPECT_LT(trousers.x(), kOutX) << "on its way in";
    EXPECT_GT(trousers.x(), kHomeX);
    EXPECT_TRUE(jackets.visible());
    EXPECT_TRUE(trousers.visible());
    o.g.h.seconds(0.3);
    EXPECT_DOUBLE_EQ(jackets.x(), kOutX);
    EXPECT_DOUBLE_EQ(trousers.x(), kHomeX);
    EXPECT_TRUE(jackets.visible()) << "never hidden";

    // The open category again: its panel goes out and nothing comes in; once more and it is back.
    o.open(2);
    o.g.h.seconds(0.6);
    EXPECT_DOUBLE_EQ(trousers.x(), kOutX);
    // Closing the open panel must not bring back the one used before it.
    EXPECT_DOUBLE_EQ(jackets.x(), kOutX);
    o.open(2);
    o.g.h.seconds(0.6);
    EXPECT_DOUBLE_EQ(trousers.x(), kHomeX);
}

TEST(Wedding, APanelStillComingInTurnsBackWhenAnotherCategoryIsTapped) {
    Groom o;
    o.open(3);
    // Too short for the panel to arrive, so the next tap has to turn a slide that is still
    // running.
    o.g.h.seconds(0.2);
    o.open(1);
    o.g.h.seconds(0.6);
    EXPECT_DOUBLE_EQ(o.panel(3).x(), kOutX) << "only the chosen panel rests beside him";
    EXPECT_DOUBLE_EQ(o.panel(1).x(), kHomeX);
}

TEST(Wedding, AReplayStartsFromTheArtworksLookWithNothingOpened) {
    Groom o;
    o.openAndWait(5);
    o.pick(5, 3);
    o.openAndWait(4);
    o.pick(4, 5);
    // Goes straight to the popup, so no photo and no set of opened categories is needed first.
    o.level().finish().showCongrats();
    o.g.h.seconds(3);
    o.g.h.driver().press("endPop/mcReply");
    o.g.h.driver().lift();
    ASSERT_EQ(o.g.screen(), "Wedding");
    EXPECT_EQ(o.g.router().gameReply, "Wedding");
    // Clips are looked up afresh from here on. The press rebuilt the level, so a reference taken
    // before it would point into the old screen.
    EXPECT_FALSE(o.at("crownMC").visible());
    EXPECT_FALSE(o.at("pelerinaOverMC").visible());
    EXPECT_EQ(o.at("pelerinaMC").currentFrame(), 1);
    EXPECT_DOUBLE_EQ(o.at("mcPanelPelerina").x(), kOutX);
    EXPECT_EQ(o.level().room()->panels().CurrentCat, "");
}

}  // namespace
}  // namespace brindova::testing

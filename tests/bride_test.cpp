/*
 * Plays the dress-up level through taps and checks what she wears, which sounds are heard and
 * where columns and sparkles stand. tapCategory pages the row and taps a category, open also waits
 * for the column to settle, and pick scrolls an item into view and taps it, so a category has to
 * be opened before its items are picked. A bare newSounds() call throws away what has been heard
 * so far, leaving the next one to report just the step under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "components/scroll_panel.h"
#include "components/spark_effect.h"
#include "game_harness.h"
#include "levels/bride/dressup.h"

namespace brindova::testing {
namespace {

using Sounds = std::vector<std::string>;

constexpr int kCategoriesAPage = 3;         // as the row is laid out
constexpr double kColumnMiddle = 480;       // an item tapped in a column is first brought here
// A tenth of a second longer than the slide, so positions read afterwards are resting ones.
constexpr double kSettled = PanelSwitch::kSlideSeconds + 0.1;

Dressup& dressup(Game& g) { return g.level<Dressup>(); }
// Categories count from 1 as in the cat_ names, while the table counts from 0.
const Dressup::Category& category(int k) { return Dressup::kCategories.at(static_cast<std::size_t>(k - 1)); }
std::string itemPath(int k, int n) { return std::string(category(k).panel) + "/holder/item_" + std::to_string(n); }

// Pages the row to category k and taps it, as a player would; the paging clicks are left out of the
// sounds the test reads next.
void tapCategory(Game& g, int k) {
    CategoryStrip& strip = *dressup(g).strip();
    // With three to a page, categories 1 to 3 are on page 0, 4 to 6 on page 1, and 7 and 8 on page
    // 2.
    const int page = (k - 1) / kCategoriesAPage;
    while (strip.currentStepButtons != page) {
        g.h.tap(strip.currentStepButtons < page ? "nextButton" : "prevButton");
        // Gives the row time to stop, so the next tap does not meet it on the move.
        g.h.seconds(0.4);
    }
    g.newSounds();
    g.h.tap("buttons/cat_" + std::to_string(k));
}

// Opens category k and waits for its column to come to rest.
void open(Game& g, int k) {
    tapCategory(g, k);
    g.h.seconds(kSettled);
    g.newSounds();
}

// Taps item n of the open column, scrolled into view first.
void pick(Game& g, int k, int n) {
    Clip& panel = g.h.at(category(k).panel);
    // A panel that is not a ScrollPanel has nothing to scroll and is tapped as it stands.
    if (auto* column = dynamic_cast<ScrollPanel*>(&panel)) {
        // An item at y 900 asks for a holder at 480 - 900 = -420. The clamp keeps the holder
        // within the column's own scroll limits, so items near the ends may stay off the middle.
        const double y = kColumnMiddle - column->holder().need("item_" + std::to_string(n)).y();
        column->holder().setY(std::clamp(y, -static_cast<double>(column->minim), static_cast<double>(column->max)));
    }
    g.h.tap(itemPath(k, n));
}

// Takes the child added to the screen last, so it has to be read right after a pick; it is null if
// that child is no sparkle.
SparkEffect* newestSparkle(Game& g) { return dynamic_cast<SparkEffect*>(g.router().currentScreen()->children().back().get()); }

// The wearable each category changes, by path.
const char* const kWearable[] = {"mcDress/mcTop", "mcDress/mcBelt", "mcDress/mcBottom", "mcHair",
                                 "mcTiara",       "mcColier",       "mcManusi",         "mcBuchet"};

TEST(Dressup, OpensWithHerVoiceAndAClickInHerWhiteGownWithHerBouquet) {
    Game g;
    g.toTitle();
    g.newSounds();
    g.router().enterLevel("Dressup");
    EXPECT_EQ(g.newSounds(), (Sounds{"LetsDressup", "Click"}));
    struct Look {
        const char* clip;
        bool visible;
        int frame;  // 0: any
    };
    const Look start[] = {{"mcDress/mcTop", true, 1}, {"mcDress/mcBottom", true, 1}, {"mcDress/mcBelt", false, 0},
                          {"mcHair", true, 1},        {"mcBuchet", true, 0},          {"mcTiara", false, 0},
                          {"mcColier", false, 0},     {"mcManusi", false, 0},         {"hairUnder", false, 0},
                          {"photoBut", false, 0},     {"endPop", false, 0}};
    for (const Look& l : start) {
        EXPECT_EQ(g.h.at(l.clip).visible(), l.visible) << l.clip;
        if (l.frame != 0) {
            EXPECT_EQ(g.h.at(l.clip).currentFrame(), l.frame) << l.clip;
        }
    }
    // No column is open at the start: they all wait at the out position.
    const PanelSwitch& panels = dressup(g).room()->panels();
    for (const auto& c : Dressup::kCategories)
        EXPECT_EQ(g.h.at(c.panel).x(), panels.defaultX * PanelSwitch::kOutFactor) << c.panel;
    EXPECT_EQ(dressup(g).strip()->currentStepButtons, 0);
}

TEST(Dressup, ATiaraPickSparklesAndSpeaksTheFirstTimeOnly) {
    Game g;
    g.toLevel("Dressup");
    tapCategory(g, 5);
    EXPECT_EQ(g.newSounds(), Sounds{"Click"});
    // The tap's sounds are checked before this wait, the column's position matters only after it.
    g.h.seconds(kSettled);
    pick(g, 5, 3);
    EXPECT_TRUE(g.h.at("mcTiara").visible());
    EXPECT_EQ(g.h.at("mcTiara").currentFrame(), 3);
    EXPECT_NE(newestSparkle(g), nullptr);
    EXPECT_EQ(g.newSounds(), (Sounds{"Sparkle", "LooksVerryGood"}));
    pick(g, 5, 6);
    EXPECT_EQ(g.h.at("mcTiara").currentFrame(), 6);
    EXPECT_EQ(g.newSounds(), Sounds{"Sparkle"});
}

TEST(Dressup, TheBeltComesOffAtASecondTapOfTheSameBeltAndBackAtAThird) {
    struct Case {
        std::vector<int> before;  // belts picked first
        const char* from;
    };
    // None of these leaves belt 4 on: {4, 4} puts it on and takes it off again. The next tap of
    // belt 4 must therefore show it in each case.
    const Case cases[] = {{{}, "no belt"}, {{2}, "belt 2"}, {{4, 4}, "belt 4 taken off"}};
    for (const Case& c : cases) {
        Game g;
        g.toLevel("Dressup");
        open(g, 2);
        for (int n : c.before) pick(g, 2, n);
        Clip& belt = g.h.at("mcDress/mcBelt");
        pick(g, 2, 4);
        EXPECT_TRUE(belt.visible()) << c.from;
        EXPECT_EQ(belt.currentFrame(), 4) << c.from;
        pick(g, 2, 4);
        EXPECT_FALSE(belt.visible()) << c.from;
        // Drops the sounds of the earlier taps, so the check below hears the third one alone.
        g.newSounds();
        pick(g, 2, 4);
        EXPECT_TRUE(belt.visible()) << c.from;
        EXPECT_EQ(belt.currentFrame(), 4) << c.from;
        EXPECT_EQ(g.newSounds(), Sounds{"Sparkle"}) << c.from << ": every tap sparkles, off or on";
    }
}

TEST(Dressup, OnlyTheLongHairstylesLetHairFallBehindHerBack) {
    Game g;
    g.toLevel("Dressup");
    open(g, 4);
    struct Step {
        int hairstyle;
        int hairUnder;  // its frame, 0 hidden
    };
    // The order covers hiding from both frames, showing again after a hide, and going from frame 1
    // to frame 2 while the hair stays visible.
    for (const Step s : {Step{12, 2}, Step{5, 0}, Step{11, 1}, Step{12, 2}, Step{1, 0}}) {
        pick(g, 4, s.hairstyle);
        EXPECT_EQ(g.h.at("mcHair").currentFrame(), s.hairstyle);
        Clip& under = g.h.at("hairUnder");
        EXPECT_EQ(under.visible(), s.hairUnder != 0) << "hairstyle " << s.hairstyle;
        if (s.hairUnder != 0) {
            EXPECT_EQ(under.currentFrame(), s.hairUnder) << "hairstyle " << s.hairstyle;
        }
    }
}

TEST(Dressup, ThePhotoComesWithTheFirstCategoryTapAfterSevenDifferentOnes) {
    struct Case {
        std::vector<int> taps;
        bool photo;
    };
    // Seven different categories are not enough by themselves; the button waits for one more tap.
    // Six categories tapped twice make twelve taps but never reach seven different ones.
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7}, false},
        {{1, 2, 3, 4, 5, 6, 7, 8}, true},
        {{1, 2, 3, 4, 5, 6, 7, 3}, true},  // a category opened before counts as the next tap
        {{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}, false},
        {{8, 7, 6, 5, 4, 3, 2, 1}, true},
    };
    for (const Case& c : cases) {
        Game g;
        g.toLevel("Dressup");
        for (int k : c.taps) tapCategory(g, k);
        EXPECT_EQ(g.h.at("photoBut").visible(), c.photo) << "after " << c.taps.size() << " taps";
    }
}

TEST(Dressup, TheOpenColumnSlidesOutAtASecondTapAndBackAtAThird) {
    Game g;
    g.toLevel("Dressup");
    const double home = dressup(g).room()->panels().defaultX;
    const double out = home * PanelSwitch::kOutFactor;
    Clip& belts = g.h.at("mcPanelBelt");
    open(g, 2);
    EXPECT_TRUE(belts.visible());
    EXPECT_DOUBLE_EQ(belts.x(), home);

    tapCategory(g, 3);  // another category: the belts vanish at once, the skirts slide in
    // Checked before any time passes, since the old column must go at once and not slide.
    EXPECT_FALSE(belts.visible());
    Clip& skirts = g.h.at("mcPanelBottom");
    EXPECT_TRUE(skirts.visible());
    g.h.seconds(kSettled);
    EXPECT_DOUBLE_EQ(skirts.x(), home);

    tapCategory(g, 3);
    // Halfway through the slide the column must be strictly between its two resting places, which
    // a jump straight to either end would fail.
    g.h.seconds(PanelSwitch::kSlideSeconds / 2);
    EXPECT_GT(skirts.x(), home) << "on its way out";
    EXPECT_LT(skirts.x(), out);
    g.h.seconds(kSettled);
    EXPECT_DOUBLE_EQ(skirts.x(), out);
    EXPECT_TRUE(skirts.visible()) << "out of the way, still shown";

    tapCategory(g, 3);
    g.h.seconds(kSettled);
    EXPECT_DOUBLE_EQ(skirts.x(), home);
}

TEST(Dressup, EachVoiceLineSpeaksOncePerVisit) {
    Game g;
    g.toLevel("Dressup");
    // The second round shows that the lines become available again on a new visit, not just that
    // they are spoken once.
    for (int visit = 1; visit <= 2; ++visit) {
        for (int k = 1; k <= 8; ++k) {
            open(g, k);
            pick(g, k, 2);
            EXPECT_EQ(g.newSounds(), (Sounds{"Sparkle", category(k).voiceLine})) << "visit " << visit << ", cat_" << k;
            pick(g, k, 3);
            EXPECT_EQ(g.newSounds(), Sounds{"Sparkle"}) << "visit " << visit << ", cat_" << k;
        }
        // Replaying starts the next visit; the level is looked up afresh through dressup(g) each
        // time, so no reference is kept across it.
        dressup(g).finish().onReplyGame();
        ASSERT_EQ(g.screen(), "Dressup");
    }
}

TEST(Dressup, SparklesStandAtThePickedClipAndGlovesAndBouquetAtTheNecklace) {
    // Listed by category. It differs from kWearable in the last two entries, where the sparkle
    // stands at the necklace and not at the piece that changed.
    const char* const sparkleAt[] = {"mcDress/mcTop", "mcDress/mcBelt", "mcDress/mcBottom", "mcHair",
                                     "mcTiara",       "mcColier",       "mcColier",         "mcColier"};
    Game g;
    g.toLevel("Dressup");
    for (int k = 1; k <= 8; ++k) {
        open(g, k);
        pick(g, k, 1);
        SparkEffect* spark = newestSparkle(g);
        ASSERT_NE(spark, nullptr) << "cat_" << k;
        const Clip& at = g.h.at(sparkleAt[k - 1]);
        // The sparkle is expected half its own width to the right of the clip's x, with no shift
        // in y.
        const double half = spark->boundsIn(spark).width() / 2;
        EXPECT_DOUBLE_EQ(spark->x(), at.x() + half) << "cat_" << k;
        EXPECT_DOUBLE_EQ(spark->y(), at.y()) << "cat_" << k;
    }
    // So the two above tell the necklace from the gloves and the bouquet.
    EXPECT_NE(g.h.at("mcManusi").y(), g.h.at("mcColier").y());
    EXPECT_NE(g.h.at("mcBuchet").x(), g.h.at("mcColier").x());
}

TEST(Dressup, EveryItemOfEveryColumnDressesHerInItsOwnFrame) {
    Game g;
    g.toLevel("Dressup");
    for (int k = 1; k <= 8; ++k) {
        Clip& wearable = g.h.at(kWearable[k - 1]);
        // With fewer frames than items, the last items would have no look of their own to show.
        ASSERT_GE(wearable.totalFrames(), category(k).items) << kWearable[k - 1] << " lacks items";
        open(g, k);
        for (int n = 1; n <= category(k).items; ++n) {
            // Going through the items in turn never taps the same one twice, which for belts would
            // take the belt off.
            pick(g, k, n);
            g.h.ticks(2);  // a frame that plays on would have moved by now
            EXPECT_EQ(wearable.currentFrame(), n) << kWearable[k - 1];
            EXPECT_TRUE(wearable.visible()) << kWearable[k - 1] << " item " << n;
        }
    }
    // Hairstyles 11 and 12 use frames 1 and 2 of this clip.
    EXPECT_GE(g.h.at("hairUnder").totalFrames(), 2);
}

}  // namespace
}  // namespace brindova::testing

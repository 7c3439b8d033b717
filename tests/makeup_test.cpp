/*
 * Plays the Makeup level through the game harness and reads the result from the clips: frame,
 * visibility, position and the sounds made. Categories are opened by real taps on a row of buttons
 * that may need paging first, while items are mostly picked by sending the tap event straight to
 * them. Panels slide, so the tests let 0.6 seconds pass before they read where one has come to
 * rest. Frame 1 of the mouth, eyes and eyebrows is the bare state that the cleanser goes back to.
 */
#include <gtest/gtest.h>

#include "game_harness.h"
#include "levels/makeup/makeup.h"

namespace brindova::testing {
namespace {

// A game already standing in the Makeup level, with the moves the tests share. The game is a
// member and so is complete before the constructor body enters the level.
struct Table {
    Table() { g.toLevel("Makeup"); }
    // Looked up at every call and not stored, so the helpers also work after a replay.
    Makeup& m() { return g.level<Makeup>(); }
    Clip& at(const std::string& path) { return g.h.at(path); }
    // Pages the row until category k's button is on the screen, as a player would.
    void page(int k) {
        const std::string button = "buttons/cat_" + std::to_string(k);
        // Aiming gives no point while the button is out of reach. Four turns are the limit: a
        // button that cannot be reached ends the loop instead of hanging the test.
        for (int turn = 0; turn < 4 && !g.h.driver().aim(button).at; ++turn) {
            // A button out of reach with its left edge above 0 lies to the right, so the row moves
            // on; otherwise it lies to the left and the row moves back.
            g.h.tap(at(button).bounds().x0 > 0 ? "nextButton" : "prevButton");
            g.h.seconds(0.6);
        }
    }
    // Opens category k and lets its panel slide in.
    void open(int k) {
        page(k);
        // This is an ordinary tap, so on the category whose panel is already in it sends that
        // panel out.
        g.h.tap("buttons/cat_" + std::to_string(k));
        g.h.seconds(0.6);
    }
    void pick(const std::string& panel, int item) {
        // Goes straight to the item with no aiming, so it reaches items that are scrolled away or
        // whose panel is out.
        m().need(panel + "/holder/item_" + std::to_string(item)).dispatch(tapOn(panel, item));
    }
    // A tap event as the stage would send it to an item, wherever its column has scrolled.
    PointerEvent& tapOn(const std::string& panel, int item) {
        // The event is a member so that the returned reference stays valid; the next call
        // overwrites it.
        event = PointerEvent{};
        event.kind = PointerKind::Tap;
        event.target = event.current = &m().need(panel + "/holder/item_" + std::to_string(item));
        return event;
    }
    std::string visibleBrows() {
        std::string out;
        for (int i = 1; i <= 5; ++i)
            if (at("mcSprancene" + std::to_string(i)).visible()) out += std::to_string(i);
        // The numbers of the visible shapes in a row: shapes 2 and 5 would give "25". Comparing
        // with "1" therefore also proves that the other four are hidden.
        return out;
    }
    Game g;
    PointerEvent event;
};

TEST(Makeup, TheFaceAndTheArtHaveWhatTheCategoriesShow) {
    Table t;
    struct Need {
        const char* clip;
        int frames;
    };
    // Least numbers of frames, since a pick jumps to a frame by number. The mouth needs 16 for 15
    // lipsticks because its frame 1 is bare.
    for (const Need& n : {Need{"mouth", 16}, Need{"eyes", 5}, Need{"blush", 10}, Need{"fardTwoColor", 15},
                          Need{"fardOneColor", 1}, Need{"mcSprancene1", 6}, Need{"mcSprancene5", 6},
                          Need{"rimel_1", 10}, Need{"rimel_5", 10}})
        EXPECT_GE(t.at(n.clip).totalFrames(), n.frames) << n.clip;
    for (const char* panel : {"mcPanelModelSparence", "mcPanelIris", "mcPanelModelRiemel"})
        EXPECT_NE(t.at(panel).find("holder/item_5"), nullptr) << panel;
    EXPECT_NE(t.at("mcPanelCuloriRiemel").find("holder/item_10"), nullptr);
    EXPECT_NE(t.at("demachiant").symbol(), nullptr);
}

TEST(Makeup, OpensWithTheBareFaceAndTheEyebrowShapesReady) {
    Game g;
    g.toTitle();
    // Each call returns the sounds since the one before; this one throws away those made on the
    // way to the title.
    g.newSounds();
    g.router().enterLevel("Makeup");
    EXPECT_EQ(g.newSounds(), (std::vector<std::string>{"MakeupSession", "Click"}));
    Makeup& m = g.level<Makeup>();
    EXPECT_EQ(m.need("mouth").currentFrame(), 1);
    EXPECT_EQ(m.need("eyes").currentFrame(), 1);
    for (const char* hidden : {"blush", "fardOneColor", "fardTwoColor", "rimel_1", "rimel_5", "mcSprancene2", "photoBut"})
        EXPECT_FALSE(m.need(hidden).visible()) << hidden;
    EXPECT_TRUE(m.need("mcSprancene1").visible());
    // An open panel rests at this x and one that is out at 1.5 times it, which is how the tests
    // tell the two apart.
    const double home = m.room()->panels().defaultX;
    EXPECT_DOUBLE_EQ(m.need("mcPanelModelSparence").x(), home);
    EXPECT_DOUBLE_EQ(m.need("mcPanelRuj").x(), home * 1.5);
    EXPECT_EQ(m.room()->panels().CurrentCat, "mcPanelModelSparence");
    // The eyebrow shapes answer before their category is opened.
    g.newSounds();
    g.h.tap("mcPanelModelSparence/holder/item_3");
    EXPECT_TRUE(m.need("mcSprancene3").visible());
    EXPECT_EQ(g.newSounds(), (std::vector<std::string>{"Sparkle", "ILikeTheLook"}));
}

TEST(Makeup, TheOpenPanelGoesOutOnItsFirstTapAndComesBackOnTheNext) {
    Table t;
    Clip& shapes = t.at("mcPanelModelSparence");
    const double home = t.m().room()->panels().defaultX;
    // The eyebrow shapes are in from the start, so the first tap on category 1 sends them out.
    t.open(1);
    EXPECT_DOUBLE_EQ(shapes.x(), home * 1.5);
    EXPECT_TRUE(shapes.visible()) << "out, but still the one shown";
    t.open(1);
    EXPECT_DOUBLE_EQ(shapes.x(), home);
    // Another category: its panel comes in, the others are hidden at once.
    t.page(8);
    EXPECT_DOUBLE_EQ(shapes.x(), home) << "paging moves only the buttons";
    t.g.h.tap("buttons/cat_8");
    // Read before any time is given for sliding: the old panel is hidden by the tap itself, not at
    // the end of a movement.
    EXPECT_FALSE(shapes.visible());
    EXPECT_TRUE(t.at("mcPanelRuj").visible());
    t.g.h.seconds(0.6);
    EXPECT_DOUBLE_EQ(t.at("mcPanelRuj").x(), home);
}

TEST(Makeup, APanelCutShortOnItsWayInComesInAtItsNextTap) {
    Table t;
    const double home = t.m().room()->panels().defaultX;
    t.page(8);
    t.g.h.tap("buttons/cat_8");  // lipsticks on their way in
    // No seconds() call in between, so the lipsticks have not reached their place when the next
    // category is chosen.
    t.g.h.tap("buttons/cat_7");  // blush chosen before they arrive
    t.g.h.seconds(0.6);
    EXPECT_DOUBLE_EQ(t.at("mcPanelRuj").x(), home * 1.5) << "the lipsticks turned back";
    EXPECT_DOUBLE_EQ(t.at("mcPanelBlush").x(), home);
    // The cut-short panel must count as out. If it counted as in, this tap would send it away
    // again and leave the player without it.
    t.open(8);
    EXPECT_TRUE(t.at("mcPanelRuj").visible());
    EXPECT_DOUBLE_EQ(t.at("mcPanelRuj").x(), home) << "its own tap brings it in, not out";
}

TEST(Makeup, ThePhotoButtonComesAtTheTapAfterSevenCategories) {
    // With 8 the tap brings an eighth category, with 3 the count stays at seven; the button
    // appears in both cases, so it is the next tap that matters and not a further category.
    for (const int eighth : {8, 3}) {  // a new category or a repeat
        Table t;
        for (int k = 1; k <= 7; ++k) t.open(k);
        EXPECT_FALSE(t.at("photoBut").visible()) << "the seventh does not show it yet";
        t.open(eighth);
        EXPECT_TRUE(t.at("photoBut").visible()) << eighth;
        t.g.h.tap("demachiant");
        t.open(1);
        EXPECT_TRUE(t.at("photoBut").visible()) << "once shown it stays";
    }
    Table once;
    for (int k = 1; k <= 6; ++k) once.open(k);
    // Eleven taps by the end but six different categories, one short of the seven needed.
    for (int i = 0; i < 5; ++i) once.open(6);
    EXPECT_FALSE(once.at("photoBut").visible()) << "one category opened many times counts once";
}

TEST(Makeup, ShapesAndColoursOfBrowsAndLashes) {
    Table t;
    // A colour, then a shape: the new shape starts in colour 1.
    t.open(2);
    // The colour goes to the hidden shapes as well: shape 5 moves to frame 4 while shape 1 is the
    // one visible.
    t.pick("mcPanelCuloriSparence", 4);
    EXPECT_EQ(t.at("mcSprancene1").currentFrame(), 4);
    EXPECT_EQ(t.at("mcSprancene5").currentFrame(), 4);
    EXPECT_EQ(t.visibleBrows(), "1");
    t.open(1);
    t.pick("mcPanelModelSparence", 5);
    EXPECT_EQ(t.visibleBrows(), "5");
    // Shape 5 stood at frame 4 from the colour pick, so choosing it has reset it.
    EXPECT_EQ(t.at("mcSprancene5").currentFrame(), 1);
    // A mascara colour before any style shows on no lashes; a style then brings colour 2.
    t.open(6);
    t.pick("mcPanelCuloriRiemel", 7);
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(t.at("rimel_" + std::to_string(i)).visible());
    // The lashes stay hidden yet keep the colour, until the style chosen below replaces frame 7
    // with frame 2.
    EXPECT_EQ(t.at("rimel_3").currentFrame(), 7);
    t.open(5);
    t.pick("mcPanelModelRiemel", 3);
    EXPECT_TRUE(t.at("rimel_3").visible());
    EXPECT_FALSE(t.at("rimel_1").visible());
    EXPECT_EQ(t.at("rimel_3").currentFrame(), 2);
    t.open(6);
    t.pick("mcPanelCuloriRiemel", 9);
    EXPECT_EQ(t.at("rimel_3").currentFrame(), 9);
    EXPECT_TRUE(t.at("rimel_3").visible());
}

TEST(Makeup, EachPickChangesItsPartOfTheFace) {
    struct Case {
        int category;
        const char* panel;
        int item;
        const char* clip;
        int frame;
    };
    // Lipstick n shows mouth frame n + 1, since frame 1 is the bare mouth: item 15 gives 16 and
    // item 1 gives 2. For the other parts the item's number is the frame.
    const Case cases[] = {
        {3, "mcPanelIris", 4, "eyes", 4},          {4, "mcPanelFard", 15, "fardTwoColor", 15},
        {7, "mcPanelBlush", 10, "blush", 10},      {8, "mcPanelRuj", 15, "mouth", 16},
        {8, "mcPanelRuj", 1, "mouth", 2},
    };
    for (const Case& c : cases) {
        // A new game for each row, so no makeup is carried over from the row before.
        Table t;
        t.open(c.category);
        t.pick(c.panel, c.item);
        EXPECT_TRUE(t.at(c.clip).visible()) << c.panel;
        EXPECT_EQ(t.at(c.clip).currentFrame(), c.frame) << c.panel << " item " << c.item;
        EXPECT_FALSE(t.at("fardOneColor").visible());
    }
}

TEST(Makeup, TheCleanserTakesOffTheMakeupOfTheCategoryOpenedLast) {
    // Before any category, it restores the start eyebrows.
    {
        Table t;
        // Picked with no category button tapped, which is possible because the shapes panel starts
        // open.
        t.pick("mcPanelModelSparence", 4);
        t.g.newSounds();
        t.g.h.tap("demachiant");
        EXPECT_EQ(t.visibleBrows(), "1");
        EXPECT_EQ(t.at("mcSprancene1").currentFrame(), 1);
        EXPECT_TRUE(t.g.newSounds().empty()) << "no sound, no sparkle";
    }
    struct Case {
        int category;
        const char* panel;
        // Asked twice, before and after the cleanser. Some parts are off when hidden, others when
        // they are back at frame 1, so every row brings its own test.
        std::function<bool(Table&)> madeUp;  // the category's makeup is on
    };
    const Case cases[] = {
        {2, "mcPanelCuloriSparence", [](Table& t) { return t.at("mcSprancene1").currentFrame() != 1; }},
        {3, "mcPanelIris", [](Table& t) { return t.at("eyes").currentFrame() != 1; }},
        {4, "mcPanelFard", [](Table& t) { return t.at("fardTwoColor").visible(); }},
        {5, "mcPanelModelRiemel", [](Table& t) { return t.at("rimel_2").visible(); }},
        {6, "mcPanelCuloriRiemel", [](Table& t) { return t.at("rimel_2").visible(); }},
        {7, "mcPanelBlush", [](Table& t) { return t.at("blush").visible(); }},
        {8, "mcPanelRuj", [](Table& t) { return t.at("mouth").currentFrame() != 1; }},
    };
    for (const Case& c : cases) {
        Table t;
        // Lashes on first, so the mascara colour has something to colour.
        t.open(5);
        t.pick("mcPanelModelRiemel", 2);
        // For the row of category 5 this is a second tap and sends the panel out; the pick still
        // works because it goes straight to the item.
        t.open(c.category);
        t.pick(c.panel, 2);
        // Without this the check after the cleanser would also pass for makeup that never went on.
        ASSERT_TRUE(c.madeUp(t)) << c.panel;
        t.g.h.tap("demachiant");
        EXPECT_FALSE(c.madeUp(t)) << c.panel;
    }
    // Eyeshadow comes back at the next pick.
    Table t;
    t.open(4);
    t.pick("mcPanelFard", 3);
    t.g.h.tap("demachiant");
    // The category is not opened again: the pick alone brings the eyeshadow back.
    t.pick("mcPanelFard", 5);
    EXPECT_TRUE(t.at("fardTwoColor").visible());
    EXPECT_FALSE(t.at("fardOneColor").visible());
}

TEST(Makeup, EveryPickSparklesAndEachVoiceLineSpeaksOncePerVisit) {
    struct Case {
        int category;
        const char* panel;
        const char* voice;
        const char* sparkleAt;
    };
    const Case cases[] = {
        {1, "mcPanelModelSparence", "ILikeTheLook", "mcSprancene1"}, {2, "mcPanelCuloriSparence", "AColour", "mcSprancene1"},
        {3, "mcPanelIris", "ILoveIt", "eyes"},                       {4, "mcPanelFard", "BColour", "fardTwoColor"},
        {5, "mcPanelModelRiemel", "ILoveShape", "rimel_1"},          {6, "mcPanelCuloriRiemel", "StyleOfTheSeason", "rimel_1"},
        {7, "mcPanelBlush", "Wow", "blush"},                         {8, "mcPanelRuj", "Nice", "mouth"},
    };
    // One game for all rows, because the once-per-visit rule would not show if each row began a
    // new visit.
    Table t;
    for (const Case& c : cases) {
        t.open(c.category);
        // Drops the sounds of opening the category, so that the list below holds those of the
        // pick.
        t.g.newSounds();
        t.pick(c.panel, 2);
        EXPECT_EQ(t.g.newSounds(), (std::vector<std::string>{"Sparkle", c.voice})) << c.panel;
        // The sparkle is the newest child of the level, so it is read before the next pick adds
        // another.
        auto* spark = t.m().children().back().get();
        const Clip& at = t.at(c.sparkleAt);
        // The sparkle sits half its own width to the right of the part's x: with a width of 40 and
        // a part at 100 it is at 120. The place is fixed for each category: item 2 chooses eyebrow
        // shape 2 or lash style 2, yet the sparkle is placed by number 1.
        EXPECT_DOUBLE_EQ(spark->x(), at.x() + spark->boundsIn(spark).width() / 2) << c.panel;
        EXPECT_DOUBLE_EQ(spark->y(), at.y()) << c.panel;
        // A different item of the same category: the voice line belongs to the category's picks
        // and has been spoken.
        t.pick(c.panel, 3);
        EXPECT_EQ(t.g.newSounds(), std::vector<std::string>{"Sparkle"}) << c.panel;
    }
    // A replay is a new visit: the lines speak again.
    t.g.router().replyGame("Makeup");
    Table& again = t;
    again.open(8);
    again.g.newSounds();
    // Category 8 had its line spoken in the loop above, so hearing "Nice" here shows that the
    // replay cleared the record.
    again.pick("mcPanelRuj", 4);
    EXPECT_EQ(again.g.newSounds(), (std::vector<std::string>{"Sparkle", "Nice"}));
}

}  // namespace
}  // namespace brindova::testing

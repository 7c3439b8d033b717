/*
 * Plays the nail level from its opening to its replay with simulated taps, pointer moves and
 * ticks, and checks what is seen and heard. Salon owns the game for one run, and its helpers build
 * on one another: the three care steps lead to the hand view, choosing a nail there zooms in on
 * it, and opening a category brings in the page whose items can then be picked. Results are read
 * from clip frames, visibility, opacity and positions, and from the sounds played since the last
 * request.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "components/face_object.h"
#include "game_harness.h"
#include "levels/manicure/nail.h"

namespace brindova::testing {
namespace {

// The tests use these counts as frame numbers too. The patterns clip has kPatterns + 1 frames: 1
// to 6 are patterns and 7 is the bare nail.
constexpr int kShapes = 6;
constexpr int kPatterns = 6;
constexpr int kAccessories = 7;
// Indexed by step - 1. The first tool's spots fade under it over many ticks, while those of the
// other two go at a touch; the alpha and over prefixes mark that difference.
const char* const kTools[] = {"alpha_1", "over_2", "over_3"};

// One run of the level. The constructor is already inside it when a test body begins, so a second
// Salon gives a case its own untouched game.
struct Salon {
    Salon() { g.toLevel("Nail"); }
    // Looks the level up on every call, so after a replay it returns the new level; a reference
    // kept from before would point into the old one.
    Nail& n() { return g.level<Nail>(); }
    CareSteps& care() { return n().care(); }
    NailPolish& polish() { return n().polish(); }
    Clip& at(const std::string& path) { return g.h.at(path); }
    FaceObject& spot(const std::string& name) { return n().need<FaceObject>("body/" + name); }
    // The bar is a mask stretched sideways: 0 is empty and 1 is full. Values above 1 do occur
    // while patches fade.
    double bar() { return at("progressBar/pMask").scaleX(); }
    // The tool follows the finger: the pointer goes over a clip and stays there.
    void hover(const std::string& path) { g.h.driver().move(path); }
    void pickTool(int step) { g.h.tap(std::string("buttons/") + kTools[step - 1]); }
    // Finds a step's spots by name, in child order. The match must start at position 0, and the
    // underscore after the step number keeps "alpha_1_" from also matching a name such as
    // "alpha_10".
    std::vector<std::string> spotsOf(int step) {
        std::vector<std::string> out;
        for (const auto& c : at("body").children())
            if (c->name().find(std::string(step == 1 ? "alpha_" : "over_") + std::to_string(step) + "_") == 0)
                out.push_back(c->name());
        return out;
    }
    // Clears every spot of the current step, one after the other.
    void doStep(int step) {
        pickTool(step);
        for (const std::string& s : spotsOf(step)) {
            hover("body/" + s);
            // Stops as soon as the spot is done. A touched spot needs one tick and a fading patch
            // about 51, so 60 leaves room while still ending the loop if a spot does not clear.
            for (int i = 0; i < 60 && !spot(s).activated; ++i) g.h.ticks(1);
        }
    }
    void toPolish() {
        // The order matters: the level works on its current step whichever tool is picked, so the
        // steps can't be done out of turn.
        for (int step = 1; step <= 3; ++step) doStep(step);
        // Leaves time for the slide to the hand view, so that the nails are in place for the next
        // tap.
        g.h.seconds(0.6);
    }
    // Needs the hand view, and takes nails 1 to 5. The wait lets the zoomed view settle before
    // anything on it is tapped.
    void choose(int nail) {
        g.h.tap("bodyM/nail_" + std::to_string(nail));
        g.h.seconds(0.6);
    }
    // Categories 1 to 4 match the panel's frames: shapes, accessories, colours, patterns. The
    // panel is parked aside until it slides in, hence the wait before an item can be tapped.
    void open(int category) {
        g.h.tap("buttons/cat_" + std::to_string(category));
        g.h.seconds(0.6);
    }
    // The item must be on the page that is open now; "color_1", for one, exists only after
    // open(3).
    void pick(const std::string& item) { g.h.tap("panel/" + item); }
    // A stroke across the zoomed nail.
    void paintStroke() {
        const Rect r = at("finger/nail").bounds();
        const CanvasFit fit = g.h.stage().canvasFit();
        // Bounds come in stage units while the driver takes canvas units, so both ends go through
        // the fit. The stroke runs along the middle of the nail's height.
        const Point from = fit.toCanvas({r.x0, r.centre().y}), to = fit.toCanvas({r.x1, r.centre().y});
        // Starts and ends 20 canvas units inside the edges, so that the press falls on the nail
        // and not on its border.
        g.h.driver().pressAt({from.x + 20, from.y});
        g.h.driver().moveAt({to.x - 20, to.y});
        // The ticks pass while the pointer is still down, giving the game time to draw the stroke
        // before the release.
        g.h.ticks(2);
        g.h.driver().releaseAt({to.x - 20, to.y});
    }
    NailColor& zoomedPaint() { return polish().paintOf(at("finger/nail")); }
    int coats(const std::string& nail) {
        int n = 0;
        // Each copy onto a nail leaves one child of this name in its paint, so the total tells how
        // many copies the nail has had.
        for (const auto& c : polish().paintOf(at(nail)).colorMC().children()) n += c->name() == "coat";
        return n;
    }
    int count(const std::vector<std::string>& sounds, const std::string& name) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    Game g;
};

// ---- the artwork --------------------------------------------------------------------------------

TEST(Manicure, TheArtHasEveryPieceAndFrameTheScreenUses) {
    Salon s;
    // Looked up with find, which gives null for a missing name, so one run reports every missing
    // piece by name.
    for (const char* name : {"body/maskZone", "buttons/alpha_1", "buttons/over_2", "buttons/over_3", "buttons/cat_1",
                             "buttons/cat_4", "buttons/clearBut", "buttons/sparkleBut", "mouseC/hitZone",
                             "progressBar/pMask", "finger/nail/paint", "applyBut", "doneBut", "home", "music_button",
                             "photoBut", "flash", "endPop/mcReply", "endPop/home", "endBalloons"})
        EXPECT_NE(s.n().find(name), nullptr) << name;
    // Each step's spots are counted under the kind of its tool.
    EXPECT_EQ(s.care().alphaCount(1), 6);
    EXPECT_EQ(s.care().overCount(2), 5);
    EXPECT_EQ(s.care().overCount(3), 5);
    EXPECT_EQ(s.care().overCount(1) + s.care().alphaCount(2) + s.care().alphaCount(3), 0);
    // The other tests fetch spots as FaceObject, so a spot exported as a plain clip would break
    // them in less obvious ways.
    for (int step = 1; step <= 3; ++step)
        for (const std::string& spot : s.spotsOf(step)) EXPECT_NE(dynamic_cast<FaceObject*>(&s.at("body/" + spot)), nullptr) << spot;

    Clip& cursor = s.at("mouseC");
    EXPECT_GE(cursor.totalFrames(), 3);
    cursor.show();
    for (int frame = 1; frame <= 3; ++frame) {
        cursor.gotoAndStop(frame);
        // The hit zone is measured in the cursor's own space, where (0, 0) is the clip's origin,
        // so the result does not depend on where the cursor stands on the stage.
        EXPECT_TRUE(cursor.need("hitZone").boundsIn(&cursor).contains({0, 0})) << "the tool works under the finger, frame " << frame;
    }
    cursor.gotoAndStop(2);
    // The care tests reach this animation as the cursor's first child, so its place in the layer
    // order matters as well as its length.
    EXPECT_GT(cursor.children().front()->totalFrames(), 2) << "the pusher's own animation, lowest";
    EXPECT_GE(s.at("mcHintsManicure").totalFrames(), 7);

    // The zoomed nail and the five on the hand must share one frame layout, because a copy carries
    // pattern and glitter frames from one to the other.
    auto nailNeeds = [](Clip& nail, const std::string& where) {
        EXPECT_EQ(nail.totalFrames(), kShapes) << where;
        EXPECT_EQ(nail.need("paint/nailShape").totalFrames(), kShapes) << where << ": the polish's outline of each shape";
        EXPECT_EQ(nail.need("patterns").totalFrames(), kPatterns + 1) << where;
        EXPECT_EQ(nail.need("sparkle").totalFrames(), 2) << where;
    };
    nailNeeds(s.at("finger/nail"), "zoomed");
    for (int k = 1; k <= 5; ++k) {
        nailNeeds(s.at("bodyM/nail_" + std::to_string(k)), "nail " + std::to_string(k));
        // The hint loop runs up to frame 99, so a shorter clip could not hold it.
        EXPECT_GE(s.at("bodyM/hint_" + std::to_string(k)).totalFrames(), 100);
    }
    // Frame 1 shows the accessory and frame 2 is empty.
    for (int k = 1; k <= kAccessories; ++k) EXPECT_EQ(s.at("bodyM/cat_" + std::to_string(k)).totalFrames(), 2) << k;

    // The panel's pages, one a category, with their items by name.
    struct Page {
        const char* stem;
        int first, last;
    };
    Clip& panel = s.at("panel");
    // Colours count from 0 and the other items from 1, which is why a page carries its first
    // number as well as its last.
    const Page pages[] = {{"nail_", 1, kShapes}, {"acc_", 1, kAccessories}, {"color_", 0, 5}, {"pat_", 1, kPatterns}};
    // An assertion that ends the test here, since the loop below pairs each frame with an entry of
    // pages.
    ASSERT_EQ(panel.totalFrames(), 4);
    for (int k = 1; k <= 4; ++k) {
        panel.gotoAndStop(k);
        const Page& p = pages[k - 1];
        for (int i = p.first; i <= p.last; ++i) EXPECT_NE(panel.child(p.stem + std::to_string(i)), nullptr) << p.stem << i;
        // Looking one past the end makes the count exact: "color_5" must be there and "color_6"
        // must not.
        EXPECT_EQ(panel.child(p.stem + std::to_string(p.last + 1)), nullptr) << p.stem;
    }
}

// ---- building -----------------------------------------------------------------------------------

TEST(Manicure, OpensOnTheCloseViewWithItsVoiceLineAndBareNails) {
    // Uses a bare Game, because Salon would enter the level in its constructor and mix the title's
    // sounds with the entry's.
    Game g;
    g.toTitle();
    // Drops what the title has played, so the next request returns the level's own sounds alone.
    g.newSounds();
    g.router().enterLevel("Nail");
    EXPECT_EQ(g.newSounds(), (std::vector<std::string>{"NailsWeddingDay"}));
    Nail& n = g.level<Nail>();
    EXPECT_TRUE(n.updating());
    EXPECT_TRUE(n.need("body").visible());
    for (const char* hidden : {"bodyM", "finger", "mouseC", "progressBar", "photoBut", "applyBut", "doneBut", "endPop"})
        EXPECT_FALSE(n.need(hidden).visible()) << hidden;
    EXPECT_DOUBLE_EQ(n.need("progressBar/pMask").scaleX(), 0);
    EXPECT_DOUBLE_EQ(n.need("panel").x(), NailPolish::kPanelParkedX);
    EXPECT_EQ(n.need("mcHintsManicure").currentFrame(), 1);
    for (int k = 1; k <= 5; ++k) {
        const std::string nail = "bodyM/nail_" + std::to_string(k);
        // Frame 7 for patterns and frame 2 for glitter are the empty ones, so together they mean
        // an undecorated nail.
        EXPECT_EQ(n.need(nail + "/patterns").currentFrame(), kPatterns + 1) << nail;
        EXPECT_EQ(n.need(nail + "/sparkle").currentFrame(), 2) << nail;
    }
    for (int k = 1; k <= kAccessories; ++k) EXPECT_EQ(n.need("bodyM/cat_" + std::to_string(k)).currentFrame(), 2) << k;
}

// ---- the care steps -----------------------------------------------------------------------------

TEST(ManicureCare, SpotsUnderTheToolFadeTogetherAndEachFillsTheBar) {
    Salon s;
    // Two patches under one place: both fade, the bar grows by both.
    Clip& first = s.spot("alpha_1_1");
    Clip& second = s.spot("alpha_1_2");
    // Puts the second patch exactly on the first, so one pointer position covers both.
    second.setPosition(first.x(), first.y());
    s.pickTool(1);
    s.hover("body/alpha_1_1");
    s.g.h.ticks(1);
    EXPECT_NEAR(first.alpha(), 0.98, 1e-9);
    EXPECT_NEAR(second.alpha(), 0.98, 1e-9);
    // Each fading patch adds 0.005 a tick, so two of them bring the bar to 0.01 while each loses
    // 0.02 of its opacity.
    EXPECT_NEAR(s.bar(), 0.01, 1e-9);
    EXPECT_DOUBLE_EQ(s.spot("alpha_1_3").alpha(), 1) << "not under the tool";
    // Counted in the tick its opacity first goes below 0, and set to 0.
    int ticks = 1;
    while (s.care().currentStepNr() == 0 && ticks < 60) {
        EXPECT_GE(first.alpha(), 0);
        s.g.h.ticks(1);
        ++ticks;
    }
    // The count jumps from 0 to 2 in a single tick because both patches started together and fade
    // at the same pace.
    EXPECT_EQ(s.care().currentStepNr(), 2);
    // At 0.02 a tick, full opacity is used up after 50 ticks. Going below 0 can take one more, and
    // the tolerance admits 49 to 51.
    EXPECT_NEAR(ticks, 1 / CareSteps::kFadePerTick, 1.01);
    EXPECT_DOUBLE_EQ(first.alpha(), 0);
    EXPECT_TRUE(s.spot("alpha_1_1").activated && s.spot("alpha_1_2").activated);
    // Done spots are never counted again, nor do they fill the bar, under the tool as it stays.
    const double bar = s.bar();
    s.g.h.ticks(20);
    EXPECT_EQ(s.care().currentStepNr(), 2);
    EXPECT_DOUBLE_EQ(s.bar(), bar);
}

// Stacks all six patches so that they finish in the same tick, which makes the step's end easy to
// time.
TEST(ManicureCare, TheFadingBarIsNotCappedAndTheLastSpotEndsTheStep) {
    Salon s;
    const Clip& first = s.spot("alpha_1_1");
    for (const std::string& name : s.spotsOf(1)) s.spot(name).setPosition(first.x(), first.y());
    s.pickTool(1);
    s.hover("body/alpha_1_1");
    s.g.h.ticks(40);
    // 40 ticks of 6 patches at 0.005 each give 1.2, where a capped bar would read 1.
    EXPECT_NEAR(s.bar(), 40 * 6 * CareSteps::kBarPerFadingSpot, 1e-9) << "past full";
    EXPECT_FALSE(s.at("buttons/alpha_1").visible()) << "the tool's button is away while it is in use";
    s.g.newSounds();
    // Brings the total to 51 ticks, one more than the 50 that use up the opacity, so the step is
    // sure to have ended.
    s.g.h.ticks(11);
    EXPECT_EQ(s.care().currentStep(), 2);
    EXPECT_EQ(s.g.newSounds(), (std::vector<std::string>{"Sparkle"}));
    EXPECT_DOUBLE_EQ(s.bar(), 0);
    EXPECT_FALSE(s.at("progressBar").visible());
    EXPECT_FALSE(s.at("mouseC").visible());
    EXPECT_TRUE(s.at("buttons/alpha_1").visible()) << "back in the row";
    EXPECT_FALSE(s.care().toolInUse());
}

// Runs the same checks on both touch steps; the cases differ only in which sounds go with a spot
// and with the end of the step.
TEST(ManicureCare, TouchedSpotsVanishThePusherSoundsAtEachAndTheFileEndsWithMuchBetter) {
    struct Case {
        int step;
        const char* perSpot;  // the sound of each touched spot, or none
        const char* atEnd;    // the voice line as the step ends, or none
    };
    for (const Case c : {Case{2, "Nails", nullptr}, Case{3, nullptr, "MuchBetter"}}) {
        Salon s;
        // Earlier steps have to be finished first, otherwise the tool would work on step 1's
        // patches. The loop runs once for step 2 and twice for step 3.
        for (int step = 1; step < c.step; ++step) s.doStep(step);
        s.pickTool(c.step);
        const std::vector<std::string> spots = s.spotsOf(c.step);
        // Forgets the sounds of the earlier steps, so the lists below hold this step's alone.
        s.g.newSounds();
        s.hover("body/" + spots[0]);
        s.g.h.ticks(1);
        EXPECT_FALSE(s.spot(spots[0]).visible()) << c.step;
        EXPECT_EQ(s.care().currentStepNr(), 1);
        const std::vector<std::string> first = s.g.newSounds();
        EXPECT_EQ(first, c.perSpot ? std::vector<std::string>{c.perSpot} : std::vector<std::string>{}) << c.step;
        if (c.step == CareSteps::kPusherStep) {
            Clip& push = *s.at("mouseC").children().front();
            EXPECT_TRUE(push.isPlaying());
            // A single tick has passed since the touch, so the playhead can be at most one frame
            // past its start.
            EXPECT_LE(push.currentFrame(), 3) << "played from its frame 2";
        }
        // The bar moves to the share of the step done.
        s.g.h.seconds(CareSteps::kBarSeconds);
        // With five spots, one touch is worth a fifth, so the bar comes to rest at 0.2.
        EXPECT_NEAR(s.bar(), 1.0 / static_cast<double>(spots.size()), 1e-9);
        // The same spot again counts nothing.
        s.g.h.ticks(5);
        EXPECT_EQ(s.care().currentStepNr(), 1);
        for (std::size_t i = 1; i < spots.size(); ++i) {
            s.hover("body/" + spots[i]);
            s.g.h.ticks(1);
        }
        const std::vector<std::string> rest = s.g.newSounds();
        // The first spot's sound was taken out of the list above, so five spots leave four here.
        EXPECT_EQ(s.count(rest, "Nails"), c.perSpot ? static_cast<int>(spots.size()) - 1 : 0) << c.step;
        EXPECT_EQ(s.count(rest, "MuchBetter"), c.atEnd ? 1 : 0) << c.step;
        EXPECT_EQ(s.count(rest, "Sparkle"), 1);
        EXPECT_EQ(s.care().currentStep(), c.step + 1);
        // The last touch also sets the bar moving, and that movement must not carry on after the
        // step has reset it to empty.
        EXPECT_DOUBLE_EQ(s.bar(), 0) << "the tween is stopped";
    }
}

TEST(ManicureCare, MuchBetterOnlyOnceAndNoSoundAtTheSpotsOfTheFirstStep) {
    Salon s;
    s.g.newSounds();
    s.toPolish();
    const std::vector<std::string> sounds = s.g.newSounds();
    EXPECT_EQ(s.count(sounds, "MuchBetter"), 1);
    EXPECT_EQ(s.count(sounds, "Nails"), 5);
    EXPECT_EQ(s.count(sounds, "Sparkle"), 3);
    // Five pusher sounds, three step ends and one voice line make nine, so any extra sound from
    // the first step would show up in this total.
    EXPECT_EQ(sounds.size(), 9U) << "the first step's patches fade in silence";
}

TEST(ManicureCare, TheHintShowsTheNextStepAsAStepEnds) {
    Salon s;
    Clip& hint = s.at("mcHintsManicure");
    s.pickTool(1);
    s.g.h.ticks(1);
    // This frame serves twice: it stands in while a tool is out, and it is the resting frame once
    // no step is left to hint at.
    EXPECT_EQ(hint.currentFrame(), CareSteps::kHintFrameAfterSteps) << "while a tool is in use";
    for (const std::string& name : s.spotsOf(1)) {
        s.hover("body/" + name);
        while (!s.spot(name).activated) s.g.h.ticks(1);
    }
    // The hint's frame is the number of the step now due, so finishing step 1 gives frame 2.
    EXPECT_EQ(hint.currentFrame(), 2) << "right after step 1, before a tool is picked";
    s.doStep(2);
    EXPECT_EQ(hint.currentFrame(), 3);
    s.doStep(3);
    EXPECT_EQ(hint.currentFrame(), CareSteps::kHintFrameAfterSteps);
}

// The first tool's button returns to the row after its step. Picking it again shows the cursor for
// step 2, because the work follows the current step and not the button.
TEST(ManicureCare, AToolOfAnEarlierStepDoesTheCurrentStepsWork) {
    Salon s;
    s.doStep(1);
    s.pickTool(1);
    EXPECT_EQ(s.at("mouseC").currentFrame(), 2) << "the pusher";
    s.hover("body/over_2_1");
    s.g.h.ticks(1);
    EXPECT_TRUE(s.spot("over_2_1").activated);
}

// ---- the polish ---------------------------------------------------------------------------------

TEST(ManicurePolish, TheHandComesWithHintsThatLoopUntilTheFirstNailIsChosen) {
    Salon s;
    s.toPolish();
    EXPECT_DOUBLE_EQ(s.at("buttons").x(), NailPolish::kHandViewX);
    EXPECT_FALSE(s.at("body").visible());
    EXPECT_TRUE(s.at("bodyM").visible());
    Clip& hint = s.at("bodyM/hint_2");
    // 140 ticks outlast the 98 frames from 2 to 99, so a hint advancing one frame a tick has to
    // wrap within the loop.
    for (int i = 0; i < 140; ++i) {
        s.g.h.ticks(1);
        ASSERT_GE(hint.currentFrame(), 2);
        ASSERT_LE(hint.currentFrame(), 99);
    }
    s.choose(2);
    EXPECT_EQ(s.polish().currentSelectedNail(), 2);
    EXPECT_DOUBLE_EQ(s.at("buttons").x(), NailPolish::kZoomedViewX);
    EXPECT_TRUE(s.at("finger").visible());
    EXPECT_FALSE(s.at("bodyM").visible());
    EXPECT_TRUE(s.at("panel").visible());
    EXPECT_DOUBLE_EQ(s.at("panel").x(), NailPolish::kPanelParkedX);
    // The hints are gone from the hand altogether, not just hidden: find must return null.
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(s.n().find("bodyM/hint_" + std::to_string(k)), nullptr) << k;
}

TEST(ManicurePolish, OnlyCategoriesFromThreeAndTheGlitterShowTheCopyButtons) {
    struct Case {
        std::vector<std::string> taps;
        bool shown;
    };
    const Case cases[] = {{{"buttons/cat_1", "buttons/cat_2"}, false}, {{"buttons/cat_3"}, true},
                          {{"buttons/cat_4"}, true}, {{"buttons/sparkleBut"}, true}, {{"buttons/clearBut"}, false}};
    // Each case gets its own Salon, since buttons shown by one case would otherwise still be up in
    // the next.
    for (const Case& c : cases) {
        Salon s;
        s.toPolish();
        s.choose(1);
        for (const std::string& tap : c.taps) {
            s.g.h.tap(tap);
            s.g.h.seconds(0.6);
        }
        EXPECT_EQ(s.at("applyBut").visible(), c.shown) << c.taps.back();
        EXPECT_EQ(s.at("doneBut").visible(), c.shown) << c.taps.back();
    }
}

TEST(ManicurePolish, ACategoryBringsItsPageIn) {
    Salon s;
    s.toPolish();
    s.choose(1);
    // Taps without the wait in open(), to show that the page changes at once while the panel is
    // still on its way in.
    s.g.h.tap("buttons/cat_3");
    EXPECT_EQ(s.at("panel").currentFrame(), 3);
    s.g.h.seconds(NailPolish::kSlideSeconds);
    EXPECT_DOUBLE_EQ(s.at("panel").x(), 0);
}

TEST(ManicurePolish, ColourEntriesZeroAndTwoPaintOneBlueAndAColourStartsThePaint) {
    Salon s;
    s.toPolish();
    s.choose(3);
    s.open(3);
    EXPECT_FALSE(s.zoomedPaint().drawingC().activated()) << "no painting before a colour";
    // Called after the page is open, so that the voice line from the first colour is not mixed
    // with earlier sounds.
    s.g.newSounds();
    std::vector<std::uint32_t> colours;
    for (const char* item : {"color_0", "color_2", "color_4"}) {
        s.pick(item);
        // Read straight after each pick, because the next pick replaces the colour.
        colours.push_back(s.zoomedPaint().drawingC().drawColor);
    }
    EXPECT_EQ(colours, (std::vector<std::uint32_t>{0x30CDFF, 0x30CDFF, 0xD40E09}));
    EXPECT_EQ(s.g.newSounds(), std::vector<std::string>{"AColour"}) << "the first pick only";
    EXPECT_TRUE(s.zoomedPaint().drawingC().activated());
}

TEST(ManicurePolish, AfterACopyTheNextNailCannotBePaintedUntilAColourIsPickedAgain) {
    Salon s;
    s.toPolish();
    s.choose(1);
    s.open(3);
    s.pick("color_1");
    s.paintStroke();
    s.g.h.tap("applyBut");
    s.choose(2);
    // Copying ends the painting, and choosing another nail does not bring it back; only a colour
    // pick does.
    EXPECT_FALSE(s.zoomedPaint().drawingC().activated());
    s.paintStroke();
    // Held by reference and read again after the second stroke, so both checks look at the same
    // picture. A zero pixel means no paint.
    const Picture& paint = *s.zoomedPaint().drawingC().surface().picture();
    EXPECT_TRUE(std::all_of(paint.pixels.begin(), paint.pixels.end(), [](std::uint32_t px) { return px == 0; }))
        << "the finger paints nothing";
    s.open(3);
    s.pick("color_3");
    s.paintStroke();
    EXPECT_TRUE(std::any_of(paint.pixels.begin(), paint.pixels.end(), [](std::uint32_t px) { return px != 0; }));
}

TEST(ManicurePolish, AShapeChangesAllFiveNailsAndKeepsTheirPatternsAndGlitter) {
    Salon s;
    s.toPolish();
    s.choose(1);
    s.open(4);
    s.pick("pat_2");
    s.g.h.tap("buttons/sparkleBut");
    // Copies pattern 2 and the glitter to all five nails, giving the shape change below something
    // it could lose.
    s.g.h.tap("applyBut");
    s.choose(5);
    s.open(1);
    s.g.newSounds();
    s.pick("nail_3");
    s.pick("nail_4");
    // Two picks but one line: the praise for a shape is spoken at the first pick only.
    EXPECT_EQ(s.g.newSounds(), std::vector<std::string>{"ILoveShape"});
    for (int k = 1; k <= 5; ++k) {
        const std::string nail = "bodyM/nail_" + std::to_string(k);
        EXPECT_EQ(s.at(nail).currentFrame(), 4) << nail;
        EXPECT_EQ(s.at(nail + "/paint/nailShape").currentFrame(), 4) << nail << ": the polish keeps to the shape";
        EXPECT_EQ(s.at(nail + "/patterns").currentFrame(), 2) << nail;
        EXPECT_EQ(s.at(nail + "/sparkle").currentFrame(), NailPolish::kGlitterOn) << nail;
    }
    EXPECT_EQ(s.at("finger/nail").currentFrame(), 4);
    // Nail 5 was chosen after the copy, so the zoomed nail began bare and the shape change must
    // leave it so, although nail 5 on the hand wears pattern 2.
    EXPECT_EQ(s.at("finger/nail/patterns").currentFrame(), kPatterns + 1) << "the zoomed nail stays blank";
}

TEST(ManicurePolish, DoneButDressesTheChosenNailAndApplyButAllFive) {
    Salon s;
    s.toPolish();
    s.choose(2);
    s.open(4);
    s.pick("pat_5");
    s.g.h.tap("doneBut");
    // One nail is enough: copying to the chosen nail alone already brings up the photo button.
    EXPECT_TRUE(s.at("photoBut").visible()) << "the first copy earns the photo";
    for (int k = 1; k <= 5; ++k) {
        const std::string nail = "bodyM/nail_" + std::to_string(k);
        EXPECT_EQ(s.at(nail + "/patterns").currentFrame(), k == 2 ? 5 : kPatterns + 1) << nail;
        EXPECT_EQ(s.coats(nail), k == 2 ? 1 : 0) << nail;
    }
    s.choose(4);
    s.g.h.tap("buttons/sparkleBut");
    s.g.h.tap("applyBut");
    for (int k = 1; k <= 5; ++k) {
        const std::string nail = "bodyM/nail_" + std::to_string(k);
        // A copy carries the zoomed nail's state as a whole, blanks included, so the pattern 5
        // given to nail 2 above is replaced by the empty frame.
        EXPECT_EQ(s.at(nail + "/patterns").currentFrame(), kPatterns + 1) << nail << ": the zoomed nail's, blank";
        EXPECT_EQ(s.at(nail + "/sparkle").currentFrame(), NailPolish::kGlitterOn) << nail;
        EXPECT_EQ(s.coats(nail), k == 2 ? 2 : 1) << nail << ": earlier coats stay beneath";
    }
    const Clip& surface = s.polish().paintOf(s.at("bodyM/nail_2")).colorMC();
    EXPECT_EQ(surface.children().back()->name(), "coat") << "the new coat on top";
    EXPECT_FALSE(s.at("applyBut").visible());
    EXPECT_FALSE(s.at("finger").visible());
    EXPECT_FALSE(s.at("panel").visible());
    // Read before any slide time has passed, so the row still stands where the zoomed view had it.
    EXPECT_DOUBLE_EQ(s.at("buttons").x(), NailPolish::kZoomedViewX) << "on its way back";
    s.g.h.seconds(NailPolish::kSlideSeconds);
    EXPECT_DOUBLE_EQ(s.at("buttons").x(), NailPolish::kHandViewX);
}

TEST(ManicurePolish, GlitterGoesOnAndOffAndTheClearButtonTakesEverythingOff) {
    Salon s;
    s.toPolish();
    s.choose(1);
    Clip& glitter = s.at("finger/nail/sparkle");
    s.g.newSounds();
    s.g.h.tap("buttons/sparkleBut");
    EXPECT_EQ(glitter.currentFrame(), NailPolish::kGlitterOn);
    s.g.h.tap("buttons/sparkleBut");
    EXPECT_EQ(glitter.currentFrame(), NailPolish::kGlitterOff);
    EXPECT_EQ(s.g.newSounds(), std::vector<std::string>{"Glittery"});

    s.g.h.tap("buttons/sparkleBut");
    // Puts on a pattern and a painted stroke besides the glitter, so the clear button has all
    // three to remove.
    s.open(4);
    s.pick("pat_3");
    s.open(3);
    s.pick("color_4");
    s.paintStroke();
    s.g.h.tap("buttons/clearBut");
    EXPECT_EQ(glitter.currentFrame(), NailPolish::kGlitterOff);
    EXPECT_EQ(s.at("finger/nail/patterns").currentFrame(), kPatterns + 1);
    const Picture& paint = *s.zoomedPaint().drawingC().surface().picture();
    EXPECT_TRUE(std::all_of(paint.pixels.begin(), paint.pixels.end(), [](std::uint32_t px) { return px == 0; }));
    EXPECT_TRUE(s.zoomedPaint().drawingC().activated()) << "still painting after a clear";
    EXPECT_EQ(s.zoomedPaint().drawingC().drawColor, 0xD40E09U);
}

// Being on (frame 1) and being visible are separate. A pick turns an item's own frame, while its
// rivals in the group are merely hidden, so an item can be on and unseen.
TEST(ManicurePolish, RingsAndBraceletsAreWornOneOfEachGroupAtATime) {
    Salon s;
    s.toPolish();
    s.choose(1);
    s.open(2);
    auto frameOf = [&](int k) { return s.at("bodyM/cat_" + std::to_string(k)).currentFrame(); };
    auto shown = [&](int k) { return s.at("bodyM/cat_" + std::to_string(k)).visible(); };
    s.g.newSounds();
    s.pick("acc_1");
    EXPECT_EQ(frameOf(1), 1);
    EXPECT_EQ(s.g.newSounds(), std::vector<std::string>{"ILikeIt"});
    // With the first ring on, the second takes its place; the first stays on frame 1, hidden.
    s.pick("acc_2");
    EXPECT_EQ(frameOf(2), 1);
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(1));
    EXPECT_EQ(frameOf(1), 1);
    // Ring 1 was on but hidden, so this pick turns it off and leaves ring 2 showing. The next one
    // turns it on again and hides ring 2.
    s.pick("acc_1");
    EXPECT_EQ(frameOf(1), 2) << "taken off";
    EXPECT_FALSE(shown(1)) << "and still hidden";
    EXPECT_TRUE(shown(2));
    s.pick("acc_1");
    EXPECT_EQ(frameOf(1), 1);
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(2));
    // The bracelets have their own group; the little finger's ring goes with anything.
    s.pick("acc_4");
    s.pick("acc_5");
    s.pick("acc_7");
    EXPECT_FALSE(shown(4));
    EXPECT_TRUE(shown(7));
    EXPECT_TRUE(shown(5));
    EXPECT_TRUE(shown(1));
    // Covers every pick since the first, whose voice line was collected above.
    EXPECT_EQ(s.g.newSounds(), std::vector<std::string>{}) << "no sparkle, the line said once";
}

// ---- the end ------------------------------------------------------------------------------------

TEST(ManicureFinish, ThePhotoEndsWithHappyAndTheReplayStartsAfresh) {
    Salon s;
    s.toPolish();
    s.choose(1);
    s.g.h.tap("buttons/sparkleBut");
    s.g.h.tap("applyBut");
    s.g.newSounds();
    s.g.h.tap("photoBut");
    EXPECT_EQ(s.g.h.gallery().pictures.size(), 1U);
    // Gives the flash and the closing pop-up time to play out before the sounds are counted.
    s.g.h.seconds(3);
    auto sounds = s.g.newSounds();
    EXPECT_EQ(s.count(sounds, "Happy"), 1);
    EXPECT_EQ(s.count(sounds, "Fantastic"), 0);
    // Watches the level that is about to be replaced; its expiry shows that the replay built a new
    // one instead of resetting the old.
    const Life first = s.n().life();
    s.g.h.driver().press("endPop/mcReply");
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(s.g.screen(), "Nail");
    EXPECT_EQ(s.g.router().gameReply, "Nail");
    EXPECT_EQ(s.care().currentStep(), 1);
    EXPECT_TRUE(s.at("body").visible());
    EXPECT_TRUE(s.n().updating());
}

}  // namespace
}  // namespace brindova::testing

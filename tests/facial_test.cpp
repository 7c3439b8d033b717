/*
 * Plays the spa level through a simulated finger and a tick clock, and checks what the player
 * would see and hear. A scenario builds its own Spa, which opens a game at the level, and then
 * drives it by pressing, moving, ticking and releasing. Contact with the face or a part counts on
 * ticks, so a move is followed by at least one tick before its effect is checked. Tools are
 * pressed and held, rubbed, then lifted, and mask treatments must go on through shower and towel
 * in that order. Results are read from stepsUsed, armed buttons, clip frames and alpha, and the
 * sound log. The last test checks the artwork for the names the level relies on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "components/face_object.h"
#include "components/mask_color.h"
#include "components/spark_effect.h"
#include "game_harness.h"
#include "levels/facial/face_parts.h"
#include "levels/facial/facial.h"
#include "levels/facial/treatments.h"

namespace brindova::testing {
namespace {

// The first point touches the face and the second is clear of it, so moving between them switches
// contact on and off while the same tool stays in the hand.
constexpr Point kFace{400, 560};
constexpr Point kOffFace{700, 1000};
// Ticks of touching that take a layer through in steps of 0.01: a hundred, and one to see it is through.
constexpr int kThrough = 101;

// The spa open, played with the finger as a player would.
struct Spa {
    Spa() { g.toLevel("Facial"); }
    Facial& f() { return g.level<Facial>(); }
    Driver& d() { return g.h.driver(); }

    // Turns the button row to the page holding a treatment, three to a page: index 7 gives 7 / 3 =
    // 2, so the row is stepped until currentStepButtons is 2. Both loops rely on each handler call
    // moving that value by a step towards the target. A second of game time passes even if the
    // page was already right, which matters to tests that count seconds.
    void showPageOf(std::size_t index) {
        CategoryStrip& row = *f().strip();
        while (row.currentStepButtons < static_cast<int>(index / 3)) row.handleNextButton();
        while (row.currentStepButtons > static_cast<int>(index / 3)) row.handlePrevButton();
        g.h.seconds(1);
    }
    // Presses the tool's button and leaves the finger down on it.
    void pick(std::size_t index) {
        showPageOf(index);
        d().press("buttons/" + std::string(kTreatments[index].button));
    }
    // Does not press anything: whether the finger is down depends on what came before, so it also
    // serves to move a raised finger.
    void rub(Point at, int ticks) {
        d().moveAt(at);
        g.h.ticks(ticks);
    }
    // Releases over the face, so the pointer still rests there afterwards and a mask in progress
    // keeps counting on later ticks.
    void lift() { d().releaseAt(kFace); }
    // Works only once the shower stage has begun, that is, after a mask is whole or a rubbed-on
    // layer is complete. It leaves the towel as the next tool.
    void shower() {
        d().press("mcDush");
        rub(kFace, kThrough);
        lift();
    }
    void towel() {
        d().press("mcTowel");
        rub(kFace, kThrough);
        lift();
        g.h.ticks(1);
    }
    // Gives the face exactly the ticks a whole mask needs, and so ends at the start of the shower
    // stage with nothing washed yet.
    void paintMask(std::size_t index) {
        pick(index);
        rub(kFace, MaskPainting::kTicks);
        lift();
    }
    // Each treatment from its pick to its end.
    void treat(std::size_t index) {
        // The kind of check decides how a treatment ends. Painting and RubbedOn leave something on
        // the face and need shower and towel; the others finish by themselves, some only after an
        // animation has played out.
        switch (kTreatments[index].check) {
            case Check::Painting:
                paintMask(index);
                shower();
                towel();
                break;
            case Check::RubbedOff:
                pick(index);
                rub(kFace, kThrough);
                lift();
                break;
            case Check::RubbedOn:
                pick(index);
                rub(kFace, kThrough);
                lift();
                shower();
                towel();
                break;
            case Check::Pimples:
                pick(index);
                // Each pimple gets a tick of its own, because moving on without one would pass
                // over it unnoticed.
                for (int n = 1; n <= 9; ++n) {
                    d().move("mcAcneeSuite/mcCos_" + std::to_string(n));
                    g.h.ticks(1);
                }
                lift();
                g.h.ticks(1);
                break;
            case Check::Eyebrows:
                pick(index);
                // There are 32 hairs but the treatment ends before all are plucked, and one touch
                // can take a neighbour too. Hidden hairs are therefore skipped, and once stepsUsed
                // changes the remaining names pass without moving the finger.
                for (const std::string& hair : hairs())
                    if (f().stepsUsed[index] == 0 && g.h.at(hair).visible()) {
                        d().move(hair);
                        g.h.ticks(1);
                    }
                lift();
                g.h.ticks(1);
                break;
            case Check::Moustache:
                pick(index);
                rub(kFace, 1);
                lift();
                // One tick of contact starts the removal; the wait then covers its whole
                // animation, during which no treatment button is armed.
                g.h.ticks(AnimMustata::kDoneFrame + 2);
                break;
            case Check::Cucumbers:
                pick(index);
                d().move("hintCastravete_1");
                g.h.ticks(1);
                d().move("hintCastravete_2");
                g.h.ticks(1);
                lift();
                // The second slice only starts the closing animation, and the treatment is counted
                // near its end, so the ticks must run past the done frame.
                g.h.ticks(AnimCastraveti::kDoneFrame + 2);
                break;
        }
    }
    // The hairs of both brows, those of `first` first.
    static std::vector<std::string> hairs(int first = 1) {
        // Gives 32 paths, 16 for each brow. With first = 2 the brows come as 2 and then 3 - 2 = 1.
        std::vector<std::string> out;
        for (int brow : {first, 3 - first})
            for (int n = 1; n <= 16; ++n) out.push_back("mcSpranceana" + std::to_string(brow) + "/spar_" + std::to_string(n));
        return out;
    }
    // Keeps the order of kTreatments, so entry i answers for treatment i and the whole row can be
    // compared with one expected vector.
    std::vector<bool> armedTools() {
        std::vector<bool> out;
        for (const Treatment& t : kTreatments) out.push_back(f().isArmed(std::string(t.button)));
        return out;
    }
    int count(const std::vector<std::string>& sounds, const std::string& name) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    Game g;
};

TEST(Facial, TheNineTreatmentsInAnyOrderLeaveExactlyTheUnfinishedButtonsArmedAndThePopupComesAfterTheNinth) {
    // The second order starts on the last page and jumps about, so the row has to turn both ways
    // and treatments meet different leftovers of earlier ones.
    const std::vector<std::vector<std::size_t>> orders{{0, 1, 2, 3, 4, 5, 6, 7, 8}, {8, 6, 4, 2, 0, 7, 5, 3, 1}};
    for (const auto& order : orders) {
        Spa s;
        std::vector<bool> armed(9, true);
        EXPECT_EQ(s.armedTools(), armed);
        for (std::size_t step = 0; step < order.size(); ++step) {
            const std::size_t i = order[step];
            SCOPED_TRACE("treatment " + std::to_string(i) + " at step " + std::to_string(step));
            EXPECT_FALSE(s.g.h.at("endPop").visible());
            // Empties the list of new sounds, so the Sparkle counted after the treatment cannot be
            // one from an earlier step.
            s.g.newSounds();
            s.treat(i);
            armed[i] = false;
            EXPECT_EQ(s.f().stepsUsed[i], 1);
            EXPECT_EQ(s.armedTools(), armed);
            EXPECT_EQ(s.f().cursor().tool(), Tool::Empty);
            EXPECT_GE(s.count(s.g.newSounds(), "Sparkle"), 1);
            for (const Treatment& t : kTreatments) EXPECT_TRUE(s.g.h.at("buttons/" + std::string(t.button)).visible());
            EXPECT_TRUE(s.g.h.at("mcDush").visible());
            EXPECT_TRUE(s.g.h.at("mcTowel").visible());
            // After the ninth treatment the popup is up, so the check on a finished button is made
            // only for the first eight.
            if (step + 1 == order.size()) break;
            // A finished treatment's button stands in the row and does nothing.
            s.pick(i);
            s.lift();
            EXPECT_EQ(s.f().cursor().tool(), Tool::Empty);
        }
        EXPECT_EQ(s.g.h.at("buttons/cat_8").currentFrame(), 2);
        Clip& pop = s.g.h.at("endPop");
        EXPECT_TRUE(pop.visible());
        EXPECT_TRUE(s.g.h.at("endBalloons").visible());
        EXPECT_EQ(s.armedTools(), std::vector<bool>(9, false));
        // At 1.9 s the popup is visible but still at scale 0; 0.7 s later, at 2.6 s, it must have
        // grown to full size.
        s.g.h.seconds(1.9);
        EXPECT_DOUBLE_EQ(pop.scaleX(), 0) << "at scale 0 for two seconds";
        s.g.h.seconds(0.7);
        EXPECT_DOUBLE_EQ(pop.scaleX(), 1);
        // Reads the sounds of the whole playthrough, not just the new ones, so Happy must have
        // played once in all nine treatments.
        const auto sounds = s.g.h.sounds();
        EXPECT_EQ(s.count(sounds, "Happy"), 1);
    }
}

TEST(Facial, TheSparkleOfEveryTreatmentStandsOnTheFaceZone) {
    Spa s;
    s.treat(4);
    Clip& screen = *s.g.router().currentScreen();
    // Without this flag the loop would pass when no sparkle was on the screen at all.
    bool found = false;
    for (const auto& c : screen.children())
        if (dynamic_cast<SparkEffect*>(c.get()) != nullptr) {
            EXPECT_DOUBLE_EQ(c->x(), s.g.h.at("maskZone").x());
            EXPECT_DOUBLE_EQ(c->y(), s.g.h.at("maskZone").y());
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST(Facial, TheChecklistTicksWhatIsDoneWhenItOpensAndGoesBackUp) {
    Spa s;
    Clip& list = s.g.h.at("checkList");
    EXPECT_DOUBLE_EQ(list.y(), -1150);
    // Writes the nine check marks as one string of frame numbers, 1 for open and 2 for ticked.
    // With treatments 0 and 6 done it reads 211111211.
    auto marks = [&] {
        std::string out;
        for (int i = 0; i < 9; ++i) out += std::to_string(s.g.h.at("checkList/check_" + std::to_string(i)).currentFrame());
        return out;
    };
    s.g.h.tap("checkButton");
    // Long enough for the list to finish its slide between y = -1150, out of sight, and y = 260.
    s.g.h.seconds(0.6);
    EXPECT_DOUBLE_EQ(list.y(), 260);
    EXPECT_EQ(marks(), "111111111");
    s.g.h.tap("checkList/ok");
    s.g.h.seconds(0.6);
    EXPECT_DOUBLE_EQ(list.y(), -1150);
    s.treat(0);
    s.treat(6);
    EXPECT_EQ(marks(), "111111111") << "brought up to date only as it opens";
    s.g.newSounds();
    s.g.h.tap("checkButton");
    EXPECT_EQ(s.g.newSounds(), std::vector<std::string>{"Click"});
    EXPECT_EQ(marks(), "211111211");
    s.g.h.seconds(0.6);
    // The list has two ways to close, ok and closeBtn, and each must send it back to the same
    // height.
    s.g.h.tap("checkList/closeBtn");
    s.g.h.seconds(0.6);
    EXPECT_DOUBLE_EQ(list.y(), -1150);
}

TEST(Facial, AMaskIsWholeAfter180TicksOfTheCursorOnTheFaceTheFingerDownOrNot) {
    Spa s;
    s.pick(1);
    // None of these 40 ticks may count, so the 90 that follow give a share of exactly 90 / 180 =
    // 0.5.
    s.rub(kOffFace, 40);
    EXPECT_FALSE(s.g.h.at("progressBar").visible()) << "ticks off the face do not count";
    EXPECT_EQ(s.f().painting().maskTimer, 0);
    s.rub(kFace, 90);
    EXPECT_TRUE(s.g.h.at("progressBar").visible());
    EXPECT_NEAR(s.f().bar().share(), 90.0 / 180, 1e-9);
    s.lift();  // the finger lifted over the face: the count goes on
    s.rub(kOffFace, 30);
    s.d().moveAt(kFace);
    // With the 90 ticks from before the lift this makes 179, one short of the whole mask; the 30
    // ticks off the face between them add nothing. The next single tick completes it.
    s.g.h.ticks(89);
    EXPECT_TRUE(s.f().painting().running());
    EXPECT_FALSE(s.f().isArmed("mcDush"));
    s.g.h.ticks(1);
    EXPECT_FALSE(s.f().painting().running());
    EXPECT_EQ(s.f().painting().maskTimer, 0);
    EXPECT_FALSE(s.g.h.at("progressBar").visible());
    EXPECT_TRUE(s.f().isArmed("mcDush")) << "the shower stage";
    EXPECT_EQ(s.f().cursor().tool(), Tool::Empty);
    // The whole picture shows, painted or not.
    auto& mask = s.g.h.at("Mask_cat_2");
    // The top byte of a pixel is its alpha, so the shift by 24 reads the opacity of a pixel half
    // way through the picture; 255 is fully opaque.
    const Picture& paint = *dynamic_cast<MaskColor&>(mask).drawingC().surface().picture();
    EXPECT_EQ(paint.pixels[paint.pixels.size() / 2] >> 24, 255u);
}

TEST(Facial, RubbingMovesItsLayerAStepEachTouchingTickAndEndsOnTheFirstTickPastIt) {
    // One rubbed layer: how to get the tool into the hand, which clip changes, and what shows that
    // the stage is over. The finger must still be down when upTo returns.
    struct Case {
        const char* what;
        std::function<void(Spa&)> upTo;  // brings the tool to the face, in the hand
        const char* layer;
        double afterFifty;
        std::function<bool(Spa&)> through;
    };
    // Half way is 0.5 for each layer whether it fades in or out, since fifty steps of 0.01 cover
    // half the range from either end.
    const Case cases[] = {
        {"black dots", [](Spa& s) { s.pick(2); }, "mcPuncteNegre", 0.5, [](Spa& s) { return s.f().stepsUsed[2] == 1; }},
        {"icy face", [](Spa& s) { s.pick(8); }, "IcyFace_cat_9", 0.5, [](Spa& s) { return s.f().isArmed("mcDush"); }},
        {"washing", [](Spa& s) {
             s.paintMask(0);
             s.d().press("mcDush");
         }, "waterDrops", 0.5, [](Spa& s) { return s.f().isArmed("mcTowel"); }},
        {"drying", [](Spa& s) {
             s.paintMask(0);
             s.shower();
             s.d().press("mcTowel");
         }, "waterDrops", 0.5, [](Spa& s) { return s.f().stepsUsed[0] == 1; }},
    };
    for (const Case& c : cases) {
        Spa s;
        c.upTo(s);
        s.rub(kOffFace, 20);
        EXPECT_TRUE(s.g.h.at("progressBar").visible()) << c.what << ": the bar shows touching or not";
        // Kept only for the failure message, to show from which side the layer was moving.
        const double start = s.g.h.at(c.layer).alpha();
        s.rub(kFace, 50);
        EXPECT_NEAR(s.g.h.at(c.layer).alpha(), c.afterFifty, 1e-9) << c.what << " from " << start;
        // This brings the contact to 100 ticks, at which the layer has reached its end but the
        // stage is not yet over; the 101st tick closes it.
        s.g.h.ticks(50);
        EXPECT_FALSE(c.through(s)) << c.what;
        s.g.h.ticks(1);
        EXPECT_TRUE(c.through(s)) << c.what;
    }
}

TEST(Facial, TheBlackDotsLeaveTheirRednessShownAndNoShowerFollows) {
    Spa s;
    s.pick(2);
    // The redness is already full after these 50 ticks, a step of 0.02 a tick, while the dots
    // themselves are only half gone.
    s.rub(kFace, 50);
    EXPECT_NEAR(s.g.h.at("mcRosalaPuncteNegre").alpha(), 1, 1e-9) << "twice as fast";
    // Adds up to 101 ticks, the point at which the dots are through.
    s.rub(kFace, 51);
    Clip& redness = s.g.h.at("mcRosalaPuncteNegre");
    EXPECT_TRUE(redness.visible());
    EXPECT_DOUBLE_EQ(redness.alpha(), 1);
    EXPECT_TRUE(redness.isPlaying()) << "plays on from its frame 2";
    EXPECT_FALSE(s.f().isArmed("mcDush"));
    EXPECT_FALSE(s.f().isArmed("mcTowel"));
}

TEST(Facial, WashingAMaskTakesItsFlawAndOnlyTheFirstGivesTheShowerHeadBackAtOnce) {
    struct Case {
        std::size_t index;
        const char* mask;
        const char* flaw;
        // True where the shower head is shown again as soon as washing ends; otherwise it comes
        // back only after the towel.
        bool showerBackAtOnce;
    };
    for (const Case c : {Case{0, "Mask_cat_1", "cearcane", true}, Case{1, "Mask_cat_2", "roseala", false},
                         Case{3, "Mask_cat_4", "riduri", false}}) {
        Spa s;
        s.paintMask(c.index);
        s.shower();
        EXPECT_FALSE(s.g.h.at(c.flaw).visible()) << c.flaw;
        EXPECT_DOUBLE_EQ(s.g.h.at(c.mask).alpha(), 0);
        // Checked between shower and towel, the only moment at which the masks differ. After the
        // towel the head must be visible for all three.
        EXPECT_EQ(s.g.h.at("mcDush").visible(), c.showerBackAtOnce) << c.mask;
        s.towel();
        EXPECT_TRUE(s.g.h.at("mcDush").visible()) << c.mask;
    }
    Spa s;
    s.treat(8);
    EXPECT_TRUE(s.g.h.at("IcyFace_cat_9").visible()) << "the icy face stays shown, washed off";
    EXPECT_DOUBLE_EQ(s.g.h.at("IcyFace_cat_9").alpha(), 0);
}

TEST(Facial, AStageHintShowsFourSecondsInUnlessItsToolWasPickedAndNeverInTheNextStage) {
    struct Case {
        const char* stage;
        double pickAfter;  // seconds into the stage; past 4 means not picked in time
        // Frame 1 is the shower's hint, 2 the towel's, and 3 stands for no hint.
        int hintAt4;       // the frame of `hints` just after 4 s
    };
    const Case cases[] = {{"shower", 5, 1}, {"shower", 2, 3}, {"towel", 5, 2}, {"towel", 2, 3}};
    for (const Case& c : cases) {
        Spa s;
        // The shower stage begins with the last tick of the painting, so the seconds below are
        // measured from here.
        s.paintMask(0);
        if (std::string(c.stage) == "towel") {
            s.d().press("mcDush");
            // The shower's own four seconds would run out about 0.6 s into the towel stage, so
            // these cases also have a stale shower hint within their reach.
            s.rub(kFace, kThrough);  // the towel stage, some 3.4 s after the shower's began
            s.lift();
        }
        const std::string tool = std::string(c.stage) == "shower" ? "mcDush" : "mcTowel";
        Clip& hints = s.g.h.at("hints");
        EXPECT_EQ(hints.currentFrame(), 3);
        if (c.pickAfter < 4) {
            s.g.h.seconds(c.pickAfter);
            s.d().press(tool);
            // Makes up the rest of the time, for example 4.1 - 2 = 2.1 s, so both branches look at
            // the hint 4.1 s into the stage.
            s.g.h.seconds(4.1 - c.pickAfter);
        } else {
            s.g.h.seconds(4.1);
        }
        EXPECT_EQ(hints.currentFrame(), c.hintAt4) << c.stage << " picked after " << c.pickAfter;
        if (c.pickAfter > 4) {
            s.d().press(tool);
            EXPECT_EQ(hints.currentFrame(), 3) << "picking it up takes the hint away";
        }
    }
}

TEST(Facial, TheShowerSoundsWhileWashingFallsSilentAtTheTowelAndTheDryingSoundRepeats) {
    Spa s;
    s.paintMask(1);
    s.d().press("mcDush");
    s.rub(kFace, 10);
    ASSERT_TRUE(s.g.playbackOf("Shower"));
    EXPECT_DOUBLE_EQ(s.g.playbackOf("Shower")->volume, 0.5);
    s.rub(kOffFace, 10);
    EXPECT_DOUBLE_EQ(s.g.playbackOf("Shower")->volume, 0.5) << "held away from the face";
    // Ten ticks of washing are already done, so a full 101 more is sure to finish it and bring on
    // the towel stage.
    s.rub(kFace, kThrough);
    s.lift();
    s.d().press("mcTowel");
    // Must come before the first drying tick, or the first start of Dry would be missing from the
    // count of two below.
    s.g.newSounds();
    s.rub(kFace, 1);
    EXPECT_DOUBLE_EQ(s.g.playbackOf("Shower")->volume, 0);
    // The length is in milliseconds, hence the division before it is turned into ticks.
    const int pass = ticksIn(s.g.h.audio().lengthOf("Dry") / 1000);
    // The second start has to fall inside the drying. A pass of at most 94 ticks puts the check at
    // 1 + 94 + 2 = 97 ticks, still short of the 101 that end it.
    ASSERT_LT(pass, 95) << "one pass of Dry is shorter than the drying";
    s.g.h.ticks(pass + 2);
    EXPECT_EQ(s.count(s.g.newSounds(), "Dry"), 2) << "started again when its pass ended";
    s.g.h.ticks(kThrough);
    EXPECT_FALSE(s.g.isSounding("Dry")) << "stopped when the treatment ends";
}

TEST(Facial, LeavingInTheMiddleOfAWashSilencesTheShower) {
    Spa s;
    s.paintMask(0);
    s.d().press("mcDush");
    s.rub(kFace, 10);
    s.g.h.tap("mcBackMeniu");
    ASSERT_EQ(s.g.screen(), "LevelSelect");
    // Either outcome is silence: the playback may be gone altogether, or still there at volume 0.
    const auto shower = s.g.playbackOf("Shower");
    EXPECT_TRUE(!shower || shower->volume == 0);
}

TEST(Facial, PimplesPopInAnyOrderWithOneOuchAndEachWinceAndGrimaceRunsItsCourse) {
    for (const std::vector<int>& order : {std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}, std::vector<int>{9, 4, 7, 1, 8, 2, 6, 3, 5}}) {
        Spa s;
        s.pick(4);
        s.g.newSounds();
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::string path = "mcAcneeSuite/mcCos_" + std::to_string(order[k]);
            s.d().move(path);
            s.g.h.ticks(1);
            EXPECT_TRUE(dynamic_cast<FaceObject&>(s.g.h.at(path)).activated);
            if (k == 0) {
                // The bar glides to its new value, so it is given time to settle. The counter
                // starts at 1, which makes it 2 of 10 after one pimple.
                s.g.h.seconds(0.6);
                EXPECT_NEAR(s.f().bar().share(), 0.2, 1e-9) << "the bar heads for 2/10 after the first";
            }
            // A popped pimple must not count twice, or the counter would pass 10 by the end.
            s.d().move(path);  // over it again: nothing
            s.g.h.ticks(1);
        }
        EXPECT_EQ(s.f().touches().acneeCounter, 10);
        EXPECT_EQ(s.f().stepsUsed[4], 1);
        EXPECT_EQ(s.count(s.g.newSounds(), "Ouch"), 1);
        // Lets the last pimple finish its pop before they are checked; the earlier ones have had
        // longer.
        s.g.h.ticks(31);
        for (int n = 1; n <= 9; ++n) {
            Clip& p = s.g.h.at("mcAcneeSuite/mcCos_" + std::to_string(n));
            EXPECT_TRUE(!p.visible() || p.alpha() == 0) << "gone at the end of its pop: " << n;
        }
    }
}

TEST(Facial, AWinceLasts31TicksAndAGrimace61) {
    Spa s;
    Clip& eyes = s.g.h.at("eyes");
    Clip& mouth = s.g.h.at("mouth");
    // Sets the frames directly, so the two durations are measured without any tool or contact.
    eyes.gotoAndStop(3);
    mouth.gotoAndStop(2);
    // Starts at 1 because the frame is already showing before the first tick; 30 more ticks on it
    // then give 31 for the eyes. The 70 ticks of the loop outlast both, so a face that stayed too
    // long would be counted too.
    int eyesShut = 1, mouthPulled = 1;  // the tick they were shown on
    for (int t = 0; t < 70; ++t) {
        s.g.h.ticks(1);
        eyesShut += eyes.currentFrame() == 3;
        mouthPulled += mouth.currentFrame() == 2;
    }
    EXPECT_EQ(eyesShut, 31);
    EXPECT_EQ(mouthPulled, 61);
    EXPECT_EQ(eyes.currentFrame(), 1);
    EXPECT_EQ(mouth.currentFrame(), 1);
}

TEST(Facial, TheBrowsAreDoneOnTheTickAfterThe29thHairAndTheFirstHairOfEitherCries) {
    for (int first : {1, 2}) {
        Spa s;
        s.pick(5);
        s.g.newSounds();
        // Both brow counters start at 1, so 2 is taken off their sum to get the number of hairs
        // really plucked.
        auto plucked = [&] { return s.f().touches().spranceneCounter1 + s.f().touches().spranceneCounter2 - 2; };
        for (const std::string& hair : Spa::hairs(first)) {
            if (plucked() >= 29) break;
            if (!s.g.h.at(hair).visible()) continue;  // plucked with a neighbour
            s.d().move(hair);
            s.g.h.ticks(1);
            ASSERT_TRUE(dynamic_cast<FaceObject&>(s.g.h.at(hair)).activated) << hair;
        }
        EXPECT_EQ(s.f().stepsUsed[5], 0) << "the tick of the 29th hair";
        // Off the face the next tick plucks nothing, which shows that the end comes from the 29
        // hairs already gone. The few hairs left over vanish with their brows.
        s.d().moveAt(kOffFace);
        s.g.h.ticks(1);
        EXPECT_EQ(s.f().stepsUsed[5], 1);
        EXPECT_FALSE(s.g.h.at("mcSpranceana1").visible());
        EXPECT_FALSE(s.g.h.at("mcSpranceana2").visible());
        EXPECT_EQ(s.count(s.g.newSounds(), "Ouch"), 1) << "first from brow " << first;
    }
}

TEST(Facial, TheMoustacheGoesAtTheFaceAndIsTickedWhileItsRemovalPlays) {
    Spa s;
    s.pick(6);
    s.rub(kOffFace, 5);
    EXPECT_EQ(s.g.h.at("musteata").currentFrame(), 1);
    s.g.newSounds();
    // A single tick of contact is enough to start the removal, unlike the layers that must be
    // rubbed away.
    s.rub({300, 420}, 1);  // the forehead is face enough
    EXPECT_EQ(s.g.h.at("musteata").currentFrame(), 2);
    EXPECT_EQ(s.g.newSounds(), std::vector<std::string>{"Auch"});
    EXPECT_EQ(s.f().cursor().tool(), Tool::Empty);
    EXPECT_EQ(s.f().stepsUsed[6], 1);
    s.g.h.tap("checkButton");
    EXPECT_EQ(s.g.h.at("checkList/check_6").currentFrame(), 2);
    // Eight treatments are still open here, so an all-false row shows that the running removal
    // holds every button back, not that they are finished.
    EXPECT_EQ(s.armedTools(), std::vector<bool>(9, false)) << "nothing reacts until the removal ends";
    s.g.h.ticks(AnimMustata::kDoneFrame);
    EXPECT_TRUE(s.f().isArmed("cat_1"));
    EXPECT_EQ(s.g.h.at("musteata/removal").currentFrame(), AnimMustata::kDoneFrame);
    s.g.h.ticks(10);
    EXPECT_EQ(s.g.h.at("musteata/removal").currentFrame(), AnimMustata::kDoneFrame) << "and stands still";
}

TEST(Facial, TheCucumbersGoOnInEitherOrderAndEndAtFrame94) {
    for (int first : {1, 2}) {
        Spa s;
        s.pick(7);
        EXPECT_TRUE(s.g.h.at("buttons/cat_8").visible()) << "it stays in the row";
        // The label tells how far the treatment is: cat_8_1 on picking up, cat_8_2 once one place
        // is filled. It must not move on when the filled place is touched again.
        EXPECT_EQ(s.g.h.at("mcCursor").currentLabel(), "cat_8_1");
        s.d().move("hintCastravete_" + std::to_string(first));
        s.g.h.ticks(1);
        EXPECT_EQ(s.g.h.at("mcCursor").currentLabel(), "cat_8_2");
        EXPECT_EQ(s.g.h.at("hintCastravete_" + std::to_string(first)).currentFrame(), 2);
        s.d().move("hintCastravete_" + std::to_string(first));  // the filled place again: the eyes close, no more
        s.g.h.ticks(1);
        EXPECT_EQ(s.g.h.at("mcCursor").currentLabel(), "cat_8_2");
        s.d().move("hintCastravete_" + std::to_string(3 - first));
        s.g.h.ticks(1);
        EXPECT_EQ(s.f().cursor().tool(), Tool::Empty);
        EXPECT_FALSE(s.g.h.at("hintCastravete_1").visible());
        Clip& slices = s.g.h.at("animCastraveti");
        s.g.newSounds();
        // Stops one frame before the done frame, so each tick up to there is checked for closed
        // eyes and an uncounted treatment, and the single tick after the loop must do the
        // counting.
        while (slices.currentFrame() < AnimCastraveti::kDoneFrame - 1) {
            EXPECT_EQ(s.g.h.at("eyes").currentFrame(), 2);
            EXPECT_EQ(s.f().stepsUsed[7], 0);
            s.g.h.ticks(1);
        }
        s.g.h.ticks(1);
        EXPECT_EQ(s.f().stepsUsed[7], 1);
        // The list has been gathering since before the loop, so this also shows that the animation
        // makes no other sound on its way.
        EXPECT_EQ(s.g.newSounds(), (std::vector<std::string>{"Wow", "Sparkle"}));
        EXPECT_EQ(s.g.h.at("eyes").currentFrame(), 1);
        EXPECT_EQ(s.g.h.at("buttons/cat_8").currentFrame(), 2);
        s.g.h.ticks(40);
        EXPECT_EQ(slices.currentFrame(), 1) << "back at rest";
        EXPECT_FALSE(slices.isPlaying());
    }
}

TEST(Facial, WithAToolInHandTheEyesCloseUnderItAndAnEmptyHandLeavesThemBe) {
    Spa s;
    Clip& eyes = s.g.h.at("eyes");
    s.pick(5);
    s.d().move("zonaOchi");
    s.g.h.ticks(1);
    EXPECT_EQ(eyes.currentFrame(), 2);
    s.d().moveAt(kOffFace);
    s.g.h.ticks(1);
    EXPECT_EQ(eyes.currentFrame(), 1);
    // Lifting the finger would not empty the hand, so the tool is put down through the cursor
    // itself.
    s.f().cursor().putDown();
    s.d().move("zonaOchi");
    s.g.h.ticks(1);
    EXPECT_EQ(eyes.currentFrame(), 1);
}

TEST(Facial, AToolFollowsTheFingerWithItsSpotUnderItAndCannotBeLaidBack) {
    Spa s;
    s.pick(4);
    for (Point p : {Point{300, 300}, Point{600, 900}}) {
        s.d().moveAt(p);
        // The spot is measured in screen coordinates, the same as the finger's, whatever offset or
        // scale the cursor clip has. Half a unit of difference is allowed.
        const Rect spot = s.g.h.at("mcCursor/mcSpot").boundsIn(s.g.router().currentScreen());
        EXPECT_NEAR(spot.centre().x, p.x, 0.5);
        EXPECT_NEAR(spot.centre().y, p.y, 0.5);
    }
    s.lift();
    s.pick(0);  // another button, even the row's arrows: the hand keeps its tool
    EXPECT_EQ(s.f().cursor().tool(), Tool::SpotCream);
}

// Every frame, label and instance name the spa's code finds by name.
TEST(Facial, TheArtworkHasEveryPartTheSpaFindsByName) {
    Spa s;
    Clip& screen = *s.g.router().currentScreen();
    // Here find gives null for a missing part, so one run reports all the missing names. Further
    // down need is used, which throws instead.
    for (const char* name : {"buttons", "nextButton", "prevButton", "mcCursor", "maskZone", "zonaOchi", "eyes", "mouth",
                             "progressBar/pMask", "hints", "mcDush", "mcTowel", "waterDrops", "Mask_cat_1", "Mask_cat_2",
                             "Mask_cat_4", "IcyFace_cat_9", "cearcane", "roseala", "riduri", "mcPuncteNegre",
                             "mcRosalaPuncteNegre", "mcAcneeSuite", "mcSpranceana1", "mcSpranceana2", "musteata",
                             "hintCastravete_1", "hintCastravete_2", "animCastraveti", "checkButton", "checkList/ok",
                             "checkList/closeBtn", "endPop/mcReply", "endPop/home", "endBalloons", "mcBackMeniu",
                             "music_button"})
        EXPECT_NE(screen.find(name), nullptr) << name;
    for (const Treatment& t : kTreatments) EXPECT_NE(screen.find("buttons/" + std::string(t.button)), nullptr);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(screen.need("checkList/check_" + std::to_string(i)).totalFrames(), 2);
    for (int n = 1; n <= 9; ++n) {
        Clip& p = screen.need("mcAcneeSuite/mcCos_" + std::to_string(n));
        // A pimple is one of two types, each with its own gone frame, and must have enough frames
        // for its pop to reach it.
        const bool red = dynamic_cast<FaceObjectAcnee*>(&p) != nullptr;
        const bool white = dynamic_cast<CosDummy*>(&p) != nullptr;
        EXPECT_TRUE(red || white) << n;
        EXPECT_GE(p.totalFrames(), red ? FaceObjectAcnee::kGoneFrame : CosDummy::kGoneFrame);
    }
    for (int brow = 1; brow <= 2; ++brow)
        for (int n = 1; n <= 16; ++n)
            EXPECT_NO_THROW((void)screen.need<FaceObject>("mcSpranceana" + std::to_string(brow) + "/spar_" + std::to_string(n)));
    Clip& cursor = screen.need("mcCursor");
    // Each tool is a labelled frame of the cursor with its spot at the origin. That is what lets
    // the cursor be placed at the finger and have the working end of the tool under it.
    for (Tool tool : {Tool::Empty, Tool::PinkClay, Tool::Foam, Tool::DotsBrush, Tool::Strawberry, Tool::SpotCream, Tool::Tweezers,
                      Tool::WaxStrip, Tool::TwoCucumberSlices, Tool::OneCucumberSlice, Tool::Ice, Tool::ShowerHead, Tool::Towel}) {
        const std::string label(cursorLabel(tool));
        cursor.gotoAndStop(label);
        EXPECT_EQ(cursor.currentLabel(), label);
        Clip& spot = cursor.need("mcSpot");
        EXPECT_DOUBLE_EQ(spot.x(), 0) << label;
        EXPECT_DOUBLE_EQ(spot.y(), 0) << label;
    }
    // The three frames are open, closed under a tool, and the wince.
    EXPECT_EQ(screen.need("eyes").totalFrames(), 3);
    EXPECT_NE(dynamic_cast<SpaEyes*>(&screen.need("eyes")), nullptr);
    EXPECT_NE(dynamic_cast<SpaMouth*>(&screen.need("mouth")), nullptr);
    EXPECT_EQ(screen.need("hints").totalFrames(), 3);
    EXPECT_EQ(screen.need("hintCastravete_1").totalFrames(), 2);
    EXPECT_GE(screen.need("animCastraveti").totalFrames(), AnimCastraveti::kDoneFrame);
    EXPECT_NE(dynamic_cast<AnimCastraveti*>(&screen.need("animCastraveti")), nullptr);
    EXPECT_EQ(screen.need("buttons/cat_8").totalFrames(), 2);
    Clip& moustache = screen.need("musteata");
    // The removal clip is looked up on frame 2, the one shown when the wax takes hold, so the
    // moustache has to be moved there first.
    moustache.gotoAndStop(2);
    EXPECT_NE(dynamic_cast<AnimMustata*>(&moustache.need("removal")), nullptr);
    EXPECT_GE(moustache.need("removal").totalFrames(), AnimMustata::kDoneFrame);
    // The redness plays on from frame 2, so a single frame would not do.
    EXPECT_GE(screen.need("mcRosalaPuncteNegre").totalFrames(), 2);
}

}  // namespace
}  // namespace brindova::testing

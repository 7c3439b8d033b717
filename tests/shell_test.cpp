/*
 * Checks what surrounds the levels: the splash and its picture preparation, the sound table, where
 * the canvas lies in the window, the back key, the router's screen changes and the redrawing of an
 * idle screen. A new Game stands in the splash, on Main's frame 1, and has no MainMenu router
 * until the splash's ticks have run out. Tests that need the router therefore go to the title or
 * the level select first, while those about the splash count ticks themselves. As newSounds()
 * empties the list it returns, each comparison covers the time since the previous call.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "game_harness.h"

namespace brindova::testing {
namespace {

TEST(StartUp, SplashForNineSecondsThenTheTitleWithMusic) {
    Game g;
    EXPECT_EQ(MainMenu::singleton(), nullptr) << "no router during the splash";
    EXPECT_EQ(Main::singleton()->currentFrame(), 1);
    // Stops one tick before the end, so that the next single tick pins the moment the router
    // appears.
    g.h.ticks(ticksIn(Main::kSplashSeconds) - 1);
    EXPECT_EQ(MainMenu::singleton(), nullptr);
    g.h.ticks(1);
    ASSERT_NE(MainMenu::singleton(), nullptr);
    EXPECT_EQ(Main::singleton()->currentFrame(), 3);
    EXPECT_EQ(g.screen(), "TitleScreen");
    EXPECT_EQ(g.newSounds(), std::vector<std::string>{"Music"});
    EXPECT_FALSE(g.router().exitPop.visible());
    EXPECT_FALSE(g.router().ratePop.visible());
    EXPECT_FALSE(g.router().xmlAd.visible());
    EXPECT_FALSE(g.router().xmlAd2.visible());
    EXPECT_DOUBLE_EQ(Main::singleton()->preparedShare(), 1) << "every picture prepared during the splash";
    // The three feeds went out at launch, in order, two slashes included.
    const std::string server = g.settings.promoServer;
    // At least three requests must be there before begin() + 3 below is a valid iterator; later
    // requests are allowed and not compared.
    ASSERT_GE(g.h.offlineHttp().requested.size(), 3U);
    EXPECT_EQ(std::vector<std::string>(g.h.offlineHttp().requested.begin(), g.h.offlineHttp().requested.begin() + 3),
              (std::vector<std::string>{server + "//xml/9B.xml", server + "//xml/9Bx.xml", server + "//xml/specialXML2.xml"}));
}

TEST(StartUp, TheSplashHeartBeatsEverySecondWhileItWaits) {
    Game g;
    const Clip& heart = g.h.at("Symbol1copy2_3/heart");
    std::vector<double> scales;
    for (int i = 0; i < 2 * kTicksPerSecond; ++i) {
        g.h.ticks(1);
        // Sampled after each tick for two seconds, so index kTicksPerSecond - 1 is the end of the
        // first beat and the two halves can be laid side by side.
        scales.push_back(heart.children().front()->scaleX());
    }
    EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.1) << "it swells";
    EXPECT_DOUBLE_EQ(scales[kTicksPerSecond - 1], 1) << "and rests before the next beat";
    // The halves are compared as exact doubles, so each beat has to start again from the same
    // state; a small error carried over from one to the next would fail here.
    EXPECT_EQ(std::vector<double>(scales.begin(), scales.begin() + kTicksPerSecond),
              std::vector<double>(scales.begin() + kTicksPerSecond, scales.end())) << "once a second";
}

TEST(StartUp, OnAMachineTooSlowForTheSplashItsBarFollowsThePicturesAndItsEndWaitsForTheRest) {
    Game g;
    // Slows preparation to two pictures per tick, so that the splash runs out before they are all
    // done.
    g.h.renderer().preparedPerAdvance = 2;
    // The pictures the start makes: on a window of the canvas's shape, none of the strips past it.
    const auto& graphics = g.h.stage().library().graphics();
    const double total = static_cast<double>(std::count_if(graphics.begin(), graphics.end(), [&](const auto& named) {
        return g.h.stage().showsPastCanvas() || !named.second.bleed;
    }));
    // Makes sure the library does hold strips that the count leaves out; without any, the total
    // would not show that they are skipped.
    EXPECT_LT(total, static_cast<double>(graphics.size()));
    const Clip& fill = g.h.at("Symbol1copy2_3/progressBar/fill");
    g.h.ticks(30);
    // 30 ticks at two pictures each make the 60.
    EXPECT_DOUBLE_EQ(Main::singleton()->preparedShare(), 60 / total);
    EXPECT_DOUBLE_EQ(fill.scaleX(), 60 / total) << "the bar shows how far the pictures are";
    // With the 30 ticks already spent this comes to one short of the whole splash: 30 + (n - 31) =
    // n - 1.
    g.h.ticks(ticksIn(Main::kSplashSeconds) - 31);
    EXPECT_EQ(MainMenu::singleton(), nullptr);
    EXPECT_LT(Main::singleton()->preparedShare(), 1);
    g.h.ticks(1);
    ASSERT_NE(MainMenu::singleton(), nullptr) << "the splash lasts its ticks all the same";
    EXPECT_DOUBLE_EQ(Main::singleton()->preparedShare(), 1) << "the rest was waited for before the router came";
}

TEST(StartUp, RegistersTheSoundTableInOrder) {
    Game g;
    g.toTitle();
    const auto& names = g.sounds().names();
    // Stops the test on a wrong count, before names[3] and the two ends are read.
    ASSERT_EQ(names.size(), 31U);
    EXPECT_EQ(names.front(), "Sparkle");
    EXPECT_EQ(names[3], "Shower");
    EXPECT_EQ(names.back(), "Music");
    // A sound is looked up by its name in the table, which need not be the name of its asset, as
    // here.
    EXPECT_EQ(g.sounds().getSound("Wow")->asset(), "WoahSoNice");
    EXPECT_TRUE(g.sounds().getSound("Shower")->isLoop);
    EXPECT_TRUE(g.sounds().getSound("Shower")->type());
    // The shower is registered silent, unlike the music, which has its volume of 0.3 from the
    // start.
    EXPECT_DOUBLE_EQ(g.sounds().getSound("Shower")->volume(), 0);
    EXPECT_DOUBLE_EQ(g.sounds().getSound("Music")->volume(), 0.3);
    EXPECT_FALSE(g.sounds().getSound("Click")->type());
}

// Where a clip that holds the canvas lies against where the stage lays the canvas.
void expectOnCanvas(const Clip& clip, const CanvasFit& fit, const std::string& what) {
    EXPECT_DOUBLE_EQ(clip.x(), fit.offset.x) << what;
    EXPECT_DOUBLE_EQ(clip.y(), fit.offset.y) << what;
    EXPECT_DOUBLE_EQ(clip.scaleX(), fit.scale.x) << what;
    EXPECT_DOUBLE_EQ(clip.scaleY(), fit.scale.y) << what;
}

TEST(Scale, TheRouterAndTheSplashArtLieWhereTheStageLaysTheCanvas) {
    struct Case {
        CanvasRule rule;
        Point screen;
    };
    // Fit is tried on a wide window and on two narrower ones, and Stretch on windows both wider
    // and taller than the canvas's shape, so offsets and unequal scales both come up.
    const Case cases[] = {{CanvasRule::Fit, {1024, 600}}, {CanvasRule::Fit, {390, 844}}, {CanvasRule::Fit, {768, 1024}},
                          {CanvasRule::Stretch, {1280, 800}}, {CanvasRule::Stretch, {960, 1280}},
                          {CanvasRule::Stretch, {1080, 1920}}};
    for (const Case& c : cases) {
        HarnessOptions o;
        o.screen = c.screen;
        o.canvas = c.rule;
        Game g(o);
        const CanvasFit fit = fitCanvas(c.screen, c.rule);
        const std::string at = std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y));
        // Has to be checked before toTitle(), while the splash is still the thing on the stage.
        expectOnCanvas(g.h.at("Symbol1copy2_3"), fit, at + ": the splash art");
        g.toTitle();
        expectOnCanvas(g.router(), fit, at + ": the router");
    }
}

TEST(Scale, ALandscapeStartAndAResizeShowTheWholeCanvasAndTouchesLandOnIt) {
    HarnessOptions o;
    o.screen = {1024, 600};
    Game g(o);
    g.toTitle();
    // The start button lies low on the title screen: cut away where a landscape screen was stretched.
    const Rect start = g.h.at("btnStart").bounds();
    EXPECT_GE(start.y0, 0);
    EXPECT_LE(start.y1, 600);
    // The canvas has the shape 450 by 720, so at 600 high it is 375 wide, which leaves (1024 -
    // 375) / 2 = 324.5 on each side.
    EXPECT_GE(start.x0, 325) << "within the centred canvas";
    EXPECT_LE(start.x1, 1024 - 325);
    // The resize comes with the title already up, so the router has to be laid out again in place
    // and not just at its creation.
    g.h.stage().setScreenSize({390, 844});
    expectOnCanvas(g.router(), fitCanvas({390, 844}, CanvasRule::Fit), "after the resize");
    // A finger in screen pixels where the button now shows.
    const Point centre = g.h.at("btnStart").bounds().centre();
    // At 390 wide the canvas is 390 * 720 / 450 = 624 high, which leaves (844 - 624) / 2 = 110
    // above it. The bounds are asked for anew because start still holds the button's place in the
    // old window.
    EXPECT_GT(centre.y, 110) << "below the room left above the canvas";
    // Goes to the stage directly, in screen pixels, so the stage's own mapping from screen to
    // canvas is what gets tested.
    g.h.stage().pointerDown(centre);
    g.h.ticks(1);
    g.h.stage().pointerUp(centre);
    g.h.ticks(1);
    EXPECT_EQ(currentScreenLabel(), "LevelSelect") << "a tap on the resized screen lands on its button";
}

TEST(BackKey, ClicksTwiceAndShowsTheExitPromptOnRelease) {
    Game g;
    g.toTitle();
    g.newSounds();
    Stage& s = g.h.stage();
    // True means the game has taken the key and the system must not act on it. The back key is
    // code 4 here; 65 below stands for any other key and gets false.
    EXPECT_TRUE(s.keyDown(4, true)) << "leaving the game is suppressed";
    EXPECT_FALSE(g.router().exitPop.visible()) << "not on press";
    EXPECT_TRUE(s.keyUp(4, true));
    EXPECT_TRUE(g.router().exitPop.visible());
    EXPECT_EQ(g.newSounds(), (std::vector<std::string>{"Click", "Click"}));
    // Again while it is open: it stays, and clicks twice.
    s.keyDown(4, true);
    s.keyUp(4, true);
    EXPECT_TRUE(g.router().exitPop.visible());
    EXPECT_EQ(g.newSounds(), (std::vector<std::string>{"Click", "Click"}));
    // Any other key clicks and does nothing else.
    EXPECT_FALSE(s.keyDown(65, false));
    EXPECT_FALSE(s.keyUp(65, false));
    EXPECT_EQ(g.newSounds(), (std::vector<std::string>{"Click", "Click"}));

    g.h.tap("exitPop/no");
    EXPECT_FALSE(g.router().exitPop.visible());
    EXPECT_EQ(g.newSounds(), std::vector<std::string>{"Click"});
    EXPECT_FALSE(g.h.app().closed);
    // The prompt opens on release, so a release without a press is enough to bring it back. Its
    // sound is dropped next, leaving the silence after yes to be checked by itself.
    s.keyUp(4, true);
    g.newSounds();
    g.h.tap("exitPop/yes");
    EXPECT_TRUE(g.h.app().closed);
    EXPECT_TRUE(g.newSounds().empty()) << "yes closes at once, silently";
}

TEST(BackKey, DuringTheSplashTheGameLeavesItToTheSystem) {
    Game g;
    // There is no router yet to show a prompt, so the key is reported as not taken.
    EXPECT_FALSE(g.h.stage().keyUp(4, true));
}

TEST(Router, ReplayRebuildsTheLevelButTheCurrentFrameDoesNot) {
    Game g;
    g.toLevelSelect();
    Clip* select = g.router().currentScreen();
    g.router().goToLevelSelect();
    // The same pointer proves that the screen was kept, since nothing has been removed in between.
    EXPECT_EQ(g.router().currentScreen(), select) << "showing frame 3 again builds nothing";

    g.router().enterLevel("Dressup");
    // A rebuilt level might be given the old one's address, so a Life handle tells that the first
    // is gone where comparing pointers could not.
    const Life first = g.router().currentScreen()->life();
    g.router().replyGame("Dressup");
    EXPECT_TRUE(first.expired()) << "the old level is gone";
    EXPECT_EQ(g.screen(), "Dressup");
    EXPECT_EQ(g.router().gameReply, "Dressup");
    EXPECT_NE(g.router().currentScreen(), nullptr);
}

TEST(Router, EveryLevelLabelCanBeEnteredAndLeftByItsHomeButton) {
    Game g;
    g.toLevelSelect();
    // The salon's home button answers a completed tap, the others a touch down.
    for (const char* label : {"Facial", "Makeup", "Nail", "Dressup", "Wedding"}) {
        g.router().enterLevel(label);
        EXPECT_EQ(g.screen(), label);
        // Comes before the sounds are dropped, so that closing the ad adds nothing to the single
        // click expected of the home button.
        g.closeHouseAd();
        g.newSounds();
        const bool salon = std::string(label) == "Nail";
        g.h.driver().press(salon ? "home" : "mcBackMeniu");
        // After the press alone the salon must still be there; only the release below takes it
        // back to the level select.
        EXPECT_EQ(g.screen(), salon ? "Nail" : "LevelSelect") << label;
        if (salon) g.h.driver().release("home");
        EXPECT_EQ(g.screen(), "LevelSelect") << label;
        EXPECT_EQ(g.newSounds(), std::vector<std::string>{"Click"});
    }
}

TEST(Router, AScreenChangeHidesBothPrompts) {
    Game g;
    g.toLevelSelect();
    g.router().showRatePopUp();
    // Opens the exit prompt as well, so both prompts are up when the level is entered.
    g.h.stage().keyUp(4, true);
    g.router().enterLevel("Makeup");
    EXPECT_FALSE(g.router().exitPop.visible());
    EXPECT_FALSE(g.router().ratePop.visible());
}

}  // namespace
}  // namespace brindova::testing

namespace brindova::testing {
namespace {

TEST(IdleScreen, IsNotDrawnAgain) {
    Game g;
    g.toTitle();
    g.h.seconds(1.5);  // past the promotion check of the first second
    // Shows whatever was still waiting to be drawn, so the count taken next is that of a settled
    // screen.
    g.h.stage().draw();
    const int presented = g.h.renderer().presented();
    g.h.ticks(30);
    g.h.stage().draw();
    EXPECT_EQ(g.h.renderer().presented(), presented) << "nothing on the title screen moves by itself";
    g.h.tap("mcForParents");
    g.h.stage().draw();
    // Exactly one more: the popup is presented by a single draw, and the draw before the tap added
    // none.
    EXPECT_EQ(g.h.renderer().presented(), presented + 1);
}

}  // namespace
}  // namespace brindova::testing

/*
 * Follows the end of a level from the photo tap to the way out: the picture goes to the gallery,
 * the flash plays to its frame 30, balloons and popup appear, and the popup grows to full size two
 * seconds later. The tests either tap the photo button or call showCongrats() to go straight to
 * the popup. Most of the checks depend on time, so the ticks run between two steps matter as much
 * as the steps. newSounds() returns what started since its last call, and a call with its result
 * dropped sets a new starting point.
 */
#include <gtest/gtest.h>

#include "components/spark_effect.h"
#include "game_harness.h"
#include "levels/level_screen.h"

namespace brindova::testing {
namespace {

// Throws if the screen shown is not a LevelScreen. The reference belongs to that screen, so fetch
// it again after a replay or a change of level.
FinishSequence& finish(Game& g) { return g.level<LevelScreen>().finish(); }

// A level opened with its photo button already earned.
void toPhoto(Game& g, const char* level, const std::string& status = "granted", bool accepts = true) {
    // The gallery's answers are set as the level opens, and the sequence belongs to the opened
    // level, so this comes before showPhotoButton().
    g.toLevel(level, status, accepts);
    finish(g).showPhotoButton();
}

// Ticks from the photo tap until the flash stands on its frame 30.
int ticksToFlashFrame(Game& g) {
    int n = 0;
    // The cap of 200 ends the loop if the flash never reaches the frame. The watched frame may
    // already stand, in which case no tick is run and 0 is returned.
    while (g.h.at("flash").currentFrame() != FinishSequence::kFlashFrame && n < 200) {
        g.h.ticks(1);
        ++n;
    }
    return n;
}

TEST(FinishSequence, ThePictureIsSavedOnlyWhereTheGalleryStatusBeginsWithGranted) {
    struct Case {
        const char* status;
        bool accepts;
        int asked;
        std::size_t saved;
        const char* refusal = "";  // the gallery refuses the picture so
    };
    const Case cases[] = {
        {"granted", true, 0, 1},
        {"denied", true, 1, 0},
        {"not granted", true, 0, 0},  // "granted" is in it, so nothing is asked; not at the start, so nothing saved
        {"granted-limited", true, 0, 1},
        {"", true, 1, 0},
        {"granted", false, 0, 0},     // a gallery that takes no pictures
        {"granted", true, 0, 0, "no space left"},  // one whose folder is full: as one that takes none
    };
    for (const Case& c : cases) {
        Game g;
        toPhoto(g, "Dressup", c.status, c.accepts);
        // Set after the level is open and before the tap, as the tap is what tries to save.
        g.h.gallery().refusal = c.refusal;
        g.newSounds();
        g.h.tap("photoBut");
        EXPECT_EQ(g.h.gallery().permissionRequests, c.asked) << '"' << c.status << '"';
        EXPECT_EQ(g.h.gallery().pictures.size(), c.saved) << '"' << c.status << '"';
        // A failure is logged for the full folder alone; a gallery that takes no pictures, or a
        // status without permission, leaves no such entry.
        EXPECT_EQ(g.h.log().texts("picture-failed").size(), *c.refusal != '\0' ? 1U : 0U) << '"' << c.status << '"';
        if (c.saved == 1) {
            EXPECT_EQ(g.h.gallery().pictures[0].width, 800) << "the whole screen in device pixels";
            EXPECT_EQ(g.h.gallery().pictures[0].height, 1280);
        }
        // Saved or not, the flash and the popup follow, and the level goes on.
        ticksToFlashFrame(g);
        EXPECT_TRUE(g.h.at("endPop").visible()) << '"' << c.status << '"' << c.refusal;
        // Three seconds cover the two-second wait and the half second of growth, so the popup's
        // buttons can be tapped.
        g.h.seconds(3);
        g.h.tap("endPop/home");
        EXPECT_EQ(g.screen(), "LevelSelect") << '"' << c.status << '"' << c.refusal;
    }
}

TEST(FinishSequence, ARefusedPermissionIsAskedAgainAtEveryTap) {
    Game g;
    toPhoto(g, "Makeup", "denied");
    g.h.tap("photoBut");
    // Long enough for the first popup to have come up, so hiding it next is not undone by the
    // first tap's own sequence.
    g.h.seconds(4);
    g.h.at("endPop").hide();  // so the photo button is in reach again
    g.h.tap("photoBut");
    EXPECT_EQ(g.h.gallery().permissionRequests, 2);
    EXPECT_TRUE(g.h.gallery().pictures.empty());
}

TEST(FinishSequence, TheBalloonsPlayTwoSecondsBeforeThePopupGrows) {
    struct Case {
        const char* level;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {{"Makeup", {"Fantastic", "Happy"}}, {"Nail", {"Happy"}}};
    for (const Case& c : cases) {
        Game g;
        toPhoto(g, c.level);
        Clip& pop = g.h.at("endPop");
        Clip& balloons = g.h.at("endBalloons");
        EXPECT_FALSE(pop.visible());
        EXPECT_FALSE(balloons.visible());
        EXPECT_FALSE(balloons.isPlaying());
        g.h.tap("photoBut");
        // Drops the sounds of the tap itself, so the list compared below holds just what started
        // up to the flash frame.
        g.newSounds();
        EXPECT_GT(ticksToFlashFrame(g), 10) << "the flash plays on for a while first";
        // The watch saw frame 30 in the tick that reached it.
        EXPECT_EQ(g.newSounds(), c.sounds) << c.level;
        EXPECT_TRUE(pop.visible());
        EXPECT_TRUE(balloons.visible());
        EXPECT_TRUE(balloons.isPlaying());
        // Stops two ticks short of 2 s. The two are added back before the half second below, so
        // both waits together make 2.5 s from the flash frame.
        g.h.ticks(ticksIn(2) - 2);
        EXPECT_DOUBLE_EQ(pop.scaleX(), 0) << c.level << ": still nothing just before 2 s";
        EXPECT_DOUBLE_EQ(pop.scaleY(), 0);
        g.h.ticks(2 + ticksIn(0.5));
        EXPECT_DOUBLE_EQ(pop.scaleX(), 1) << c.level << ": whole at 2.5 s";
        EXPECT_DOUBLE_EQ(pop.scaleY(), 1);
    }
}

TEST(FinishSequence, OneFlashWatchAtATimeAndAFurtherPhotoOpensThePopupAgain) {
    Game g;
    toPhoto(g, "Wedding");
    g.h.tap("photoBut");
    // Ten ticks are fewer than the flash needs to reach its frame, so the second tap falls inside
    // the first watch.
    g.h.ticks(10);
    g.h.tap("photoBut");  // while the first watch runs
    g.newSounds();
    g.h.seconds(3.5);
    auto sounds = g.newSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Happy"), 1);
    EXPECT_EQ(g.h.gallery().pictures.size(), 2U) << "each tap takes its picture";
    ASSERT_DOUBLE_EQ(g.h.at("endPop").scaleX(), 1);
    // With the popup open, another photo shrinks it to nothing and grows it again.
    g.h.at("endPop").hide();
    g.h.tap("photoBut");
    ticksToFlashFrame(g);
    // The scale was 1 before this photo, so 0 shows that the popup was taken back to its start and
    // not left as it stood.
    EXPECT_DOUBLE_EQ(g.h.at("endPop").scaleX(), 0);
    sounds = g.newSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Happy"), 1);
    g.h.seconds(2.5);
    EXPECT_DOUBLE_EQ(g.h.at("endPop").scaleX(), 1);
}

TEST(FinishSequence, ReplayActsOnTouchDownAndHomeOnACompletedTap) {
    Game g;
    g.toLevel("Dressup");
    finish(g).showCongrats();
    g.h.seconds(3);
    // The screen has the same name before and after a replay, so the name cannot show a rebuild.
    // This handle can: it expires when the first screen is destroyed.
    const Life first = g.router().currentScreen()->life();
    g.newSounds();
    g.h.driver().press("endPop/mcReply");
    EXPECT_TRUE(first.expired()) << "rebuilt at the touch";
    EXPECT_EQ(g.screen(), "Dressup");
    EXPECT_EQ(g.newSounds().front(), "Click");
    EXPECT_FALSE(g.h.at("endPop").visible()) << "the new visit starts with the popup hidden";
    g.h.driver().lift();  // where it pressed: the popup has gone with the old visit

    finish(g).showCongrats();
    g.h.seconds(3);
    g.h.driver().press("endPop/home");
    EXPECT_EQ(g.screen(), "Dressup");
    g.h.driver().release("endPop/home");
    EXPECT_EQ(g.screen(), "LevelSelect");
}

TEST(FinishSequence, TheSalonStopsItsOwnUpdateOnEveryWayOut) {
    for (const char* way : {"home", "endPop/home", "endPop/mcReply"}) {
        Game g;
        g.toLevel("Nail");
        int stopped = 0;
        finish(g).setBeforeLeaving([&] { ++stopped; });
        // The level's own home button needs no popup, while the other two ways lie on it and need
        // it fully grown. The std::string makes this a comparison of text, not of pointers.
        if (std::string(way) != "home") {
            finish(g).showCongrats();
            g.h.seconds(3);
        }
        g.h.tap(way);
        // Exactly one call: none would leave the update running, and two would mean that leaving
        // was handled twice.
        EXPECT_EQ(stopped, 1) << way;
    }
}

TEST(FinishSequence, SparklesStandWhereTheScreenSaysAndGoAfterTheirLastFrame) {
    struct Case {
        const char* level;
        bool shifted;
    };
    for (const Case c : {Case{"Dressup", true}, Case{"Facial", false}}) {
        Game g;
        g.toLevel(c.level);
        g.newSounds();
        finish(g).endStepAnimation(100, 200);
        Clip& screen = *g.router().currentScreen();
        // The newest child is last in the list and so lies on top. The sparkle removes itself
        // later, so after the ticks below only its life handle may be used, not this pointer.
        auto* spark = dynamic_cast<SparkEffect*>(screen.children().back().get());
        ASSERT_NE(spark, nullptr) << "on top of the screen";
        const double half = spark->boundsIn(spark).width() / 2;
        // Makes sure the shift is large enough to tell the two cases apart. With a half width of
        // 40, Dressup expects x = 140 and Facial x = 100.
        ASSERT_GT(half, 10);
        EXPECT_DOUBLE_EQ(spark->x(), c.shifted ? 100 + half : 100) << c.level;
        EXPECT_DOUBLE_EQ(spark->y(), 200);
        EXPECT_EQ(g.newSounds(), std::vector<std::string>{"Sparkle"});
        const Life life = spark->life();
        // Counting from frame 1, 40 ticks reach frame 41, where the sparkle still lives; one more
        // reaches 42 and it goes.
        g.h.ticks(SparkEffect::kLastFrame - 2);
        EXPECT_FALSE(life.expired());
        g.h.ticks(1);
        EXPECT_TRUE(life.expired()) << "gone at frame 42";
    }
}

}  // namespace
}  // namespace brindova::testing

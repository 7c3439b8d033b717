/*
 * Drives a headless copy of the game through its sound switches and checks what is heard, not only
 * which flags are set. The fixture brings a game to the title with its start-up sounds already
 * collected. Tests then tap the music button, change focus or call the sound registry directly,
 * and compare its flags and sound objects with the playbacks the audio reports. Time passes only
 * as a test runs ticks, so positions can be worked out in milliseconds. The last test stands apart
 * from the fixture, since it needs a damaged asset folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game_harness.h"
#include "temp_folder.h"

namespace brindova::testing {
namespace {

class SoundSwitches : public ::testing::Test {
protected:
    void SetUp() override {
        g.toTitle();
        // Collects what reaching the title started, so a test's next newSounds() holds later
        // sounds only.
        g.newSounds();
    }
    Game g;
    // Looked up at each call, so after a change of screen it gives the new screen's button.
    Clip& button() { return g.h.at("music_button"); }
};

// Frame 1 is on and frame 2 is off; one tap moves the music and sound flags together.
TEST_F(SoundSwitches, TheButtonTogglesSilentlyBothWays) {
    g.h.tap("music_button");
    EXPECT_EQ(button().currentFrame(), 2);
    EXPECT_FALSE(g.sounds().isMusicPlaying);
    EXPECT_FALSE(g.sounds().isSoundPlaying);
    EXPECT_TRUE(g.sounding().empty()) << "the Click of switching off is stopped at once";
    g.newSounds();
    g.h.tap("music_button");
    EXPECT_EQ(button().currentFrame(), 1);
    EXPECT_TRUE(g.sounds().isMusicPlaying);
    EXPECT_TRUE(g.sounds().isSoundPlaying);
    auto started = g.newSounds();
    EXPECT_EQ(std::count(started.begin(), started.end(), "Click"), 0) << "the Click of switching on is dropped";
}

TEST_F(SoundSwitches, MusicResumesWhereItPausedThenLoopsFromItsStart) {
    g.h.seconds(3);
    // Takes the first playback for the music, so the music must be playing and stand first in the
    // list.
    const double before = g.h.audio().playing().front().positionMs;
    g.h.tap("music_button");
    g.h.seconds(2);
    g.h.tap("music_button");
    const double music = g.playbackOf("Music")->positionMs;
    // The two seconds switched off must not count: only about one tick is added, and 40 ms of
    // tolerance is far below 2000.
    EXPECT_NEAR(music, before + 1000.0 / kTicksPerSecond, 40) << "resumed where it was paused";
    // Played to its end, it starts again from the beginning.
    const double length = g.h.audio().lengthOf("Music");
    // The cast rounds down and may stop a tick short of the end; three more ticks carry the music
    // over it by at most three, about 100 ms at 30 ticks a second, within the 200 allowed.
    g.h.ticks(static_cast<int>((length - music) / (1000.0 / kTicksPerSecond)) + 3);
    EXPECT_LT(g.playbackOf("Music")->positionMs, 200);
    EXPECT_TRUE(g.sounds().getSound("Music")->isPlaying);
}

TEST_F(SoundSwitches, ATitleAsleepWhileItsMusicPlaysLoopsItOnTheSameTickAsOneAwake) {
    // Asleep as the page sleeps: until the tick that is due, the ticks before it counted and the sounds
    // moved on by them. Beside it a title that runs every tick.
    Game awake;
    awake.toTitle();
    // Both games must start level, or the equal tick counts at the end would prove nothing.
    ASSERT_EQ(awake.h.stage().ticks(), g.h.stage().ticks());
    const double step = 1000.0 / kTicksPerSecond;
    // With no music playing this gives a default entry, and the loops below read id 0 as the gap
    // before the next pass.
    auto music = [](Game& x) { return x.playbackOf("Music").value_or(HeadlessAudio::Playing{}); };
    // The awake game's music is compared with this id too, so both games must have given their
    // music the same one.
    const PlaybackId first = music(g).id;
    ASSERT_GT(g.h.audio().lengthOf("Music") - music(g).positionMs, 10 * step) << "some of the music to sleep through";
    int wakes = 0;
    for (; music(g).id == first || music(g).id == 0; ++wakes) {
        g.h.stage().draw();
        const long due = g.h.stage().ticksUntilDue();
        ASSERT_NE(due, Stage::kNothingDue) << "while the music plays";
        // With 5 ticks due, 4 are skipped while the audio moves on 4 steps, then the fifth really
        // runs; with 1 due nothing is skipped.
        g.h.stage().skipTicks(due - 1);
        for (long i = 1; i < due; ++i) g.h.audio().advance(step);
        g.h.ticks(1);
    }
    EXPECT_LE(wakes, 3) << "woken for more than the music's end";
    while (music(awake).id == first || music(awake).id == 0) awake.h.ticks(1);
    EXPECT_EQ(g.h.stage().ticks(), awake.h.stage().ticks()) << "looped on the same tick";
    EXPECT_NEAR(music(g).positionMs, music(awake).positionMs, 1e-6);
}

TEST_F(SoundSwitches, ShowerLoopsOnSilentlyAfterAToggle) {
    EXPECT_FALSE(g.isSounding("Shower"));
    g.h.tap("music_button");
    g.h.tap("music_button");
    EXPECT_TRUE(g.isSounding("Shower"));
    EXPECT_DOUBLE_EQ(g.playbackOf("Shower")->volume, 0);
    // Two full lengths and a second more, so a 4-second sound would be in its third pass.
    g.h.seconds(g.h.audio().lengthOf("Shower") / 1000 * 2 + 1);
    EXPECT_TRUE(g.isSounding("Shower")) << "pass after pass";
    // Raised while it loops, it is audible at once; back to 0 it is silent but not stopped.
    auto shower = g.sounds().getSound("Shower");
    shower->setVolume(0.5);
    EXPECT_DOUBLE_EQ(g.playbackOf("Shower")->volume, 0.5);
    shower->setVolume(0);
    EXPECT_TRUE(g.isSounding("Shower"));
}

TEST_F(SoundSwitches, PlayedTwiceTracksTheNewerPlaybackOnly) {
    auto nice = g.sounds().getSound("Nice");
    nice->play();
    g.h.ticks(5);
    // The object now follows this playback, so the stop below ends it and leaves the first one
    // sounding.
    nice->play();
    nice->stop();
    auto now = g.sounding();
    EXPECT_EQ(std::count(now.begin(), now.end(), "Nice"), 1) << "the older playback plays on";
    EXPECT_FALSE(nice->isPlaying);
    // The end of the older pass still clears the flag, though a newer one sounds on.
    nice->play();
    EXPECT_TRUE(nice->isPlaying);
    // The older playback began 5 ticks earlier, about 167 ms, so 50 ms before the newest ends it
    // has been over for some 117 ms.
    g.h.seconds(g.h.audio().lengthOf("Nice") / 1000 - 0.05);
    EXPECT_FALSE(nice->isPlaying);
    EXPECT_TRUE(g.isSounding("Nice"));
}

TEST_F(SoundSwitches, RequestsWhileSwitchedOffAreDroppedNotQueued) {
    auto wow = g.sounds().getSound("Wow");
    // Set by hand so that its clearing by the dropped play can be seen.
    wow->isLoop = true;
    g.sounds().stopSounds();
    wow->play();
    EXPECT_FALSE(wow->isPlaying);
    EXPECT_FALSE(wow->isLoop) << "a dropped request also clears the loop";
    g.sounds().playSounds();
    EXPECT_TRUE(g.newSounds().empty());
    // A voice line cut off by the switch does not come back.
    auto voice = g.sounds().getSound("LetsDressup");
    voice->play();
    g.sounds().stopSounds();
    g.sounds().playSounds();
    EXPECT_FALSE(g.isSounding("LetsDressup"));
}

TEST_F(SoundSwitches, PauseThenResumingLoopContinuesButStopStartsOver) {
    auto nails = g.sounds().getSound("NailsWeddingDay");
    nails->play();
    g.h.ticks(15);
    nails->pause();
    // The same call is made after a pause and after a stop; only the pause keeps the position,
    // here 15 ticks or about 500 ms.
    nails->loop(0, true);
    EXPECT_NEAR(g.playbackOf("NailsWeddingDay")->positionMs, 500, 40);
    nails->stop();
    nails->loop(0, true);
    EXPECT_DOUBLE_EQ(g.playbackOf("NailsWeddingDay")->positionMs, 0);
}

TEST_F(SoundSwitches, UnknownNamesAndSecondRegistrations) {
    auto ghost = g.sounds().getSound("NoSuchSound");
    ghost->play();
    ghost->loop();
    ghost->setVolume(0.7);
    EXPECT_FALSE(ghost->isPlaying);
    EXPECT_NE(g.sounds().getSound("NoSuchSound"), ghost) << "a new placeholder each time";
    EXPECT_TRUE(g.newSounds().empty());
    // The name is already registered, so the existing object comes back with the new volume but
    // not the new asset.
    SoundsManager& again = g.sounds().addSound("Happy", "Click", false, 0.25);
    EXPECT_EQ(&again, g.sounds().getSound("Click").get());
    EXPECT_EQ(again.asset(), "Click") << "keeps its sound";
    EXPECT_DOUBLE_EQ(again.volume(), 0.25);
    // Neither the placeholders nor the repeated registration add a name; the number changes with
    // the game's set of sounds.
    EXPECT_EQ(g.sounds().names().size(), 31U);
}

TEST_F(SoundSwitches, NoFreeChannelMarksTheSoundNotPlaying) {
    auto fantastic = g.sounds().getSound("Fantastic");
    fantastic->isLoop = true;
    g.h.audio().setRefuseStarts(true);
    fantastic->loop();
    EXPECT_FALSE(fantastic->isPlaying);
    EXPECT_FALSE(fantastic->isLoop);
}

TEST_F(SoundSwitches, FocusSwitchesSoundOffAndOnWithoutMovingTheButton) {
    g.h.stage().focusChanged(false);
    EXPECT_FALSE(g.sounds().isMusicPlaying);
    EXPECT_TRUE(g.router().pauseMusicHome);
    EXPECT_TRUE(g.sounding().empty()) << "losing focus makes no sound of its own";
    g.h.stage().focusChanged(true);
    EXPECT_TRUE(g.sounds().isMusicPlaying);
    EXPECT_TRUE(g.router().pauseMusicHome) << "not cleared on return";
    EXPECT_EQ(button().currentFrame(), 1);

    // Switched off by the player: focus changes leave it off.
    g.h.tap("music_button");
    g.h.stage().focusChanged(false);
    // The flag was still true from the first loss of focus; losing it with sound already off
    // clears it, and the return then switches nothing on.
    EXPECT_FALSE(g.router().pauseMusicHome);
    g.h.stage().focusChanged(true);
    EXPECT_FALSE(g.sounds().isMusicPlaying);
    EXPECT_FALSE(g.sounds().isSoundPlaying);
}

TEST_F(SoundSwitches, AScreenBuiltWhileSoundIsOffShowsItsButtonOff) {
    g.h.tap("music_button");
    g.h.tap("btnStart");
    EXPECT_EQ(g.screen(), "LevelSelect");
    // The new screen's button takes its frame from the sound state, so a single tap there switches
    // sound on.
    EXPECT_EQ(button().currentFrame(), 2);
    g.h.tap("music_button");
    EXPECT_EQ(button().currentFrame(), 1);
    EXPECT_TRUE(g.sounds().isSoundPlaying);
}

TEST(SoundAssets, AMissingSoundStopsTheStartWithItsFileNameAndLeavesNoRouterBehind) {
    // A copy of the real assets without one sound.
    const TempFolder folder;
    const std::string dir = (folder / "assets").string();
    std::filesystem::create_directories(dir);
    for (const char* sub : {"library", "art"})
        std::filesystem::create_directory_symlink(std::string(BRINDOVA_ASSETS) + "/" + sub, dir + "/" + sub);
    // Copied, not linked like the other folders, because removing a file through a link would
    // delete the real asset.
    std::filesystem::copy(std::string(BRINDOVA_ASSETS) + "/sounds", dir + "/sounds");
    std::filesystem::remove(dir + "/sounds/Glittery.ogg");
    HarnessOptions o;
    o.assetsDir = dir;
    {
        // Built outside the try: the missing sound must surface while the splash time runs, not in
        // the constructor.
        Game g(o);
        try {
            g.h.seconds(Main::kSplashSeconds);
            FAIL() << "no error";
        } catch (const ArtError& e) {
            EXPECT_NE(std::string(e.what()).find("Glittery.ogg"), std::string::npos) << e.what();
        }
        // The router threw while it was being built: nothing may reach it afterwards.
        EXPECT_EQ(MainMenu::singleton(), nullptr);
    }
    // Nor the start clip and its sound registry once the game is gone.
    EXPECT_EQ(Main::singleton(), nullptr);
    EXPECT_FALSE(SoundsPlayer::exists());
}

}  // namespace
}  // namespace brindova::testing

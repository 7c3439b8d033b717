/*
 * Plays sounds through OpenAlAudio with no sound card and checks what the game is told about them.
 * A test loads a sound, starts it, moves the clock with advance() and collects finished playbacks
 * from takeEnded(). The fixture's tests mix on a clocked output and share an event log; the last
 * test asks for the speakers where none can open.
 */
#include <gtest/gtest.h>

#include "platform/desktop/audio.h"
#include "temp_folder.h"

namespace brindova {
namespace {

using testing::ScopedVariable;
using testing::TempFolder;
using testing::writeWholeFile;

// The clocked output: OpenAL's loopback device, mixed only when told, so no sound card is needed.
class OpenAlPlayback : public ::testing::Test {
protected:
    EventLog log;
    // Declared after log because it is handed log's address: members are destroyed in reverse
    // order, so the log outlives the audio.
    OpenAlAudio audio{std::string(BRINDOVA_ASSETS) + "/sounds", AudioOutput::Clocked, false, &log};
    static constexpr double kTick = 1000.0 / 30;
};

TEST_F(OpenAlPlayback, APlaybackMovesWithTheClockAndItsEndIsReportedOnce) {
    ASSERT_TRUE(audio.hasDevice());
    ASSERT_TRUE(audio.load("WoahSoNice"));
    const PlaybackId id = audio.start("WoahSoNice", "Wow", 0, 0.5);
    ASSERT_NE(id, 0u);
    audio.advance(100);
    EXPECT_NEAR(audio.position(id), 100, 25);
    audio.setVolume(id, 1);
    audio.setVolume(id, 1);
    EXPECT_EQ(log.texts("sound"), std::vector<std::string>{"Wow"}) << "named as the game asks for it";
    EXPECT_EQ(log.texts("sound-volume"), std::vector<std::string>{"Wow 1"}) << "a change, written once";
    EXPECT_EQ(log.newestVolume("Wow"), 1.0);
    int ticks = 0;
    std::vector<PlaybackId> ended;
    // 30 * 60 ticks of 1000 / 30 ms make 60 seconds of game time, so a playback that never ends
    // fails the comparison below instead of looping for ever.
    while (ended.empty() && ticks < 30 * 60) {
        audio.advance(kTick);
        ended = audio.takeEnded();
        ++ticks;
    }
    EXPECT_EQ(ended, std::vector<PlaybackId>{id});
    EXPECT_TRUE(audio.takeEnded().empty()) << "reported once";
}

TEST_F(OpenAlPlayback, StartingLaterEndsSoonerAndAStoppedPlaybackDoesNotEnd) {
    ASSERT_TRUE(audio.load("Nice"));
    auto ticksToEnd = [&](double fromMs) {
        audio.start("Nice", "Nice", fromMs, 1);
        for (int t = 1; t < 30 * 60; ++t) {
            audio.advance(kTick);
            if (!audio.takeEnded().empty()) return t;
        }
        return -1;
    };
    const int whole = ticksToEnd(0);
    const int late = ticksToEnd(200);
    EXPECT_GT(whole, 0);
    EXPECT_LT(late, whole);

    const PlaybackId stopped = audio.start("Nice", "Nice", 0, 1);
    audio.stop(stopped);
    // Five ticks more than the whole sound took, so an end would have shown up by now had stop()
    // not cancelled it.
    for (int t = 0; t < whole + 5; ++t) audio.advance(kTick);
    EXPECT_TRUE(audio.takeEnded().empty());
    EXPECT_EQ(audio.position(stopped), 0);
}

TEST_F(OpenAlPlayback, AMissingAssetDoesNotLoadOrStart) {
    EXPECT_FALSE(audio.load("NoSuchSound"));
    EXPECT_EQ(audio.start("NoSuchSound", "NoSuchSound", 0, 1), 0u);
    // The asset exists, but each test gets a new fixture, so a load() in another test does not
    // count here.
    EXPECT_EQ(audio.start("Nice", "Nice", 0, 1), 0u) << "not loaded";
}

// Where no sound card opens (here, OpenAL Soft told of no driver but one that does not exist), the sounds
// are mixed on the game's clock: they still end, and the process's environment, which other threads read,
// is left as it was.
TEST(OpenAlSpeakers, WithNoSoundCardASoundStillEndsAndTheEnvironmentIsLeftAlone) {
    TempFolder folder;
    writeWholeFile(folder.path() / "alsoft.conf", "[general]\ndrivers = nosuchdriver\n");
    // OpenAL Soft lets this variable override the drivers named in its configuration file, so it
    // must be unset for the file to decide. Both variables have to be in place before the audio is
    // built.
    const ScopedVariable drivers("ALSOFT_DRIVERS", std::nullopt);
    const ScopedVariable conf("ALSOFT_CONF", (folder.path() / "alsoft.conf").string());
    OpenAlAudio audio(std::string(BRINDOVA_ASSETS) + "/sounds", AudioOutput::Speakers, false, nullptr);
    ASSERT_TRUE(audio.load("Nice"));
    EXPECT_TRUE(audio.hasDevice());
    EXPECT_EQ(std::getenv("ALSOFT_DRIVERS"), nullptr);
    const PlaybackId id = audio.start("Nice", "Nice", 0, 1);
    ASSERT_NE(id, 0u);
    std::vector<PlaybackId> ended;
    for (int t = 0; t < 30 * 60 && ended.empty(); ++t) {
        audio.advance(1000.0 / 30);
        ended = audio.takeEnded();
    }
    EXPECT_EQ(ended, std::vector<PlaybackId>{id});
}

}  // namespace
}  // namespace brindova

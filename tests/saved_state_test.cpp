/*
 * Checks what the game keeps between runs in its records unlockedArray and rateShowdBabyA, and the
 * countdown that opens the rate prompt by itself. Every test but the last gives the game a Device,
 * whose storage in memory outlives the game: a record can be put there before a run, read after it
 * or carried into a second one. The last test uses files in a temporary folder, with a new
 * FileStorage for each run. The two subjects meet in the stored values, as showRate or shown set
 * to 1 keeps the countdown from starting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "game_harness.h"
#include "platform/desktop/storage.h"
#include "temp_folder.h"

namespace brindova::testing {
namespace {

constexpr int kCountdown = MainMenu::kRateCountdownTicks;

// Records that outlast one run of the game, as the device's storage does.
struct Device {
    // Declared before the storage, which is built with a reference to it.
    EventLog log;
    MemoryStorage storage{log};
    // The options hold a pointer to this device's storage, so the device must outlive any game
    // made from them.
    HarnessOptions options() {
        HarnessOptions o;
        o.storage = &storage;
        return o;
    }
};

TEST(SavedState, FirstRunPromptsOnceAndTheFirstLevelSelectWritesBothRecords) {
    Device device;
    Game g(device.options());
    g.toLevelSelect();
    // The whole record is compared: a first run writes no "shown" key.
    EXPECT_EQ(device.storage.records["unlockedArray"], (Record{{"score", 0}}));
    EXPECT_EQ(device.storage.records["rateShowdBabyA"], (Record{{"showRate", 0}}));

    // The countdown began with the router, 5400 ticks before the prompt.
    const long routerBuilt = ticksIn(Main::kSplashSeconds);
    // The stage counts ticks from its own start but the countdown from the router's, so the two
    // are added and the ticks already run taken off. This stops one tick before the prompt is due.
    g.h.ticks(static_cast<int>(routerBuilt + kCountdown - 1 - g.h.stage().ticks()));
    EXPECT_FALSE(g.router().ratePop.visible());
    g.h.ticks(1);
    EXPECT_TRUE(g.router().ratePop.visible());
    EXPECT_TRUE(g.router().currentSesionShowed);
    g.newSounds();
    g.h.tap("ratePop/later");
    EXPECT_EQ(g.newSounds(), std::vector<std::string>{"Click"});
    EXPECT_FALSE(g.router().ratePop.visible());
    const int counted = g.router().rateCountDown();
    g.h.ticks(kCountdown + 10);
    EXPECT_FALSE(g.router().ratePop.visible()) << "once per run";
    EXPECT_EQ(g.router().rateCountDown(), counted) << "nothing left to count, so no clock kept for it";
}

TEST(SavedState, ATitleAsleepUntilTheRatePromptShowsItOnItsTick) {
    // With the sound off nothing on the title moves: the stage sleeps until the countdown's end.
    auto titleWithSoundOff = [](Device& device) {
        auto g = std::make_unique<Game>(device.options());
        g->toTitle();
        g->h.tap("screen/music_button");
        g->h.ticks(30);
        g->h.stage().draw();
        return g;
    };
    Device awake, asleep;
    auto ticking = titleWithSoundOff(awake);
    auto sleeping = titleWithSoundOff(asleep);
    const int counted = sleeping->router().rateCountDown();
    // With 100 ticks counted, for example, the stage may sleep for kCountdown - 100.
    const long due = sleeping->h.stage().ticksUntilDue();
    ASSERT_EQ(due, kCountdown - counted) << "only the countdown is due";
    // Skips all but the last tick, so that the prompt is opened by a tick that really runs.
    sleeping->h.stage().skipTicks(due - 1);
    EXPECT_EQ(sleeping->router().rateCountDown(), kCountdown - 1) << "the count reads as if every tick had run";
    EXPECT_FALSE(sleeping->router().ratePop.visible());
    sleeping->h.ticks(1);
    // The other game runs the same number of ticks one by one, so both must end on the same tick
    // in the same state.
    ticking->h.ticks(static_cast<int>(due));
    for (Game* g : {ticking.get(), sleeping.get()}) {
        EXPECT_TRUE(g->router().ratePop.visible());
        EXPECT_EQ(g->h.stage().ticks(), ticking->h.stage().ticks());
        EXPECT_EQ(g->router().rateCountDown(), 0);
    }
}

TEST(SavedState, RateIsRememberedAcrossRuns) {
    Device device;
    {
        // The first game ends with this block; only the device's records reach the second.
        Game g(device.options());
        g.toTitle();
        g.h.tap("rateButton");
        EXPECT_TRUE(g.router().ratePop.visible());
        g.h.tap("ratePop/rate");
        EXPECT_EQ(g.h.links(), std::vector<std::string>{"market://details?id=air.com.quillfen.brindova"});
        EXPECT_FALSE(g.router().ratePop.visible());
        EXPECT_EQ(device.storage.records["rateShowdBabyA"]["showRate"], 1);
    }
    Game again(device.options());
    again.toTitle();
    // Read from the record at the start. With it at 1 the countdown does not begin, so the count
    // stays at 0.
    EXPECT_EQ(again.router().showRate, 1);
    again.h.ticks(kCountdown + 10);
    EXPECT_FALSE(again.router().ratePop.visible()) << "never by itself again";
    EXPECT_EQ(again.router().rateCountDown(), 0) << "nothing to count";
    again.h.tap("rateButton");
    EXPECT_TRUE(again.router().ratePop.visible()) << "the rate button still opens it";
}

TEST(SavedState, RateButtonHaltsTheCountdownAndLaterResumesIt) {
    Device device;
    Game g(device.options());
    g.toTitle();
    g.h.ticks(100);
    const int counted = g.router().rateCountDown();
    g.h.tap("rateButton");
    g.h.ticks(500);
    EXPECT_EQ(g.router().rateCountDown(), counted + 1) << "halted while the prompt is open (the tap took a tick)";
    g.h.tap("ratePop/close");
    // Runs only what was left of the countdown. The prompt coming now shows that the count went on
    // from where it halted and did not start over.
    g.h.ticks(kCountdown - g.router().rateCountDown());
    EXPECT_TRUE(g.router().ratePop.visible()) << "the automatic prompt still comes once";
}

TEST(SavedState, AScreenChangeWhileThePromptIsOpenLeavesTheCountdownHalted) {
    Device device;
    Game g(device.options());
    g.toTitle();
    g.h.tap("rateButton");
    // The prompt lies over the screen, so the router is asked directly.
    EXPECT_EQ(g.h.driver().aim("btnStart").why, "btnStart is covered by ratePop");
    // This closes the prompt without any of its buttons, so nothing sets the countdown going
    // again: the count stays the same over twice its length.
    g.router().goToLevelSelect();
    EXPECT_FALSE(g.router().ratePop.visible());
    const int counted = g.router().rateCountDown();
    g.h.ticks(kCountdown * 2);
    EXPECT_EQ(g.router().rateCountDown(), counted);
    EXPECT_FALSE(g.router().ratePop.visible());
}

TEST(SavedState, ShownStopsTheCountdownUntilTheFirstLater) {
    Device device;
    // With "shown" stored as 1 the countdown does not run at the start. Answering the prompt with
    // "later" starts it, and the prompt then comes by itself after kCountdown ticks.
    device.storage.records["unlockedArray"] = {{"shown", 1}, {"score", 7}};
    Game g(device.options());
    g.toTitle();
    EXPECT_EQ(g.router().globalCoins, 7);
    g.h.ticks(kCountdown + 10);
    EXPECT_FALSE(g.router().ratePop.visible());
    g.h.tap("rateButton");
    g.h.tap("ratePop/later");
    g.h.ticks(kCountdown);
    EXPECT_TRUE(g.router().ratePop.visible());
    // The prompt covers the screen and has to go before btnStart can be tapped.
    g.h.tap("ratePop/later");
    g.h.tap("btnStart");
    EXPECT_EQ(device.storage.records["unlockedArray"], (Record{{"score", 7}, {"shown", 1}})) << "shown is kept as it was";
}

// The stored values are set lower than the router's fields: 0 against 12 and 0 against 1. Taking
// the records in must leave the higher values alone.
TEST(SavedState, UploadNeverLowersAField) {
    Device device;
    Game g(device.options());
    g.toTitle();
    g.router().globalCoins = 12;
    g.router().showRate = 1;
    device.storage.records["unlockedArray"] = {{"score", 0}};
    device.storage.records["rateShowdBabyA"] = {{"showRate", 0}};
    g.router().uploadCookies();
    EXPECT_EQ(g.router().globalCoins, 12);
    EXPECT_EQ(g.router().showRate, 1);
}

// A score must be a whole number from 0 to 2147483647: the top value is kept, while 2147483648
// reads as 0 and is written back as 0. For showRate, 1 is kept but 2 and 0.5 read as 0. A bad
// "shown" also reads as 0, but its key is dropped from the record instead of being rewritten.
TEST(SavedState, AValueOutsideWhatItCanMeanReadsAsAbsentAndIsWrittenBackSane) {
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* record;
        const char* key;
        double stored;
        double read;  // into the router's field
        std::optional<double> written;  // nothing: the key is gone from the record
    };
    const Case cases[] = {
        {"unlockedArray", "score", 7, 7, 7},
        {"unlockedArray", "score", 2147483647, 2147483647, 2147483647},
        {"unlockedArray", "score", -5, 0, 0},
        {"unlockedArray", "score", 2.5, 0, 0},
        {"unlockedArray", "score", 2147483648.0, 0, 0},
        {"unlockedArray", "score", 1e300, 0, 0},
        {"unlockedArray", "score", kInf, 0, 0},
        {"unlockedArray", "score", kNan, 0, 0},
        {"rateShowdBabyA", "showRate", 1, 1, 1},
        {"rateShowdBabyA", "showRate", -1e300, 0, 0},
        {"rateShowdBabyA", "showRate", 2, 0, 0},
        {"rateShowdBabyA", "showRate", 0.5, 0, 0},
        {"rateShowdBabyA", "showRate", kNan, 0, 0},
        {"unlockedArray", "shown", 1, 1, 1},
        {"unlockedArray", "shown", -1, 0, std::nullopt},
        {"unlockedArray", "shown", 1e300, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.key) + " " + std::to_string(c.stored);
        Device device;
        // The extra key holds a negative number, which the game would refuse in a field of its
        // own, to show that unknown keys are not judged.
        device.storage.records[c.record] = {{c.key, c.stored}, {"other", -3}};
        Game g(device.options());
        // Reaching the level select is what writes the records back.
        g.toLevelSelect();
        const std::string key = c.key;
        // Compared as double, which holds 2147483647 exactly.
        const double field = key == "score" ? g.router().globalCoins : key == "shown" ? g.router().rateShown : g.router().showRate;
        EXPECT_EQ(field, c.read) << what;
        const Record& written = device.storage.records[c.record];
        if (c.written) {
            // Ends the test before at() would throw on a missing key.
            ASSERT_TRUE(written.count(c.key)) << what;
            EXPECT_EQ(written.at(c.key), *c.written) << what;
        } else {
            EXPECT_FALSE(written.count(c.key)) << what;
        }
        EXPECT_EQ(written.at("other"), -3) << what << ": a key the game does not know is kept as it was";
    }
}

TEST(SavedState, AFailedSaveKeepsTheValuesAndTheGameGoesOn) {
    Device device;
    device.storage.failWrites = true;
    Game g(device.options());
    g.toTitle();
    g.h.tap("rateButton");
    g.h.tap("ratePop/rate");
    // The answer counts for this run although it could not be stored.
    EXPECT_EQ(g.router().showRate, 1);
    g.h.tap("btnStart");
    EXPECT_EQ(g.screen(), "LevelSelect");
    // Neither the prompt's save nor the level select's left anything behind.
    EXPECT_TRUE(device.storage.records.empty());
}

}  // namespace
}  // namespace brindova::testing

namespace brindova::testing {
namespace {

// Two runs of the game on the real record files of one data folder.
TEST(SavedStateOnDisk, SurvivesARestartAndADamagedFileDoesNotStopTheGame) {
    const TempFolder folder;
    const std::string dir = (folder / "records").string();
    {
        FileStorage storage(dir, nullptr);
        HarnessOptions o;
        o.storage = &storage;
        // Made after the storage and so destroyed before it, as the game holds a pointer to it.
        Game g(o);
        g.toTitle();
        g.h.tap("rateButton");
        g.h.tap("ratePop/rate");
    }
    {
        FileStorage storage(dir, nullptr);
        HarnessOptions o;
        o.storage = &storage;
        Game g(o);
        g.toTitle();
        // Can only come from the file, as this run has its own storage object.
        EXPECT_EQ(g.router().showRate, 1);
        g.h.ticks(MainMenu::kRateCountdownTicks + 1);
        EXPECT_FALSE(g.router().ratePop.visible());
    }
    // Damaged, empty and of the wrong kind: each reads as absent, and the next save writes a good file.
    for (const char* junk : {"\x01\x02garbage", "", "brindova record 1\nscore lots\n"}) {
        { std::ofstream(FileStorage(dir, nullptr).pathOf("rateShowdBabyA"), std::ios::trunc) << junk; }
        FileStorage storage(dir, nullptr);
        HarnessOptions o;
        o.storage = &storage;
        Game g(o);
        g.toLevelSelect();
        // The earlier runs had stored 1, so 0 shows that the damaged file was read as if it were
        // absent.
        EXPECT_EQ(g.router().showRate, 0) << junk;
        // Read back after the level select has saved, so the damaged content has been replaced by
        // a record that parses.
        EXPECT_EQ(storage.read("rateShowdBabyA"), (Record{{"showRate", 0}})) << junk;
    }
}

}  // namespace
}  // namespace brindova::testing

/*
 * Plays a session through the driver while recording it as a script, runs that script in a second
 * game and compares the two event logs. recordSession returns the script and hands back the first
 * run's events and tick count. The test checks a few passages of the script, parses it and lets a
 * ScriptRunner drive the second game. Events are compared with their ticks, so a wait recorded one
 * tick too long or too short would show.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "game_harness.h"
#include "platform/script/recorder.h"
#include "platform/script/script.h"

namespace brindova::testing {
namespace {

// The cast reaches log(), which a const harness does not offer. The harnesses passed in are not
// const objects themselves.
std::vector<LoggedEvent> eventsOf(const Harness& h) { return const_cast<Harness&>(h).log().events(); }

bool sameEvents(const std::vector<LoggedEvent>& a, const std::vector<LoggedEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].tick != b[i].tick || a[i].kind != b[i].kind || a[i].text != b[i].text) return false;
    return true;
}

std::string logText(const std::vector<LoggedEvent>& events) {
    std::string out;
    for (const auto& e : events) out += std::to_string(e.tick) + " " + e.kind + " " + e.text + "\n";
    return out;
}

// A player's session, played through the driver on a window of a phone's shape: into the makeup room, an
// eyebrow colour, the row paged by a swipe, a drag held over several ticks, the back key held down a while and
// the exit prompt answered, the focus lost and found again.
std::string recordSession(std::vector<LoggedEvent>& events, long& ticks) {
    Game g(HarnessOptions{.screen = {1080, 1920}});
    SessionRecorder recorder(g.h.stage());
    g.h.ticks(280);
    g.h.tap("btnStart");
    g.h.ticks(30);
    g.h.tap("btnMakeup");
    g.h.ticks(50);
    g.h.tap("buttons/cat_2");
    g.h.ticks(20);
    g.h.tap("mcPanelCuloriSparence/holder/item_4");
    g.h.swipe("buttons", -1, 0);
    g.h.ticks(20);
    Driver& d = g.h.driver();
    d.pressAt({300, 700});
    for (int i = 0; i < 5; ++i) {
        g.h.ticks(3);
        // The first move stays at the pressed point. With i = 1 the finger goes to 320, 707 after
        // 3 ticks, the passage the test looks for in the script; with i = 4 it reaches 380, 728,
        // where it is released.
        d.moveAt({300 + 20.0 * i, 700 + 7.0 * i});
    }
    d.releaseAt({380, 728});
    g.h.ticks(7);
    g.h.stage().keyDown(kKeyBack, true);
    g.h.ticks(4);
    g.h.stage().keyUp(kKeyBack, true);
    g.h.ticks(10);
    g.h.tap("exitPop/no");
    g.h.stage().focusChanged(false);
    g.h.ticks(15);
    g.h.stage().focusChanged(true);
    g.h.ticks(40);
    events = eventsOf(g.h);
    ticks = g.h.stage().ticks();
    return recorder.takeSteps() + recorder.ending();
}

TEST(Recording, ASessionPlayedAgainFromItsRecordingGivesTheSameLog) {
    std::vector<LoggedEvent> played;
    long ticks = 0;
    const std::string script = recordSession(played, ticks);
    EXPECT_NE(script.find("\nkey back down\nwait 4\nkey back up\n"), std::string::npos) << "a key held is held again:\n" << script;
    EXPECT_NE(script.find("\nfocus lost\nwait 15\nfocus gained\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\nwait 3\nmove 320 707\n"), std::string::npos) << "moves at canvas coordinates:\n" << script;
    // The last 13 characters. The 40 ticks after the focus returned hold no input, yet must be
    // recorded for the tick counts to agree.
    EXPECT_EQ(script.substr(script.size() - 13), "wait 40\nquit\n");

    std::istringstream in(script);
    const std::vector<ScriptStep> steps = parseScript(in, "recorded.txt");
    // Played again on another window's shape: the coordinates are the canvas's.
    Game g(HarnessOptions{.screen = {450, 720}});
    // Shared by two of the callbacks below: one sets it, the other reports it.
    bool closed = false;
    ScriptRunner runner(ScriptContext{g.h.stage(), g.h.driver(), g.h.log(), g.h.offlineHttp(), g.h.renderer(),
                                      [] { return std::string(); },
                                      [&] { g.h.audio().advance(1000.0 / kTicksPerSecond); }, [&] { return closed; },
                                      [&] { closed = true; }, ""},
                        "recorded.txt");
    runner.run(steps);
    const std::vector<LoggedEvent> replayed = eventsOf(g.h);
    EXPECT_TRUE(sameEvents(played, replayed)) << "played:\n" << logText(played) << "replayed:\n" << logText(replayed);
    // Two nearly empty logs would also be equal, so the session must have logged something.
    EXPECT_GT(played.size(), 10u);
    EXPECT_EQ(g.h.stage().ticks(), ticks);
}

}  // namespace
}  // namespace brindova::testing

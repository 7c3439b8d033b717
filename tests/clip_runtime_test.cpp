/*
 * Drives a clip runtime through a headless harness and checks what code built on it can observe:
 * timelines, tick order, tweens, pointer input, redraw areas and canvas fitting. A typical test
 * starts an artwork symbol as the root clip, binds handlers that append to a local list or
 * counter, lets ticks pass or sends touches through the driver, and compares the record with an
 * expected one. Ticks advance only when a test asks for them, so durations turn into exact counts
 * at 30 ticks a second. Many tests are tables of cases; where the cases share one stage, each
 * starts from what the one before it left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/paint_surface.h"
#include "platform/redraw.h"
#include "platform/tick_check.h"
#include "runtime_fixture.h"

namespace brindova::testing {
namespace {

// GoogleTest builds a new fixture for each test, so clips, handlers and tweens do not pass from
// one test to the next. Tests whose cases must not affect each other build a further Harness
// inside their loop.
class Runtime : public ::testing::Test {
protected:
    Harness h{runtimeOptions()};
};

TEST_F(Runtime, FrameChangeKeepsRemovesAndBuildsChildren) {
    Clip& root = h.start("Timeline");
    root.stop();
    // The pointers are kept so that the check after the frame change compares addresses: a child
    // rebuilt with the same name and place would fail it.
    Clip* stay = root.child("stay");
    Clip* leaver = root.child("leaver");
    ASSERT_NE(stay, nullptr);
    ASSERT_NE(leaver, nullptr);
    EXPECT_EQ(root.child("arrival"), nullptr);

    // What the frame script sees: the new frame's children, already built.
    bool arrivalSeen = false, leaverGone = false;
    // Frames count from 1. The script runs inside gotoAndStop itself, so both flags are set by the
    // time that call returns, with no tick in between.
    root.addFrameScript(3, [&] {
        arrivalSeen = root.child("arrival") != nullptr;
        leaverGone = root.child("leaver") == nullptr;
    });
    root.gotoAndStop(3);
    EXPECT_EQ(root.child("stay"), stay) << "a child kept by the timeline stays the same object";
    EXPECT_TRUE(arrivalSeen);
    EXPECT_TRUE(leaverGone);
    EXPECT_DOUBLE_EQ(stay->x(), 100);
    EXPECT_DOUBLE_EQ(root.child("arrival")->y(), 200);
}

TEST_F(Runtime, MotionTweenMovesThroughFramesUnlessCodeOwnsTheProperty) {
    Clip& root = h.start("Timeline");
    root.gotoAndStop(2);
    EXPECT_DOUBLE_EQ(root.child("stay")->x(), 50);
    // Without this call frame 3 would put the clip at 100, as the test above checks. Once code has
    // written the property, the timeline's value for it is passed over.
    root.child("stay")->setX(7);
    root.gotoAndStop(3);
    EXPECT_DOUBLE_EQ(root.child("stay")->x(), 7) << "a property set by code is no longer the timeline's";
}

TEST_F(Runtime, GoingToTheCurrentFrameDoesNothing) {
    Clip& root = h.start("Timeline");
    root.gotoAndStop("middle");
    Clip* arrival = root.child("arrival");
    int runs = 0;
    // The clip already stands on frame 2, which is also the one labelled "middle", so the script
    // is added after the frame was entered. Any run counted here would mean the frame had been
    // entered a second time, by number or by label.
    root.addFrameScript(2, [&] { ++runs; });
    root.gotoAndStop(2);
    root.gotoAndStop("middle");
    EXPECT_EQ(runs, 0);
    // The same address shows that the frame's children were not torn down and built again.
    EXPECT_EQ(root.child("arrival"), arrival);
}

TEST_F(Runtime, UnknownLabelNamesTheClipAndTheLabel) {
    Clip& root = h.start("Timeline");
    try {
        root.gotoAndStop("nowhere");
        FAIL() << "no error";
    } catch (const ArtError& e) {
        // The message has to carry both names, since a label alone does not tell which symbol's
        // artwork to look in.
        EXPECT_NE(std::string(e.what()).find("Timeline"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("nowhere"), std::string::npos) << e.what();
    }
}

TEST_F(Runtime, BoundClassFindsItsChildrenAndRunsItsFirstScriptOnce) {
    Clip& root = h.start("Bound");
    // The cast is to a reference, so it throws std::bad_cast, and the test fails here, if the
    // symbol was not built as its bound class.
    auto& bound = dynamic_cast<TestBound&>(root);
    // The constructor can look up its children, which means they are in place before the bound
    // class's own constructor body runs.
    EXPECT_TRUE(bound.innerSeenByConstructor);
    EXPECT_EQ(bound.firstFrameScriptRuns, 1);
    h.ticks(3);
    EXPECT_EQ(bound.firstFrameScriptRuns, 1) << "a stopped clip does not re-enter its frame";
}

TEST_F(Runtime, PlayingWrapsAndArtworkActionsStopAndLoop) {
    struct Case {
        const char* symbol;
        int ticks;
        int frame;
        bool playing;
    };
    // The clip starts on frame 1, so Timeline's four frames take three ticks to reach 4 and a
    // fourth to wrap to 1. Looper enters frame 3 on its second tick and is sent to 1 within that
    // tick, so it is never seen resting on 3; the third tick brings it to 2.
    const Case cases[] = {
        {"Timeline", 3, 4, true},  // plays on by itself
        {"Timeline", 4, 1, true},  // from the last frame back to the first
        {"Stopper", 10, 1, false}, // its first frame stops it
        {"Looper", 2, 1, true},    // frame 3 goes back to 1
        {"Looper", 3, 2, true},
    };
    for (const Case& c : cases) {
        // A new stage for each case, so that its ticks count from frame 1.
        Harness local{runtimeOptions()};
        Clip& root = local.start(c.symbol);
        local.ticks(c.ticks);
        EXPECT_EQ(root.currentFrame(), c.frame) << c.symbol << " after " << c.ticks;
        EXPECT_EQ(root.isPlaying(), c.playing) << c.symbol;
    }
    Clip& stopper = h.start("Stopper");
    // One tick enters frame 5, and its action moves the clip to 2 and stops it in that same tick.
    stopper.gotoAndPlay(4);
    h.ticks(1);
    EXPECT_EQ(stopper.currentFrame(), 2) << "frame 5 sends it to 2 and stops";
    EXPECT_FALSE(stopper.isPlaying());
}

TEST_F(Runtime, TickOrderIsFramesThenHandlersThenTweensAndCalls) {
    Clip& root = h.start("Timeline");
    Clip& stay = *root.child("stay");
    std::vector<std::string> order;
    // The handler writes down the frame it sees. Reading 2 rather than 1 shows that the timelines
    // have already moved when handlers run.
    h.stage().everyTick(root, [&] { order.push_back("handler at frame " + std::to_string(root.currentFrame())); });
    // One tick long, as is the delayed call below, so everything falls on the same tick.
    h.stage().tweenTo(stay, Prop::Y, 10, 1.0 / kTicksPerSecond, Ease::Linear, [&] { order.push_back("tween done"); });
    h.stage().delay(&root, 1.0 / kTicksPerSecond, [&] { order.push_back("delayed call"); });
    // Added last but expected first: the order comes from the phases of a tick, not from the order
    // in which things were registered.
    root.addFrameScript(2, [&] { order.push_back("frame 2 script"); });
    h.ticks(1);
    EXPECT_EQ(order, (std::vector<std::string>{"frame 2 script", "handler at frame 2", "tween done", "delayed call"}));
}

// The playing clips move on in one order, tick after tick, whatever starts, stops, comes, goes or is
// restacked among them: each before what it holds, the topmost of siblings first. A clip that starts or
// comes during a tick moves from the next one; one that stops or goes before its turn does not move.
TEST_F(Runtime, PlayingClipsMoveOnInTheOrderOfTheDisplayList) {
    // What a case's change may work on. It refers to clips of one harness, so it is good only
    // within that pass of the loop.
    struct Tree {
        Clip& root;
        Clip& a;  // holds a1
        Clip& b;  // its frame 2 does the case's change
        Clip& c;  // stopped, holding c1
        // Lets a case add clips that record their frames just as the first ones do.
        std::function<Clip&(Clip& holder, const std::string& name)> add;
    };
    struct Case {
        const char* what;
        std::function<void(Tree&)> change;
        std::vector<std::string> frames;  // the frames entered in two ticks
    };
    // An entry is a clip's name followed by its frame, so "a12" is clip a1 entering frame 2. When
    // b makes the change, c has had its turn and a has not. So c, started then, first moves in the
    // second tick, while a, stopped then, misses the first. A clip stopped and started again keeps
    // its turn: gotoAndStop(4) enters a4 at once, its turn wraps it to a1, and the next tick gives
    // a2.
    const std::vector<Case> cases{
        {"nothing changes", [](Tree&) {}, {"c12", "b2", "a2", "a12", "c13", "b3", "a3", "a13"}},
        {"c starts", [](Tree& t) { t.c.play(); }, {"c12", "b2", "a2", "a12", "c2", "c13", "b3", "a3", "a13"}},
        {"a stops", [](Tree& t) { t.a.stop(); }, {"c12", "b2", "a12", "c13", "b3", "a13"}},
        {"a stops and plays again", [](Tree& t) { t.a.gotoAndStop(4); t.a.play(); },
         {"c12", "b2", "a4", "a1", "a12", "c13", "b3", "a2", "a13"}},
        {"a goes", [](Tree& t) { t.a.remove(); }, {"c12", "b2", "c13", "b3"}},
        {"a comes to the front", [](Tree& t) { t.root.bringToFront(t.a); },
         {"c12", "b2", "a2", "a12", "a3", "a13", "c13", "b3"}},
        {"d comes on top, holding d1", [](Tree& t) { t.add(t.add(t.root, "d"), "d1"); },
         {"c12", "b2", "a2", "a12", "d2", "d12", "c13", "b3", "a3", "a13"}},
    };
    for (const Case& c : cases) {
        Harness local{runtimeOptions()};
        Stage& stage = local.stage();
        std::vector<std::string> frames;
        // Builds a four-frame clip and makes each frame report itself. The name is captured by
        // value because the scripts outlive this call, and the list by reference because they all
        // write to the same one.
        auto add = [&](Clip& holder, const std::string& name) -> Clip& {
            Clip& clip = holder.addChild(stage.build("Timeline"));
            clip.setName(name);
            for (int f = 1; f <= 4; ++f)
                clip.addFrameScript(f, [&frames, name, f] { frames.push_back(name + std::to_string(f)); });
            return clip;
        };
        Clip& root = stage.setRoot(stage.buildEmpty());
        Clip& a = add(root, "a");
        add(a, "a1");
        Clip& b = add(root, "b");
        Tree tree{root, a, b, add(root, "c"), add};
        // Stopping c does not stop what it holds: c1, added next, plays on and shows up in each
        // expected list.
        tree.c.stop();
        add(tree.c, "c1");
        // Takes the place of the recording script that add() put on this frame, so it has to write
        // "b2" itself. Were both kept, the expected lists would hold it twice.
        b.addFrameScript(2, [&] {
            frames.emplace_back("b2");
            c.change(tree);
        });
        // Drops whatever setting up recorded, so that just the two ticks are compared.
        frames.clear();
        local.ticks(2);
        EXPECT_EQ(frames, c.frames) << c.what;
    }
}

TEST_F(Runtime, TheStageNeedsTheClockWhileAnythingWouldMoveOnItsOwn) {
    Clip& screen = h.start("Screen");
    Stage& stage = h.stage();
    Clip& cat = screen.need("panel/cat_2");
    // Drawing belongs to settling, because a change not yet drawn is in itself a reason to need
    // the clock.
    auto settle = [&] {
        h.ticks(1);
        stage.draw();
    };
    settle();
    // The starting point has to be still, or the checks in the loop would pass whatever the cases
    // did.
    ASSERT_FALSE(stage.needsClock()) << "a screen standing still";
    struct Case {
        const char* what;
        std::function<void()> start;
        std::function<void()> end;  // empty: it ends by itself within a second
    };
    // Declared outside the table because the start and the end of a case are separate functions
    // that share them by reference.
    HandlerKey handler;
    Clip* timeline = nullptr;
    const std::vector<Case> cases{
        {"a clip playing", [&] { timeline = &screen.addChild(stage.build("Timeline")); timeline->play(); },
         [&] { timeline->stop(); }},
        {"a per-tick handler", [&] { handler = stage.everyTick(screen, [] {}); }, [&] { stage.removeTick(handler); }},
        {"a tween", [&] { stage.tweenTo(cat, Prop::X, 300, 0.5); }, {}},
        {"a delayed call", [&] { stage.delay(&screen, 0.5, [] {}); }, {}},
        {"a sound, until its end is taken", [&] { ASSERT_TRUE(h.audio().load("Click")); h.audio().start("Click", "Click", 0, 1); },
         [&] {
             // The sound finishes within the second, yet the clock must go on until takeEnded() is
             // called; otherwise nothing would run to notice that it ended.
             h.seconds(1);
             EXPECT_TRUE(stage.needsClock()) << "the sound is over, its end not yet taken";
             h.audio().takeEnded();
         }},
        {"a finger on the glass", [&] { stage.pointerDown(cat.bounds().centre()); },
         [&] { stage.pointerUp(cat.bounds().centre()); }},
        {"something to draw", [&] { cat.setY(cat.y() + 5); }, [&] { stage.draw(); }},
    };
    for (const Case& c : cases) {
        c.start();
        EXPECT_TRUE(stage.needsClock()) << c.what;
        // A case without an end function lasts half a second at most, so one second outlasts it.
        if (c.end) c.end();
        else h.seconds(1);
        // Cases leave the picture changed, as the tween does by moving the cat. Drawing it here
        // makes sure that what is tested is the case itself and not a pending redraw.
        stage.draw();
        EXPECT_FALSE(stage.needsClock()) << c.what << ", once over";
    }
    // Unlike everyTick() in the table above, watchEveryTick() registers a handler that does not
    // keep the clock going by itself.
    stage.watchEveryTick(screen, [] {});
    EXPECT_FALSE(stage.needsClock()) << "a handler that only watches for the ends of sounds";
}

TEST_F(Runtime, AStageAsleepUntilItsNextCallCallsItOnTheSameTick) {
    Clip& screen = h.start("Screen");
    Stage& stage = h.stage();
    h.ticks(1);
    stage.draw();
    ASSERT_EQ(stage.ticksUntilDue(), Stage::kNothingDue) << "a screen standing still";
    std::vector<std::pair<std::string, long>> calls;
    // Two seconds are 60 ticks, so this is due at from + 60, although it is registered before the
    // earlier deadlines.
    stage.delay(&screen, 2, [&] { calls.emplace_back("delayed", stage.ticks()); });
    const long from = stage.ticks();
    stage.atTick(screen, from + 45, [&] { calls.emplace_back("deadline", stage.ticks()); });
    // Due five ticks after "deadline". The loop below cancels it as soon as that one has run, so
    // it must drop out of the next answer too.
    const HandlerKey cancelled = stage.atTick(screen, from + 50, [&] { calls.emplace_back("cancelled", stage.ticks()); });
    // Its deadline at 40 would be the nearest of all. Removing the owner has to take it out of the
    // reckoning, or the stage would wake for nothing.
    Clip& doomed = screen.addChild(stage.buildEmpty());
    stage.atTick(doomed, from + 40, [&] { calls.emplace_back("owner gone", stage.ticks()); });
    doomed.remove();
    // Two due on the same tick, the first cancelling the second.
    HandlerKey second;
    // The lambda holds `second` by reference, because the key is not assigned until the next
    // atTick() call. By the time this runs, the key is set.
    stage.atTick(screen, from + 70, [&] {
        calls.emplace_back("first", stage.ticks());
        stage.cancelDeadline(second);
    });
    second = stage.atTick(screen, from + 70, [&] { calls.emplace_back("cancelled by the first", stage.ticks()); });
    stage.draw();
    EXPECT_EQ(stage.ticksUntilDue(), 45) << "the owner of the one at 40 has gone";
    // Asleep as the desktop sleeps: the ticks before each due one counted, not run.
    while (stage.ticks() < from + 80) {
        const long due = stage.ticksUntilDue();
        // kNothingDue is a marker and not a distance, so it must not reach the subtraction below.
        // The loop leaves here after the call at 70, before the count gets to 80.
        if (due == Stage::kNothingDue) break;
        // skipTicks() counts the ticks before the due one and tick() runs the due one itself. With
        // 45 to go, 44 are skipped and the 45th is run; skipping all 45 would pass the deadline
        // without calling it.
        stage.skipTicks(due - 1);
        stage.tick();
        stage.draw();
        if (stage.ticks() == from + 45) stage.cancelDeadline(cancelled);
    }
    // The stops are 45, then 15 further on to 60, then 10 further on to 70. Each call sees the
    // tick number it would have seen had no tick been skipped.
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, long>>{{"deadline", from + 45}, {"delayed", from + 60}, {"first", from + 70}}));
    EXPECT_EQ(stage.ticksUntilDue(), Stage::kNothingDue) << "nothing left";
}

TEST_F(Runtime, ClipRemovedInItsOwnHandlerGoesAtOnceAndIsFreedLater) {
    Clip& screen = h.start("Screen");
    Clip& button = screen.need("panel/cat_1");
    // Taken before the press, because `button` may refer to freed memory afterwards. The Life can
    // still be asked whether the clip has gone.
    const Life life = button.life();
    bool stillReadable = false;
    button.on(PointerKind::Press, button, [&](PointerEvent& e) {
        e.current->remove();
        stillReadable = e.current->name() == "cat_1";  // memory is still good inside the handler
    });
    h.driver().press("panel/cat_1");
    EXPECT_TRUE(stillReadable);
    // The Life expires with the removal, not with the freeing, so code that holds one stops
    // treating the clip as present even while its memory is still good.
    EXPECT_TRUE(life.expired());
    EXPECT_EQ(screen.find("panel/cat_1"), nullptr);
}

TEST_F(Runtime, NothingOfARemovedOwnerRunsAgain) {
    Clip& screen = h.start("Screen");
    Clip& panel = screen.need("panel");
    Clip& cover = screen.need("cover");
    int ticksRun = 0, delayedRun = 0, pressed = 0;
    h.stage().everyTick(panel, [&] { ++ticksRun; });
    // Due after three ticks. The panel goes after one, so the call is still waiting when its owner
    // is removed.
    h.stage().delay(&panel, 0.1, [&] { ++delayedRun; });
    // The clip being moved is a child of the panel and goes with it, so the ten ticks after the
    // removal run with the target of this tween gone.
    h.stage().tweenTo(panel.need("cat_2"), Prop::X, 500, 1);
    // Bound on the cover but owned by the panel. The cover stays and is really pressed below, so
    // it is the owner's removal alone that silences the handler.
    cover.on(PointerKind::Press, panel, [&](PointerEvent&) { ++pressed; });
    cover.show();
    h.ticks(1);
    panel.remove();
    h.ticks(10);
    h.driver().press("cover");
    EXPECT_EQ(ticksRun, 1);
    EXPECT_EQ(delayedRun, 0);
    EXPECT_EQ(pressed, 0) << "a binding owned by a removed clip never runs";
}

// Handlers change their lists while they run: what is added waits for the next event, what is removed or
// loses its owner does not run, and the list holds only the living once the event is over.
TEST_F(Runtime, HandlersAddedOrEndedWhileTheyRunAndTheListsKeepOnlyTheLiving) {
    Clip& screen = h.start("Screen");
    Clip& panel = screen.need("panel");
    Clip& cover = screen.need("cover");
    std::vector<std::string> got;
    // The later count is compared with this one, so listeners that the harness or the artwork
    // already hold do not matter.
    const std::size_t before = h.stage().listenerCount();
    const Life panelLife = panel.life();
    h.stage().onPointer(PointerKind::Press, screen, [&](PointerEvent&) {
        got.push_back("first");
        // Each run of the first handler adds one more of these. The test presses twice, which
        // makes two of them, and the second press finds just the one from the first.
        h.stage().onPointer(PointerKind::Press, screen, [&](PointerEvent&) { got.push_back("added"); });
        // This handler runs on both presses. The check keeps the second run from touching a panel
        // that the first has already removed.
        if (!panelLife.expired()) panel.remove();
    });
    // Registered after the handler that removes its owner, so it is still waiting its turn in the
    // same event when the panel goes.
    h.stage().onPointer(PointerKind::Press, panel, [&](PointerEvent&) { got.push_back("owner gone"); });
    h.driver().pressAt({10, 10});
    EXPECT_EQ(got, (std::vector<std::string>{"first"}));
    got.clear();
    cover.show();  // a press on a clip whose handler removes the clip: the rest of its handlers stay silent
    cover.on(PointerKind::Press, screen, [&](PointerEvent&) { 
        got.push_back("cover");
        cover.remove();
     });
    cover.on(PointerKind::Press, screen, [&](PointerEvent&) { got.push_back("cover again"); });
    h.driver().press("cover");
    // The handlers on the pressed clip run before those bound on the stage.
    EXPECT_EQ(got[0], "cover");
    EXPECT_EQ(std::count(got.begin(), got.end(), "cover again"), 0);
    EXPECT_EQ(std::count(got.begin(), got.end(), "added"), 1) << "the screen's handlers still run after the cover went";

    // Screens that come and go leave nothing behind.
    for (int i = 0; i < 20; ++i) {
        Clip& visitor = screen.addChild(h.stage().buildEmpty());
        h.stage().onPointer(PointerKind::Release, visitor, [](PointerEvent&) {});
        const HandlerKey tick = h.stage().everyTick(visitor, [] {});
        h.stage().removeTick(tick);
        h.stage().everyTick(visitor, [] {});
        visitor.remove();
        h.ticks(1);
    }
    h.stage().onPointer(PointerKind::Release, screen, [](PointerEvent&) {});
    EXPECT_EQ(h.stage().listenerCount(), before + 4) << "the first handler, the two it added, the last one";
}

TEST_F(Runtime, ATickCheckRunsOnceATickUntilItStopsOrGoes) {
    Clip& screen = h.start("Screen");
    int runs = 0;
    auto check = std::make_unique<TickCheck>(screen, [&] { ++runs; });
    check->start();
    // Starting a running check changes nothing: two ticks still give two runs, not four.
    check->start();
    h.ticks(2);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(check->running());
    check->stop();
    h.ticks(1);
    EXPECT_EQ(runs, 2);
    check->start();
    // Destroyed while running. The destructor has to take the function off the stage, or the next
    // tick would call into a destroyed object.
    check.reset();  // what its function calls may go with it
    h.ticks(1);
    EXPECT_EQ(runs, 2);
}

// Owner for handlers given as member functions. The object together with the member function
// identifies such a binding, which lets the stage spot a repeat and lets ticking() and stopTick()
// find it without a key.
struct Counter : Clip {
    using Clip::Clip;
    int taps = 0;
    int ticks = 0;
    void onTap() { ++taps; }
    void onTick() { ++ticks; }
};

TEST_F(Runtime, BindingTheSameHandlerTwiceHasNoEffect) {
    Clip& screen = h.start("Screen");
    auto counter = std::make_unique<Counter>(ClipInit{h.stage()});
    // addChild() takes over ownership, so the clip is reached through the reference it returns.
    // The static cast holds because the object was made as a Counter just above.
    Counter& c = static_cast<Counter&>(screen.addChild(std::move(counter)));
    Clip& button = screen.need("panel/cat_1");
    button.on(PointerKind::Tap, &c, &Counter::onTap);
    button.on(PointerKind::Tap, &c, &Counter::onTap);
    h.stage().everyTick(&c, &Counter::onTick);
    h.stage().everyTick(&c, &Counter::onTick);
    h.tap("panel/cat_1");
    EXPECT_EQ(c.taps, 1);
    // The tap lets one tick pass, and a handler bound twice would have counted 2 on it.
    EXPECT_EQ(c.ticks, 1);
    EXPECT_TRUE(h.stage().ticking(&c, &Counter::onTick));
    h.stage().stopTick(&c, &Counter::onTick);
    EXPECT_FALSE(h.stage().ticking(&c, &Counter::onTick));
}

TEST(Easing, MatchesTheFormulas) {
    // The usual constant of the back ease, scaled by 1.525 as is common for the form that eases at
    // both ends. It comes to about 2.595.
    const double s = 1.70158 * 1.525;
    // The first half of the time uses one curve and the second its mirror image. At t = 0.1 the
    // doubled time is 0.2, giving 0.02 * (3.595 * 0.2 - 2.595), about -0.0375; at 0.9 the mirror
    // gives about 1.0375. At 0.5 the second curve starts, at exactly 0.5.
    auto backInOut = [s](double t) {
        t *= 2;
        if (t < 1) return 0.5 * t * t * ((s + 1) * t - s);
        t -= 2;
        return 0.5 * (t * t * ((s + 1) * t + s) + 2);
    };
    for (double t : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0}) {
        EXPECT_NEAR(ease(Ease::QuadOut, t), -t * (t - 2), 1e-12) << t;
        EXPECT_NEAR(ease(Ease::BackInOut, t), backInOut(t), 1e-12) << t;
    }
    EXPECT_LT(ease(Ease::BackInOut, 0.1), 0) << "backs off before it goes";
    EXPECT_GT(ease(Ease::BackInOut, 0.9), 1) << "overshoots before it settles";
    EXPECT_NEAR(ease(Ease::BackInOut, 0.5), 0.5, 1e-12);
}

TEST_F(Runtime, TweenReachesItsValueAndANewOneTakesOver) {
    Clip& root = h.start("Box");
    h.stage().tweenTo(root, Prop::X, 300, 1);  // 30 ticks
    h.ticks(15);
    const double halfway = root.x();
    // No ease was named, so the default, QuadOut, applies. Halfway through the time it has covered
    // 0.75 of the way, so x is 225.
    EXPECT_NEAR(halfway, 300 * ease(Ease::QuadOut, 0.5), 1e-9);
    // Takes over from 225 and runs 15 ticks. After one, the ease is 1/15 * 29/15 = 29/225, so x is
    // 196. A tween that began from the old one's target of 300 would be well off.
    h.stage().tweenTo(root, Prop::X, 0, 0.5);
    h.ticks(1);
    EXPECT_NEAR(root.x(), halfway * (1 - ease(Ease::QuadOut, 1.0 / 15)), 1e-9) << "from where it was";
    h.ticks(14);
    // Compared as equal and not merely near, because the last tick has to land on the target
    // itself.
    EXPECT_DOUBLE_EQ(root.x(), 0);
    EXPECT_FALSE(h.stage().isTweening(root, Prop::X));

    h.stage().tweenFromTo(root, Prop::Y, -800, 0, 1, Ease::BackInOut);
    // tweenFromTo() puts the clip at its starting value at once. If that waited for the first
    // tick, the clip could be drawn once in its old place.
    EXPECT_DOUBLE_EQ(root.y(), -800);
    h.ticks(30);
    EXPECT_DOUBLE_EQ(root.y(), 0);
}

TEST_F(Runtime, TweensOfManyClipsKeepToTheirOwnClipAndPropertyAsOthersEndAroundThem) {
    Clip& root = h.start("Box");
    std::vector<Clip*> clips;
    for (int i = 0; i < 6; ++i) clips.push_back(&root.addChild(h.stage().build("Box")));
    Stage& s = h.stage();
    // Short ones end first and leave their places, moving the long ones' down the list.
    for (int i = 0; i < 6; ++i) {
        // The X tweens of clips 0, 2 and 4 last 3 ticks, the others 30. After the 5 ticks below
        // the list has lost entries from between those that go on.
        s.tweenTo(*clips[i], Prop::X, 100 + i, i % 2 == 0 ? 0.1 : 1, Ease::Linear);
        s.tweenTo(*clips[i], Prop::Y, 50, 1, Ease::Linear);
    }
    h.ticks(5);
    int chained = 0;
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    // The steps all act within one tick, on a list that already has gaps, so each has to find the
    // right clip and property after the ones before it have rearranged things.
    const std::vector<Step> steps{
        {"the short ones ended", [] {}},
        {"clip 1's X taken over", [&] { s.tweenTo(*clips[1], Prop::X, -40, 0.1, Ease::Linear); }},
        {"clip 3 stopped", [&] { s.stopTweens(*clips[3]); }},
        {"clip 5 gone", [&] { clips[5]->remove(); }},
        {"clip 0 started again from its end, chaining another", [&] {
             // The call on completion starts a tween on the very clip and property that just
             // ended, which changes the list of tweens while it is being gone through.
             s.tweenTo(*clips[0], Prop::X, 0, 0.1, Ease::Linear, [&] {
                 ++chained;
                 s.tweenTo(*clips[0], Prop::X, 7, 0.1, Ease::Linear);
             });
         }},
    };
    for (const Step& step : steps) step.act();
    EXPECT_TRUE(s.isTweening(*clips[1], Prop::X));
    EXPECT_FALSE(s.isTweening(*clips[2], Prop::X)) << "ended";
    EXPECT_TRUE(s.isTweening(*clips[2], Prop::Y));
    EXPECT_FALSE(s.isTweening(*clips[3], Prop::X));
    EXPECT_FALSE(s.isTweening(*clips[3], Prop::Y));
    // Stopped 5 ticks into 30, so both values lie about a sixth of the way along. The clip has to
    // stay there, neither jumping to the target nor going back.
    const double stoppedX = clips[3]->x(), stoppedY = clips[3]->y();
    // Longer than the 25 ticks that the one-second tweens have left, and than the two chained ones
    // of 3 ticks each.
    h.ticks(40);
    EXPECT_DOUBLE_EQ(clips[1]->x(), -40) << "the take-over wins over the tween it replaced";
    EXPECT_DOUBLE_EQ(clips[2]->x(), 102);
    EXPECT_DOUBLE_EQ(clips[3]->x(), stoppedX) << "a stopped clip stays where it was";
    EXPECT_DOUBLE_EQ(clips[3]->y(), stoppedY);
    EXPECT_DOUBLE_EQ(clips[4]->x(), 104);
    // Clip 3 was stopped short of its target, and clip 5 has been removed and its pointer must not
    // be followed.
    for (int i : {0, 1, 2, 4}) EXPECT_DOUBLE_EQ(clips[i]->y(), 50) << i;
    EXPECT_EQ(chained, 1);
    EXPECT_DOUBLE_EQ(clips[0]->x(), 7) << "a tween started from a finished one's call runs";
    for (int i : {0, 1, 2, 4}) EXPECT_FALSE(s.isTweening(*clips[i], Prop::X)) << i;
}

TEST_F(Runtime, WhatIsDrawnWhileItsScaleMovesSaysSoAndIsDrawnAgainOnceItRests) {
    Clip& root = h.start("Box");
    Clip& popup = root.addChild(h.stage().build("Box"));
    Clip& inside = popup.addChild(h.stage().build("Box"));
    Clip& beside = root.addChild(h.stage().build("Box"));
    Stage& s = h.stage();
    // One step of the loop a running program would make. The number it returns goes up just when a
    // picture was presented, so an unchanged number means that nothing was drawn.
    auto frame = [&] {
        s.tick();
        s.draw();
        return h.renderer().presented();
    };
    // Finds a clip's draw item by its place and its horizontal scale, since items are not looked
    // up by clip here. Exact comparison works because both sides come from the same transform.
    auto scaling = [&](const Clip& c) {
        for (const DrawItem& item : s.drawList(root))
            if (item.graphic != nullptr && item.world.tx == c.worldTransform().tx && item.world.a == c.worldTransform().a)
                return item.scaling;
        ADD_FAILURE() << "not drawn";
        return false;
    };
    // The three get different places so that the lookup above can tell them apart. At a scale of
    // 2, what the popup holds at 50 lies at 200 + 2 * 50 = 300.
    popup.setX(200);
    inside.setX(50);
    beside.setX(-200);
    frame();
    s.tweenTo(popup, Prop::ScaleX, 2, 0.1, Ease::Linear);  // 3 ticks
    for (int i = 1; i <= 3; ++i) {
        frame();
        EXPECT_TRUE(scaling(popup)) << "tick " << i;
        EXPECT_TRUE(scaling(inside)) << "what it holds scales with it, tick " << i;
        EXPECT_FALSE(scaling(beside)) << "tick " << i;
    }
    // A breath in held steps: a new scale every third tick, nothing to draw again between them.
    for (int step = 1; step <= 4; ++step)
        for (int t = 0; t < 3; ++t) {
            if (t == 0) popup.setScaleX(2 + 0.01 * step);
            // Taken before the tick, so that the comparison covers what this one frame changed. On
            // the two held ticks of a step that must be nothing, although the item is still marked
            // as scaling.
            const std::vector<DrawnItem> before = snapshot(s.drawList(root));
            frame();
            EXPECT_TRUE(scaling(popup)) << "step " << step << ", held " << t << " ticks";
            if (t > 0) EXPECT_TRUE(changedAreas(before, s.drawList(root)).empty()) << "step " << step << ", held " << t;
        }
    // The last step has already been held for ticks 0 to 2, so the count goes on from 3. The last
    // pass is kScalingHeldTicks - 2, and the frame after the loop is the one on which the mark
    // goes away.
    for (long t = 3; t + 1 < Clip::kScalingHeldTicks; ++t) {
        frame();
        EXPECT_TRUE(scaling(popup)) << "held " << t << " ticks";
    }
    frame();
    EXPECT_FALSE(scaling(popup)) << "drawn again at rest once the scale has held";
    EXPECT_FALSE(scaling(inside));
    const int presented = h.renderer().presented();
    // Going back to rest costs one more drawing. After that, a tick with no change presents
    // nothing.
    EXPECT_EQ(frame(), presented) << "and then left alone";
    // One change after a rest is not a movement: it is drawn on the next frame without the scaling
    // mark, unlike the repeated steps above.
    popup.setScaleY(1.5);  // as a tap would, between ticks
    EXPECT_EQ(frame(), presented + 1);
    EXPECT_FALSE(scaling(popup)) << "a scale set once is drawn at its own size at once";
}

TEST_F(Runtime, TheAreasAFrameChangesAreWhereThingsWereAndAreNowAndNoMore) {
    Clip& root = h.start("Box");  // 100 x 100 about its centre, at the origin
    Clip& a = root.addChild(h.stage().build("Box"));
    Clip& b = root.addChild(h.stage().build("Box"));
    Clip& c = root.addChild(h.stage().build("Box"));
    a.setPosition(300, 300);
    b.setPosition(600, 300);
    c.setPosition(300, 700);
    Clip& canvas = root.addChild(h.stage().buildEmpty());
    canvas.setPosition(500, 900);
    PaintSurface paint(canvas, Rect{0, 0, 200, 100}, 2);
    // Boxes are 100 on a side about their position, so the one at (300, 300) covers 250 to 350
    // both ways.
    const Rect aBox{250, 250, 350, 350}, bBox{550, 250, 650, 350}, cBox{250, 650, 350, 750};
    std::unique_ptr<Clip> extra;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<Rect> expected;
    };
    // The cases build on each other. A clip that moved gives its old area and then its new one; a
    // fade gives the same area twice, because the item was there before and is there after;
    // hiding, showing and removing give one. The stroke is placed by the canvas at (500, 900) and
    // grown by half a unit on each side. Areas off the screen are still reported here, as cutting
    // to the screen belongs to mergeAreas().
    const std::vector<Case> cases{
        {"nothing", [] {}, {}},
        {"moved", [&] { a.setX(320); }, {aBox, Rect{270, 250, 370, 350}}},
        {"faded", [&] { b.setAlpha(0.5); }, {bBox, bBox}},
        {"hidden", [&] { c.hide(); }, {cBox}},
        {"shown again", [&] { c.show(); }, {cBox}},
        {"gone", [&] { b.remove(); }, {bBox}},
        {"a stroke on the paint: the part it touched",
         [&] { paint.fillRect(Rect{10, 10, 20, 30}, Paint{0xFF0000, 1}); }, {Rect{509.5, 909.5, 520.5, 930.5}}},
        {"a change off the screen", [&] { a.setY(-500); }, {Rect{270, 250, 370, 350}, Rect{270, -550, 370, -450}}},
    };
    std::vector<DrawnItem> before = snapshot(h.stage().drawList(root));
    for (const Case& step : cases) {
        step.change();
        // Frees the removed clip before the comparison, so the snapshot from the step before has
        // to stand by itself, without the clip it was taken from.
        h.stage().freeRemoved();
        const std::vector<DrawItem> now = h.stage().drawList(root);
        std::vector<Rect> got = changedAreas(before, now);
        // Replaced after the comparison, so that each case is measured against the one before it
        // and not against the start.
        before = snapshot(now);
        ASSERT_EQ(got.size(), step.expected.size()) << step.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x0, step.expected[i].x0, 1e-9) << step.what << " " << i;
            EXPECT_NEAR(got[i].y0, step.expected[i].y0, 1e-9) << step.what << " " << i;
            EXPECT_NEAR(got[i].x1, step.expected[i].x1, 1e-9) << step.what << " " << i;
            EXPECT_NEAR(got[i].y1, step.expected[i].y1, 1e-9) << step.what << " " << i;
        }
    }
}

TEST_F(Runtime, ChangedAreasMergeIntoAFewWholePixelRegionsOnTheScreen) {
    const Point screen{800, 1280};
    struct Case {
        const char* what;
        std::vector<Rect> areas;
        std::vector<Rect> expected;
    };
    // Edges go outwards to whole pixels and then one further, so soft edges are covered: 10.5
    // becomes 10 and then 9, 30.7 becomes 31 and then 32. Cutting to the 800 x 1280 screen comes
    // on top of that, and an area with nothing left is dropped.
    const std::vector<Case> cases{
        {"one, to whole pixels with one to spare", {Rect{10.5, 20.2, 30.7, 40}}, {Rect{9, 19, 32, 41}}},
        {"overlapping ones become one", {Rect{10, 10, 50, 50}, Rect{20, 20, 60, 60}}, {Rect{9, 9, 61, 61}}},
        {"far apart ones stay apart", {Rect{10, 10, 20, 20}, Rect{500, 900, 520, 920}},
         {Rect{9, 9, 21, 21}, Rect{499, 899, 521, 921}}},
        {"cut to the screen", {Rect{-100, -100, 10, 10}, Rect{790, 1270, 900, 1300}}, {Rect{0, 0, 11, 11}, Rect{789, 1269, 800, 1280}}},
        {"wholly off it", {Rect{-100, -100, -10, -10}}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Rect> got = mergeAreas(c.areas, screen);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x0, c.expected[i].x0) << c.what;
            EXPECT_EQ(got[i].y0, c.expected[i].y0) << c.what;
            EXPECT_EQ(got[i].x1, c.expected[i].x1) << c.what;
            EXPECT_EQ(got[i].y1, c.expected[i].y1) << c.what;
        }
    }
    // Many small ones, scattered: a few regions that hold them all.
    std::vector<Rect> scattered;
    // Forty boxes of 8 x 8, stepping 19 across and 37 down, the latter wrapping at 1200. They all
    // lie within the screen, so none is cut and each must be wholly inside one of the regions.
    for (int i = 0; i < 40; ++i) scattered.push_back(Rect{i * 19.0, (i * 37) % 1200 * 1.0, i * 19.0 + 8, (i * 37) % 1200 + 8.0});
    // The last argument limits the number of regions. Keeping to it means joining boxes that do
    // not touch, which may cover more than is needed but must not lose any.
    const std::vector<Rect> few = mergeAreas(scattered, screen, 6);
    EXPECT_LE(few.size(), 6u);
    for (const Rect& r : scattered)
        EXPECT_TRUE(std::any_of(few.begin(), few.end(), [&](const Rect& f) {
            return f.x0 <= r.x0 && f.y0 <= r.y0 && f.x1 >= r.x1 && f.y1 >= r.y1;
        }));
}

TEST_F(Runtime, SwipeDirectionsGoToWhereTheyBeganAndItsHolders) {
    struct Case {
        int dx, dy;
    };
    const Case cases[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}};
    for (const Case& c : cases) {
        Harness local{runtimeOptions()};
        Clip& screen = local.start("Screen");
        std::vector<std::string> got;
        // `current` is the clip whose handler is running, so the same function records "cat_1" and
        // then "panel" as the swipe goes up.
        auto record = [&](PointerEvent& e) {
            got.push_back(e.current->name() + " " + std::to_string(e.swipeX) + "," + std::to_string(e.swipeY));
        };
        screen.need("panel/cat_1").on(PointerKind::Swipe, screen, record);
        screen.need("panel").on(PointerKind::Swipe, screen, record);
        screen.need("panel/cat_2").on(PointerKind::Swipe, screen, record);
        local.swipe("panel/cat_1", c.dx, c.dy);
        const std::string dir = std::to_string(c.dx) + "," + std::to_string(c.dy);
        // The clip where the swipe began hears it first, then the one that holds it. The sibling
        // cat_2 is bound as well, yet it hears nothing.
        EXPECT_EQ(got, (std::vector<std::string>{"cat_1 " + dir, "panel " + dir}));
    }
}

TEST_F(Runtime, ASwipeTakesThePlaceOfTheTapWhereItBegan) {
    Clip& screen = h.start("Screen");
    int taps = 0, swipes = 0;
    screen.need("panel/cat_1").on(PointerKind::Tap, screen, [&](PointerEvent&) { ++taps; });
    screen.need("panel").on(PointerKind::Swipe, screen, [&](PointerEvent&) { ++swipes; });
    // A flick that ends back on the control it began on still only scrolls.
    screen.need("panel/cat_1").setScaleY(4);
    const Point at = h.driver().centreOf("panel/cat_1");
    h.driver().pressAt(at);
    h.driver().moveAt({at.x, at.y - 200});
    h.driver().releaseAt({at.x, at.y - 90});
    ASSERT_TRUE(screen.need("panel/cat_1").bounds().contains(h.driver().toScreen({at.x, at.y - 90})))
        << "the fixture's button must reach under the lifted finger";
    EXPECT_EQ(swipes, 1);
    EXPECT_EQ(taps, 0);
    // An ordinary tap on the same button still counts: the swipe took the place of its own tap and
    // no later one.
    h.tap("panel/cat_1");
    EXPECT_EQ(taps, 1);
}

TEST_F(Runtime, OnlyATouchingPointerIsOverAnything) {
    Clip& screen = h.start("Screen");
    std::vector<std::string> over;
    for (const char* path : {"panel/cat_1", "panel/cat_2"})
        screen.need(path).on(PointerKind::Over, screen, [&over, path](PointerEvent&) { over.emplace_back(path); });
    // A mouse with no button held passes over both and opens nothing.
    h.driver().move("panel/cat_1");
    h.driver().move("panel/cat_2");
    EXPECT_TRUE(over.empty());
    // A finger that touches one and slides onto the other is over each in turn; lifted, it is over
    // nothing, so touching the same control again counts anew.
    h.driver().press("panel/cat_1");
    h.driver().move("panel/cat_2");
    h.driver().release("panel/cat_2");
    h.driver().press("panel/cat_2");
    EXPECT_EQ(over, (std::vector<std::string>{"panel/cat_1", "panel/cat_2", "panel/cat_2"}));
}

TEST_F(Runtime, AMaskedClipTakesTouchesOnlyInsideItsMask) {
    Clip& screen = h.start("Screen");
    Clip& panel = screen.need("panel");
    int pressed = 0;
    screen.need("panel/cat_1").on(PointerKind::Press, screen, [&](PointerEvent&) { ++pressed; });
    // A window over cat_2 alone: cat_1, outside it, is cut away and cannot be touched.
    Clip& window = screen.addChild(h.stage().build("Box"));
    // Measured in the screen's units because the window is a child of the screen, while cat_2 sits
    // inside the panel.
    const Rect cat2 = screen.need("panel/cat_2").boundsIn(&screen);
    window.setPosition(cat2.centre().x, cat2.centre().y);
    panel.setMask(&window);
    EXPECT_EQ(h.driver().aim("panel/cat_1").why, "panel/cat_1 lies outside what panel shows");
    // Sent straight to the stage, so the touch is made although the driver has just reported that
    // the button cannot be reached.
    h.stage().pointerDown(h.driver().centreOf("panel/cat_1"));  // a finger there all the same
    EXPECT_EQ(pressed, 0);
    // With the mask taken off, the same button takes the press, so it was the mask that kept it
    // away before.
    panel.setMask(nullptr);
    h.driver().press("panel/cat_1");
    EXPECT_EQ(pressed, 1);
}

TEST_F(Runtime, SlowOrShortDragIsNoSwipe) {
    Clip& screen = h.start("Screen");
    int swipes = 0;
    screen.need("panel").on(PointerKind::Swipe, screen, [&](PointerEvent&) { ++swipes; });
    const Point at = h.driver().centreOf("panel/cat_1");
    h.driver().pressAt(at);
    h.driver().releaseAt({at.x + 40, at.y});  // too short
    h.driver().pressAt(at);
    // Two seconds at 30 ticks a second. The distance that follows is ample for a swipe, so the
    // time is what rules it out.
    h.ticks(60);
    h.driver().releaseAt({at.x + 300, at.y});  // too slow
    EXPECT_EQ(swipes, 0);
}

TEST_F(Runtime, PressGoesToTheTopmostVisibleClipAndTapNeedsTheSameControl) {
    Clip& screen = h.start("Screen");
    std::vector<std::string> got;
    for (const char* path : {"panel/cat_1", "panel/cat_2", "panel/backing", "cover"}) {
        Clip& c = screen.need(path);
        c.on(PointerKind::Press, screen, [&got, path](PointerEvent&) { got.push_back(std::string("press ") + path); });
        c.on(PointerKind::Tap, screen, [&got, path](PointerEvent&) { got.push_back(std::string("tap ") + path); });
    }
    // The hidden cover lies over cat_1's box but takes nothing.
    screen.need("cover").setPosition(300, 640);
    h.tap("panel/cat_1");
    EXPECT_EQ(got, (std::vector<std::string>{"press panel/cat_1", "tap panel/cat_1"}));
    got.clear();
    // Press on cat_1, release on cat_2: a tap for neither, nor for the panel holding both.
    int panelTaps = 0;
    // Bound after the first tap, so that tap is not in the count. A count of its own keeps the
    // panel out of the list, which names just the four clips above.
    screen.need("panel").on(PointerKind::Tap, screen, [&](PointerEvent&) { ++panelTaps; });
    h.driver().press("panel/cat_1");
    h.driver().release("panel/cat_2");
    EXPECT_EQ(got, (std::vector<std::string>{"press panel/cat_1"}));
    EXPECT_EQ(panelTaps, 0);
    // A tap on its backing goes to the backing and on up to the panel that holds it.
    got.clear();
    h.driver().pressAt({400, 800});  // away from the buttons
    // A finger that shifts by 10 and 20 between press and lift still makes a tap, as the move is
    // too short for a swipe and ends on the same clip.
    h.driver().releaseAt({410, 820});
    EXPECT_EQ(got, (std::vector<std::string>{"press panel/backing", "tap panel/backing"}));
    EXPECT_EQ(panelTaps, 1);
    // Once shown, the cover is on top.
    got.clear();
    screen.need("cover").show();
    h.driver().pressAt({300, 640});
    EXPECT_EQ(got, (std::vector<std::string>{"press cover"}));
}

// Scripted runs ask where a finger would land before they press: the answer is the clip a real press reaches.
TEST_F(Runtime, WhereAFingerWouldLandIsWhereAPressLands) {
    Clip& screen = h.start("Screen");
    Clip* pressed = nullptr;
    // `target` is the deepest clip hit, whichever clip the handler is bound to, and that is what
    // clipAt() has to agree with.
    h.stage().onPointer(PointerKind::Press, screen, [&](PointerEvent& e) { pressed = e.target; });
    Clip& cover = screen.need("cover");
    cover.setPosition(300, 640);
    const Point spot = h.driver().toScreen({300, 640});
    // Each setup adds to the ones before it: the cover is still shown when it is made untouchable,
    // and still untouchable when the panel is hidden.
    const struct {
        const char* setUp;
        std::function<void()> apply;
        const char* lands;
    } cases[] = {
        {"the cover hidden", [] {}, "panel/cat_1"},
        {"the cover shown", [&] { cover.show(); }, "cover"},
        {"the cover untouchable", [&] { cover.setTouchable(false); }, "panel/cat_1"},
        {"the panel hidden", [&] { screen.need("panel").hide(); }, "nothing"},
    };
    // The deepest clip hit is a piece of artwork: it lands on a control when the control holds it.
    auto holder = [&screen](Clip* hit) -> std::string {
        while (hit != nullptr && hit->parent() != &screen && hit->parent() != &screen.need("panel")) hit = hit->parent();
        return hit == nullptr ? "nothing" : hit->parent() == &screen ? hit->name() : "panel/" + hit->name();
    };
    for (const auto& c : cases) {
        c.apply();
        Clip* lands = h.stage().clipAt(spot);
        EXPECT_EQ(holder(lands), c.lands) << c.setUp;
        // Set to something else before the press, so that a press no handler heard of cannot pass
        // with the clip left over from the case before.
        pressed = &screen;
        h.stage().pointerDown(spot);
        // Ends the touch, so that the next case begins with a fresh press.
        h.stage().pointerUp(spot);
        EXPECT_EQ(pressed, lands) << c.setUp;
    }
}

TEST_F(Runtime, PointerPositionInCanvasUnitsAndInAClip) {
    HarnessOptions o = runtimeOptions();
    o.screen = {400, 640};  // half the canvas
    Harness small{o};
    Clip& screen = small.start("Screen");
    Point canvas, local;
    screen.need("panel").on(PointerKind::Press, screen, [&](PointerEvent& e) {
        canvas = e.canvas();
        local = e.local(screen.need("panel"));
    });
    // Half size, to match a screen half as large as the canvas. The press at (420, 650) lands at
    // (210, 325) on that screen; canvas() turns it back into (420, 650), and within the panel,
    // which sits at (400, 640), it is (20, 10).
    screen.setScaleX(0.5);
    screen.setScaleY(0.5);
    small.driver().pressAt({420, 650});
    EXPECT_NEAR(canvas.x, 420, 1e-9);
    EXPECT_NEAR(canvas.y, 650, 1e-9);
    EXPECT_NEAR(local.x, 20, 1e-9);
    EXPECT_NEAR(local.y, 10, 1e-9);
}

TEST_F(Runtime, OverlapOfTransformedClips) {
    Clip& screen = h.start("Screen");
    Clip& a = screen.need("panel/cat_1");  // a 100 x 100 box centred at (300, 640)
    Clip& zone = screen.need("zone");      // fully transparent, but it counts
    struct Case {
        double x, y, scale, rotation;
        bool overlaps;
    };
    // Both boxes are 100 on a side and cat_1 ends at x = 350. At 420 the zone begins at 370; grown
    // by half it begins at 345 and overlaps. Turned by 45 degrees it reaches 70.7 from its centre,
    // so from 405 it gets to 334.3 and overlaps, but from 425 only to 354.3. A test of
    // untransformed boxes would get the third and fourth cases wrong.
    const Case cases[] = {
        {300, 640, 1, 0, true},
        {420, 640, 1, 0, false},   // 20 apart
        {420, 640, 1.5, 0, true},  // grown into it
        {405, 640, 1, 45, true},   // the rotated corner reaches over
        {425, 640, 1, 45, false},
    };
    for (const Case& c : cases) {
        zone.setPosition(c.x, c.y);
        zone.setScaleX(c.scale);
        zone.setScaleY(c.scale);
        zone.setRotation(c.rotation);
        EXPECT_EQ(zone.overlaps(a), c.overlaps) << c.x << " scale " << c.scale << " rot " << c.rotation;
    }
    zone.setPosition(300, 640);
    zone.hide();
    EXPECT_FALSE(zone.overlaps(a)) << "a hidden clip counts in no overlap";
}

TEST_F(Runtime, NumberedFamiliesGiveTheirNumber) {
    Clip& screen = h.start("Screen");
    // The number comes from the end of the name, after the underscore. A name without one gives
    // -1, which no numbered name here uses.
    EXPECT_EQ(screen.need("panel/cat_2").nameNumber(), 2);
    EXPECT_EQ(screen.need("panel").nameNumber(), -1);
}

TEST(CanvasFit, FitsWholeAndCentredOrStretchesEachAxis) {
    struct Case {
        CanvasRule rule;
        Point screen;
        double sx, sy, left, top;
    };
    // The canvas is 800 x 1280. For 390 x 844 the ratios are 0.4875 and about 0.66; the smaller
    // makes the picture 624 high, and half of the 220 left over is 110. When stretched, 1280 x 800
    // counts as 800 x 1280, because the shorter side is taken as the width.
    const Case cases[] = {
        // Fitted: one scale, the smaller; centred on whole pixels.
        {CanvasRule::Fit, {800, 1280}, 1, 1, 0, 0},
        {CanvasRule::Fit, {450, 720}, 0.5625, 0.5625, 0, 0},
        {CanvasRule::Fit, {390, 844}, 0.4875, 0.4875, 0, 110},  // a tall phone: room above and below
        {CanvasRule::Fit, {768, 1024}, 0.8, 0.8, 64, 0},        // a tablet: room beside
        {CanvasRule::Fit, {1024, 600}, 0.46875, 0.46875, 325, 0},
        {CanvasRule::Fit, {1920, 1080}, 0.84375, 0.84375, 623, 0},  // 622.5 rounds away from zero
        // Stretched: the shorter side is the width, each axis on its own, at the top-left.
        {CanvasRule::Stretch, {800, 1280}, 1, 1, 0, 0},
        {CanvasRule::Stretch, {450, 720}, 0.5625, 0.5625, 0, 0},
        {CanvasRule::Stretch, {1280, 800}, 1, 1, 0, 0},
        {CanvasRule::Stretch, {960, 1280}, 1.2, 1, 0, 0},
        {CanvasRule::Stretch, {1080, 1920}, 1.35, 1.5, 0, 0},
    };
    for (const Case& c : cases) {
        const CanvasFit f = fitCanvas(c.screen, c.rule);
        const std::string at = std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)) +
                               (c.rule == CanvasRule::Fit ? " fitted" : " stretched");
        EXPECT_DOUBLE_EQ(f.scale.x, c.sx) << at;
        EXPECT_DOUBLE_EQ(f.scale.y, c.sy) << at;
        EXPECT_DOUBLE_EQ(f.offset.x, c.left) << at;
        EXPECT_DOUBLE_EQ(f.offset.y, c.top) << at;
        // Goes to the screen and back through the same scale and offset. The far corner is used
        // because an error in either scale is largest there, while the origin would show an offset
        // error alone.
        const Point corner = f.toCanvas(f.toScreen({800, 1280}));
        EXPECT_NEAR(corner.x, 800, 1e-9) << at << ": a touch comes back where it was drawn";
        EXPECT_NEAR(corner.y, 1280, 1e-9) << at;
    }
}

TEST_F(Runtime, KeysAndFocusReachTheirHandlers) {
    // Records keys and focus changes in one list, so the order between the two kinds of event is
    // checked as well.
    struct Listener : Clip {
        using Clip::Clip;
        std::vector<std::string> got;
        void down(KeyEvent& e) {
            got.push_back(e.back ? "back down" : "down");
            // Marks the back key as dealt with, which is what makes keyDown() return true to its
            // caller. The other key is heard too but left unmarked, so it returns false.
            if (e.back) e.preventDefault();
        }
        void focus(bool gained) { got.push_back(gained ? "gained" : "lost"); }
    };
    Clip& root = h.start("Box");
    auto& l = static_cast<Listener&>(root.addChild(std::make_unique<Listener>(ClipInit{h.stage()})));
    h.stage().onKeyDown(&l, &Listener::down);
    h.stage().onFocus(&l, &Listener::focus);
    EXPECT_TRUE(h.stage().keyDown(4, true));
    EXPECT_FALSE(h.stage().keyDown(65, false));
    h.stage().focusChanged(false);
    h.stage().focusChanged(true);
    EXPECT_EQ(l.got, (std::vector<std::string>{"back down", "down", "lost", "gained"}));
    l.remove();
    EXPECT_FALSE(h.stage().keyDown(4, true)) << "the handler went with its clip";
}

TEST(WebAddresses, OnlyHttpAndHttpsAreDownloaded) {
    // The scheme is matched whatever its case, and a port number is accepted.
    for (const char* url : {"https://example.org/a.png", "Https://example.org/a.png", "http://127.0.0.1:8765/x"})
        EXPECT_TRUE(isWebAddress(url)) << url;
    // Refused are other schemes, addresses with a space or line break in them, and a scheme with
    // no host after it. The empty string is refused like the rest.
    for (const char* url : {"market://details?id=x", "file:///etc/passwd", "https://a.org/ x", "https://a.org/\nx", "http:", "http://", ""})
        EXPECT_FALSE(isWebAddress(url)) << url;
}

}  // namespace
}  // namespace brindova::testing

namespace brindova::testing {
namespace {

TEST_F(Runtime, AButtonShowsDownWhilePressedAndUpWhenTheFingerLifts) {
    Clip& screen = h.start("Screen");
    Clip& push = screen.need("push");
    EXPECT_EQ(push.currentLabel(), "up");
    h.driver().press("push");
    EXPECT_EQ(push.currentLabel(), "down");
    // The button goes back up although the finger is no longer on it. If it waited for a release
    // over itself, sliding off would leave it stuck down.
    h.driver().releaseAt({700, 1200});  // lifted somewhere else
    EXPECT_EQ(push.currentLabel(), "up");
    h.driver().press("panel/cat_1");  // not a button: nothing changes frame
    h.driver().release("panel/cat_1");
    EXPECT_EQ(screen.need("panel/cat_1").currentFrame(), 1);
}

}  // namespace
}  // namespace brindova::testing

namespace brindova::testing {
namespace {

// Keeps the position of each move in canvas units. Its member function is bound twice below and
// must still be called once per move.
struct Dragger : Clip {
    using Clip::Clip;
    std::vector<Point> moves;
    void onMove(PointerEvent& e) { moves.push_back(e.canvas()); }
};

TEST_F(Runtime, MovesAnywhereReachTheScreenAndACursorTakesNoTouch) {
    Clip& screen = h.start("Screen");
    auto& d = static_cast<Dragger&>(screen.addChild(std::make_unique<Dragger>(ClipInit{h.stage()})));
    h.stage().onPointer(PointerKind::Move, &d, &Dragger::onMove);
    h.stage().onPointer(PointerKind::Move, &d, &Dragger::onMove);
    h.driver().moveAt({10, 20});  // over nothing at all
    EXPECT_EQ(d.moves.size(), 1U);
    EXPECT_DOUBLE_EQ(d.moves[0].y, 20);

    // A cursor lying under the finger lets the touch through to what is below.
    Clip& cursor = screen.need("zone");
    // Puts the zone right over cat_1. It takes the first press, and after setTouchable(false) the
    // same press reaches the button below it.
    cursor.setPosition(300, 640);
    int pressed = 0;
    screen.need("panel/cat_1").on(PointerKind::Press, screen, [&](PointerEvent&) { ++pressed; });
    h.driver().pressAt({300, 640});
    EXPECT_EQ(pressed, 0) << "the zone is on top";
    cursor.setTouchable(false);
    h.driver().pressAt({300, 640});
    EXPECT_EQ(pressed, 1);
}

TEST_F(Runtime, BringingAChildToTheFrontStacksItOverItsSiblings) {
    Clip& screen = h.start("Screen");
    Clip& panel = screen.need("panel");
    Clip& first = panel.need("cat_1");
    // Places it at (500, 640) on the canvas, the panel being at (400, 640). That is where cat_2
    // lies, so one point tests which of the two is on top.
    first.setPosition(100, 0);  // under cat_2
    h.driver().pressAt({500, 640});
    int firstPressed = 0;
    first.on(PointerKind::Press, screen, [&](PointerEvent&) { ++firstPressed; });
    h.driver().pressAt({500, 640});
    EXPECT_EQ(firstPressed, 0);
    panel.bringToFront(first);
    // The last child is the topmost, so coming to the front means moving to the end of the list.
    EXPECT_EQ(panel.children().back().get(), &first);
    h.driver().pressAt({500, 640});
    EXPECT_EQ(firstPressed, 1);
    // A tick lets the timeline look over its children again. It must still know the restacked one
    // as its own and neither drop it nor build another.
    h.stage().tick();
    EXPECT_EQ(panel.child("cat_1"), &first) << "the timeline still keeps it";
}

}  // namespace
}  // namespace brindova::testing

namespace brindova::testing {
namespace {

TEST_F(Runtime, AChildsFirstScriptMayMoveOrGrowWhatHoldsIt) {
    // Sent on to frame 3 while frame 2 is being entered: frame 2's script does not run after it.
    Clip& parent = h.start("Parent");
    parent.stop();
    std::vector<std::string> order;
    parent.addFrameScript(2, [&] { order.push_back("script 2"); });
    parent.addFrameScript(3, [&] { order.push_back("script 3"); });
    // Entering frame 2 builds a child whose first script sends the parent on to 3. The outer call
    // must notice that the clip has moved meanwhile, or it would run script 2 late, on the wrong
    // frame.
    parent.gotoAndStop(2);
    EXPECT_EQ(order, std::vector<std::string>{"script 3"});
    EXPECT_EQ(parent.currentFrame(), 3);

    // Siblings added while the first scripts run.
    Harness other{runtimeOptions()};
    Clip& host = other.start("Host");
    // The list of children grows by 128 while their first scripts are being run. Code going
    // through it must not hold on to a position or reference that growth could make invalid.
    EXPECT_EQ(host.children().size(), 2U + 128U);
}

TEST_F(Runtime, AClassThatStartsOnAnotherFrameStillFinishesItsChildren) {
    Clip& root = h.start("StartsOnTwo");
    // The parent leaves its first frame while it is still being set up. The child's own first
    // script has to run all the same, or the child would be left playing.
    Clip& kid = root.need("kid");
    EXPECT_FALSE(kid.isPlaying()) << "the child's own first frame stopped it";
    h.ticks(2);
    EXPECT_EQ(kid.currentFrame(), 1);
}

TEST_F(Runtime, AChildRemovedByCodeStaysGoneUntilItsLayersNextKeyframe) {
    Clip& anim = h.start("Anim");
    // The timeline would normally keep this child, so the removal has to be remembered. Otherwise
    // the next frame change would find it absent and build it again.
    anim.need("pimple").remove();
    h.ticks(5);  // round the whole timeline: frame 1 is its keyframe again
    EXPECT_EQ(anim.child("pimple"), nullptr);
    anim.gotoAndStop(1);
    EXPECT_EQ(anim.child("pimple"), nullptr) << "the timeline did not move to a new keyframe";

    // Frames 1 and 3 of Timeline are two keyframes of `stay`.
    Clip& timeline = h.start("Timeline");
    timeline.stop();
    timeline.need("stay").remove();
    // Still within the span of the keyframe on which the child was removed, so it stays away.
    // Frame 3 starts a new span and brings a new clip, which is why that check asks for any clip
    // and not for the same one.
    timeline.gotoAndStop(2);
    EXPECT_EQ(timeline.child("stay"), nullptr);
    timeline.gotoAndStop(3);
    EXPECT_NE(timeline.child("stay"), nullptr) << "back at the layer's next keyframe";
}

TEST_F(Runtime, CallsOfAnOwnerRemovedEarlierInTheSameTickDoNotRun) {
    Clip& screen = h.start("Screen");
    Clip& panel = screen.need("panel");
    Clip& zone = screen.need("zone");
    int ran = 0;
    // Both delays fall due on the third tick, and the first removes the owner of the second.
    // Whether an owner is still there has to be asked just before its call, not once when the due
    // calls are gathered.
    h.stage().delay(&screen, 0.1, [&] { panel.remove(); });
    h.stage().delay(&panel, 0.1, [&] { ++ran; });
    // The same for tweens: both end on one tick, and the completion of the first removes the clip
    // whose completion comes next.
    h.stage().tweenTo(zone, Prop::X, 10, 0.1, Ease::Linear, [&] { screen.need("cover").remove(); });
    h.stage().tweenTo(screen.need("cover"), Prop::X, 10, 0.1, Ease::Linear, [&] { ++ran; });
    h.ticks(5);
    EXPECT_EQ(ran, 0);
}

TEST_F(Runtime, ANewOwnerBindsAfreshWhereAnOldOneWasBound) {
    Clip& screen = h.start("Screen");
    Clip& button = screen.need("panel/cat_1");
    // Owners made and removed in turn; the allocator is free to put each where the last one was.
    for (int i = 0; i < 4; ++i) {
        auto& counter = static_cast<Counter&>(screen.addChild(std::make_unique<Counter>(ClipInit{h.stage()})));
        // Bindings are told apart by owner and function. If one of a dead owner were left behind,
        // a new owner at the same address would look bound already, and its tap would not be
        // counted.
        button.on(PointerKind::Tap, &counter, &Counter::onTap);
        h.tap("panel/cat_1");
        EXPECT_EQ(counter.taps, 1) << "owner " << i;
        counter.remove();
        // Lets the stage free the removed clip, so that its memory can be used again for the next
        // owner.
        h.ticks(1);
    }
}

}  // namespace
}  // namespace brindova::testing

/*
 * Checks the scrolling item columns of the levels. A column's holder rests at y 75, goes down the
 * list by a fixed step per arrow press or swipe and is held at a lower bound, while steps counts
 * the moves and decides which arrows show. OpenPanel enters a level and brings one column to a
 * known place; the tests then move it, let game time run so that the move can finish, and compare
 * the holder's y, steps and arrows. Reading y without that wait gives a position partway through
 * the move.
 */
#include <gtest/gtest.h>

#include "components/scroll_panel.h"
#include "game_harness.h"

namespace brindova::testing {
namespace {

// Where each column is seen, by its class.
struct PanelPlace {
    const char* className;
    const char* level;
    const char* instance;
};
// The order matters: the idle clock test takes entries 0, 6 and 15 by index, to have one column
// each from Makeup, Dressup and Wedding.
constexpr PanelPlace kPlaces[] = {
    {"i8nterfataruj_459", "Makeup", "mcPanelRuj"},
    {"interfatablush_411", "Makeup", "mcPanelBlush"},
    {"interfataculoripleoape_423", "Makeup", "mcPanelFard"},
    {"interfataspranceneculori_401", "Makeup", "mcPanelCuloriSparence"},
    {"interftaarimelculori_440", "Makeup", "mcPanelCuloriRiemel"},
    {"interfacebottom_650", "Dressup", "mcPanelBottom"},
    {"interfacetop_673", "Dressup", "mcPanelTop"},
    {"interfatabuchetdeflori_595", "Dressup", "mcPanelBuchet"},
    {"interfatacoliere_612", "Dressup", "mcPanelColier"},
    {"interfatafreze_636", "Dressup", "mcPanelHair"},
    {"interfatamanusi_602", "Dressup", "mcPanelManusi"},
    {"interfatatiara_626", "Dressup", "mcPanelTiara"},
    {"interfatapantaloni_800", "Wedding", "mcPanelPants"},
    {"interfatapelerina_792", "Wedding", "mcPanelPelerina"},
    {"interfatasabie_774", "Wedding", "mcPanelSwords"},
    {"interfatasacouri_808", "Wedding", "mcPanelSacouri"},
};

// A level with one of its columns brought on screen, where it stands in the artwork.
struct OpenPanel {
    // The member g is built before this body runs, and panel points into it, so the pointer is
    // good for as long as the level entered here stays on the stage.
    explicit OpenPanel(const char* level, const char* instance) {
        g.toLevel(level);
        panel = &g.h.at(instance);
        // The swipe test presses at x 575, counted from this place: 15 to the right of the panel's
        // x, on the frame beside the column.
        panel->setX(560);
        panel->setY(120);
        // Over the level's other panels, which may share its place.
        panel->show();
        panel->parent()->bringToFront(*panel);
    }
    // The reference cast throws if the instance is not a ScrollPanel, so the test over all places
    // uses the pointer form, which can name the one that failed.
    ScrollPanel& p() { return dynamic_cast<ScrollPanel&>(*panel); }
    // Two characters, up arrow first, with a dash for a hidden one: "-v" is a column at its top,
    // "^-" one with nothing further down.
    std::string arrows() { return std::string(p().need("arrowUp").visible() ? "^" : "-") + (p().need("arrowDown").visible() ? "v" : "-"); }
    // One move and the time it takes.
    void down() {
        // Calls the handler directly, so it moves the column whether or not the down arrow is
        // showing.
        p().onArrowDown();
        g.h.seconds(p().kind().moveTime);
    }
    Game g;
    Clip* panel = nullptr;
};

TEST(ScrollPanel, EveryColumnIsPlacedUnderItsNameAndStartsWithTheDownArrowOnly) {
    for (const PanelPlace& place : kPlaces) {
        OpenPanel o(place.level, place.instance);
        auto* panel = dynamic_cast<ScrollPanel*>(o.panel);
        ASSERT_NE(panel, nullptr) << place.instance << " is not a scroll panel";
        EXPECT_STREQ(panel->kind().className, place.className);
        EXPECT_EQ(panel->steps, 0);
        EXPECT_EQ(panel->max, 75);
        EXPECT_DOUBLE_EQ(panel->holder().y(), 75) << place.instance << ": the column rests at its top";
        EXPECT_EQ(o.arrows(), "-v") << place.instance;
        EXPECT_NE(panel->holder().find("item_1"), nullptr) << place.instance;
    }
}

TEST(ScrollPanel, ArrowsFollowTheStepCountByTheColumnsK) {
    struct Case {
        const char* level;
        const char* instance;
        int steps;
        const char* arrows;
    };
    // k: lipstick 7, jackets 1, tiaras 0. Past 9 the arrows keep what they showed.
    const Case cases[] = {
        {"Makeup", "mcPanelRuj", 1, "^v"},     {"Makeup", "mcPanelRuj", 7, "^v"},
        {"Makeup", "mcPanelRuj", 8, "^-"},     {"Makeup", "mcPanelRuj", 9, "^-"},
        {"Wedding", "mcPanelSacouri", 1, "^v"}, {"Wedding", "mcPanelSacouri", 2, "^-"},
        {"Dressup", "mcPanelTiara", 1, "^-"},   {"Dressup", "mcPanelTiara", 10, "-v"},
        {"Dressup", "mcPanelTiara", -1, "-v"},
    };
    for (const Case& c : cases) {
        OpenPanel o(c.level, c.instance);
        // Sets the count by hand to reach values apart from any move. From 1 to k both arrows
        // show, and from k + 1 to 9 only the up arrow: the jackets with k 1 give "^v" at 1 and
        // "^-" at 2. A case opens a fresh panel, so the tiara's "-v" at 10 is the starting state,
        // kept.
        o.p().steps = c.steps;
        o.p().checkSteps();
        EXPECT_EQ(o.arrows(), c.arrows) << c.instance << " at " << c.steps;
    }
}

TEST(ScrollPanel, ADressingRoomStandingIdleWithSoundOffKeepsNoClockAndAMoveKeepsItUntilTheColumnRests) {
    const PanelPlace rooms[] = {kPlaces[0], kPlaces[6], kPlaces[15]};
    for (const PanelPlace& room : rooms) {
        Game g;
        // A player who has answered the rate prompt: its countdown, a timer, keeps the clock by right.
        g.h.memoryStorage().records["rateShowdBabyA"] = {{"showRate", 1}};
        g.toLevel(room.level);
        g.h.tap("music_button");
        // The second that passes is long enough for a move to end, so the same question serves
        // before the move and after it.
        const auto idle = [&] {
            g.h.seconds(1);
            g.h.stage().draw();
            return !g.h.stage().needsClock();
        };
        EXPECT_TRUE(idle()) << room.level;
        auto& column = dynamic_cast<ScrollPanel&>(g.h.at(room.instance));
        column.onArrowDown();
        EXPECT_TRUE(g.h.stage().needsClock()) << room.instance << " moving";
        EXPECT_TRUE(idle()) << room.instance << " at rest";
        // One step down from the top; for the lipstick column that is 75 - 200 = -125.
        EXPECT_DOUBLE_EQ(column.holder().y(), ScrollPanel::kMax - column.kind().step) << room.instance;
    }
}

TEST(ScrollPanel, TheLipstickColumnTakesEightMovesToItsLowerBound) {
    OpenPanel o("Makeup", "mcPanelRuj");
    for (int i = 1; i <= 7; ++i) {
        o.g.h.tap("mcPanelRuj/arrowDown");
        o.g.h.seconds(0.25);
        // After seven moves this is 75 - 1400 = -1325. The eighth would reach -1525 but the bound
        // is -1500, so it covers 175 and still counts as a whole step.
        EXPECT_DOUBLE_EQ(o.p().holder().y(), 75 - 200 * i);
    }
    EXPECT_EQ(o.arrows(), "^v");
    o.g.h.tap("mcPanelRuj/arrowDown");
    o.g.h.seconds(0.5);
    EXPECT_DOUBLE_EQ(o.p().holder().y(), -1500) << "aimed 25 past the bound, held at it";
    EXPECT_EQ(o.p().steps, 8);
    EXPECT_EQ(o.arrows(), "^-");
    // At the bound a further move does nothing, by swipe as by arrow.
    o.g.h.swipe("mcPanelRuj/holder/item_15", 0, -1);
    o.g.h.seconds(0.5);
    EXPECT_DOUBLE_EQ(o.p().holder().y(), -1500);
    EXPECT_EQ(o.p().steps, 8);
}

TEST(ScrollPanel, ABouquetSwipePastTheHiddenArrowEndsAtTheBound) {
    OpenPanel o("Dressup", "mcPanelBuchet");
    o.down();
    EXPECT_DOUBLE_EQ(o.p().holder().y(), -165);
    EXPECT_EQ(o.arrows(), "^-");
    // The down arrow is already hidden at one step, but a swipe does not depend on it: from -165 a
    // step of 240 is cut off at the bound, and steps still goes up.
    o.g.h.swipe("mcPanelBuchet/holder/item_5", 0, -1);  // the finger goes up the screen
    o.g.h.seconds(0.5);
    EXPECT_DOUBLE_EQ(o.p().holder().y(), -240) << "aimed at -405";
    EXPECT_EQ(o.p().steps, 2);
    EXPECT_EQ(o.arrows(), "^-");
    // The finger going down pulls the column back, as the up arrow does.
    o.g.h.swipe("mcPanelBuchet/holder/item_5", 0, 1);
    o.g.h.seconds(0.5);
    // The way back starts from the bound, not from the -405 aimed at: -240 + 240 = 0. The column
    // therefore stands 75 short of its top while steps says 1.
    EXPECT_DOUBLE_EQ(o.p().holder().y(), 0);
    EXPECT_EQ(o.p().steps, 1);
}

TEST(ScrollPanel, AtTheTopAnUpwardMoveDoesNothing) {
    OpenPanel o("Makeup", "mcPanelRuj");
    // The up arrow is hidden at the top, so the handler is called in place of a tap.
    o.p().onArrowUp();
    o.g.h.seconds(0.5);
    EXPECT_DOUBLE_EQ(o.p().holder().y(), 75);
    EXPECT_EQ(o.p().steps, 0);
}

TEST(ScrollPanel, AQuickSecondMoveTakesOverFromWhereTheColumnIs) {
    OpenPanel o("Makeup", "mcPanelBlush");
    o.p().onArrowDown();
    o.g.h.ticks(3);
    const double midway = o.p().holder().y();
    // Both limits make sure the first move is really under way; at either end of it the check
    // below would say nothing about taking over. With midway at 0, say, the column must end at
    // -200 and not at the -325 of two full steps.
    ASSERT_LT(midway, 75);
    ASSERT_GT(midway, -125);
    o.p().onArrowDown();
    o.g.h.seconds(1);
    EXPECT_DOUBLE_EQ(o.p().holder().y(), midway - 200) << "off the step grid, as the moves were quick";
    EXPECT_EQ(o.p().steps, 2);
}

TEST(ScrollPanel, SwipesCountOnTheColumnOnlyAndPickNothing) {
    OpenPanel o("Makeup", "mcPanelRuj");
    int picks = 0;
    Clip& item = o.g.h.at("mcPanelRuj/holder/item_4");
    item.on(PointerKind::Tap, *o.panel, [&](PointerEvent&) { ++picks; });
    // Sideways, or begun on the frame beside the column: nothing moves.
    o.g.h.swipe("mcPanelRuj/holder/item_4", 1, 0);
    // Long and upward enough to scroll, had it begun on the column; only its starting point rules
    // it out.
    o.g.h.driver().pressAt({575, 600});
    o.g.h.driver().releaseAt({575, 300});
    o.g.h.seconds(0.5);
    EXPECT_DOUBLE_EQ(o.p().holder().y(), 75);
    // Up the column from an item: it scrolls, and the item under the finger is not picked.
    o.g.h.swipe("mcPanelRuj/holder/item_4", 0, -1);
    o.g.h.seconds(0.5);
    EXPECT_DOUBLE_EQ(o.p().holder().y(), -125);
    EXPECT_EQ(picks, 0);
    // A plain tap on the same item does pick it, which shows that the listener works and that the
    // zero above was the swipe's doing.
    o.g.h.tap("mcPanelRuj/holder/item_4");
    EXPECT_EQ(picks, 1);
}

}  // namespace
}  // namespace brindova::testing

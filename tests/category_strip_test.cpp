#include <gtest/gtest.h>

#include "game_harness.h"
#include "levels/level_screen.h"

namespace brindova::testing {
namespace {

// Each category button's x, in the order of the row.
std::vector<double> rowXs(Game& g) {
    std::vector<double> xs;
    for (const auto& c : g.h.at("buttons").children()) xs.push_back(c->x());
    return xs;
}

std::vector<double> shifted(std::vector<double> xs, double by) {
    for (double& x : xs) x += by;
    return xs;
}

std::string arrows(Game& g) {
    return std::string(g.h.at("prevButton").visible() ? "<" : "-") + (g.h.at("nextButton").visible() ? ">" : "-");
}

// A sideways flick begun on a category in the middle of the screen.
void swipeRow(Game& g, int dx) {
    for (const auto& c : g.h.at("buttons").children()) {
        const double x = c->boundsIn(g.router().currentScreen()).centre().x;
        if (x > 150 && x < kCanvasWidth - 150) {  // clear of the arrows at the ends
            g.h.swipe("buttons/" + c->name(), dx, 0);
            return;
        }
    }
    ADD_FAILURE() << "no category on the screen";
}

CategoryStrip& strip(Game& g) { return *g.level<LevelScreen>().strip(); }

TEST(CategoryStrip, OpensOnTheFirstPageClickingWhereTheScreenSetsItsArrows) {
    struct Case {
        const char* level;
        bool click;
        const char* arrows;
    };
    // The spa leaves its next arrow as the artwork has it and plays nothing.
    const Case cases[] = {{"Facial", false, "->"}, {"Makeup", true, "->"}, {"Dressup", true, "->"}, {"Wedding", true, "->"}};
    for (const Case& c : cases) {
        Game g;
        g.toTitle();
        g.newSounds();
        g.router().enterLevel(c.level);
        EXPECT_EQ(arrows(g), c.arrows) << c.level;
        const auto sounds = g.newSounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Click"), c.click ? 1 : 0) << c.level;
    }
}

TEST(CategoryStrip, AGroomSwipeMovesTheWholeRowAPageOverItsTime) {
    Game g;
    g.toLevel("Wedding");
    const auto home = rowXs(g);
    ASSERT_EQ(home.size(), 6U);
    g.newSounds();
    g.h.swipe("buttons/cat_2", -1, 0);
    EXPECT_EQ(g.newSounds(), std::vector<std::string>{"Click"});
    EXPECT_EQ(arrows(g), "<-");
    g.h.ticks(ticksIn(0.35) - 2);
    EXPECT_GT(rowXs(g)[0], home[0] - 700) << "still on its way";
    g.h.seconds(0.1);
    EXPECT_EQ(rowXs(g), shifted(home, -700));
    EXPECT_EQ(strip(g).currentStepButtons, 1);
}

TEST(CategoryStrip, EveryPageCheckClicksWhetherOrNotTheRowMoves) {
    struct Case {
        const char* level;
        int swipesLeft;  // from page 0
        int swipeX;      // then one more
        int page;        // where the row rests
        double pageWidth;
    };
    const Case cases[] = {
        {"Makeup", 0, 1, 0, 650},    // rightward on page 0
        {"Facial", 2, -1, 2, 700},   // leftward on the last page
        {"Makeup", 3, -1, 3, 650},
        {"Wedding", 1, -1, 1, 700},
        {"Dressup", 2, -1, 2, 700},  // the bride's row stops at its last arrow page too
    };
    for (const Case& c : cases) {
        Game g;
        g.toLevel(c.level);
        const auto home = rowXs(g);
        for (int i = 0; i < c.swipesLeft; ++i) {
            swipeRow(g, -1);
            g.h.seconds(1);
        }
        g.newSounds();
        swipeRow(g, c.swipeX);
        EXPECT_EQ(g.newSounds(), std::vector<std::string>{"Click"}) << c.level;
        g.h.seconds(1);
        EXPECT_EQ(strip(g).currentStepButtons, c.page) << c.level;
        EXPECT_EQ(rowXs(g), shifted(home, -c.pageWidth * c.page)) << c.level;
    }
}

TEST(CategoryStrip, QuickPageTapsComeToRestOnAPage) {
    Game g;
    g.toLevel("Makeup");
    const auto home = rowXs(g);
    // Each tap lands while the row is still moving from the one before.
    g.h.tap("nextButton");
    g.h.tap("nextButton");
    g.h.tap("nextButton");
    EXPECT_EQ(arrows(g), "<-");
    g.h.tap("prevButton");
    g.h.seconds(1);
    EXPECT_EQ(strip(g).currentStepButtons, 2);
    EXPECT_EQ(rowXs(g), shifted(home, -1300));
    EXPECT_EQ(arrows(g), "<>") << "both arrows on the middle pages";
}

TEST(CategoryStrip, ATapOnACategoryDoesNotPageTheRow) {
    Game g;
    g.toLevel("Dressup");
    const auto home = rowXs(g);
    g.h.tap("buttons/cat_2");
    g.h.seconds(1);
    EXPECT_EQ(rowXs(g), home);
    EXPECT_EQ(strip(g).currentStepButtons, 0);
}

}  // namespace
}  // namespace brindova::testing

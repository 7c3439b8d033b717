#pragma once

#include <vector>

#include "platform/clip.h"

namespace brindova {

// How a screen's row of categories pages: the width and time of a page, the last page, and whether
// the screen clicks as it opens (it sets its arrows with a page check).
struct CategoryStripSettings {
    double pageWidth;
    double pageTime;
    int lastPage;
    bool clickOnOpen;
};

// The row of category buttons (`buttons`) along a level screen, shown a page at a time and paged by
// `nextButton`, `prevButton` and sideways swipes that start anywhere on the row. What a category does
// belongs to the screen. Every page move aims at its page of the grid, so quick repeated moves still
// bring the row to rest on a page.
class CategoryStrip {
public:
    CategoryStrip(Clip& screen, const CategoryStripSettings& settings);

    int currentStepButtons = 0;

    void handleNextButton();
    void handlePrevButton();
    void onSwipeH(PointerEvent& event);
    // Sets the arrows for the page shown and plays "Click".
    void checkButtons();

private:
    struct Member {
        Clip* clip;
        Life life;
        double homeX;  // where it stands on page 0
    };
    void showPage();

    Clip& screen_;
    CategoryStripSettings settings_;
    Clip& nextButton_;
    Clip& prevButton_;
    std::vector<Member> row_;
};

}  // namespace brindova

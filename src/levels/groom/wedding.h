#pragma once

#include <array>
#include <utility>

#include "levels/level_screen.h"

namespace brindova {

// The groom's dressing room: jacket, trousers, shoes, cape, crown and sword, each category with its
// panel of items sliding in beside him; a tap on an item puts it on him at once, and the photo comes
// once five categories have been opened.
class Wedding : public LevelScreen {
public:
    Wedding(const ClipInit& init, LevelHost& host);

    using Category = DressingCategory<Wedding>;
    // cat_1 .. cat_6, in the order of the row; each pick sparkles at the garment it changes, whose
    // frame N is item N.
    static const std::array<Category, 6> kCategories;
    // The capes with a front over the jacket, and the frame of pelerinaOverMC each shows.
    static constexpr std::array<std::pair<int, int>, 3> kCapeFronts{{{3, 1}, {5, 2}, {6, 3}}};

    // The picks, item N of each category's panel.
    void onSacouPick(int n);
    void onPantsPick(int n);
    void onPapuciPick(int n);
    void onPelerinaPick(int n);
    void onCoroanaPick(int n);
    void onSwordPick(int n);
};

}  // namespace brindova

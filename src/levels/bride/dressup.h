#pragma once

#include <array>

#include "levels/level_screen.h"

namespace brindova {

// The bride's gown level: eight categories (bodice, belt, skirt, hairstyle, tiara, necklace, gloves,
// bouquet), each opening its item column beside her; a tap on an item dresses her at once. After seven
// different categories the next category tap earns the photo, which ends the visit.
class Dressup : public LevelScreen {
public:
    Dressup(const ClipInit& init, LevelHost& host);

    using Category = DressingCategory<Dressup>;
    // cat_1 .. cat_8, in the order of the row.
    static const std::array<Category, 8> kCategories;

    // The picks, item N of each category's column.
    void onTopPick(int n);
    void onBeltPick(int n);
    void onBottomPick(int n);
    void onHairPick(int n);
    void onTiaraPick(int n);
    void onColierPick(int n);
    void onManusiPick(int n);
    void onBuchetPick(int n);

private:
    Clip& mcTop_;
    Clip& mcBottom_;
    Clip& mcBelt_;
    Clip& mcHair_;
    Clip& hairUnder_;
    Clip& mcTiara_;
    Clip& mcColier_;
    Clip& mcManusi_;
    Clip& mcBuchet_;
};

}  // namespace brindova

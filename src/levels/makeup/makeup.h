#pragma once

#include <array>
#include <functional>

#include "levels/level_screen.h"

namespace brindova {

// The makeup table: eight categories of makeup on the bride's face, each with its panel of items, a
// cleanser that takes off the makeup of the category opened last, and the photo once seven
// categories have been opened.
class Makeup : public LevelScreen {
public:
    Makeup(const ClipInit& init, LevelHost& host);

    using Category = DressingCategory<Makeup>;
    // cat_1 .. cat_8, in the order of the row.
    static const std::array<Category, 8> kCategories;

    static constexpr int kBrowShapes = 5;
    static constexpr int kMascaraStyles = 5;

    // The picks, item N of each category's panel.
    void onEyebrowShapePick(int n);
    void onEyebrowColourPick(int n);
    void onIrisPick(int n);
    void onEyeshadowPick(int n);
    void onMascaraStylePick(int n);
    void onMascaraColourPick(int n);
    void onBlushPick(int n);
    void onLipstickPick(int n);
    // The cleanser: the makeup of the category opened last comes off.
    void onDemachiant();

private:
    void setStartFace();
    void startBrows();
    void eachBrow(const std::function<void(Clip&)>& fn);
    void eachMascara(const std::function<void(Clip&)>& fn);

};

}  // namespace brindova

#pragma once

#include <array>
#include <vector>

#include "components/finish_sequence.h"
#include "components/nail_color.h"
#include "components/voice_lines.h"
#include "platform/clip.h"

namespace brindova {

// The polish phase on the whole hand (`bodyM`): the player chooses a nail, dresses the zoomed nail of
// `finger` from the pages of `panel` (shapes, accessories, polish colours painted by finger, patterns),
// adds glitter or clears it, and copies it to all five nails (`applyBut`) or to the chosen one
// (`doneBut`). The first copy earns the photo.
class NailPolish {
public:
    NailPolish(Clip& screen, FinishSequence& finish);

    static constexpr double kPanelParkedX = 214.75;
    static constexpr double kHandViewX = -800;
    static constexpr double kZoomedViewX = -1600;
    static constexpr double kSlideSeconds = 0.5;
    static constexpr int kHintGone = 100;  // a hint sent here leaves the hand
    static constexpr int kFirstCopyingCategory = 3;  // from here on a category shows the copy buttons
    static constexpr int kGlitterOn = 1;
    static constexpr int kGlitterOff = 2;
    // Rings worn one at a time, and bracelets one at a time.
    static const std::vector<std::vector<int>> kAccessoryGroups;

    // While the screen is built: bare nails, no accessory worn, the copy buttons wired and hidden.
    void setStartState();
    void wireCopyButtons();
    // The care steps are done: the whole hand with its hints, and the controls of the row.
    void begin();

    void onNailClick(PointerEvent& event);
    void onCat(PointerEvent& event);
    void onItemClick(PointerEvent& event);
    void onSparkle();
    void onClear();
    void onApply();
    void onDone();

    [[nodiscard]] int currentSelectedNail() const { return currentSelectedNail_; }
    [[nodiscard]] Clip& zoomedNail() const { return zoomed_; }
    [[nodiscard]] NailColor& paintOf(const Clip& nail) const;
    [[nodiscard]] Clip* handNail(int k) const;

private:
    struct Pick {
        const char* word;  // what the item's name contains
        void (NailPolish::*pick)(int k);
        int voice;  // its line among voices_, from 1; 0 none
    };
    static const std::array<Pick, 4> kPicks;

    void pickShape(int k);
    void pickAccessory(int k);
    void pickColor(int k);
    void pickPattern(int k);
    void copyTo(const std::vector<Clip*>& targets);
    void layCoat(Clip& target);
    void showCopyButtons();
    std::vector<Clip*> handNails() const;

    Clip& screen_;
    FinishSequence& finish_;
    Clip& bodyM_;
    Clip& body_;
    Clip& finger_;
    Clip& zoomed_;
    Clip& panel_;
    Clip& buttons_;
    Clip& applyBut_;
    Clip& doneBut_;
    int currentSelectedNail_ = 0;
    VoiceLines voices_{{"ILoveShape", "ILikeIt", "AColour", "Glittery"}};
};

}  // namespace brindova

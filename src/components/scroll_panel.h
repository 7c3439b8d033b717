#pragma once

#include <array>

#include "platform/clip.h"

namespace brindova {

// What tells one item column from another: how far it may scroll, how far one move goes, how long a
// move takes, and k, the last step at which both arrows still show.
struct ScrollPanelKind {
    const char* className;
    int minim;
    double step;
    double moveTime;
    int k;
};

// Every item column of the levels, by the class name its artwork binds.
inline constexpr std::array<ScrollPanelKind, 16> kScrollPanels{{
    {"i8nterfataruj_459", 1500, 200, 0.25, 7},
    {"interfacebottom_650", 1220, 200, 0.25, 6},
    {"interfacetop_673", 1070, 200, 0.25, 5},
    {"interfatablush_411", 690, 200, 0.5, 3},
    {"interfatabuchetdeflori_595", 240, 240, 0.25, 0},
    {"interfatacoliere_612", 550, 200, 0.25, 2},
    {"interfataculoripleoape_423", 1260, 200, 0.5, 6},
    {"interfatafreze_636", 1090, 240, 0.25, 4},
    {"interfatamanusi_602", 490, 220, 0.25, 2},
    {"interfatapantaloni_800", 600, 250, 0.25, 2},
    {"interfatapelerina_792", 890, 400, 0.25, 2},
    {"interfatasabie_774", 1460, 400, 0.4, 3},
    {"interfatasacouri_808", 350, 220, 0.25, 1},
    {"interfataspranceneculori_401", 200, 220, 0.5, 0},
    {"interfatatiara_626", 280, 280, 0.25, 0},
    {"interftaarimelculori_440", 730, 200, 0.5, 3},
}};

// The column of item buttons beside the character: `holder` moves up and down a step at a time, by the
// two arrows and by vertical swipes that start on the column. The screen wires the items itself.
// The column never rests above `max` nor below -`minim`; a move aimed past a bound ends at it, held
// there by a clamp that runs every tick from the move until the column rests again.
class ScrollPanel : public Clip {
public:
    ScrollPanel(const ClipInit& init, const ScrollPanelKind& kind);

    // Binds every member of kScrollPanels to its class name.
    static void registerAll(ClassRegistry& classes);

    static constexpr int kMax = 75;
    static constexpr int kLastArrowStep = 9;

    [[nodiscard]] const ScrollPanelKind& kind() const { return kind_; }
    [[nodiscard]] Clip& holder() const { return holder_; }

    int steps = 0;  // downward moves minus upward moves; never clamped
    int minim;
    int max = kMax;

    void onArrowUp();
    void onArrowDown();
    void onSwipe(PointerEvent& event);
    // Shows the arrows that belong to `steps` (the arrows follow the count, not the column).
    void checkSteps();
    // The per-tick clamp; it stops itself once the column rests inside its bounds.
    void checkLSCPosition();

private:
    void move(double by, int count);

    const ScrollPanelKind& kind_;
    Clip& holder_;
    Clip& arrowUp_;
    Clip& arrowDown_;
};

}  // namespace brindova

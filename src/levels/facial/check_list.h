#pragma once

#include <array>

#include "levels/facial/treatments.h"

namespace brindova {

class Clip;

// The checklist: it drops in from above the screen with a mark for each treatment done, at any
// moment, also while a treatment runs, and goes back up at `ok` or `closeBtn`.
class CheckList {
public:
    using Done = std::array<int, kTreatments.size()>;

    // `done` holds 1 for each treatment finished, by its place in the table.
    CheckList(Clip& screen, const Done& done);

    static constexpr double kOpenY = 260;
    static constexpr double kClosedY = -1150;
    static constexpr double kSlideSeconds = 0.5;

    void open();
    void close();

private:
    const Done& done_;
    Clip& list_;
    std::array<Clip*, kTreatments.size()> marks_{};
};

}  // namespace brindova

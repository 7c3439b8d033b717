#pragma once

#include "levels/facial/tick_check.h"

namespace brindova {

class Clip;
class Facial;

// The treatments that answer the tool touching parts of her face: popping the nine pimples, plucking
// the stray brow hairs, taking off the moustache and laying a cucumber slice on each eye.
class FaceTouches {
public:
    explicit FaceTouches(Facial& level);

    static constexpr int kPimples = 9;
    static constexpr int kHairs = 16;        // in each brow
    static constexpr int kHairsDone = 31;    // both counts together, each counting from 1

    int acneeCounter = 1;       // 1 + the pimples popped
    int spranceneCounter1 = 1;  // 1 + the hairs plucked from the first brow
    int spranceneCounter2 = 1;
    int sum = 0;                // both brow counts, as the tick began
    bool aouch = false;         // the brows' cry has been heard
    bool onCastraveteOchi1 = false;  // a slice lies on the first eye
    bool onCastraveteOchi2 = false;

    void startPimples() { pimples_.start(); }
    void startEyebrows();
    void startMoustache() { moustache_.start(); }
    void startCucumbers();

    void onAcneeTool();
    void onSpraneneTool();
    void onMusteata();
    void checkForCastraveti1() { checkForCastraveti(1); }
    void checkForCastraveti2() { checkForCastraveti(2); }

private:
    void checkForCastraveti(int eye);
    // Plucks the hairs of one brow that lie under the spot, counting them in `counter`.
    void pluck(Clip& brow, int& counter);

    Facial& level_;
    TickCheck pimples_;
    TickCheck eyebrows_;
    TickCheck moustache_;
    TickCheck cucumber1_;
    TickCheck cucumber2_;
};

}  // namespace brindova

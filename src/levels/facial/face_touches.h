#pragma once

#include <array>

#include "levels/facial/treatment_host.h"
#include "platform/tick_check.h"

namespace brindova {

class FaceObject;

// The treatments that answer the tool touching parts of her face: popping the nine pimples, plucking
// the stray brow hairs, taking off the moustache and laying a cucumber slice on each eye.
class FaceTouches {
public:
    FaceTouches(Clip& screen, const TreatmentKit& kit, Clip& mouth);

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

    void startPimples() { popping_.start(); }
    void startEyebrows();
    void startMoustache() { waxing_.start(); }
    // The places of the slices show, and the hand holds two.
    void startCucumbers();

private:
    // One brow: its clip and its hairs.
    struct Brow {
        Clip* clip = nullptr;
        std::array<FaceObject*, kHairs> hairs{};
    };

    void onAcneeTool();
    void onSpraneneTool();
    void onMusteata();
    void checkForCastraveti(int eye);
    // Plucks the hairs of one brow that lie under the spot, counting them in `counter`.
    void pluck(const Brow& brow, int& counter);

    TreatmentKit kit_;
    Clip& mouth_;
    std::array<FaceObject*, kPimples> pimples_{};
    std::array<Brow, 2> brows_{};
    Clip& moustache_;
    std::array<Clip*, 2> slicePlaces_{};  // by eye
    Clip& slices_;                        // resting on her eyes
    TickCheck popping_;
    TickCheck plucking_;
    TickCheck waxing_;
    TickCheck laying1_;  // a slice on the first eye
    TickCheck laying2_;
};

}  // namespace brindova

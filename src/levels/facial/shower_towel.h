#pragma once

#include <array>
#include <string>

#include "levels/facial/rubbing.h"
#include "levels/facial/treatment_host.h"

namespace brindova {

class SoundsManager;

// After a mask or the icy face: the shower stage, in which the shower head washes the face, and the
// towel stage, in which the towel dries it. Between them the hand is empty and only the shower head or
// the towel answers a press; a hint points at it if it has not been picked up 4 s into its stage.
class ShowerAndTowel {
public:
    ShowerAndTowel(Clip& screen, const TreatmentKit& kit);

    static constexpr double kHintSeconds = 4;
    static constexpr int kShowerHint = 1;
    static constexpr int kTowelHint = 2;
    static constexpr int kNoHint = 3;
    static constexpr double kDropsStep = 0.01;  // the water drops build up, and dry
    static constexpr double kWashStep = 0.015;  // the layer and its flaw wash off
    static constexpr double kShowerVolume = 0.5;

    // After a mask or the icy face: the shower head waits to be picked up.
    void addShowerStep();
    // The shower head and the towel shown in their places.
    void putBack() {
        showerHead_.show();
        towel_.show();
    }
    void disarm() {
        showerArmed_ = false;
        towelArmed_ = false;
    }
    [[nodiscard]] bool showerArmed() const { return showerArmed_; }
    [[nodiscard]] bool towelArmed() const { return towelArmed_; }

    // "Shower" silent (it keeps looping) and "Dry" stopped.
    static void muteSounds();

private:
    // What the shower washes off after one treatment: its layer and the flaw it treats.
    struct Wash {
        Clip* layer = nullptr;
        Clip* flaw = nullptr;
    };

    static SoundsManager& sound(const std::string& name);
    void onShowerAction();
    void addTowelStep();
    void onTowelAction();
    // Either stage's tool leaves its place for the hand, the hint goes, and the rubbing starts.
    void pickUp(Clip& place, Tool tool, RubCheck& rubbing);
    void wash();
    void dry();
    void showHint(int frame);
    // A hint is due only while the stage it belongs to is still waiting for its tool.
    void hintLater(int frame);

    Clip& screen_;
    TreatmentKit kit_;
    Clip& hints_;
    Clip& drops_;
    Clip& showerHead_;
    Clip& towel_;
    std::array<Wash, kTreatments.size()> washes_{};
    RubCheck washing_;
    RubCheck drying_;
    bool showerArmed_ = false;
    bool towelArmed_ = false;
    bool picked_ = false;  // the tool of the stage under way has been picked up
    int stage_ = 0;        // counts the stages begun, so that a hint of an earlier stage never shows
};

}  // namespace brindova

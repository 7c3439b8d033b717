#pragma once

#include <array>
#include <functional>

#include "components/finish_sequence.h"
#include "platform/clip.h"

namespace brindova {

// The three care steps on the close view of the hand (`body`). For each step the player takes its tool
// from the row (`buttons`) and rubs it over the hand; the spots of the step under the tool's `hitZone`
// either fade away ("alpha" spots) or vanish at a touch ("over" spots), and the progress bar fills. A
// spot's name and its tool's carry the step's number in their second field (`alpha_1_4`, `over_2`).
class CareSteps {
public:
    // `enterPolish` is called when the last care step is done.
    CareSteps(Clip& screen, FinishSequence& finish, std::function<void()> enterPolish);

    static constexpr int kSteps = 3;
    static constexpr int kPusherStep = 2;      // its tool animates and "Nails" sounds at every spot
    static constexpr double kFadePerTick = 0.02;
    static constexpr double kBarPerFadingSpot = 0.005;
    static constexpr double kBarSeconds = 0.5;
    static constexpr int kHintFrameAfterSteps = 7;  // also shown while a tool is in use

    // The spots that end each step, counted under the kind of the step's tool.
    void countSpots();
    // Wires the current step's tools (earlier ones stay wired); past the last step, the polish begins.
    void updateStep();
    void onTool(PointerEvent& event);
    void onTick();

    [[nodiscard]] int currentStep() const { return currentStep_; }
    [[nodiscard]] int currentStepNr() const { return currentStepNr_; }
    [[nodiscard]] int alphaCount(int step) const { return countOf(stepsAlphaArray_, step); }
    [[nodiscard]] int overCount(int step) const { return countOf(stepsOverArray_, step); }
    [[nodiscard]] bool toolInUse() const { return currentObject_ != nullptr; }

private:
    using Counts = std::array<int, 8>;
    static int countOf(const Counts& counts, int step);
    void moveCursor();
    void fade();
    void touch();
    void endStep();
    void showHint();

    Clip& screen_;
    FinishSequence& finish_;
    std::function<void()> enterPolish_;
    Clip& body_;
    Clip& buttons_;
    Clip& mouseC_;
    Clip& progressBar_;
    Clip& pMask_;
    Clip& hints_;
    int currentStep_ = 1;
    int currentStepNr_ = 0;
    Counts stepsAlphaArray_{};
    Counts stepsOverArray_{};
    Clip* currentObject_ = nullptr;
    Clip* currentObjectHitZone_ = nullptr;
};

}  // namespace brindova

#pragma once

namespace brindova {

class Facial;

// After a mask or the icy face: the shower stage, in which the shower head washes the face, and the
// towel stage, in which the towel dries it. Between them the hand is empty and only the shower head or
// the towel answers a press; a hint points at it if it has not been picked up 4 s into its stage.
class ShowerAndTowel {
public:
    explicit ShowerAndTowel(Facial& level);

    static constexpr double kHintSeconds = 4;
    static constexpr int kShowerHint = 1;
    static constexpr int kTowelHint = 2;
    static constexpr int kNoHint = 3;

    bool showHintYN = false;  // the tool of the stage under way has been picked up

    void addShowerStep();
    void onShowerAction();
    void addTowelStep();
    void onTowelAction();
    void showShowerHint() { showHint(kShowerHint); }
    void showTowelHint() { showHint(kTowelHint); }

private:
    void showHint(int frame);
    // A hint is due only while the stage it belongs to is still waiting for its tool.
    void hintLater(int frame);

    Facial& level_;
    int stage_ = 0;  // counts the stages begun, so that a hint of an earlier stage never shows
};

}  // namespace brindova

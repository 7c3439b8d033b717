#pragma once

#include <functional>
#include <string>
#include <vector>

#include "components/level_host.h"
#include "platform/clip.h"
#include "platform/events.h"
#include "platform/tick_check.h"

namespace brindova {

// What tells one level's ending from another's.
struct FinishSettings {
    bool photo;                          // a photo button and a camera flash lead to the popup
    std::vector<std::string> congrats;   // the sounds the popup opens with, in order
    std::string replayLabel;             // the level's frame in the router
    bool sparkleShift;                   // sparkles stand half their width right of the point asked
    std::string homeButton;              // the screen's own home button
    bool homeOnTap;                      // it answers a completed tap rather than a touch down
};

// The end of a level: the photo (`photoBut`) saved to the gallery, the camera flash (`flash`), the
// congratulations popup (`endPop`, with `mcReply` and `home`) and its balloons (`endBalloons`), the
// screen's home button, and the sparkle that marks each finished action.
class FinishSequence {
public:
    FinishSequence(Clip& screen, LevelHost& host, FinishSettings settings);

    // Runs before the level is left by any of its ways out (the manicure stops its per-tick update).
    void setBeforeLeaving(std::function<void()> fn) { beforeLeaving_ = std::move(fn); }

    // The level has done enough for its photo.
    void showPhotoButton();
    [[nodiscard]] bool photoButtonShown() const;

    void takeScreenshot();
    void checkFlash();
    void showCongrats();
    void onAnimEnd();
    void onReplyGame();
    void onBackScreen();
    void handleNewHome();
    void endStepAnimation(double x, double y);

    static constexpr int kFlashFrame = 30;
    static constexpr double kBalloonsAloneSeconds = 2;
    static constexpr double kGrowSeconds = 0.5;

private:
    Clip& screen_;
    LevelHost& host_;
    FinishSettings settings_;
    Clip* photoBut_ = nullptr;
    Clip* flash_ = nullptr;
    Clip& endPop_;
    Clip& endBalloons_;
    TickCheck flashWatch_;
    std::function<void()> beforeLeaving_;
};

}  // namespace brindova

/*
 * Builds a sparkle from the artwork library, places it on a screen with its sound, and lets its
 * own last frame remove it.
 */
#include "components/spark_effect.h"

#include "audio/sounds_player.h"
#include "platform/stage.h"

namespace brindova {

SparkEffect::SparkEffect(const ClipInit& init) : Clip(init) {
    // On a shorter clip the removal script would never run, leaving the sparkle on screen.
    if (totalFrames() < kLastFrame) throw ArtError(describe() + ": a sparkle needs at least 42 frames");
    addFrameScript(kLastFrame, [this] { remove(); });
    // Stars flying over a button must not take the tap meant for it.
    setTouchable(false);
    play();
}

SparkEffect& SparkEffect::burst(Clip& screen, double x, double y, bool shiftByHalfWidth) {
    auto made = screen.stage().build("SparkEffect");
    // Ownership passes to the screen with addChild; this plain pointer stays usable after the
    // move.
    auto* spark = dynamic_cast<SparkEffect*>(made.get());
    if (spark == nullptr) throw ArtError("symbol SparkEffect: not bound to the class SparkEffect");
    const double halfWidth = spark->boundsIn(spark).width() / 2;
    // A sparkle 80 wide asked for at x 100 stands at 140 when shifted.
    spark->setPosition(shiftByHalfWidth ? x + halfWidth : x, y);
    screen.addChild(std::move(made));
    SoundsPlayer::singleton().play("Sparkle");
    return *spark;
}

}  // namespace brindova

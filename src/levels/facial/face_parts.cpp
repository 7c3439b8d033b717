/*
 * Face animations that drive themselves through frame scripts: pimples vanish, wincing parts
 * return to rest after a counted wait, and two treatment animations report their end to the level.
 */
#include "levels/facial/face_parts.h"

#include "levels/facial/facial.h"

namespace brindova {
namespace {

// The level these animations end a treatment of; they only ever play inside it.
void finishTreatment() {
    if (Facial* level = Facial::singleton()) level->finishTreatment();
}

}  // namespace

Pimple::Pimple(const ClipInit& init, int gone, void (*vanish)(Clip&)) : FaceObject(init) {
    addFrameScript(1, [this] { stop(); });
    addFrameScript(gone, [this, vanish] {
        stop();
        vanish(*this);
    });
}

Wincing::Wincing(const ClipInit& init, int painFrame, int limit)
    : Clip(init), limit_(limit), counting_(*this, [this] { count(); }) {
    addFrameScript(1, [this] { stop(); });
    addFrameScript(painFrame, [this] {
        stop();
        // Arriving on the pain frame again restarts the count from zero.
        wait_ = 0;
        counting_.start();
    });
}

void Wincing::count() {
    // With a limit of 30, ticks 1 to 30 return here and the 31st goes on to frame 1.
    if (++wait_ <= limit_) return;
    wait_ = 0;
    counting_.stop();
    gotoAndStop(1);
}

AnimCastraveti::AnimCastraveti(const ClipInit& init) : Clip(init) {
    addFrameScript(1, [this] { stop(); });
    // No stop here: the clip plays on past this frame, and the script on frame 1 halts it after it
    // wraps round.
    addFrameScript(kDoneFrame, finishTreatment);
}

AnimMustata::AnimMustata(const ClipInit& init) : Clip(init) {
    addFrameScript(kDoneFrame, [this] {
        stop();
        finishTreatment();
    });
}

void registerFacialClasses(ClassRegistry& classes) {
    classes.add<FaceObjectAcnee>("FaceObjectAcnee");
    // The artwork's name differs from the C++ class name here.
    classes.add<CosDummy>("mcCosDummy");
    classes.add<SpaEyes>("SpaEyes");
    classes.add<SpaMouth>("SpaMouth");
    classes.add<AnimCastraveti>("AnimCastraveti");
    classes.add<AnimMustata>("AnimMustata");
}

}  // namespace brindova

#pragma once

#include "components/face_object.h"
#include "platform/tick_check.h"
#include "platform/library.h"

namespace brindova {

// A pimple: rests on frame 1; popped, it plays and stays on its frame `gone`, where `vanish` takes it
// off her face.
class Pimple : public FaceObject {
protected:
    Pimple(const ClipInit& init, int gone, void (*vanish)(Clip&));
};

// A red pimple: gone on frame 28, fully transparent.
class FaceObjectAcnee : public Pimple {
public:
    explicit FaceObjectAcnee(const ClipInit& init) : Pimple(init, kGoneFrame, [](Clip& c) { c.setAlpha(0); }) {}
    static constexpr int kGoneFrame = 28;
};

// A whitehead: gone on frame 30, hidden.
class CosDummy : public Pimple {
public:
    explicit CosDummy(const ClipInit& init) : Pimple(init, kGoneFrame, [](Clip& c) { c.hide(); }) {}
    static constexpr int kGoneFrame = 30;
};

// A face part that, shown on its frame of pain, holds it for a while and then comes back to rest by
// itself, whatever frame it was shown meanwhile. Shown that frame again after it has left it, it
// starts its wait again; asked for it while it is still there, it goes on with the wait under way.
class Wincing : public Clip {
public:
    Wincing(const ClipInit& init, int painFrame, int limit);
    [[nodiscard]] int wait() const { return wait_; }

private:
    void count();
    int limit_;
    int wait_ = 0;
    TickCheck counting_;
};

// The bride's eyes: 1 open, 2 closed, 3 a wince of 31 ticks (`waitey`).
class SpaEyes : public Wincing {
public:
    explicit SpaEyes(const ClipInit& init) : Wincing(init, 3, kLimit) {}
    static constexpr int kLimit = 30;
};

// The bride's mouth: 1 at rest, 2 a grimace of 61 ticks (`waitey2`).
class SpaMouth : public Wincing {
public:
    explicit SpaMouth(const ClipInit& init) : Wincing(init, 2, kLimit) {}
    static constexpr int kLimit = 60;
};

// The cucumber slices resting on her eyes: rests on frame 1; once started, ends its treatment at frame
// 94 and plays on to its last frame, then rests on frame 1 again.
class AnimCastraveti : public Clip {
public:
    explicit AnimCastraveti(const ClipInit& init);
    static constexpr int kDoneFrame = 94;
};

// The moustache coming off, in frame 2 of `musteata`: plays from the start and, at frame 79, stops
// with the moustache gone and ends its treatment.
class AnimMustata : public Clip {
public:
    explicit AnimMustata(const ClipInit& init);
    static constexpr int kDoneFrame = 79;
};

// The artwork classes of the spa's face (FaceObject itself is registered with the kit; the spa screen
// with the other levels).
void registerFacialClasses(ClassRegistry& classes);

}  // namespace brindova

#pragma once

#include "platform/clip.h"

namespace brindova {

// Something on the bride a tool clears: a spot of the manicure's care steps, a pimple or a hair at the
// spa. `activated` is set the first time a tool deals with it and never cleared, so nothing counts twice.
class FaceObject : public Clip {
public:
    using Clip::Clip;

    bool activated = false;
};

}  // namespace brindova

#pragma once

#include "platform/clip.h"

namespace brindova {

// A level whose play is still to come: its background, its sound button and a home button.
class PlaceholderLevel : public Clip {
public:
    explicit PlaceholderLevel(const ClipInit& init);

private:
    void handleNewHome();
};

}  // namespace brindova

#pragma once

#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/picture.h"

namespace brindova {

// Shows a downloaded picture in a holder, fitted into what the holder's artwork covers (or at its own
// size where the holder shows nothing).
void showInHolder(Clip& holder, Clip& view, const PicturePtr& picture);

// A promotion picture downloaded once and shown in any number of holders, also in holders it was
// placed in before it arrived.
class PictureLoader {
public:
    // Starts the download; it lasts while `owner` does. An address that is not a web address loads nothing.
    PictureLoader(const Clip& owner, const std::string& url);

    // Shows the picture in `holder`, now or when it arrives.
    void placeIn(Clip& holder);
    [[nodiscard]] bool arrived() const { return picture_ != nullptr; }

private:
    void arrive(PicturePtr picture);

    PicturePtr picture_;
    struct View {
        Clip* holder;
        Clip* clip;
        Life life;
    };
    std::vector<View> views_;
};

}  // namespace brindova

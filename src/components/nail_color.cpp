/*
 * Polish is painted into a clip inside a holder that the nail's outline masks, so strokes past the
 * edge stay hidden.
 */
#include "components/nail_color.h"

namespace brindova {
namespace {

Clip& holderOf(Clip& nail) {
    Clip& holder = nail.need("colorHolder");
    if (Clip* outline = nail.child("nailShape")) holder.setMask(outline);
    return holder;
}

}  // namespace

// holderOf sets the mask before drawingC_ exists; painting starts with the table's first colour.
NailColor::NailColor(const ClipInit& init)
    : Clip(init), colorHolder_(holderOf(*this)), colorMC_(colorHolder_.need("colorMC")),
      drawingC_(colorMC_, nailColorArray[0], kThickness, colorMC_.boundsIn(&colorMC_)) {}

void NailColor::setColor(int index) {
    if (index >= 0 && index < static_cast<int>(nailColorArray.size())) drawingC_.drawColor = nailColorArray[index];
}

}  // namespace brindova

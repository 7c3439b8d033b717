#pragma once

#include <array>
#include <cstdint>

#include "components/drawing_class.h"
#include "platform/clip.h"

namespace brindova {

// A nail's polish, painted by finger into `colorMC` (inside `colorHolder`), kept within the nail by the
// artwork's `nailShape` where there is one.
class NailColor : public Clip {
public:
    explicit NailColor(const ClipInit& init);

    static constexpr double kThickness = 50;
    // Six entries, five colours: the first and the third are the same blue.
    static constexpr std::array<std::uint32_t, 6> nailColorArray{0x30CDFF, 0xFF109C, 0x30CDFF,
                                                                 0xF0C468, 0xD40E09, 0x6513C9};

    [[nodiscard]] Clip& colorHolder() const { return colorHolder_; }
    [[nodiscard]] Clip& colorMC() const { return colorMC_; }
    [[nodiscard]] DrawingClass& drawingC() { return drawingC_; }

    void startDraw() { drawingC_.start(); }
    void stopDraw() { drawingC_.stop(); }
    void clearDraw() { drawingC_.reset(); }
    // A colour of the table; an index outside it leaves the colour as it was.
    void setColor(int index);

private:
    Clip& colorHolder_;
    Clip& colorMC_;
    DrawingClass drawingC_;
};

}  // namespace brindova

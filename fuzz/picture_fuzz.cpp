// Pictures come from the network. Any bytes either decode to a picture of the size their header claims,
// within the limits, or give nothing; neither the header check nor the decoders may read out of bounds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/desktop/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Small limits keep each run quick; the checks are the same at any size.
    brindova::PictureLimits limits;
    limits.maxSide = 1024;
    limits.maxPixels = 256 * 1024;
    const auto header = brindova::readPictureHeader(bytes);
    const brindova::PicturePtr picture = brindova::decodePicture(bytes, limits);
    if (!picture) return 0;
    if (!header || !header->fits(limits) || picture->width != header->width || picture->height != header->height ||
        picture->pixels.size() != static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height))
        std::abort();
    return 0;
}

// Cache files are read back at each launch and may have been damaged, cut short or replaced by anything.
// Any bytes either are an entry whose pixels lie wholly inside them, or give nothing.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/desktop/art_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto entry = brindova::readArtEntry(std::span(data, size));
    if (!entry) return 0;
    const std::size_t pixels = std::size_t{entry->key.width} * entry->key.height * 4;
    if (entry->pixels != data + brindova::kArtHeaderBytes || brindova::kArtHeaderBytes + pixels != size) std::abort();
    return 0;
}

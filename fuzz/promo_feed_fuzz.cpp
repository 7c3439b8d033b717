// The promotion feeds come from the network: any bytes at all must read as a feed or as no feed, and a
// link the game would open is always one it may open.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/services.h"
#include "promo/promo_feed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    const auto feed = brindova::PromoFeed::parse(xml);
    if (!feed) return 0;
    for (const char* element : {"LinkAd", "Link1", "Link10", "ImageAd", "ShowAd", "ShowIcons"}) {
        (void)feed->says(element);
        const std::string link = feed->link(element);
        if (!link.empty() && !brindova::isOpenableLink(link)) std::abort();
    }
    return 0;
}

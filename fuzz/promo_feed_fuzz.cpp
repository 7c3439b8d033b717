// The promotion feeds come from the network: any bytes at all must read as a feed or as no feed, and a
// link the filter lets through is one it trusts again as it is (its own normal form).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/links.h"
#include "promo/promo_feed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    const auto feed = brindova::PromoFeed::parse(xml);
    if (!feed) return 0;
    const brindova::LinkFilter filter(brindova::parseLinkPlain, {"example.org"});
    for (const char* element : {"LinkAd", "Link1", "Link10", "ImageAd", "ShowAd", "ShowIcons"}) {
        (void)feed->says(element);
        const auto link = filter.trusted(feed->text(element));
        if (link && filter.trusted(*link) != link) std::abort();
    }
    return 0;
}

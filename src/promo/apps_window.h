#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/clip.h"
#include "promo/promo_feed.h"
#include "promo/promo_host.h"

namespace brindova {

// The title screen's row of ten of the maker's other games. Hidden until its own feed asks for it;
// a slot opens its game's link as soon as the finger comes over it. One touch opens one game at most, that
// of the first slot it came over: a finger sliding along the row opens nothing more. Built outside the game (no host),
// it asks for no feed server of its own and opens nothing.
class AppsWindow : public Clip {
public:
    AppsWindow(const ClipInit& init, PromoHost* host);

    static constexpr int kSlots = 10;
    static constexpr const char* kFeedPath = "/GirlGamesXML/com.quillfen.brindova.xml";

private:
    void onFeed(std::optional<std::string> body);
    void onTouch(PointerEvent& event);
    void onSlotOver(PointerEvent& event);

    PromoHost* host_;
    std::optional<PromoFeed> feed_;
    std::array<std::string, kSlots + 1> thumbs_;  // by slot number, 1 to 10
    std::array<std::string, kSlots + 1> links_;
    bool slotTouched_ = false;  // the touch on the glass has come over a slot
};

}  // namespace brindova

/*
 * Builds a level's room from its symbol name: the constructor looks up the kit, sets up the
 * ending, parks the panels off to the side and wires taps. From then on taps drive everything. A
 * category tap moves panels by their place in `panels_`, with `openPanel_` remembering which one
 * is in, and an item tap plays the finish's step animation.
 */
#include "levels/placeholder_level.h"

#include <map>
#include <string>

#include "audio/sounds_player.h"
#include "components/nail_color.h"
#include "components/scroll_panel.h"
#include "platform/stage.h"

namespace brindova {
namespace {

struct RoomKit {
    std::optional<CategoryStripSettings> strip;
    FinishSettings finish;
};

// Each level's row and ending, as the levels will have them.
const std::map<std::string, RoomKit>& roomKits() {
    static const std::map<std::string, RoomKit> kits{
        {"Nail", {std::nullopt, {true, {"Happy"}, "Nail", false, "home", true}}},
    };
    return kits;
}

}  // namespace

PlaceholderLevel::PlaceholderLevel(const ClipInit& init) : LevelScreen(init) {
    gotoAndStop(1);
    // `at` throws for a name without an entry, so a level needs its kit in the map before it can
    // be built.
    const RoomKit& kit = roomKits().at(symbol()->name);
    SoundsPlayer::singleton().bindMusicButton(need("music_button"));
    setUpFinish(kit.finish);
    finish().showPhotoButton();
    if (kit.strip) {
        setUpStrip(*kit.strip);
        for (const auto& c : need("buttons").children()) c->on(PointerKind::Tap, this, &PlaceholderLevel::onCategory);
    }
    for (const auto& c : children()) {
        if (c->name().rfind("mcPanel", 0) != 0) continue;
        // The designed x is kept before the next line overwrites it; slides return the panel
        // there. Panels are stored in child order, which decides the category that opens each.
        panels_.push_back(Panel{c.get(), c->x()});
        c->setX(kPanelOutX);
        Clip& holder = c->need("holder");
        for (const auto& item : holder.children()) item->on(PointerKind::Tap, this, &PlaceholderLevel::onItem);
    }
    if (symbol()->name == "Nail")
        for (int i = 1; i <= 5; ++i) {
            auto& paint = need<NailColor>("nail_" + std::to_string(i) + "/paint");
            paint.setColor(i);
            paint.startDraw();
        }
}

void PlaceholderLevel::onCategory(PointerEvent& event) {
    const int category = event.current->nameNumber();
    SoundsPlayer::singleton().play("Click");
    // Categories count from 1: category 2 opens `panels_[1]`. A number without a panel still
    // clicks but moves nothing.
    const int index = category - 1;
    if (index < 0 || index >= static_cast<int>(panels_.size())) return;
    if (openPanel_ == index) {
        slideOut(panels_[index]);
        openPanel_ = -1;
        return;
    }
    // A panel left open jumps out without a slide, so only the new one is seen moving.
    for (const Panel& p : panels_) p.clip->setX(kPanelOutX);
    slideIn(panels_[index]);
    openPanel_ = index;
}

void PlaceholderLevel::slideIn(const Panel& panel) {
    stage().tweenFromTo(*panel.clip, Prop::X, kPanelOutX, panel.homeX, kPanelSlideSeconds, Ease::BackInOut);
}

void PlaceholderLevel::slideOut(const Panel& panel) {
    stage().tweenFromTo(*panel.clip, Prop::X, panel.homeX, kPanelOutX, kPanelSlideSeconds, Ease::BackInOut);
}

void PlaceholderLevel::onItem(PointerEvent& event) {
    // Measured in the level's own coordinates, since the item sits deeper, inside a panel's
    // holder.
    const Point at = event.current->boundsIn(this).centre();
    finish().endStepAnimation(at.x, at.y);
}

}  // namespace brindova

#include "levels/groom/wedding.h"

#include <vector>

#include "audio/sounds_player.h"
#include "platform/stage.h"

namespace brindova {
namespace {

const CategoryStripSettings kStrip{700, 0.35, 1, true};
const FinishSettings kFinish{true, {"Fantastic", "Happy"}, "Wedding", true, "mcBackMeniu", false};
// The panels are never hidden, so the one going out is seen leaving; the photo comes after five of the
// six categories.
const PanelSwitchSettings kPanels{false, 6, 5};

int itemNumber(const PointerEvent& event) { return event.current->nameNumber(); }

}  // namespace

const std::array<Wedding::Category, 6> Wedding::kCategories{{
    {"mcPanelSacouri", 6, &Wedding::onSacouClick, "sacouMC"},
    {"mcPanelPants", 6, &Wedding::onPantsClick, "pantsMC"},
    {"mcPanelPapuci", 6, &Wedding::onPapuciClick, "papuciMC"},
    {"mcPanelPelerina", 6, &Wedding::onPelerinaClick, "pelerinaMC"},
    {"mcPanelCoroane", 6, &Wedding::onCoroanaClick, "crownMC"},
    {"mcPanelSwords", 8, &Wedding::onSwordClick, "swordMC"},
}};

Wedding::Wedding(const ClipInit& init, LevelHost& host) : LevelScreen(init, host) {
    gotoAndStop(1);
    SoundsPlayer::singleton().bindMusicButton(need("music_button"));
    setUpStrip(kStrip);
    // He comes in without a crown; the cape's front waits for a cape that has one.
    need("pelerinaOverMC").hide();
    need("crownMC").hide();
    setUpFinish(kFinish);

    std::vector<std::string> names;
    for (const Category& c : kCategories) names.emplace_back(c.panel);
    panels_.emplace(*this, names, kHomePanel, kPanels, finish());
    panels_->moveOut();

    Clip& buttons = need("buttons");
    for (std::size_t k = 1; k <= kCategories.size(); ++k)
        buttons.need("cat_" + std::to_string(k)).on(PointerKind::Tap, this, &Wedding::onCat);

    host.uploadCookies();
    host.showXML2();
}

void Wedding::onCat(PointerEvent& event) {
    const int k = event.current->nameNumber();
    if (k < 1 || k > static_cast<int>(kCategories.size())) return;
    const Category& category = kCategories[static_cast<std::size_t>(k - 1)];
    // The photo test inside counts the categories opened before this tap.
    panels_->open(k, category.panel);
    panels_->wireItems(category.panel, category.items, this, category.pick);
}

Clip& Wedding::wear(const char* wearable, int item) {
    Clip& clip = need(wearable);
    clip.gotoAndStop(item);
    finish().endStepAnimation(clip.x(), clip.y());
    return clip;
}

void Wedding::onSacouClick(PointerEvent& event) { wear("sacouMC", itemNumber(event)); }

void Wedding::onPantsClick(PointerEvent& event) { wear("pantsMC", itemNumber(event)); }

void Wedding::onPapuciClick(PointerEvent& event) { wear("papuciMC", itemNumber(event)); }

void Wedding::onPelerinaClick(PointerEvent& event) {
    const int n = itemNumber(event);
    wear("pelerinaMC", n);
    Clip& front = need("pelerinaOverMC");
    for (const auto& [cape, frame] : kCapeFronts) {
        if (cape != n) continue;
        front.gotoAndStop(frame);
        front.show();
        return;
    }
    front.hide();
}

void Wedding::onCoroanaClick(PointerEvent& event) { wear("crownMC", itemNumber(event)).show(); }

void Wedding::onSwordClick(PointerEvent& event) { wear("swordMC", itemNumber(event)); }

}  // namespace brindova

#include "levels/bride/dressup.h"

#include <string>
#include <vector>

#include "audio/sounds_player.h"

namespace brindova {
namespace {

constexpr CategoryStripSettings kStrip{.pageWidth = 700, .pageTime = 0.35, .lastPage = 2, .clickOnOpen = true};

const FinishSettings& finishSettings() {
    static const FinishSettings settings{.photo = true,
                                         .congrats = {"Fantastic", "Happy"},
                                         .replayLabel = "Dressup",
                                         .sparkleShift = true,
                                         .homeButton = "mcBackMeniu",
                                         .homeOnTap = false};
    return settings;
}

// Category numbers, as the row numbers its buttons.
enum Cat { kBodice = 1, kBelt, kSkirt, kHairstyle, kTiara, kNecklace, kGloves, kBouquet };

// The long hairstyles let their hair fall behind her back: hairstyle 11 and 12 show hairUnder's
// frame 1 and 2.
constexpr int kFirstLongHairstyle = 11;

std::vector<std::string> voiceLinesOf(const std::array<Dressup::Category, 8>& categories) {
    std::vector<std::string> lines;
    for (const auto& c : categories) lines.emplace_back(c.voiceLine);
    return lines;
}

}  // namespace

const std::array<Dressup::Category, 8> Dressup::kCategories{{
    {"mcPanelTop", 12, &Dressup::onTopClick, "LoveThisDresss"},
    {"mcPanelBelt", 7, &Dressup::onBeltClick, "ILikeIt"},
    {"mcPanelBottom", 12, &Dressup::onBottomClick, "WoahILoveIt"},
    {"mcPanelHair", 12, &Dressup::onHairClick, "LoveTheHair"},
    {"mcPanelTiara", 8, &Dressup::onTiaraClick, "LooksVerryGood"},
    {"mcPanelColier", 12, &Dressup::onColierClick, "BNecklase"},
    {"mcPanelManusi", 8, &Dressup::onManusiClick, "Nice"},
    {"mcPanelBuchet", 5, &Dressup::onBuchetClick, "Wow"},
}};

Dressup::Dressup(const ClipInit& init, LevelHost& host)
    : LevelScreen(init, host), voiceLines_(voiceLinesOf(kCategories)), mcTop_(need("mcDress/mcTop")),
      mcBottom_(need("mcDress/mcBottom")), mcBelt_(need("mcDress/mcBelt")), mcHair_(need("mcHair")),
      hairUnder_(need("hairUnder")), mcTiara_(need("mcTiara")), mcColier_(need("mcColier")),
      mcManusi_(need("mcManusi")), mcBuchet_(need("mcBuchet")) {
    SoundsPlayer& sounds = SoundsPlayer::singleton();
    sounds.bindMusicButton(need("music_button"));
    gotoAndStop(1);
    sounds.play("LetsDressup");
    setUpStrip(kStrip);  // the row opens on page 0 with a click
    // She stands in her gown with her bouquet; the rest waits for its first pick.
    mcTiara_.hide();
    mcColier_.hide();
    mcManusi_.hide();
    mcBuchet_.show();
    hairUnder_.hide();
    setUpFinish(finishSettings());
    std::vector<std::string> panelNames;
    for (const auto& c : kCategories) panelNames.emplace_back(c.panel);
    panels_.emplace(*this, panelNames, "mcPanelTop", kPanelSwitch, finish());
    panels_->moveOut();
    for (std::size_t k = 1; k <= kCategories.size(); ++k)
        need("buttons/cat_" + std::to_string(k)).on(PointerKind::Tap, this, &Dressup::onCategory);
}

void Dressup::onCategory(PointerEvent& event) {
    const int k = event.current->nameNumber();
    const Category& c = kCategories.at(static_cast<std::size_t>(k - 1));
    // The photo test inside counts the categories opened before this tap.
    panels_->open(k, c.panel);
    panels_->wireItems(c.panel, c.items, this, c.pick);
}

void Dressup::sparkle(const Clip& at) { finish().endStepAnimation(at.x(), at.y()); }

Clip& Dressup::wear(int category, Clip& clip, int n, const Clip& sparkleAt) {
    clip.gotoAndStop(n);
    sparkle(sparkleAt);
    voiceLines_.sayFirst(category);
    return clip;
}

void Dressup::onTopClick(PointerEvent& event) { wear(kBodice, mcTop_, event.current->nameNumber(), mcTop_); }

void Dressup::onBeltClick(PointerEvent& event) {
    const int n = event.current->nameNumber();
    // A second tap on the belt she wears takes it off.
    if (mcBelt_.visible() && mcBelt_.currentFrame() == n) {
        mcBelt_.hide();
    } else {
        mcBelt_.gotoAndStop(n);
        mcBelt_.show();
    }
    sparkle(mcBelt_);
    voiceLines_.sayFirst(kBelt);
}

void Dressup::onBottomClick(PointerEvent& event) {
    wear(kSkirt, mcBottom_, event.current->nameNumber(), mcBottom_);
}

void Dressup::onHairClick(PointerEvent& event) {
    const int n = event.current->nameNumber();
    wear(kHairstyle, mcHair_, n, mcHair_);
    if (n >= kFirstLongHairstyle) {
        hairUnder_.gotoAndStop(n - kFirstLongHairstyle + 1);
        hairUnder_.show();
    } else {
        hairUnder_.hide();
    }
}

void Dressup::onTiaraClick(PointerEvent& event) { wear(kTiara, mcTiara_, event.current->nameNumber(), mcTiara_).show(); }

void Dressup::onColierClick(PointerEvent& event) {
    wear(kNecklace, mcColier_, event.current->nameNumber(), mcColier_).show();
}

// Gloves and bouquet sparkle at the necklace, in the middle of her chest.
void Dressup::onManusiClick(PointerEvent& event) {
    wear(kGloves, mcManusi_, event.current->nameNumber(), mcColier_).show();
}

void Dressup::onBuchetClick(PointerEvent& event) {
    wear(kBouquet, mcBuchet_, event.current->nameNumber(), mcColier_).show();
}

}  // namespace brindova

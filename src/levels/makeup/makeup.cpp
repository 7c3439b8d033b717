#include "levels/makeup/makeup.h"

#include "audio/sounds_player.h"

namespace brindova {
namespace {

const CategoryStripSettings kStrip{650, 0.35, 3, true};
const FinishSettings kFinish{true, {"Fantastic", "Happy"}, "Makeup", true, "mcBackMeniu", false};
// The panels hide when another opens; the photo comes after seven categories of the first nine entries.
const PanelSwitchSettings kPanels{true, 9, 7};

int itemNumber(const PointerEvent& event) { return event.current->nameNumber(); }

}  // namespace

const std::array<Makeup::Category, 8> Makeup::kCategories{{
    {"mcPanelModelSparence", 5, &Makeup::onEyebrowShapeClick, "mcSprancene1"},
    {"mcPanelCuloriSparence", 6, &Makeup::onEyebrowColourClick, "mcSprancene1"},
    {"mcPanelIris", 5, &Makeup::onIrisClick, "eyes"},
    {"mcPanelFard", 15, &Makeup::onEyeshadowClick, "fardTwoColor"},
    {"mcPanelModelRiemel", 5, &Makeup::onMascaraStyleClick, "rimel_1"},
    {"mcPanelCuloriRiemel", 10, &Makeup::onMascaraColourClick, "rimel_1"},
    {"mcPanelBlush", 10, &Makeup::onBlushClick, "blush"},
    {"mcPanelRuj", 15, &Makeup::onLipstickClick, "mouth"},
}};

Makeup::Makeup(const ClipInit& init, LevelHost& host) : LevelScreen(init, host) {
    gotoAndStop(1);
    SoundsPlayer::singleton().bindMusicButton(need("music_button"));
    host.uploadCookies();
    SoundsPlayer::singleton().play("MakeupSession");
    setUpStrip(kStrip);
    setUpFinish(kFinish);
    setStartFace();
    need("demachiant").on(PointerKind::Tap, this, &Makeup::onDemachiant);

    // The eyebrow shapes are open from the start, though their category is not counted yet.
    std::vector<std::string> names;
    for (const Category& c : kCategories) names.emplace_back(c.panel);
    panels_.emplace(*this, names, kFirstPanel, kPanels, finish());
    panels_->moveOut(kFirstPanel);
    panels_->CurrentCat = kFirstPanel;
    panels_->wireItems(kFirstPanel, kCategories[0].items, this, kCategories[0].pick);

    Clip& buttons = need("buttons");
    for (std::size_t k = 1; k <= kCategories.size(); ++k)
        buttons.need("cat_" + std::to_string(k)).on(PointerKind::Tap, this, &Makeup::onCat);
}

void Makeup::setStartFace() {
    need("mouth").gotoAndStop(1);
    need("eyes").gotoAndStop(1);
    need("blush").hide();
    startBrows();
    eachMascara([](Clip& lashes) { lashes.hide(); });
    need("fardOneColor").hide();
    need("fardTwoColor").hide();
}

void Makeup::startBrows() {
    for (int i = 1; i <= kBrowShapes; ++i) {
        Clip& brows = need("mcSprancene" + std::to_string(i));
        if (i == 1) brows.gotoAndStop(1);
        brows.setVisible(i == 1);
    }
}

void Makeup::eachBrow(const std::function<void(Clip&)>& fn) {
    for (int i = 1; i <= kBrowShapes; ++i) fn(need("mcSprancene" + std::to_string(i)));
}

void Makeup::eachMascara(const std::function<void(Clip&)>& fn) {
    for (int i = 1; i <= kMascaraStyles; ++i) fn(need("rimel_" + std::to_string(i)));
}

void Makeup::onCat(PointerEvent& event) {
    const int k = event.current->nameNumber();
    if (k < 1 || k > static_cast<int>(kCategories.size())) return;
    const Category& category = kCategories[static_cast<std::size_t>(k - 1)];
    // The photo test inside counts the categories opened before this tap.
    panels_->open(k, category.panel);
    panels_->wireItems(category.panel, category.items, this, category.pick);
}

void Makeup::picked(int category) {
    const Clip& at = need(kCategories[static_cast<std::size_t>(category - 1)].sparkleAt);
    finish().endStepAnimation(at.x(), at.y());
    voices_.sayFirst(category);
}

void Makeup::onEyebrowShapeClick(PointerEvent& event) {
    // A new shape starts in the first colour.
    eachBrow([](Clip& brows) {
        brows.hide();
        brows.gotoAndStop(1);
    });
    need("mcSprancene" + std::to_string(itemNumber(event))).show();
    picked(1);
}

void Makeup::onEyebrowColourClick(PointerEvent& event) {
    const int k = itemNumber(event);
    eachBrow([k](Clip& brows) { brows.gotoAndStop(k); });
    picked(2);
}

void Makeup::onIrisClick(PointerEvent& event) {
    need("eyes").gotoAndStop(itemNumber(event));
    picked(3);
}

void Makeup::onEyeshadowClick(PointerEvent& event) {
    Clip& shadow = need("fardTwoColor");
    shadow.show();
    shadow.gotoAndStop(itemNumber(event));
    picked(4);
}

void Makeup::onMascaraStyleClick(PointerEvent& event) {
    // A new style comes in the second colour, whatever colour was picked before.
    eachMascara([](Clip& lashes) {
        lashes.hide();
        lashes.gotoAndStop(2);
    });
    need("rimel_" + std::to_string(itemNumber(event))).show();
    picked(5);
}

void Makeup::onMascaraColourClick(PointerEvent& event) {
    const int k = itemNumber(event);
    eachMascara([k](Clip& lashes) { lashes.gotoAndStop(k); });
    picked(6);
}

void Makeup::onBlushClick(PointerEvent& event) {
    Clip& blush = need("blush");
    blush.show();
    blush.gotoAndStop(itemNumber(event));
    picked(7);
}

void Makeup::onLipstickClick(PointerEvent& event) {
    // Frame 1 is her bare lips; lipstick K is frame K + 1.
    need("mouth").gotoAndStop(itemNumber(event) + 1);
    picked(8);
}

void Makeup::onDemachiant() {
    const std::string& cat = panels_->CurrentCat;
    if (cat == "mcPanelModelSparence" || cat == "mcPanelCuloriSparence") {
        startBrows();
    } else if (cat == "mcPanelModelRiemel" || cat == "mcPanelCuloriRiemel") {
        eachMascara([](Clip& lashes) { lashes.hide(); });
    } else if (cat == "mcPanelRuj") {
        need("mouth").gotoAndStop(1);
    } else if (cat == "mcPanelBlush") {
        need("blush").hide();
    } else if (cat == "mcPanelIris") {
        need("eyes").gotoAndStop(1);
    } else if (cat == "mcPanelFard") {
        need("fardOneColor").hide();
        need("fardTwoColor").hide();
    }
}

}  // namespace brindova

#include "levels/facial/rubbing.h"

#include <algorithm>
#include <cmath>

#include "audio/sounds_player.h"
#include "levels/facial/facial.h"
#include "levels/facial/treatments.h"

namespace brindova {

void stepAlpha(Clip& clip, double step) {
    const double v = std::round((clip.alpha() + step) * 1e6) / 1e6;
    clip.setAlpha(std::clamp(v, 0.0, 1.0));
}

Rubbing::Rubbing(Facial& level) : level_(level), check_(level, [this] { onAlphahandeler(); }) {}

void Rubbing::onAlphahandeler() {
    level_.removeToolListeners();
    level_.bar().show();
    if (!level_.cursor().spot().overlaps(level_.maskZone())) return;
    switch (level_.cursor().tool()) {
        case Tool::DotsBrush: rubBlackDots(); break;
        case Tool::Ice: rubIce(); break;
        case Tool::ShowerHead: wash(); break;
        case Tool::Towel: dry(); break;
        default: break;
    }
}

void Rubbing::rubBlackDots() {
    Clip& dots = level_.need("mcPuncteNegre");
    Clip& redness = level_.need("mcRosalaPuncteNegre");
    if (dots.alpha() > 0) {
        redness.show();
        stepAlpha(redness, kDotsRednessStep);
        stepAlpha(dots, -kDotsStep);
        level_.bar().set(1 - dots.alpha());
        return;
    }
    dots.setAlpha(0);
    redness.show();
    redness.setAlpha(1);
    redness.gotoAndPlay(2);
    level_.finishTowelStep();
    level_.eyes().gotoAndStop(1);
}

void Rubbing::rubIce() {
    Clip& ice = level_.need("IcyFace_cat_9");
    if (ice.alpha() < 1) {
        stepAlpha(ice, kIceStep);
        level_.bar().set(ice.alpha());
        return;
    }
    ice.setAlpha(1);
    level_.bar().hide();
    stop();
    level_.stages().addShowerStep();
    level_.eyes().gotoAndStop(1);
}

void Rubbing::wash() {
    SoundsManager& shower = Facial::sound("Shower");
    if (!shower.isPlaying) shower.play();
    shower.setVolume(kShowerVolume);
    const Treatment& washing = *level_.underWay();
    Clip& layer = level_.need(washing.layer);
    Clip* flaw = washing.flaw.empty() ? nullptr : &level_.need(washing.flaw);
    Clip& drops = level_.need("waterDrops");
    if (drops.alpha() < 1) {
        stepAlpha(drops, kDropsStep);
        stepAlpha(layer, -kWashStep);
        if (flaw) stepAlpha(*flaw, -kWashStep);
        level_.bar().set(drops.alpha());
        return;
    }
    drops.setAlpha(1);
    layer.setAlpha(0);
    if (flaw) flaw->hide();
    stop();
    if (washing.showerBackAtOnce) {
        level_.need("mcDush").show();
        Facial::muteSounds();
    }
    level_.stages().addTowelStep();
    level_.setCursorDefault();
    level_.eyes().gotoAndStop(1);
}

void Rubbing::dry() {
    SoundsManager& shower = Facial::sound("Shower");
    if (shower.isPlaying) shower.setVolume(0);
    SoundsManager& whoosh = Facial::sound("Dry");
    if (!whoosh.isPlaying) whoosh.play();
    Clip& drops = level_.need("waterDrops");
    if (drops.alpha() > 0) {
        stepAlpha(drops, -kDropsStep);
        level_.bar().set(1 - drops.alpha());
        return;
    }
    drops.setAlpha(0);
    level_.armTowel(false);
    level_.finishTowelStep();
}

}  // namespace brindova

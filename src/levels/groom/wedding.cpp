#include "levels/groom/wedding.h"

#include "audio/sounds_player.h"

namespace brindova {
namespace {

constexpr CategoryStripSettings kStrip{.pageWidth = 700, .pageTime = 0.35, .lastPage = 1, .clickOnOpen = true};

// The panels open where the crown panel stands. They are never hidden, so the one going out is seen
// leaving; the photo comes after five of the six categories.
constexpr DressingRoomSettings kRoom{.home = "mcPanelCoroane",
                                     .homeStartsOpen = false,
                                     .panels = {.hideOthers = false, .countedEntries = 6, .photoAfter = 5}};

}  // namespace

const std::array<Wedding::Category, 6> Wedding::kCategories{{
    {.panel = "mcPanelSacouri", .items = 6, .pick = &Wedding::onSacouPick, .sparkleAt = "sacouMC"},
    {.panel = "mcPanelPants", .items = 6, .pick = &Wedding::onPantsPick, .sparkleAt = "pantsMC"},
    {.panel = "mcPanelPapuci", .items = 6, .pick = &Wedding::onPapuciPick, .sparkleAt = "papuciMC"},
    {.panel = "mcPanelPelerina", .items = 6, .pick = &Wedding::onPelerinaPick, .sparkleAt = "pelerinaMC"},
    {.panel = "mcPanelCoroane", .items = 6, .pick = &Wedding::onCoroanaPick, .sparkleAt = "crownMC"},
    {.panel = "mcPanelSwords", .items = 8, .pick = &Wedding::onSwordPick, .sparkleAt = "swordMC"},
}};

Wedding::Wedding(const ClipInit& init, LevelHost& host) : LevelScreen(init, host) {
    gotoAndStop(1);
    SoundsPlayer::singleton().bindMusicButton(need("music_button"));
    setUpStrip(kStrip);
    // He comes in without a crown; the cape's front waits for a cape that has one.
    need("pelerinaOverMC").hide();
    need("crownMC").hide();
    setUpFinish(dressingRoomFinish("Wedding"));
    setUpRoom(kCategories, kRoom);
    host.uploadCookies();
    host.showXML2();
}

void Wedding::onSacouPick(int n) { need("sacouMC").gotoAndStop(n); }

void Wedding::onPantsPick(int n) { need("pantsMC").gotoAndStop(n); }

void Wedding::onPapuciPick(int n) { need("papuciMC").gotoAndStop(n); }

void Wedding::onPelerinaPick(int n) {
    need("pelerinaMC").gotoAndStop(n);
    Clip& front = need("pelerinaOverMC");
    for (const auto& [cape, frame] : kCapeFronts) {
        if (cape != n) continue;
        front.gotoAndStop(frame);
        front.show();
        return;
    }
    front.hide();
}

void Wedding::onCoroanaPick(int n) {
    Clip& crown = need("crownMC");
    crown.gotoAndStop(n);
    crown.show();
}

void Wedding::onSwordPick(int n) { need("swordMC").gotoAndStop(n); }

}  // namespace brindova

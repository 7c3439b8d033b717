#include "levels/bride/dressup.h"

#include "audio/sounds_player.h"

namespace brindova {
namespace {

constexpr CategoryStripSettings kStrip{.pageWidth = 700, .pageTime = 0.35, .lastPage = 2, .clickOnOpen = true};

// The panels hide when another opens; the photo comes after seven categories of the first nine entries.
constexpr DressingRoomSettings kRoom{.home = "mcPanelTop",
                                     .homeStartsOpen = false,
                                     .panels = {.hideOthers = true, .countedEntries = 9, .photoAfter = 7}};

// The long hairstyles let their hair fall behind her back: hairstyle 11 and 12 show hairUnder's
// frame 1 and 2.
constexpr int kFirstLongHairstyle = 11;

// Item N of a wearable she does not start in.
void putOn(Clip& wearable, int n) {
    wearable.gotoAndStop(n);
    wearable.show();
}

}  // namespace

// Gloves and bouquet sparkle at the necklace, in the middle of her chest.
const std::array<Dressup::Category, 8> Dressup::kCategories{{
    {.panel = "mcPanelTop", .items = 12, .pick = &Dressup::onTopPick,
     .sparkleAt = "mcDress/mcTop", .voiceLine = "LoveThisDresss"},
    {.panel = "mcPanelBelt", .items = 7, .pick = &Dressup::onBeltPick,
     .sparkleAt = "mcDress/mcBelt", .voiceLine = "ILikeIt"},
    {.panel = "mcPanelBottom", .items = 12, .pick = &Dressup::onBottomPick,
     .sparkleAt = "mcDress/mcBottom", .voiceLine = "WoahILoveIt"},
    {.panel = "mcPanelHair", .items = 12, .pick = &Dressup::onHairPick,
     .sparkleAt = "mcHair", .voiceLine = "LoveTheHair"},
    {.panel = "mcPanelTiara", .items = 8, .pick = &Dressup::onTiaraPick,
     .sparkleAt = "mcTiara", .voiceLine = "LooksVerryGood"},
    {.panel = "mcPanelColier", .items = 12, .pick = &Dressup::onColierPick,
     .sparkleAt = "mcColier", .voiceLine = "BNecklase"},
    {.panel = "mcPanelManusi", .items = 8, .pick = &Dressup::onManusiPick,
     .sparkleAt = "mcColier", .voiceLine = "Nice"},
    {.panel = "mcPanelBuchet", .items = 5, .pick = &Dressup::onBuchetPick,
     .sparkleAt = "mcColier", .voiceLine = "Wow"},
}};

Dressup::Dressup(const ClipInit& init, LevelHost& host)
    : LevelScreen(init, host), mcTop_(need("mcDress/mcTop")), mcBottom_(need("mcDress/mcBottom")),
      mcBelt_(need("mcDress/mcBelt")), mcHair_(need("mcHair")), hairUnder_(need("hairUnder")),
      mcTiara_(need("mcTiara")), mcColier_(need("mcColier")), mcManusi_(need("mcManusi")),
      mcBuchet_(need("mcBuchet")) {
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
    setUpFinish(dressingRoomFinish("Dressup"));
    setUpRoom(kCategories, kRoom);
}

void Dressup::onTopPick(int n) { mcTop_.gotoAndStop(n); }

void Dressup::onBeltPick(int n) {
    // A second tap on the belt she wears takes it off.
    if (mcBelt_.visible() && mcBelt_.currentFrame() == n) {
        mcBelt_.hide();
    } else {
        putOn(mcBelt_, n);
    }
}

void Dressup::onBottomPick(int n) { mcBottom_.gotoAndStop(n); }

void Dressup::onHairPick(int n) {
    mcHair_.gotoAndStop(n);
    if (n >= kFirstLongHairstyle) {
        putOn(hairUnder_, n - kFirstLongHairstyle + 1);
    } else {
        hairUnder_.hide();
    }
}

void Dressup::onTiaraPick(int n) { putOn(mcTiara_, n); }

void Dressup::onColierPick(int n) { putOn(mcColier_, n); }

void Dressup::onManusiPick(int n) { putOn(mcManusi_, n); }

void Dressup::onBuchetPick(int n) { putOn(mcBuchet_, n); }

}  // namespace brindova

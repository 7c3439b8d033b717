/*
 * Puts the picked makeup on the face by moving each feature's clip to a frame and showing or
 * hiding it. The constructor sets the bare face and hands the category table to the dressing room,
 * whose picks arrive with an item number. The cleanser asks the room which panel was opened last
 * and undoes that feature. The screen keeps no record of the picks: the clips' frames and
 * visibility are the whole state.
 */
#include "levels/makeup/makeup.h"

#include "audio/sounds_player.h"

namespace brindova {
namespace {

constexpr CategoryStripSettings kStrip{.pageWidth = 650, .pageTime = 0.35, .lastPage = 3, .clickOnOpen = true};

// The eyebrow shapes are open from the start, though their category is not counted yet. The panels
// hide when another opens; the photo comes after seven categories of the first nine entries.
constexpr DressingRoomSettings kRoom{.home = "mcPanelModelSparence",
                                     .homeStartsOpen = true,
                                     .panels = {.hideOthers = true, .countedEntries = 9, .photoAfter = 7}};

}  // namespace

// In the two shape categories the item number becomes part of a clip's name, so `items` has to
// agree with kBrowShapes and kMascaraStyles: a sixth brow shape would ask for mcSprancene6, which
// the loops that hide the other shapes do not reach.
const std::array<Makeup::Category, 8> Makeup::kCategories{{
    {.panel = "mcPanelModelSparence", .items = 5, .pick = &Makeup::onEyebrowShapePick,
     .sparkleAt = "mcSprancene1", .voiceLine = "ILikeTheLook"},
    {.panel = "mcPanelCuloriSparence", .items = 6, .pick = &Makeup::onEyebrowColourPick,
     .sparkleAt = "mcSprancene1", .voiceLine = "AColour"},
    {.panel = "mcPanelIris", .items = 5, .pick = &Makeup::onIrisPick,
     .sparkleAt = "eyes", .voiceLine = "ILoveIt"},
    {.panel = "mcPanelFard", .items = 15, .pick = &Makeup::onEyeshadowPick,
     .sparkleAt = "fardTwoColor", .voiceLine = "BColour"},
    {.panel = "mcPanelModelRiemel", .items = 5, .pick = &Makeup::onMascaraStylePick,
     .sparkleAt = "rimel_1", .voiceLine = "ILoveShape"},
    {.panel = "mcPanelCuloriRiemel", .items = 10, .pick = &Makeup::onMascaraColourPick,
     .sparkleAt = "rimel_1", .voiceLine = "StyleOfTheSeason"},
    {.panel = "mcPanelBlush", .items = 10, .pick = &Makeup::onBlushPick,
     .sparkleAt = "blush", .voiceLine = "Wow"},
    {.panel = "mcPanelRuj", .items = 15, .pick = &Makeup::onLipstickPick,
     .sparkleAt = "mouth", .voiceLine = "Nice"},
}};

Makeup::Makeup(const ClipInit& init, LevelHost& host) : LevelScreen(init, host) {
    gotoAndStop(1);
    SoundsPlayer::singleton().bindMusicButton(need("music_button"));
    host.uploadCookies();
    SoundsPlayer::singleton().play("MakeupSession");
    setUpStrip(kStrip);
    setUpFinish(dressingRoomFinish("Makeup"));
    setStartFace();
    need("demachiant").on(PointerKind::Tap, this, &Makeup::onDemachiant);
    // Comes after setUpFinish, because the room is given finish(), which dereferences the ending.
    // The cleanser is wired earlier but looks the room up at the tap, when it exists.
    setUpRoom(kCategories, kRoom);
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
        // The hidden shapes may keep an old colour frame. It does not show, since a shape pick
        // sets all five back to frame 1 before one of them appears.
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

void Makeup::onEyebrowShapePick(int n) {
    // A new shape starts in the first colour.
    eachBrow([](Clip& brows) {
        brows.hide();
        brows.gotoAndStop(1);
    });
    need("mcSprancene" + std::to_string(n)).show();
}

// Colours the hidden shapes as well, so no search for the visible one is needed. With shape 3
// showing, colour 4 puts all five on frame 4 and shape 3 is the one seen to change.
void Makeup::onEyebrowColourPick(int n) {
    eachBrow([n](Clip& brows) { brows.gotoAndStop(n); });
}

void Makeup::onIrisPick(int n) {
    need("eyes").gotoAndStop(n);
}

void Makeup::onEyeshadowPick(int n) {
    Clip& shadow = need("fardTwoColor");
    shadow.show();
    shadow.gotoAndStop(n);
}

void Makeup::onMascaraStylePick(int n) {
    // A new style comes in the second colour, whatever colour was picked before.
    eachMascara([](Clip& lashes) {
        lashes.hide();
        lashes.gotoAndStop(2);
    });
    need("rimel_" + std::to_string(n)).show();
}

// Changes frames without showing any lashes: on a bare eye the colour stays unseen, and the next
// style pick replaces it with frame 2.
void Makeup::onMascaraColourPick(int n) {
    eachMascara([n](Clip& lashes) { lashes.gotoAndStop(n); });
}

void Makeup::onBlushPick(int n) {
    Clip& blush = need("blush");
    blush.show();
    blush.gotoAndStop(n);
}

void Makeup::onLipstickPick(int n) {
    // Frame 1 is her bare lips; lipstick N is frame N + 1.
    need("mouth").gotoAndStop(n + 1);
}

// Shape and colour act on the same clips, so cleaning from either panel of a pair undoes both
// picks. Brows go back to the first shape in the first colour instead of vanishing, as they are
// part of her bare face; lashes, blush and eyeshadow are hidden. With another panel name nothing
// changes.
void Makeup::onDemachiant() {
    const std::string& cat = room()->panels().CurrentCat;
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

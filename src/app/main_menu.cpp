#include "app/main_menu.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "app/main_clip.h"
#include "audio/sound_table.h"
#include "audio/sounds_player.h"
#include "platform/stage.h"

namespace brindova {

namespace {
constexpr const char* kUnlockedRecord = "unlockedArray";
constexpr const char* kRateRecord = "rateShowdBabyA";
constexpr int kLevelSelectFrame = 3;
constexpr int kFirstScreenFrame = 2;
constexpr int kLastScreenFrame = 8;
constexpr int kReplayFrame = 9;

SoundsPlayer& sounds() { return SoundsPlayer::singleton(); }

// A number of coins: whole, not below nothing, and within the router's 32-bit field.
bool isCount(double v) { return v >= 0 && v <= std::numeric_limits<int>::max() && v == std::floor(v); }
// Yes or no.
bool isFlag(double v) { return v == 0 || v == 1; }

// What each saved value can mean. One outside it (a score of -5, a showRate of -1e300) was never written
// by the game: it reads as absent, as in a record just made, and is not written back.
struct SavedValue {
    const char* record;
    const char* key;
    bool (*means)(double);
};
constexpr SavedValue kSavedValues[] = {
    {.record = kUnlockedRecord, .key = "score", .means = isCount},
    {.record = kUnlockedRecord, .key = "shown", .means = isFlag},
    {.record = kRateRecord, .key = "showRate", .means = isFlag},
};

// The record as stored, without the values that cannot mean what their key says.
Record readSane(Storage& storage, const char* name) {
    Record record = storage.read(name);
    for (const SavedValue& value : kSavedValues) {
        auto it = record.find(value.key);
        if (std::string_view(value.record) == name && it != record.end() && !value.means(it->second)) record.erase(it);
    }
    return record;
}
}  // namespace

MainMenu* MainMenu::instance_ = nullptr;

MainMenu::MainMenu(const ClipInit& init)
    : Clip(init),
      exitPop(need("exitPop")),
      ratePop(need("ratePop")),
      xmlAd(need("xmlAd")),
      xmlAd2(need("xmlAd2")),
      linkGate_(*this, Main::singleton()->settings().parentalGate, Main::singleton()->settings().gateSeed) {
    gotoAndStop(1);
    scaleAll();
    initMusic();
    stage().onFocus(this, &MainMenu::onFocus);
    exitPop.hide();
    exitPop.need("yes").on(PointerKind::Tap, this, &MainMenu::onExitYes);
    exitPop.need("no").on(PointerKind::Tap, this, &MainMenu::onExitNo);
    bindRateButtons();
    ratePop.hide();
    stage().onKeyDown(this, &MainMenu::onKeyDown);
    stage().onKeyUp(this, &MainMenu::onKeyUp);
    uploadCookies();
    if (rateShown == 0) startRateCountdown();
    wirePromotions();

    addFrameScript(1, [this] {
        hidePrompts();
        gotoAndStop(kFirstScreenFrame);
    });
    for (int frame = kFirstScreenFrame; frame <= kLastScreenFrame; ++frame)
        addFrameScript(frame, [this] { enteredScreenFrame(); });
    addFrameScript(kReplayFrame, [this] {
        stop();
        gotoAndStop(gameReply);
    });
}

void MainMenu::scaleAll() {
    // The canvas as the stage lays it on the screen, and again whenever the window changes its size.
    stage().placeCanvas(*this);
    stage().onScreenSize(this, &MainMenu::scaleAll);
}

void MainMenu::initMusic() {
    SoundsPlayer& registry = sounds();
    for (const SoundEntry& s : kSoundTable) {
        if (std::string(s.name) == "Music") {
            registry.getSound("Shower")->isLoop = true;
            SoundsManager& music = registry.addSound(s.asset, s.name, s.music, s.volume);
            music.isLoop = true;
            music.play();
        } else {
            registry.addSound(s.asset, s.name, s.music, s.volume);
        }
    }
}

void MainMenu::enteredScreenFrame() {
    hidePrompts();
    bindRateButtons();
    // The title's start button and every level's way home lead to the level select at once: its pictures
    // are made while this screen is up. The level select prepares a level when its button is tapped.
    if (currentFrame() != kLevelSelectFrame) prepareScreen(kLevelSelectFrame);
}

void MainMenu::prepareScreen(const std::string& label) { prepareScreen(symbol()->frameOf(label)); }

void MainMenu::prepareScreen(int frame) {
    GraphicList list(stage().showsPastCanvas());
    list.addFrame(*symbol(), frame);
    const Point scale = stage().canvasFit().scale;
    stage().services().renderer.prepareAhead(list.graphics(), scale.x, scale.y);
}

void MainMenu::hidePrompts() {
    exitPop.hide();
    ratePop.hide();
}

void MainMenu::bindRateButtons() {
    ratePop.need("later").on(PointerKind::Tap, this, &MainMenu::onLater);
    ratePop.need("close").on(PointerKind::Tap, this, &MainMenu::onLater);
    ratePop.need("rate").on(PointerKind::Tap, this, &MainMenu::onRate);
}

void MainMenu::goToLevelSelect() { gotoAndStop(kLevelSelectFrame); }

void MainMenu::enterLevel(const std::string& label) { gotoAndStop(label); }

void MainMenu::replyGame(const std::string& label) {
    gameReply = label;
    gotoAndStop("none");
}

// --- saved state

void MainMenu::uploadCookies() {
    Storage& storage = stage().services().storage;
    // A missing or zero value never lowers what the router holds.
    auto take = [](const Record& r, const char* key, auto& field) {
        auto it = r.find(key);
        if (it != r.end() && it->second != 0) field = static_cast<std::remove_reference_t<decltype(field)>>(it->second);
    };
    const Record unlocked = readSane(storage, kUnlockedRecord);
    take(unlocked, "score", globalCoins);
    take(unlocked, "shown", rateShown);
    take(readSane(storage, kRateRecord), "showRate", showRate);
}

void MainMenu::saveCookies() {
    Storage& storage = stage().services().storage;
    // Each record is written whole; keys the game does not write ("shown") are kept as they were.
    Record unlocked = readSane(storage, kUnlockedRecord);
    unlocked["score"] = globalCoins;
    storage.flush(kUnlockedRecord, unlocked);
    Record rate = readSane(storage, kRateRecord);
    rate["showRate"] = showRate;
    storage.flush(kRateRecord, rate);
}

// --- rate prompt

void MainMenu::startRateCountdown() {
    // A player who has rated, or was asked this session, is not asked again.
    if (showRate != 0 || currentSesionShowed || rateCountingSince_ >= 0) return;
    rateCountingSince_ = stage().ticks();
    rateDeadline_ = stage().atTick(*this, rateCountingSince_ + kRateCountdownTicks - rateCounted_,
                                   [this] { rateCountdownEnded(); });
}

int MainMenu::rateCountDown() const {
    return rateCountingSince_ < 0 ? rateCounted_ : rateCounted_ + static_cast<int>(stage().ticks() - rateCountingSince_);
}

void MainMenu::haltRateCountdown() {
    rateCounted_ = rateCountDown();
    rateCountingSince_ = -1;
    stage().cancelDeadline(rateDeadline_);
}

void MainMenu::rateCountdownEnded() {
    showRatePopUp();
    rateCounted_ = 0;
    currentSesionShowed = true;
}

void MainMenu::showRatePopUp() {
    sounds().play("Click");
    haltRateCountdown();
    ratePop.show();
}

void MainMenu::onRate() {
    sounds().play("Click");
    openLink(kStoreLink);
    ratePop.hide();
    haltRateCountdown();
    showRate = 1;
    saveCookies();
}

void MainMenu::onLater() {
    sounds().play("Click");
    ratePop.hide();
    startRateCountdown();
}

// --- exit prompt and keys

void MainMenu::onExitYes() { stage().services().app.close(); }

void MainMenu::onExitNo() {
    sounds().play("Click");
    exitPop.hide();
}

void MainMenu::onKeyDown(KeyEvent& event) {
    sounds().play("Click");
    if (event.back) event.preventDefault();
}

void MainMenu::onKeyUp(KeyEvent& event) {
    sounds().play("Click");
    if (!event.back) return;
    event.preventDefault();
    exitPop.show();
}

// --- focus

void MainMenu::onFocus(bool gained) {
    if (gained) {
        if (pauseMusicHome) sounds().handleGlobalChange();
        return;
    }
    if (sounds().isMusicPlaying) {
        pauseMusicHome = true;
        sounds().handleGlobalChange();
    } else {
        pauseMusicHome = false;
    }
}

}  // namespace brindova

namespace brindova {

// --- house-ad popups

void MainMenu::wirePromotions() {
    xmlAd.hide();
    xmlAd2.hide();
    xmlAd2.need("close").on(PointerKind::Tap, this, &MainMenu::closeXML2);
    xmlAd2.need("image").on(PointerKind::Tap, this, &MainMenu::onXML2Image);
    // Only the pictures that have arrived by now reach the popups.
    Main& main = *Main::singleton();
    if (main.imageLoader2) {
        main.imageLoader2->placeIn(xmlAd2.need("image"));
        xmlAd2Picture_ = main.imageLoader2.get();
    }
    if (main.imageLoader) main.imageLoader->placeIn(xmlAd.need("image"));
}

void MainMenu::showXML() {
    const Main& main = *Main::singleton();
    if (main.myXML && !main.myXML->says("ShowAd")) return;
    // The first popup is never revealed.
    xmlAd.need("close").hide();
    xmlAd.hide();
}

void MainMenu::showXML2() {
    const Main& main = *Main::singleton();
    if (main.myXML2 && !main.myXML2->says("ShowAd")) return;
    // An empty pink box is nothing a child should have to close: the ad waits for its picture.
    if (xmlAd2Picture_ == nullptr || !xmlAd2Picture_->arrived()) return;
    xmlAd2.show();
}

const std::string& MainMenu::promoServer() const { return Main::singleton()->settings().promoServer; }

void MainMenu::closeXML2() { xmlAd2.hide(); }

void MainMenu::onXML2Image() {
    const Main& main = *Main::singleton();
    if (main.myXML2) {
        const std::string link = main.myXML2->text("LinkAd");
        if (!link.empty()) openLink(link);
    }
    xmlAd2.hide();
}

}  // namespace brindova

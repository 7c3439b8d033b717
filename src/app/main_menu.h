#pragma once

#include <string>

#include "app/parental_gate.h"
#include "components/level_host.h"
#include "platform/clip.h"
#include "platform/events.h"
#include "platform/single_instance.h"
#include "promo/promo_host.h"

namespace brindova {

class PictureLoader;

// The screen router: one frame per screen ("TitleScreen", "LevelSelect", the five levels, "none" for
// replays). Showing a frame builds its screen; leaving it discards the screen with all its state.
// It also owns what lies over every screen: the exit and rate prompts and the house-ad popups, the
// saved values, the rate countdown, the back key and the switch of sound on focus changes. The levels
// and the promotions reach it only through their own narrow interfaces.
class MainMenu : public Clip, public LevelHost, public PromoHost {
public:
    explicit MainMenu(const ClipInit& init);

    static MainMenu* singleton() { return instance_; }

    // --- screens
    void goToLevelSelect() override;
    void enterLevel(const std::string& label);
    // Builds a level afresh: through the frame "none" and back to the level's label.
    void replyGame(const std::string& label) override;
    [[nodiscard]] Clip* currentScreen() const { return child("screen"); }
    // The pictures of the screen at `label` rendered ahead, while the screen shown plays out.
    void prepareScreen(const std::string& label);

    // --- saved state and the rate prompt
    void uploadCookies() override;
    void saveCookies();
    void showRatePopUp();
    void startRateCountdown();

    // --- addresses that leave the game: every screen opens them here, never through Links itself
    [[nodiscard]] LinkGate& linkGate() { return linkGate_; }
    void openLink(const std::string& url) override { linkGate_.open(url); }
    [[nodiscard]] const std::string& promoServer() const override;

    // --- house-ad popups
    void showXML();
    void showXML2() override;
    void closeXML2();

    static constexpr int kRateCountdownTicks = 5400;
    static constexpr const char* kStoreLink = "market://details?id=air.com.quillfen.brindova";

    std::string gameReply = "TitleScreen";
    bool pauseMusicHome = false;
    int globalCoins = 0;
    double rateShown = 0;
    double showRate = 0;
    // Ticks counted towards the automatic rate prompt; the count halts while the prompt is open.
    [[nodiscard]] int rateCountDown() const;
    bool currentSesionShowed = false;

    Clip& exitPop;
    Clip& ratePop;
    Clip& xmlAd;
    Clip& xmlAd2;

private:
    void scaleAll();
    void initMusic();
    void enteredScreenFrame();
    void prepareScreen(int frame);
    void bindRateButtons();
    void hidePrompts();
    // The count is a deadline on the stage's clock, so a title left standing sleeps until the prompt.
    void haltRateCountdown();
    void rateCountdownEnded();
    int rateCounted_ = 0;          // counted before the count last went on
    long rateCountingSince_ = -1;  // the tick it last went on from; -1 while halted
    HandlerKey rateDeadline_;
    void onRate();
    void onLater();
    void onExitYes();
    void onExitNo();
    void onKeyDown(KeyEvent& event);
    void onKeyUp(KeyEvent& event);
    void onFocus(bool gained);
    void wirePromotions();
    void onXML2Image();

    LinkGate linkGate_;
    // The picture placed in the second popup while the router was built; none where none had come.
    const PictureLoader* xmlAd2Picture_ = nullptr;

    static MainMenu* instance_;
    SingleInstance<MainMenu> single_{instance_, *this};
};

}  // namespace brindova

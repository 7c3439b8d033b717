#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/main_clip.h"
#include "app/main_menu.h"
#include "audio/sounds_player.h"
#include "platform/headless/harness.h"

namespace brindova::testing {

// The whole game on the real assets, headless. Paths are looked up as a scripted run does: in the
// screen the router shows, then in the router, then in the start clip.
class Game {
public:
    explicit Game(HarnessOptions options = {}, const std::string& promoServer = "") : h(withGame(std::move(options), settings)) {
        if (!promoServer.empty()) settings.promoServer = promoServer;
        h.driver().setRoots([] { return lookupRoots(); });
        h.start(kRootSymbol);
    }

    // Waits out the splash: the router and the title screen are up.
    Game& toTitle() {
        h.seconds(Main::kSplashSeconds);
        EXPECT_EQ(currentScreenLabel(), "TitleScreen");
        return *this;
    }
    Game& toLevelSelect() {
        toTitle();
        h.tap("btnStart");
        EXPECT_EQ(currentScreenLabel(), "LevelSelect");
        return *this;
    }

    // Opens a level by its router label, straight after the splash, with the gallery answering as the
    // test says; a house ad the level offers as it opens (the groom's) is closed, so the level is in reach.
    Game& toLevel(const std::string& label, const std::string& galleryStatus = "granted", bool galleryAccepts = true) {
        h.gallery().status = galleryStatus;
        h.gallery().acceptsPictures = galleryAccepts;
        toTitle();
        router().enterLevel(label);
        EXPECT_EQ(currentScreenLabel(), label);
        closeHouseAd();
        return *this;
    }
    void closeHouseAd() {
        if (router().xmlAd2.visible()) h.tap("xmlAd2/close");
    }
    // The level now shown, as its class.
    template <class T>
    T& level() {
        auto* screen = dynamic_cast<T*>(router().currentScreen());
        if (screen == nullptr) throw std::runtime_error("the screen shown is not of the class the test expects");
        return *screen;
    }

    MainMenu& router() { return *MainMenu::singleton(); }
    SoundsPlayer& sounds() { return SoundsPlayer::singleton(); }
    [[nodiscard]] std::string screen() const { return currentScreenLabel(); }
    // Sounds started since the last call.
    std::vector<std::string> newSounds() {
        auto all = h.sounds();
        std::vector<std::string> out(all.begin() + static_cast<long>(std::min(seen_, all.size())), all.end());
        seen_ = all.size();
        return out;
    }
    // The assets now sounding.
    std::vector<std::string> sounding() {
        std::vector<std::string> out;
        for (const auto& p : h.audio().playing()) out.push_back(p.asset);
        return out;
    }
    // The newest playback of an asset now sounding.
    std::optional<HeadlessAudio::Playing> playbackOf(const std::string& asset) {
        std::optional<HeadlessAudio::Playing> out;
        for (const auto& p : h.audio().playing())
            if (p.asset == asset) out = p;
        return out;
    }
    bool isSounding(const std::string& asset) {
        auto now = sounding();
        return std::find(now.begin(), now.end(), asset) != now.end();
    }

    GameSettings settings;
    Harness h;

private:
    static HarnessOptions withGame(HarnessOptions o, const GameSettings& settings) {
        if (o.assetsDir.empty()) o.assetsDir = BRINDOVA_ASSETS;
        o.registerClasses = [&settings](ClassRegistry& r) { registerGameClasses(r, settings); };
        // The game's own hosts, and the one the tests' feeds link to.
        o.links = linkFilter(settings, parseLinkPlain);
        o.links->trustHostOf("https://example.org/");
        return o;
    }
    std::size_t seen_ = 0;
};

}  // namespace brindova::testing

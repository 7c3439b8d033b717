#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/game.h"
#include "audio/sounds_player.h"
#include "platform/clip.h"
#include "platform/single_instance.h"
#include "promo/picture_loader.h"
#include "promo/promo_feed.h"

namespace brindova {

// The start clip, the root of everything: the splash on frame 1 while the pictures are prepared, its
// progress bar following them, then, nine seconds after launch, the router on frame 3 for the rest of the
// run, once every picture is ready.
class Main : public Clip {
public:
    Main(const ClipInit& init, const GameSettings& settings);

    static Main* singleton() { return instance_; }
    [[nodiscard]] const GameSettings& settings() const { return settings_; }

    // How much of the artwork is ready to draw, 0 to 1.
    [[nodiscard]] double preparedShare() const;

    static constexpr double kSplashSeconds = 9;
    static constexpr const char* kFirstFeedPath = "//xml/9B.xml";
    static constexpr const char* kSecondFeedPath = "//xml/9Bx.xml";
    static constexpr const char* kExtraFeedPath = "//xml/specialXML2.xml";

    // The promotion feeds, absent until they arrive well-formed, and their picture loaders.
    std::optional<PromoFeed> myXML, myXML2, myXMLExtra;
    std::unique_ptr<PictureLoader> imageLoader, imageLoader2, loaderExtra, loaderButtonExtra;

private:
    void requestFeeds();
    void showRouter();
    void startPreparing();
    void prepareSomeGraphics();
    // Takes in how far the preparation has got; a picture that cannot be drawn stops the start.
    void follow(const Preparation& progress);
    void showProgress();

    static Main* instance_;
    const GameSettings& settings_;
    std::unique_ptr<SoundsPlayer> sounds_;
    Preparation progress_;
    SingleInstance<Main> single_{instance_, *this};
};

// Full-screen artwork outside the router (the splash): lies on the screen as the router does, and follows
// the screen's size.
class Symbol1copy2_3 : public Clip {
public:
    explicit Symbol1copy2_3(const ClipInit& init);

private:
    void placeCanvas();
};

}  // namespace brindova

#include "app/main_clip.h"

#include <algorithm>

#include "platform/stage.h"

namespace brindova {

namespace {
// Pictures prepared per tick during the splash: the splash lasts 270 ticks in any case.
constexpr std::size_t kGraphicsPerTick = 4;
}  // namespace

Main* Main::instance_ = nullptr;

Main::Main(const ClipInit& init, const GameSettings& settings) : Clip(init), settings_(settings) {
    instance_ = this;
    sounds_ = std::make_unique<SoundsPlayer>(stage(), *this);
    stop();
    requestFeeds();
    for (const auto& [name, graphic] : stage().library().graphics()) toPrepare_.push_back(&graphic);
    showProgress();
    stage().everyTick(this, &Main::prepareSomeGraphics);
    stage().delay(this, kSplashSeconds, [this] { showRouter(); });
}

Main::~Main() {
    if (instance_ == this) instance_ = nullptr;
}

void Main::requestFeeds() {
    const std::string& server = settings_.promoServer;
    stage().fetchText(this, server + kFirstFeedPath, [this](std::optional<std::string> body) {
        if (body && (myXML = PromoFeed::parse(*body))) imageLoader = std::make_unique<PictureLoader>(*this, myXML->text("ImageAd"));
    });
    stage().fetchText(this, server + kSecondFeedPath, [this](std::optional<std::string> body) {
        if (body && (myXML2 = PromoFeed::parse(*body))) imageLoader2 = std::make_unique<PictureLoader>(*this, myXML2->text("ImageAd"));
    });
    stage().fetchText(this, server + kExtraFeedPath, [this](std::optional<std::string> body) {
        if (!body || !(myXMLExtra = PromoFeed::parse(*body))) return;
        loaderExtra = std::make_unique<PictureLoader>(*this, myXMLExtra->text("ImageAd"));
        loaderButtonExtra = std::make_unique<PictureLoader>(*this, myXMLExtra->text("ButtonImage"));
    });
}

void Main::showRouter() { gotoAndStop(3); }

double Main::preparedShare() const {
    return toPrepare_.empty() ? 1.0 : static_cast<double>(prepared_) / static_cast<double>(toPrepare_.size());
}

void Main::showProgress() {
    if (Clip* fill = find("Symbol1copy2_3/progressBar/fill")) fill->setScaleX(preparedShare());
}

void Main::prepareSomeGraphics() {
    const Point scale = stage().canvasScale();
    const std::size_t end = std::min(toPrepare_.size(), prepared_ + kGraphicsPerTick);
    for (; prepared_ < end; ++prepared_) {
        const GraphicDef& graphic = *toPrepare_[prepared_];
        // A picture that cannot be drawn would show as a hole in its screen: the start stops on it instead.
        if (!stage().services().renderer.prepare(graphic, scale.x, scale.y))
            throw ArtError(graphic.svgPath + ": cannot be drawn: " + graphic.describe());
    }
    showProgress();
    if (prepared_ >= toPrepare_.size()) stage().stopTick(this, &Main::prepareSomeGraphics);
}

Symbol1copy2_3::Symbol1copy2_3(const ClipInit& init) : Clip(init) {
    const Point scale = canvasStretch(stage().services().app.fullScreenSize());
    setScaleX(scale.x);
    setScaleY(scale.y);
}

}  // namespace brindova

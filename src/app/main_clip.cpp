#include "app/main_clip.h"

#include "platform/stage.h"

namespace brindova {

Main* Main::instance_ = nullptr;

Main::Main(const ClipInit& init, const GameSettings& settings) : Clip(init), settings_(settings) {
    sounds_ = std::make_unique<SoundsPlayer>(stage(), *this);
    stop();
    requestFeeds();
    startPreparing();
    showProgress();
    stage().everyTick(this, &Main::prepareSomeGraphics);
    stage().delay(this, kSplashSeconds, [this] { showRouter(); });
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

void Main::showRouter() {
    // However slow the machine, no screen after the splash shows a hole: the pictures still to come are
    // waited for, and the splash lasts its nine seconds of ticks all the same.
    if (!progress_.done()) follow(stage().services().renderer.advancePreparing(true));
    gotoAndStop(3);
}

double Main::preparedShare() const {
    return progress_.total == 0 ? 1.0 : static_cast<double>(progress_.ready) / static_cast<double>(progress_.total);
}

void Main::showProgress() {
    if (Clip* fill = find("Symbol1copy2_3/progressBar/fill")) fill->setScaleX(preparedShare());
}

std::vector<const GraphicDef*> startGraphics(const Library& library, bool withBleed) {
    // The splash first, for its first frame, then each screen of the router in the order of its frames
    // with everything it holds; then those only code places.
    GraphicList list(withBleed);
    list.addSymbol(library.symbol(kRootSymbol));
    for (const auto& [name, graphic] : library.graphics()) list.add(graphic);
    return list.graphics();
}

void Main::startPreparing() {
    const std::vector<const GraphicDef*> graphics = startGraphics(stage().library(), stage().showsPastCanvas());
    const Point scale = stage().canvasFit().scale;
    stage().services().renderer.prepare(graphics, scale.x, scale.y);
    progress_ = Preparation{0, graphics.size(), nullptr};
}

void Main::prepareSomeGraphics() { follow(stage().services().renderer.advancePreparing(false)); }

void Main::follow(const Preparation& progress) {
    // A picture that cannot be drawn would show as a hole in its screen: the start stops on it instead.
    if (const GraphicDef* graphic = progress.unreadable)
        throw ArtError(graphic->svgPath + ": cannot be drawn: " + graphic->describe());
    progress_ = progress;
    showProgress();
    if (progress_.done()) stage().stopTick(this, &Main::prepareSomeGraphics);
}

Symbol1copy2_3::Symbol1copy2_3(const ClipInit& init) : Clip(init) {
    placeCanvas();
    stage().onScreenSize(this, &Symbol1copy2_3::placeCanvas);
}

void Symbol1copy2_3::placeCanvas() { stage().placeCanvas(*this); }

}  // namespace brindova

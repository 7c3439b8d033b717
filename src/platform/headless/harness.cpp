#include "platform/headless/harness.h"

namespace brindova {

Harness::Harness(HarnessOptions options)
    : renderer_(options.screen),
      audio_(options.assetsDir + "/sounds", log_),
      memoryStorage_(log_),
      links_(options.links ? *options.links : RecordingLinks::storeLinksOnly(), log_),
      gallery_(log_) {
    // Registration comes first because loading the library is handed these classes.
    if (options.registerClasses) options.registerClasses(classes_);
    library_ = std::make_unique<Library>(
        Library::load(options.assetsDir + "/library", options.assetsDir + "/art", classes_));
    services_ = std::make_unique<Services>(Services{renderer_, audio_,
                                                    options.storage ? *options.storage : memoryStorage_,
                                                    options.http ? *options.http : offlineHttp_, links_, gallery_, app_,
                                                    painter_});
    stage_ = std::make_unique<Stage>(*services_, *library_, classes_, options.screen, options.canvas);
    log_.setClock([this] { return stage_->ticks(); });
    driver_ = std::make_unique<Driver>(*stage_);
    // Audio moves on by one tick's milliseconds after each tick, so sound keeps to game time
    // rather than the wall clock.
    driver_->setAfterTick([this] { audio_.advance(1000.0 / kTicksPerSecond); });
}

Harness::~Harness() {
    // The game's clips go before the services they use.
    stage_.reset();
}

Clip& Harness::start(const std::string& symbol) { return stage_->setRoot(stage_->build(symbol)); }

}  // namespace brindova

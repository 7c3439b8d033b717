#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/script/driver.h"
#include "platform/script/event_log.h"
#include "platform/headless/headless.h"
#include "platform/library.h"
#include "platform/stage.h"

namespace brindova {

struct HarnessOptions {
    std::string assetsDir{};  // holds library/, art/ and sounds/
    Point screen{kCanvasWidth, kCanvasHeight};
    CanvasRule canvas = CanvasRule::Fit;
    std::function<void(ClassRegistry&)> registerClasses{};
    Storage* storage = nullptr;  // default: records kept in memory
    Http* http = nullptr;        // default: no network
    std::optional<LinkFilter> links{};  // default: the runtime's own parser, store links only
};

// The game on the headless backend: a test drives it tick by tick and reads what it asked for.
class Harness {
public:
    explicit Harness(HarnessOptions options);
    ~Harness();

    Stage& stage() { return *stage_; }
    Driver& driver() { return *driver_; }
    EventLog& log() { return log_; }
    HeadlessAudio& audio() { return audio_; }
    MemoryStorage& memoryStorage() { return memoryStorage_; }
    OfflineHttp& offlineHttp() { return offlineHttp_; }
    RecordingGallery& gallery() { return gallery_; }
    HeadlessApp& app() { return app_; }
    SoftwarePainter& painter() { return painter_; }
    HeadlessRenderer& renderer() { return renderer_; }

    // Builds a symbol as the root of the display list.
    Clip& start(const std::string& symbol);

    void ticks(int n) { driver_->ticks(n); }
    void seconds(double s) { driver_->seconds(s); }
    void tap(const std::string& path) { driver_->tap(path); }
    void swipe(const std::string& path, int dx, int dy) { driver_->swipe(path, dx, dy); }
    [[nodiscard]] Clip& at(const std::string& path) const { return driver_->need(path); }
    [[nodiscard]] std::vector<std::string> sounds() const { return log_.texts("sound"); }
    [[nodiscard]] std::vector<std::string> links() const { return log_.texts("link"); }

private:
    EventLog log_;
    ClassRegistry classes_;
    std::unique_ptr<Library> library_;
    HeadlessRenderer renderer_;
    HeadlessAudio audio_;
    MemoryStorage memoryStorage_;
    OfflineHttp offlineHttp_;
    RecordingLinks links_;
    RecordingGallery gallery_;
    HeadlessApp app_;
    SoftwarePainter painter_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Stage> stage_;
    std::unique_ptr<Driver> driver_;
};

}  // namespace brindova

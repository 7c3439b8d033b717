#pragma once

// A deterministic backend for the tests: a clock that moves only when told, services that record what
// they were asked, and no drawing.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/script/event_log.h"
#include "platform/graphic_checks.h"
#include "platform/services.h"

namespace brindova {

class HeadlessRenderer : public Renderer {
public:
    explicit HeadlessRenderer(Point screen) : screen_(screen) {}
    void prepare(const std::vector<const GraphicDef*>& graphics, double scaleX, double scaleY) override;
    // A graphic is ready where its file is there; all at once, unless the test says how many an advance
    // takes, as on a slow machine.
    Preparation advancePreparing(bool finish) override;
    std::size_t preparedPerAdvance = 0;
    void present(const std::vector<DrawItem>& items) override;
    PicturePtr capture() override;
    PicturePtr render(const std::vector<DrawItem>& items, int width, int height) override;
    [[nodiscard]] int presented() const { return presented_; }
    [[nodiscard]] const std::vector<DrawItem>& lastFrame() const { return last_; }

private:
    Point screen_;
    int presented_ = 0;
    std::vector<DrawItem> last_;
    GraphicChecks checks_;
};

// Playbacks move with the clock (advance) and end at the asset's real length.
class HeadlessAudio : public AudioDevice {
public:
    HeadlessAudio(std::string soundsDir, EventLog& log) : dir_(std::move(soundsDir)), log_(log) {}
    bool load(const std::string& asset) override;
    [[nodiscard]] std::string fileOf(const std::string& asset) const override { return dir_ + "/" + asset + ".ogg"; }
    PlaybackId start(const std::string& asset, const std::string& name, double fromMs, double volume) override;
    void stop(PlaybackId id) override;
    void setVolume(PlaybackId id, double volume) override;
    double position(PlaybackId id) override;
    std::vector<PlaybackId> takeEnded() override;
    [[nodiscard]] double msUntilHeard() const override;

    void advance(double ms);
    // Playbacks now sounding, by asset, with their volumes.
    struct Playing {
        PlaybackId id;
        std::string asset;
        double positionMs;
        double volume;
    };
    [[nodiscard]] std::vector<Playing> playing() const;
    [[nodiscard]] double lengthOf(const std::string& asset) const;
    // Makes every start fail, as a device with no free channel would.
    void setRefuseStarts(bool refuse) { refuse_ = refuse; }

private:
    struct Playback {
        std::string asset;
        double position;
        double volume;
    };
    std::string dir_;
    EventLog& log_;
    std::map<std::string, double> lengths_;
    std::map<PlaybackId, Playback> playbacks_;
    std::vector<PlaybackId> ended_;
    PlaybackId next_ = 1;
    bool refuse_ = false;
};

class MemoryStorage : public Storage {
public:
    explicit MemoryStorage(EventLog& log) : log_(log) {}
    Record read(const std::string& name) override;
    bool flush(const std::string& name, const Record& record) override;
    std::map<std::string, Record> records;
    bool failWrites = false;

private:
    EventLog& log_;
};

// No network: every request fails on the next poll, unless a test has given it an answer.
class OfflineHttp : public Http {
public:
    void getText(const std::string& url, TextDone done) override;
    void getPicture(const std::string& url, PictureDone done) override;
    void poll() override;
    [[nodiscard]] int pending() const override { return static_cast<int>(texts_.size() + pictures_.size()); }
    std::vector<std::string> requested;
    std::map<std::string, std::string> answers;
    std::map<std::string, Picture> pictureAnswers;

private:
    std::vector<std::pair<std::string, TextDone>> texts_;
    std::vector<std::pair<std::string, PictureDone>> pictures_;
};

// Opens nothing: the addresses the filter lets through are only written to the log.
class RecordingLinks : public Links {
public:
    RecordingLinks(LinkFilter filter, EventLog& log) : Links(std::move(filter), &log) {}
    // Store links only (and the store's web pages they open as), read by the runtime's own parser.
    static LinkFilter storeLinksOnly() { return LinkFilter(parseLinkPlain, {kStoreWebHost}); }
    explicit RecordingLinks(EventLog& log) : RecordingLinks(storeLinksOnly(), log) {}

private:
    void launch(const std::string&) override {}
};

// A gallery whose answers a test sets, and which keeps what it was asked.
class RecordingGallery : public Gallery {
public:
    explicit RecordingGallery(EventLog& log) : log_(log) {}
    bool accepts() override { return acceptsPictures; }
    std::string permissionStatus() override { return status; }
    void requestPermission() override { ++permissionRequests; }
    bool add(const Picture& picture) override;
    bool acceptsPictures = true;
    std::string status = "granted";
    // Where set, every picture is refused as a full or read-only folder would, with this reason.
    std::string refusal;
    int permissionRequests = 0;
    std::vector<Picture> pictures;

private:
    EventLog& log_;
};

// Plain software paint: a pixel is covered where its centre lies within the stroke or the box, with a
// one-pixel soft edge on strokes. Boxes are taken as axis-aligned after the transform.
class SoftwarePainter : public Painter {
public:
    void line(Picture& picture, const Affine& toPixels, Point from, Point to, double width, Paint paint) override;
    void fillRect(Picture& picture, const Affine& toPixels, const Rect& rect, Paint paint) override;
    void clear(Picture& picture) override;
};

class HeadlessApp : public AppHost {
public:
    void close() override { closed = true; }
    bool closed = false;
};

}  // namespace brindova

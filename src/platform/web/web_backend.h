#pragma once

// The web backend: the game in a browser, compiled to WebAssembly. Each service hands its work to the
// page's side of the backend (brindova.js, reached as Module.br): a canvas 2D context at the device pixel
// ratio with the browser rasterising the SVG art, WebAudio, localStorage, fetch, window.open and a
// PNG download or the share sheet. Nothing waits inside a call: the page's loop moves the game on, and a
// scripted run hands back to the page while the browser decodes its art.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/script/event_log.h"
#include "platform/graphic_checks.h"
#include "platform/services.h"

namespace brindova {

// Draws the display list on the page's canvas. Graphics are rendered by the browser at the scale they are
// seen at, rounded up to a quarter octave as on the desktop, and kept as canvases; a masked clip is a
// layer of its own, its content kept only where the mask has paint, and kept while neither list changes.
// The canvas keeps its pixels between frames, so a frame that changed in a few regions draws only those.
class WebRenderer : public Renderer {
public:
    WebRenderer();
    // The page decodes the graphics ahead while it is idle, in the order given, within a memory budget;
    // the progress the game follows is that of checking them, a few a tick.
    void prepare(const std::vector<const GraphicDef*>& graphics, double scaleX, double scaleY) override;
    Preparation advancePreparing(bool finish) override;
    void prepareAhead(const std::vector<const GraphicDef*>& graphics, double scaleX, double scaleY) override;
    void present(const std::vector<DrawItem>& items) override;
    void presentChanged(const std::vector<DrawItem>& items, const std::vector<Rect>& regions) override;
    PicturePtr capture() override;
    PicturePtr render(const std::vector<DrawItem>& items, int width, int height) override;

    [[nodiscard]] Point size() const { return size_; }
    // The page's canvas has taken a new size.
    void resize(Point size) { size_ = size; }
    // Graphics the last present could not draw because the browser was still decoding their SVG.
    [[nodiscard]] int missing() const { return missing_; }
    // Graphics whose SVG the browser is decoding now.
    [[nodiscard]] int decoding() const;

private:
    struct PictureEntry {
        int id = 0;
        std::weak_ptr<const Picture> ref;
        std::uint64_t version = 0;
        long lastUsed = 0;
    };
    // The whole screen where `regions` is null, else only within them.
    void draw(const std::vector<DrawItem>& items, const std::vector<Rect>* regions);
    void dropUnused();
    // `alpha`: the opacity of the masked layers holding the items, which the page takes item by item.
    void encode(const std::vector<DrawItem>& items, std::vector<double>& out, double alpha = 1);
    void sendAhead(const std::vector<const GraphicDef*>& graphics, double scaleX, double scaleY, bool next);
    int graphicId(const GraphicDef& graphic);
    // Numbers the graphics not numbered yet, and tells the page their paths.
    void registerGraphics(const std::vector<const GraphicDef*>& graphics);

    Point size_;
    long frame_ = 0;
    int missing_ = 0;
    std::map<const GraphicDef*, int> graphics_;
    GraphicChecks checks_;
    Point preparingScale_;
    std::map<const Picture*, PictureEntry> pictures_;
    int nextPicture_ = 1;
    std::vector<double> list_, shown_;  // the list being drawn, and the last one drawn
    std::vector<double> regions_;
    std::vector<DrawItem> last_;
};

// Finger paint in the picture's own pixels: round-ended strokes and rectangles, antialiased, painted over
// what is there (premultiplied), as cairo paints them on the desktop.
class WebPainter : public Painter {
public:
    void line(Picture& picture, const Affine& toPixels, Point from, Point to, double width, Paint paint) override;
    void fillRect(Picture& picture, const Affine& toPixels, const Rect& rect, Paint paint) override;
    void clear(Picture& picture) override;
};

// Sounds through WebAudio. Playbacks keep time with the game (advance, once a tick), so their positions
// and ends fall on the same ticks as on the desktop's clocked output, whether or not the page may make
// sound yet; the browser lets it from the first touch, and what is playing then starts where it has got to.
class WebAudio : public AudioDevice {
public:
    WebAudio(std::string soundsDir, EventLog* log) : dir_(std::move(soundsDir)), log_(log) {}
    bool load(const std::string& asset) override;
    [[nodiscard]] std::string fileOf(const std::string& asset) const override { return dir_ + "/" + asset + ".ogg"; }
    PlaybackId start(const std::string& asset, const std::string& name, double fromMs, double volume) override;
    void stop(PlaybackId id) override;
    void setVolume(PlaybackId id, double volume) override;
    double position(PlaybackId id) override;
    std::vector<PlaybackId> takeEnded() override;
    [[nodiscard]] double msUntilHeard() const override;
    // Moves every playback on by `ms` of the game's clock, ending those that reach their length.
    void advance(double ms);
    // The page may make sound from now on: what is playing starts where the game's clock has it. Once a
    // frame, before its input: a sound the input starts is started by the game itself, and only once.
    void catchUp();

private:
    struct Playback {
        std::string asset;
        double positionMs = 0;
        double lengthMs = 0;
        double volume = 1;
    };
    std::string dir_;
    EventLog* log_;
    std::map<std::string, double> lengths_;  // ms, by asset
    std::map<PlaybackId, Playback> playing_;
    std::vector<PlaybackId> ended_;
    PlaybackId next_ = 1;
};

// The length of an Ogg Vorbis file in milliseconds, read from its identification header and its last
// page; a negative number where the bytes are not Ogg Vorbis.
double oggVorbisLengthMs(const std::string& bytes);

// Records in localStorage, one entry a record in the desktop's text format, each written whole by one
// call: a reload reads back the old record or the new one. Names and values as the desktop allows.
class WebStorage : public Storage {
public:
    explicit WebStorage(EventLog* log) : log_(log) {}
    Record read(const std::string& name) override;
    bool flush(const std::string& name, const Record& record) override;

private:
    EventLog* log_;
};

// Downloads with fetch, with the desktop's caps: only http and https, an HTTP status under 400, a body
// within its cap and its time. A picture's header is checked before the browser decodes it (PNG or
// JPEG within the size limits and what the game may hold), and the decoded size must be the one claimed.
class WebHttp : public Http {
public:
    struct Limits {
        std::size_t maxTextBytes = 1024 * 1024;
        std::size_t maxPictureBytes = 8 * 1024 * 1024;
        int maxSide = 2560;
        std::int64_t maxPixels = 2048 * 2048;
        std::size_t maxHeldPictureBytes = 128 * 1024 * 1024;
        int totalSeconds = 30;
    };
    WebHttp() = default;
    explicit WebHttp(Limits limits) : limits_(limits) {}
    void getText(const std::string& url, TextDone done) override;
    void getPicture(const std::string& url, PictureDone done) override;
    void poll() override;
    [[nodiscard]] int pending() const override { return static_cast<int>(texts_.size() + pictures_.size() + decoding_.size()); }

private:
    struct Decoding {
        PictureDone done;
        int width = 0, height = 0;
        std::size_t bytes = 0;
    };
    void begin(int id, const std::string& url, std::size_t cap);
    void decode(int id, const std::string& body, PictureDone done);
    std::size_t heldPictureBytes();

    Limits limits_;
    int next_ = 1;
    std::map<int, TextDone> texts_;
    std::map<int, PictureDone> pictures_;
    std::map<int, Decoding> decoding_;
    std::vector<int> refused_;
    HeldPictures handedOver_;
};

// The size a PNG's or JPEG's first bytes claim, without decoding; false for anything else.
bool sniffPicture(const std::string& bytes, int& width, int& height);

// The page's part of the links module: opens trusted addresses in a new tab; in a scripted run they are
// written to the log and not opened.
class WebLinks : public Links {
public:
    WebLinks(LinkFilter filter, bool open, EventLog* log) : Links(std::move(filter), log), open_(open) {}

private:
    void launch(const std::string& url) override;

    bool open_;
};

// Photos as PNG files: the share sheet where the browser has one, else a download. In a scripted run they
// are written into the page's file system (/pictures) and logged, as the desktop does.
class WebGallery : public Gallery {
public:
    WebGallery(bool scripted, EventLog* log) : scripted_(scripted), log_(log) {}
    bool accepts() override { return true; }
    std::string permissionStatus() override { return "granted"; }
    void requestPermission() override {}
    bool add(const Picture& picture) override;

private:
    bool scripted_;
    EventLog* log_;
    int count_ = 0;
};

// The page as the game's application: closing leaves the page as far as a page can.
class WebApp : public AppHost {
public:
    void close() override { closed_ = true; }
    [[nodiscard]] bool closed() const { return closed_; }

private:
    bool closed_ = false;
};

// PNG bytes of premultiplied pixels, encoded by the browser; empty where it could not.
std::string encodePng(const Picture& picture);
// Writes a PNG file that does not exist yet (a scripted run's shot); false where it cannot.
bool writeNewPng(const Picture& picture, const std::string& path);

}  // namespace brindova

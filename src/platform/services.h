#pragma once

// The services the game is written against. Each backend (desktop, headless) provides all of them;
// game code and the clip runtime never see which one it is.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/links.h"
#include "platform/picture.h"

namespace brindova {

struct GraphicDef;
struct MaskedDraw;

// One thing to draw: a library graphic or a run-time picture, through a transform, with an opacity.
// Which edge of a graphic an item stretches: past the edges of full-screen art (where the screen goes on
// beyond the canvas and its bleed) the scene goes on as a soft fill of the art's own edge colours.
enum class EdgeFill : std::uint8_t { None, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

struct DrawItem {
    const GraphicDef* graphic = nullptr;  // drawn into graphic->box
    const Picture* picture = nullptr;     // drawn into `box`
    Rect box;
    Affine world;  // local -> screen pixels
    double alpha = 1;
    // The clip that draws it, to tell one item from another between frames.
    const void* source = nullptr;
    // Its scale, or a holder's, is on the move: drawn from any raster of the graphic near that size, and
    // rendered at its own once it rests.
    bool scaling = false;
    // Keeps `picture` alive while the item is kept, and tells a backend's cache one picture from another.
    std::shared_ptr<const Picture> pictureRef;
    // A masked clip, drawn as one layer: `masked->content` shows only where `masked->mask` has paint.
    std::shared_ptr<const MaskedDraw> masked;
    // Not None: `box` (in the graphic's coordinates, past its own box) is filled with the graphic's colours
    // along that edge, smoothed: along a side each point takes the colour of the edge beside it, a corner
    // the corner's colour. See showBeyondCanvas.
    EdgeFill edge = EdgeFill::None;
};

// Where an item at rest stands upright, its place on the screen on whole pixels: its top left corner
// rounded, and its size rounded, so that a raster of that size maps one texel to one pixel. Every backend
// sets a graphic at rest so.
inline std::optional<Rect> onPixels(const DrawItem& item) {
    const Affine& w = item.world;
    if (item.scaling || w.b != 0 || w.c != 0 || w.a <= 0 || w.d <= 0) return std::nullopt;
    const Rect box = w.apply(item.box);
    const double x0 = std::round(box.x0), y0 = std::round(box.y0);
    return Rect{x0, y0, x0 + std::max(1.0, std::round(box.width())), y0 + std::max(1.0, std::round(box.height()))};
}

// Both lists are in screen pixels. The content takes the opacity of the mask's paint, so soft strokes
// give soft edges; the mask's own colours never show.
struct MaskedDraw {
    std::vector<DrawItem> content;
    std::vector<DrawItem> mask;
    // The masked clip, so a backend can keep the layer it composed and reuse it while neither list changes.
    const void* source = nullptr;
    // The opacity the masked clip and those holding it give the layer as a whole; the content's items carry
    // only their own within it, so a room fading changes this alone and a composed layer stays as it is.
    double alpha = 1;
};

// How far the graphics given to Renderer::prepare have got.
struct Preparation {
    std::size_t ready = 0;                   // how many of them are done with: made, or left to be made when drawn
    std::size_t total = 0;                   // how many were given
    const GraphicDef* unreadable = nullptr;  // one that cannot be read or drawn, once one is found
    [[nodiscard]] bool done() const { return ready >= total; }
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Starts rendering graphics ahead of time at the scale they will be seen at, the first given first;
    // they are made ready over the following calls to advancePreparing.
    virtual void prepare(const std::vector<const GraphicDef*>& graphics, double scaleX, double scaleY) = 0;
    // Takes the preparation on by a share of one tick, or to its end where `finish`; says how far it is.
    virtual Preparation advancePreparing(bool finish) = 0;
    // The graphics of the screen the game may show next, the first it shows first: rendered ahead of it,
    // before anything else waiting, and kept for it, so its first frame finds them made. Each call takes
    // the place of the one before. A backend that makes each picture as it is first drawn does nothing.
    virtual void prepareAhead(const std::vector<const GraphicDef*>& graphics, double scaleX, double scaleY) {
        (void)graphics;
        (void)scaleX;
        (void)scaleY;
    }
    // Whether all that prepareAhead asked for is made, so the screen can show without waiting for it.
    [[nodiscard]] virtual bool aheadReady() const { return true; }
    // Whether graphics drawn at rest from a raster of another size are having their own made, to be drawn
    // again once they come: the screen needs frames until then, though nothing on it moves.
    [[nodiscard]] virtual bool awaitsArt() const { return false; }
    // Draws one whole screen, bottom item first, and shows it.
    virtual void present(const std::vector<DrawItem>& items) = 0;
    // The same screen drawn again only within `regions` (whole screen pixels), the rest kept as last
    // presented, and shown; no regions: nothing on it changed. A backend that keeps no frame draws it all.
    virtual void presentChanged(const std::vector<DrawItem>& items, const std::vector<Rect>& regions) {
        (void)regions;
        present(items);
    }
    // The screen as last presented, or nothing where the backend does not draw.
    virtual PicturePtr capture() = 0;
    // Draws the items into a new picture of the given size (screen pixels from the origin).
    virtual PicturePtr render(const std::vector<DrawItem>& items, int width, int height) = 0;
};

// A colour of paint, 0xRRGGBB, with an opacity.
struct Paint {
    std::uint32_t rgb = 0;
    double alpha = 1;
};

// Paints into run-time pictures: finger paint, the fills that reveal a mask. Coordinates go through
// `toPixels` into the picture's pixels, widths with them. Every call touches the picture.
class Painter {
public:
    virtual ~Painter() = default;
    // A straight stroke with round ends; strokes that follow one another meet in round joins.
    virtual void line(Picture& picture, const Affine& toPixels, Point from, Point to, double width, Paint paint) = 0;
    virtual void fillRect(Picture& picture, const Affine& toPixels, const Rect& rect, Paint paint) = 0;
    // Every pixel transparent again.
    virtual void clear(Picture& picture) = 0;
};

using PlaybackId = std::uint64_t;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Decodes a sound asset by its asset name; false where the file is missing or cannot be decoded.
    virtual bool load(const std::string& asset) = 0;
    // The file a sound asset is read from, for messages.
    [[nodiscard]] virtual std::string fileOf(const std::string& asset) const = 0;
    // Starts one pass of a loaded asset from `fromMs` at `volume` (0..1); 0 where it could not start.
    // `name` is the sound the game asked for (the log names it so: "Wow" plays the asset WoahSoNice).
    virtual PlaybackId start(const std::string& asset, const std::string& name, double fromMs, double volume) = 0;
    virtual void stop(PlaybackId id) = 0;
    virtual void setVolume(PlaybackId id, double volume) = 0;
    // Where the playback is, in milliseconds from the start of the asset.
    virtual double position(PlaybackId id) = 0;
    // The ids of playbacks that played to their end since the last call; each is reported once.
    virtual std::vector<PlaybackId> takeEnded() = 0;
    // How long the clock may rest before a playback's end must be heard, in ms: 0 while an end waits to be
    // taken, or while anything plays on a device that is asked for ends each tick; the time to the earliest
    // end on a device that moves its playbacks by the game's clock; kNothingPlays while nothing plays.
    static constexpr double kNothingPlays = std::numeric_limits<double>::infinity();
    [[nodiscard]] virtual double msUntilHeard() const = 0;
};

// Named records of keys and numbers ("unlockedArray", "rateShowdBabyA").
using Record = std::map<std::string, double>;

class Storage {
public:
    virtual ~Storage() = default;
    // The record as stored; empty where it does not exist yet, cannot be read or is damaged.
    virtual Record read(const std::string& name) = 0;
    // Writes the whole record at once; false where it could not be written (the old record is left whole).
    virtual bool flush(const std::string& name, const Record& record) = 0;
};

class Http {
public:
    virtual ~Http() = default;
    using TextDone = std::function<void(std::optional<std::string> body)>;
    using PictureDone = std::function<void(PicturePtr picture)>;
    // Requests a text document; `done` gets nothing on any failure (refused, HTTP error, too large).
    virtual void getText(const std::string& url, TextDone done) = 0;
    // Requests a picture; `done` gets nothing where it fails or does not decode.
    virtual void getPicture(const std::string& url, PictureDone done) = 0;
    // Moves the transfers on; arrivals call their `done` from here. Called once a tick.
    virtual void poll() = 0;
    [[nodiscard]] virtual int pending() const = 0;
};

class Gallery {
public:
    virtual ~Gallery() = default;
    virtual bool accepts() = 0;
    virtual std::string permissionStatus() = 0;
    virtual void requestPermission() = 0;
    // Adds a picture; false where it could not be stored (the gallery says why where it can).
    [[nodiscard]] virtual bool add(const Picture& picture) = 0;
};

// The name of the player's photo number `n` (from 1) wherever photos are files: "brindova-N.png".
inline std::string photoFileName(int n) { return "brindova-" + std::to_string(n) + ".png"; }

class AppHost {
public:
    virtual ~AppHost() = default;
    // Ends the application at once.
    virtual void close() = 0;
};

struct Services {
    Renderer& renderer;
    AudioDevice& audio;
    Storage& storage;
    Http& http;
    Links& links;
    Gallery& gallery;
    AppHost& app;
    Painter& painter;
};

}  // namespace brindova

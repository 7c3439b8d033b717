#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <climits>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <vector>

#include "platform/desktop/raster_workers.h"
#include "platform/services.h"

namespace brindova {

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// How masked layers are composed.
enum class MaskPath {
    Gpu,       // on the renderer, with blend modes, where it accepts them (else ReadBack)
    ReadBack,  // read back and multiplied on the CPU: for renderers without custom blend modes
};

// Draws the display list with SDL_Renderer: every item is a texture drawn through its transform with its
// opacity (SDL_RenderGeometry). Graphics are rendered by librsvg at the size they are seen at and kept as
// textures: one standing upright at its own size is drawn texel for pixel, on whole pixels; one whose scale
// moves is drawn from a raster rounded up to a quarter octave, so a tween does not render it each tick. Those
// prepared ahead of time are rendered by worker threads; only their textures are made on this thread.
// Cairo's premultiplied pixels are turned into the straight alpha that SDL blends with; what is drawn into
// a target texture comes back premultiplied, as a Picture holds it.
//
// A masked clip whose mask is an opaque rectangle (or a rounded one its content stays clear of the corners
// of) is drawn straight to the screen through a clip rectangle. Any other is a layer of its own, composed in
// target textures (content, then times the mask's opacity) and kept while neither its content nor its mask
// changes: a room fading, or a layer moved whole by whole pixels, draws the result it has with its new
// opacity, at its new place.
class SdlRenderer : public Renderer {
public:
    // What it keeps (rendered graphics, composed layers, picture textures) stays within `budget` bytes where
    // the screen allows; by default budgetFor the window's size.
    explicit SdlRenderer(SDL_Renderer& renderer, MaskPath masks = MaskPath::Gpu,
                         std::optional<std::size_t> budget = std::nullopt);
    // The bytes kept for a screen of w x h pixels: a few screens' worth, so that the screen shown and the
    // next one fit, and never less than a small window needs to keep most of the art.
    [[nodiscard]] static std::size_t budgetFor(int w, int h);

    void prepare(const std::vector<const GraphicDef*>& graphics, double scaleX, double scaleY) override;
    // The cache entries that preparing `graphics` at this scale asks for on a screen of width x height
    // pixels: what the start reads ahead (ArtCache::readAhead) before the window and this renderer exist.
    // Those it finds are ready at once when prepare comes.
    [[nodiscard]] static std::vector<ArtWanted> artWanted(const std::vector<const GraphicDef*>& graphics, double scaleX,
                                                          double scaleY, int width, int height);
    Preparation advancePreparing(bool finish) override;
    void prepareAhead(const std::vector<const GraphicDef*>& graphics, double scaleX, double scaleY) override;
    [[nodiscard]] bool aheadReady() const override;
    [[nodiscard]] bool awaitsArt() const override { return !awaited_.empty() || !arrived_.empty(); }
    // Every graphic prepared is made at the first advance, waited for, and none ahead of its screen: a
    // scripted run shows the same frames each time.
    void setPrepareAtOnce(bool atOnce) { prepareAtOnce_ = atOnce; }
    // Graphics are looked up in `cache` before they are rendered, and kept there after; null: none.
    void setArtCache(ArtCache* cache) { cache_ = cache; }
    // How the window keeps its frames is found within the first two frames, the second with its corner
    // pixel a shade off, rather than by two presents of its own ahead of them: the first frame comes
    // sooner. Off by default, so that every frame shows exactly what was drawn.
    void setFindBackBufferInFrames(bool inFrames) { ageInFrames_ = inFrames; }
    // The large graphics of the first frame that the cache does not hold are drawn from stand-ins rendered
    // at a sixteenth of their pixels, the graphics themselves rendered by the workers first and the screen
    // drawn again whole once they come: the first frame comes sooner. Off by default.
    void setFirstFrameFromStandIns(bool standIns) { firstFromStandIns_ = standIns; }
    void present(const std::vector<DrawItem>& items) override;
    void presentChanged(const std::vector<DrawItem>& items, const std::vector<Rect>& regions) override;
    PicturePtr capture() override;
    PicturePtr render(const std::vector<DrawItem>& items, int width, int height) override;

    [[nodiscard]] int presented() const { return static_cast<int>(frame_); }
    [[nodiscard]] MaskPath maskPath() const { return maskPath_; }
    // What the drawing passes did since the renderer was made, to tell where the time goes.
    struct Counts {
        long clippedLayers = 0;   // masked clips drawn through a clip rectangle
        long composedLayers = 0;  // layers composed afresh
        long reusedLayers = 0;    // layers drawn as composed before
        long uploadedPixels = 0;  // picture pixels sent to textures
        long rasterised = 0;      // graphics rendered by librsvg
        long renderedHere = 0;    // of those, rendered (or read from the cache) on this thread, the frame waiting
        long redrawnPixels = 0;   // screen pixels drawn again by presents
        long partedRegions = 0;   // regions drawn in parts around a graphic's opaque middle
    };
    [[nodiscard]] const Counts& counts() const { return counts_; }
    // The pixels of the rendered graphics kept, in bytes.
    [[nodiscard]] std::size_t graphicBytes() const { return graphicBytes_; }
    // All the pixels kept, in bytes: the graphics, the composed layers and the picture textures.
    [[nodiscard]] std::size_t keptBytes() const;
    [[nodiscard]] std::size_t budget() const { return budget_; }

    // One quad drawn to the window: which texture, its size and blend mode, the corners, the opacity and
    // the clip rectangle in force. The benchmarks draw the same quads with SDL alone, for the floor.
    struct WindowQuad {
        const SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::array<SDL_Vertex, 4> corners{};
        std::optional<SDL_Rect> clip;
    };
    // Every quad drawn to the window from now on is added to `out`, until it is called with nullptr.
    void recordWindowQuads(std::vector<WindowQuad>* out) { windowQuads_ = out; }

    // A texture kept, and the present it was last drawn or made in.
    struct Texture {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;  // as last drawn
        long lastUsed = 0;
        // For a graphic: the present that last drew it; one only made ahead of its screen was never drawn.
        long lastDrawn = LONG_MIN;
        // For a graphic: how many graphics were made before it, to tell the order they were made in.
        long made = 0;
        // For a graphic: how far into its corners (in texture pixels) it is not opaque, or -1 where it is
        // no rectangle; 0 for a rectangle opaque to its edges.
        int cornerInset = -1;
        // For a graphic: a rectangle of its texels that are all opaque, about its middle; empty where none
        // was found, or it is too small to look for one.
        SDL_Rect opaque{};
        // For a graphic read from the art cache: its mapped pixels, until a frame draws it or an idle
        // frame's share makes it a texture (texture is null until then).
        Raster mapped;
    };

    // Everything about an item that decides the pixels it draws, so a composed layer knows when it is stale.
    struct Drawn {
        const GraphicDef* graphic = nullptr;
        const Picture* picture = nullptr;
        std::shared_ptr<const Picture> ref;  // keeps the picture, so no other is made at its address meanwhile
        std::uint64_t version = 0;
        std::array<double, 4> box{};
        std::array<double, 6> world{};  // its place from the corner of the layer's region
        double alpha = 0;                // opening a masked clip's content: that layer's opacity
        bool scaling = false;
        int nesting = 0;  // +1 opens a masked clip's content, +2 its mask, -1 closes either
        bool operator==(const Drawn&) const = default;
    };

private:
    using GraphicKey = std::tuple<const GraphicDef*, int, int>;  // graphic and its raster's size in pixels
    struct PictureTexture {
        Texture texture;
        std::weak_ptr<const Picture> ref;
        std::uint64_t version = 0;
    };
    // A masked clip's layer as last composed.
    struct Layer {
        Texture result;  // the content times the mask's opacity, over `region` of the screen
        TexturePtr mask;  // the mask drawn on its own (GPU path)
        SDL_Rect region{};
        bool premultiplied = false;
        std::vector<Drawn> contentDrawn, maskDrawn;  // what it was composed from
        long lastUsed = 0;
    };
    // What this pass does with a masked clip: draws its content through a clip rectangle, or its layer.
    struct Pass {
        Layer* layer = nullptr;
        std::optional<SDL_Rect> clip;
    };

    // The graphic rendered for this scale; while `scaling`, any raster already made near it instead. At
    // rest, where its own is not made but one near its size is, that one, while the workers make its own
    // (see awaitArt).
    Texture* graphicTexture(const GraphicDef& graphic, double scaleX, double scaleY, bool scaling = false);
    // The raster of `graphic` made nearest to `wantX` x `wantY` pixels, no more than `below` steps smaller.
    std::map<GraphicKey, Texture>::iterator nearestRaster(const GraphicDef& graphic, double wantX, double wantY, double below);
    // Whether the workers have a kept job of `key`, waiting, under way or finished.
    [[nodiscard]] bool queued(const GraphicKey& key) const;
    // Notes that `item`, drawn at rest from another raster, is to be drawn again where it lies once its own comes.
    void awaitArt(const DrawItem& item);
    // What came of the graphics awaited: where they lie is drawn again by the next present.
    void takeArrivals();
    // A layer holding one of `graphics` may have been composed from a raster that another has just
    // replaced: each such composes again where it is next drawn, and its place on the screen is drawn again.
    void composeLayersAgain(const std::set<const GraphicDef*>& graphics);
    Texture* pictureTexture(const DrawItem& item);
    // The graphic rendered for `key` now, or taken from the workers; kept.
    std::map<GraphicKey, Texture>::iterator make(const GraphicKey& key);
    // For a graphic of the first frame: its stand-in, made now (see setFirstFrameFromStandIns); for one
    // whose stand-in is drawn until it comes, that stand-in; else nothing (graphics_.end()).
    std::map<GraphicKey, Texture>::iterator standInFor(const GraphicKey& key);
    // The size a graphic is being prepared at, while it is.
    [[nodiscard]] std::optional<GraphicKey> preparedKeyOf(const GraphicDef& graphic) const;
    // Remembers a graphic librsvg cannot read or draw, and tells the preparation under way.
    void noteUnreadable(const GraphicDef& graphic);
    // Keeps a graphic rendered for `key` as its texture, or notes it unreadable.
    std::map<GraphicKey, Texture>::iterator keep(const GraphicKey& key, Raster raster);
    // Where a masked clip can be drawn through a clip rectangle: that rectangle, in screen pixels.
    std::optional<SDL_Rect> clipRectOf(const MaskedDraw& masked);
    // Makes this pass's masked layers, deepest first, before anything is drawn to the current target;
    // `visible` is the part of the screen the pass draws.
    void composeMasks(const std::vector<DrawItem>& items, const SDL_Rect& visible);
    void composeLayer(const MaskedDraw& masked, const SDL_Rect& region);
    void composeOnGpu(Layer& layer, const MaskedDraw& masked, bool maskChanged);
    void composeByReadBack(Layer& layer, const MaskedDraw& masked);
    // Draws `items`, each with its opacity times `alpha` (that of the masked layers holding them, where drawn
    // through a clip rectangle); their graphics with `blend` (an opaque cover: copied, not blended, the same
    // pixels).
    void drawItems(std::span<const DrawItem> items, Point offset, SDL_BlendMode blend = SDL_BLENDMODE_BLEND,
                   double alpha = 1);
    // Where a graphic's raster maps one texel to one pixel (see onPixels), the pixels it covers.
    [[nodiscard]] static std::optional<Rect> texelForPixel(const DrawItem& item, const Texture& texture);
    // The screen pixels an item surely draws opaque: those its raster's opaque texels cover, upright and
    // at full opacity, less a texel's reach of smoothing where it is not drawn texel for pixel.
    [[nodiscard]] std::optional<SDL_Rect> opaqueOnScreen(const DrawItem& item);
    // The last of `items` that covers all of `region` with opaque pixels; items.size() where none does.
    [[nodiscard]] std::size_t opaqueCover(const std::vector<DrawItem>& items, const SDL_Rect& region);
    // A part of a region drawn again, and the last item covering all of it (see opaqueCover).
    struct CoveredPart {
        SDL_Rect rect;
        std::size_t cover;
    };
    // `region` parted where an item's opaque pixels cover much of it: that part, drawn from that item up,
    // and the bands around it, drawn as before (a breathing level button over the background).
    [[nodiscard]] std::vector<CoveredPart> partedByCover(const std::vector<DrawItem>& items, const SDL_Rect& region);
    // An item that fills past a full-screen graphic's edge (EdgeFill): shaded from one edge colour to the
    // next along the side, a corner in its one colour.
    void drawEdgeFill(const DrawItem& item, double alpha, Point offset);
    // The graphic's colours along its left, right, top and bottom edges, from the graphic drawn small;
    // null where it cannot be drawn.
    static constexpr int kEdgeSamples = 16;
    using EdgeColours = std::array<std::array<SDL_Color, kEdgeSamples>, 4>;
    const EdgeColours* edgeColours(const GraphicDef& graphic);
    void drawQuad(SDL_Texture& texture, const Affine& world, const Rect& box, double alpha, Point offset,
                  bool premultiplied = false);
    // Sets the target and clears it, unless `keep`; nullptr is the window.
    void beginTarget(SDL_Texture* target, SDL_Color background, bool keep = false);
    TexturePtr makeTarget(int w, int h);
    // The items drawn into `region` of the screen over `background`, read back as premultiplied pixels.
    PicturePtr renderRegion(const std::vector<DrawItem>& items, const Rect& region, SDL_Color background);
    // Puts a premultiplied picture into `texture`, made again where its size changed; only `area` of it
    // where the texture already holds the rest.
    bool upload(Texture& texture, const Picture& picture, std::optional<Rect> area = std::nullopt);
    // Turns a graphic's mapped pixels into its texture.
    void uploadMapped(Texture& texture);
    // How the texture is sampled from now on.
    void setScaleMode(Texture& texture, SDL_ScaleMode mode);
    // Makes `texture` again where it has no texture or another size; false where the renderer refuses.
    bool sizeTexture(Texture& texture, int w, int h);
    // Before a present, once the start's graphics are in hand: what the workers made for the screen coming
    // next is kept, and graphics read from the cache become textures, for a share of the frame, so that a
    // screen's first frame has less to do.
    void takeAhead();
    // After a present: the layers and pictures it did not draw go, then the graphics beyond the budget.
    void forgetUnused();
    // Lets go of the graphics drawn longest ago until `bytes` more fit in the budget. Those drawn by this
    // present or the one before stay whatever they take: a screen that needs more than the budget is
    // drawn all the same, not rendered again piece by piece each frame.
    void makeRoom(std::size_t bytes);
    // Keeps the textures of an item this pass does not draw (it lies outside the regions drawn again, or
    // it is inside a layer composed before), masked ones with all they hold.
    void keepTexture(const DrawItem& item);
    void keepTextures(std::span<const DrawItem> items);
    // The raster a graphic is drawn from at this scale: at rest, of its own size on the screen; while its
    // scale moves, of the size rounded up to a quarter octave.
    [[nodiscard]] GraphicKey keyOf(const GraphicDef& graphic, double scaleX, double scaleY, bool scaling = false) const;
    [[nodiscard]] static GraphicKey keyAt(const GraphicDef& graphic, double scaleX, double scaleY, bool scaling,
                                          int maxTextureSize);
    // What preparing `graphics` renders, in order: each graphic not `made` yet at its size while `room`
    // bytes last, then the rest only checked, small (Job::kept false).
    [[nodiscard]] static std::vector<RasterWorkers::Job> preparing(const std::vector<const GraphicDef*>& graphics,
                                                                   double scaleX, double scaleY, int maxTextureSize,
                                                                   std::size_t room,
                                                                   const std::function<bool(const GraphicKey&)>& made);
    // The screen the game draws, in pixels: the window's, or the size the window shows scaled.
    [[nodiscard]] SDL_Rect screenRect() const;
    // Draws `items` in the window, all of them or only within `regions` (which may grow by the masked
    // clips that need drawing again whole), and shows it.
    void drawWindow(const std::vector<DrawItem>& items, std::vector<SDL_Rect>* regions);
    // How many presents ago the window's back buffer was drawn (see backBufferAge_), found by two presents
    // of known colours before the first frame.
    void presentProbes();
    // The same found within the first two frames: the second's corner pixel is made to differ from the
    // first's by a shade, and the third frame draws that pixel again.
    void markFrame();
    // After a present: the corner pixel of the back buffer against firstCorner_ and mark_.
    void findBackBufferAge();

    SDL_Renderer& sdl_;
    MaskPath maskPath_;
    std::size_t budget_;
    std::size_t graphicBytes_ = 0;
    SDL_BlendMode premultipliedOver_{};
    SDL_BlendMode timesSourceAlpha_{};
    int maxTextureSize_ = 4096;
    long frame_ = 0;
    Counts counts_;
    std::map<GraphicKey, Texture> graphics_;
    std::set<const GraphicDef*> unreadable_;  // graphics librsvg could not read or draw
    std::map<const GraphicDef*, std::optional<EdgeColours>> edgeColours_;
    std::unique_ptr<RasterWorkers> workers_;  // while graphics are prepared
    std::vector<RasterWorkers::Job> waitingJobs_;  // for the workers, once a frame is shown
    // The graphics made or being made for the screen coming next, kept whatever the budget until drawn.
    std::set<GraphicKey> ahead_;
    // Those made ahead for the screen that has just come, until its first frame is drawn (prepareAhead).
    std::set<GraphicKey> arriving_;
    // Graphics drawn at rest from a raster of another size while the workers make their own, and where
    // they lie on the screen; then where those that came lie, to be drawn again.
    std::map<GraphicKey, std::vector<SDL_Rect>> awaited_;
    std::vector<SDL_Rect> arrived_;
    long made_ = 0;  // graphics made so far
    long preparedAt_ = 0;                          // the present before which preparing began
    Preparation preparation_;
    bool prepareAtOnce_ = false;
    ArtCache* cache_ = nullptr;
    std::deque<GraphicKey> mappedAhead_;  // graphics kept as mapped pixels, in the order they came
    // The present whose frame the uploads are taking time from, since when, and how much they took.
    long uploadFrame_ = -1;
    std::chrono::steady_clock::time_point uploadSince_;
    std::chrono::steady_clock::duration uploadTime_{};
    std::map<const Picture*, PictureTexture> pictures_;
    std::map<const void*, Layer> layers_;  // by the masked clip
    std::map<const MaskedDraw*, Pass> masked_;  // the masked clips of the drawing pass under way
    // By masked clip: whether it was last drawn through a clip rectangle, and in which present.
    std::map<const void*, std::pair<bool, long>> clippedLayers_;
    std::vector<SDL_Rect> switchedLayers_;  // this present's masked clips that changed how they are drawn
    bool presenting_ = false;               // composing for a present, not a capture or a render
    bool waitForFrames_ = false;            // each present waits until its frame is drawn
    // The clip rectangle in force while drawing, in the current target's pixels.
    std::optional<SDL_Rect> clip_;
    std::vector<DrawItem> last_;
    std::vector<std::uint32_t> scratch_;
    // What the window's back buffer holds when a frame begins: the frame presented last (1: one buffer,
    // or a swap that copies), the one before (2: two buffers taking turns), or nothing known (0), when
    // every frame is drawn whole. Found with the first two frames (-1 until then).
    int backBufferAge_ = -1;
    int marked_ = 0;                 // frames whose corner was looked at
    std::uint32_t firstCorner_ = 0;  // the first frame's corner pixel, ARGB
    std::uint32_t mark_ = 0;         // the second frame's
    bool markShown_ = false;         // the frame shown last has its mark: the next draws its corner again
    bool ageInFrames_ = false;
    bool firstFromStandIns_ = false;
    std::map<const GraphicDef*, std::pair<GraphicKey, GraphicKey>> standIns_;  // the graphic's key, its stand-in's
    bool redrawWhole_ = false;  // a graphic took its stand-in's place: the next frame is drawn whole
    SDL_Rect shownSize_{};
    // What the last frame shown changed: all of it, or these regions.
    bool lastWasWhole_ = true;
    std::vector<SDL_Rect> lastChanged_;
    std::vector<WindowQuad>* windowQuads_ = nullptr;
};

}  // namespace brindova

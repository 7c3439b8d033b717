#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "platform/services.h"

namespace brindova {

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// Draws the display list with SDL_Renderer: every item is a texture drawn through its transform with its
// opacity (SDL_RenderGeometry). Graphics are rendered by librsvg at the scale they are seen at, rounded up
// to a quarter octave so that a tween does not render them again each tick, and kept as textures.
// Cairo's premultiplied pixels are turned into the straight alpha that SDL blends with; what is drawn into
// a target texture comes back premultiplied, as a Picture holds it.
class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer& renderer);

    bool prepare(const GraphicDef& graphic, double scaleX, double scaleY) override;
    void present(const std::vector<DrawItem>& items) override;
    PicturePtr capture() override;
    PicturePtr render(const std::vector<DrawItem>& items, int width, int height) override;

    [[nodiscard]] int presented() const { return static_cast<int>(frame_); }

private:
    struct Texture {
        TexturePtr texture;
        int width = 0;
        int height = 0;
        long lastUsed = 0;
    };
    using GraphicKey = std::tuple<const GraphicDef*, int, int>;  // graphic and its quantised scale steps
    struct PictureTexture {
        Texture texture;
        std::weak_ptr<const Picture> ref;
        std::uint64_t version = 0;
    };

    Texture* graphicTexture(const GraphicDef& graphic, double scaleX, double scaleY);
    Texture* pictureTexture(const DrawItem& item);
    // Makes this pass's masked layers, deepest first, before anything is drawn to the current target.
    void composeMasks(const std::vector<DrawItem>& items);
    void drawItems(const std::vector<DrawItem>& items, Point offset);
    void drawQuad(SDL_Texture& texture, const Affine& world, const Rect& box, double alpha, Point offset);
    // The items drawn into `region` of the screen over `background`, read back as premultiplied pixels.
    PicturePtr renderRegion(const std::vector<DrawItem>& items, const Rect& region, SDL_Color background);
    // Puts a premultiplied picture into `texture`, made again where its size changed.
    bool upload(Texture& texture, const Picture& picture);
    void forgetUnused();

    SDL_Renderer& sdl_;
    int maxTextureSize_ = 4096;
    long frame_ = 0;
    std::map<GraphicKey, Texture> graphics_;
    std::set<const GraphicDef*> unreadable_;  // graphics librsvg could not read or draw
    std::map<const Picture*, PictureTexture> pictures_;
    std::map<const MaskedDraw*, Texture> masked_;  // the layers of the drawing pass under way
    std::vector<DrawItem> last_;
};

}  // namespace brindova

// The floor of the renderer: the quads of one game frame, drawn by SDL_Renderer alone in one pass, with
// no game code. The frame comes from a quads file that the frame benchmarks write (BRINDOVA_QUADS_DIR):
//
//     screen W H
//     texture ID W H BLEND SCALEMODE
//     quad TEXTURE-ID CLIP-X CLIP-Y CLIP-W CLIP-H   then four corners: X Y U V R G B A
//
// (a clip width of 0 is no clip rectangle). Textures of those sizes are made once; then every frame clears
// the window, draws the quads, presents and reads one pixel back, so the drawing really happens.
//
//     brindova_bare FILE [FRAMES]
//
// prints one line of JSON: the renderer, and the wall and CPU time a frame (min, median, max, in ms),
// the CPU of the whole process, so that Mesa's drawing threads are counted.
//
//     brindova_bare --first-frame WxH
//
// is the floor of the game's start: the window and renderer as the game opens them, one texture of the
// window's size uploaded, drawn and presented, then nothing until the window is closed (or SIGTERM).
// tools/splash-timing times its first present beside the game's.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Quad {
    int texture = 0;
    SDL_Rect clip{};
    SDL_Vertex corners[4]{};
};

struct TextureSpec {
    int width = 0;
    int height = 0;
    int blend = SDL_BLENDMODE_BLEND;
    int scaleMode = SDL_ScaleModeLinear;
};

struct Frame {
    int width = 0;
    int height = 0;
    std::map<int, TextureSpec> textures;
    std::vector<Quad> quads;
};

Frame readFrame(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the quads file " + path);
    Frame frame;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        bool ok = true;
        if (kind == "screen") {
            ok = static_cast<bool>(words >> frame.width >> frame.height);
        } else if (kind == "texture") {
            int id = 0;
            TextureSpec t;
            ok = static_cast<bool>(words >> id >> t.width >> t.height >> t.blend >> t.scaleMode) && t.width > 0 && t.height > 0;
            frame.textures[id] = t;
        } else if (kind == "quad") {
            Quad q;
            ok = static_cast<bool>(words >> q.texture >> q.clip.x >> q.clip.y >> q.clip.w >> q.clip.h) &&
                 frame.textures.count(q.texture) == 1;
            for (SDL_Vertex& v : q.corners) {
                int r = 0, g = 0, b = 0, a = 0;
                ok = ok && static_cast<bool>(words >> v.position.x >> v.position.y >> v.tex_coord.x >> v.tex_coord.y >> r >> g >> b >> a);
                v.color = SDL_Color{static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), static_cast<Uint8>(a)};
            }
            frame.quads.push_back(q);
        } else {
            ok = false;
        }
        if (!ok) throw std::runtime_error(path + ":" + std::to_string(number) + ": cannot read this line");
    }
    if (frame.width <= 0 || frame.height <= 0) throw std::runtime_error(path + ": no screen line");
    return frame;
}

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// min, median, max
std::string spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    char out[96];
    std::snprintf(out, sizeof out, "[%.3f, %.3f, %.3f]", v.front(), v[v.size() / 2], v.back());
    return out;
}

void fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

int run(const std::string& path, int frames) {
    const Frame frame = readFrame(path);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("cannot start SDL video");
    // The window and the renderer as the game asks for them.
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, frame.width, frame.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) fail("cannot open the window");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) fail("cannot draw in the window");

    std::map<int, SDL_Texture*> textures;
    for (const auto& [id, spec] : frame.textures) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, spec.width, spec.height);
        if (t == nullptr) fail("cannot make a texture of " + std::to_string(spec.width) + " x " + std::to_string(spec.height));
        // Half-transparent texels: every pixel is blended, as the game's art mostly is at its edges.
        std::vector<Uint32> pixels(static_cast<std::size_t>(spec.width) * static_cast<std::size_t>(spec.height));
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x80000000u | static_cast<Uint32>(i * 2654435761u >> 8);
        SDL_UpdateTexture(t, nullptr, pixels.data(), spec.width * 4);
        // A custom blend mode the renderer refuses is drawn as it would draw it: plain blending.
        if (SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(spec.blend)) != 0) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, static_cast<SDL_ScaleMode>(spec.scaleMode));
        textures[id] = t;
    }

    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    const SDL_Rect probe{frame.width / 2, frame.height / 2, 1, 1};
    Uint32 seen = 0;
    auto draw = [&] {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Quad& q : frame.quads) {
            SDL_RenderSetClipRect(renderer, q.clip.w > 0 ? &q.clip : nullptr);
            SDL_RenderGeometry(renderer, textures[q.texture], q.corners, 4, kIndices, 6);
        }
        SDL_RenderPresent(renderer);
        if (SDL_RenderReadPixels(renderer, &probe, SDL_PIXELFORMAT_ARGB8888, &seen, 4) != 0) fail("cannot read a pixel back");
    };
    // The textures go to the renderer at their first draw: not counted.
    for (int i = 0; i < 10; ++i) draw();
    std::vector<double> wall, cpu;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuMs();
        draw();
        cpu.push_back(processCpuMs() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::cout << "{\"file\": \"" << path << "\", \"renderer\": \"" << info.name << "\", \"video\": \"" << SDL_GetCurrentVideoDriver()
              << "\", \"quads\": " << frame.quads.size() << ", \"textures\": " << frame.textures.size()
              << ", \"frames\": " << frames << ", \"wall_ms\": " << spread(wall) << ", \"cpu_ms\": " << spread(cpu)
              << ", \"pixel\": " << (seen & 0xFFFFFFu) << "}\n";
    for (const auto& [id, t] : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

int firstFrame(const std::string& size) {
    const auto x = size.find('x');
    if (x == std::string::npos) throw std::runtime_error("expected WxH, not " + size);
    const int w = std::stoi(size.substr(0, x)), h = std::stoi(size.substr(x + 1));
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("cannot start SDL video");
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) fail("cannot open the window");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) fail("cannot draw in the window");
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pw, ph);
    if (t == nullptr) fail("cannot make the texture");
    const std::vector<Uint32> pixels(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph), 0xFFF0B0C8u);
    SDL_UpdateTexture(t, nullptr, pixels.data(), pw * 4);
    SDL_RenderCopy(renderer, t, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_Event e;
    while (SDL_WaitEvent(&e) != 0 && e.type != SDL_QUIT) {
    }
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--first-frame") {
        try {
            return firstFrame(argv[2]);
        } catch (const std::exception& e) {
            std::cerr << "brindova_bare: " << e.what() << "\n";
            return 1;
        }
    }
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: brindova_bare QUADS-FILE [FRAMES] | brindova_bare --first-frame WxH\n";
        return 2;
    }
    try {
        const int frames = argc == 3 ? std::stoi(argv[2]) : 120;
        if (frames <= 0) throw std::runtime_error("FRAMES must be 1 or more");
        return run(argv[1], frames);
    } catch (const std::exception& e) {
        std::cerr << "brindova_bare: " << e.what() << "\n";
    }
    return 1;
}

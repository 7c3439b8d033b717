#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace brindova {

class Clip;
class Stage;
struct SymbolDef;

// A fault in the artwork: a file that cannot be read, a symbol, child or label that is not there.
// The message names the file or clip and what is missing; the game stops with it.
class ArtError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GraphicDef {
    std::string name;
    std::string svgPath;        // absolute path of the SVG file
    Rect box;                   // what it covers in the placing symbol's coordinates
    std::string file = {};      // the library file that defines it
    std::string placedBy = {};  // the first symbol, by name, that places it; empty where none does
    bool bleed = false;         // a strip of a full-screen picture past the canvas, seen only on wider or taller screens

    // "graphic NAME, placed by symbol SYMBOL (FILE)", for messages that name the SVG themselves.
    [[nodiscard]] std::string describe() const;
};

struct Placement {
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double alpha = 1;
    bool visible = true;
};

struct KeyFrame {
    int frame = 1;
    const GraphicDef* graphic = nullptr;
    const SymbolDef* symbol = nullptr;
    std::string name;  // instance name
    Placement place;
    bool tween = false;
    [[nodiscard]] bool empty() const { return graphic == nullptr && symbol == nullptr; }
};

struct LayerDef {
    std::string name;
    std::vector<KeyFrame> keys;
};

// What the artwork's timeline does by itself on entering a frame.
struct FrameAction {
    enum class Kind { Stop, Play, GotoAndPlay, GotoAndStop };
    Kind kind = Kind::Stop;
    int frame = 0;
};

struct SymbolDef {
    std::string name;
    std::string file;       // the library file it came from, for messages
    std::string className;  // empty: a plain clip
    int frames = 1;
    std::map<std::string, int> labels;
    std::vector<LayerDef> layers;
    std::map<int, FrameAction> actions;
    // activeKey[frame - 1][layer]: index of the keyframe shown, or -1.
    std::vector<std::vector<int>> activeKey;

    // The frame of a label; throws ArtError naming the symbol and the label.
    [[nodiscard]] int frameOf(const std::string& label) const;
    // The label placed exactly on `frame`, or empty.
    [[nodiscard]] std::string labelAt(int frame) const;
    // The placement of layer `layer`'s keyframe on `frame`, moved along its motion tween.
    [[nodiscard]] Placement placementAt(int layer, int frame) const;
};

// The graphics some art may draw, each once, in the order it places them: what is rendered ahead of a
// screen.
class GraphicList {
public:
    // `withBleed` false: the strips past the canvas are left out, for a screen that shows none of them.
    explicit GraphicList(bool withBleed = true) : withBleed_(withBleed) {}
    void add(const GraphicDef& graphic);
    // The symbol's graphics and those of the symbols it places, at every frame.
    void addSymbol(const SymbolDef& symbol);
    // What the symbol places on `frame`, with all the graphics of the symbols placed there.
    void addFrame(const SymbolDef& symbol, int frame);
    [[nodiscard]] const std::vector<const GraphicDef*>& graphics() const { return graphics_; }

private:
    bool withBleed_;
    std::vector<const GraphicDef*> graphics_;
    std::set<const GraphicDef*> listed_;
    std::set<const SymbolDef*> visited_;
};

struct ClipInit {
    Stage& stage;
    const SymbolDef* symbol = nullptr;    // a symbol instance, or
    const GraphicDef* graphic = nullptr;  // one graphic
};

// The C++ classes that drive symbols, by the class name the library gives.
class ClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<Clip>(const ClipInit&)>;
    void add(const std::string& className, Factory factory) { factories_[className] = std::move(factory); }
    template <class T>
    void add(const std::string& className) {
        add(className, [](const ClipInit& init) { return std::make_unique<T>(init); });
    }
    [[nodiscard]] const Factory* find(const std::string& className) const {
        auto it = factories_.find(className);
        return it == factories_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Factory> factories_;
};

class Library {
public:
    // Whether the SVG files are looked for as the library is read, or left to the renderer to check as it
    // prepares them (the page, whose art arrives in packs after the start).
    enum class ArtFiles { Checked, CheckedLater };
    // Reads every *.json in `libraryDir`; graphics' SVG paths are under `artDir`. A graphic the library marks
    // "words" holds words, and in a language other than English its picture is the one of that language,
    // at the same place under `artDir`/words/`language`/; every other picture is shared by all languages.
    // Throws ArtError for a file that cannot be read or parsed, a missing symbol, graphic or SVG file,
    // a bad label, or a class that `classes` does not know.
    static Library load(const std::string& libraryDir, const std::string& artDir, const ClassRegistry& classes,
                        const std::string& language = "en", ArtFiles art = ArtFiles::Checked);

    // Throws ArtError naming the symbol where it does not exist.
    [[nodiscard]] const SymbolDef& symbol(const std::string& name) const;
    [[nodiscard]] const SymbolDef* findSymbol(const std::string& name) const;
    [[nodiscard]] const std::map<std::string, GraphicDef>& graphics() const { return graphics_; }
    [[nodiscard]] const std::map<std::string, std::unique_ptr<SymbolDef>>& symbols() const { return symbols_; }

private:
    std::map<std::string, GraphicDef> graphics_;
    std::map<std::string, std::unique_ptr<SymbolDef>> symbols_;
};

}  // namespace brindova

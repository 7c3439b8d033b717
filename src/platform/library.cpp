#include "platform/library.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace brindova {

namespace fs = std::filesystem;
using nlohmann::json;

int SymbolDef::frameOf(const std::string& label) const {
    auto it = labels.find(label);
    if (it == labels.end()) throw ArtError("symbol " + name + " (" + file + "): no frame label \"" + label + "\"");
    return it->second;
}

std::string SymbolDef::labelAt(int frame) const {
    for (const auto& [label, f] : labels)
        if (f == frame) return label;
    return {};
}

Placement SymbolDef::placementAt(int layer, int frame) const {
    const int k = activeKey[static_cast<std::size_t>(frame - 1)][static_cast<std::size_t>(layer)];
    const auto& keys = layers[static_cast<std::size_t>(layer)].keys;
    const KeyFrame& key = keys[static_cast<std::size_t>(k)];
    if (!key.tween || static_cast<std::size_t>(k + 1) >= keys.size()) return key.place;
    const KeyFrame& next = keys[static_cast<std::size_t>(k + 1)];
    const double t = static_cast<double>(frame - key.frame) / static_cast<double>(next.frame - key.frame);
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    Placement p = key.place;
    p.x = mix(key.place.x, next.place.x);
    p.y = mix(key.place.y, next.place.y);
    p.scaleX = mix(key.place.scaleX, next.place.scaleX);
    p.scaleY = mix(key.place.scaleY, next.place.scaleY);
    p.rotation = mix(key.place.rotation, next.place.rotation);
    p.alpha = mix(key.place.alpha, next.place.alpha);
    return p;
}

void GraphicList::add(const GraphicDef& graphic) {
    if (graphic.bleed && !withBleed_) return;
    if (listed_.insert(&graphic).second) graphics_.push_back(&graphic);
}

void GraphicList::addSymbol(const SymbolDef& symbol) {
    if (!visited_.insert(&symbol).second) return;
    for (const LayerDef& layer : symbol.layers)
        for (const KeyFrame& key : layer.keys) {
            if (key.graphic != nullptr) add(*key.graphic);
            if (key.symbol != nullptr) addSymbol(*key.symbol);
        }
}

void GraphicList::addFrame(const SymbolDef& symbol, int frame) {
    // What shows first comes first: each symbol placed there as its first frame shows it, then the rest
    // of their frames.
    std::vector<const SymbolDef*> placed;
    std::set<std::pair<const SymbolDef*, int>> seen;
    const std::function<void(const SymbolDef&, int)> addShown = [&](const SymbolDef& s, int f) {
        if (f < 1 || f > s.frames || !seen.emplace(&s, f).second) return;
        const std::vector<int>& active = s.activeKey[static_cast<std::size_t>(f - 1)];
        for (std::size_t li = 0; li < s.layers.size(); ++li) {
            if (active[li] < 0) continue;
            const KeyFrame& key = s.layers[li].keys[static_cast<std::size_t>(active[li])];
            if (key.graphic != nullptr) add(*key.graphic);
            if (key.symbol != nullptr) {
                placed.push_back(key.symbol);
                addShown(*key.symbol, 1);
            }
        }
    };
    addShown(symbol, frame);
    for (const SymbolDef* s : placed) addSymbol(*s);
}

std::string GraphicDef::describe() const {
    const std::string where = placedBy.empty() ? "placed by no symbol" : "placed by symbol " + placedBy;
    return "graphic " + name + ", " + where + " (" + file + ")";
}

namespace {

struct RawSymbol {
    std::string file;
    json body;
};

[[noreturn]] void fail(const std::string& file, const std::string& what, const std::string& message) {
    throw ArtError(file + ": " + what + ": " + message);
}

double number(const json& obj, const char* key, double fallback, const std::string& file, const std::string& what) {
    if (!obj.contains(key)) return fallback;
    if (!obj[key].is_number()) fail(file, what, std::string("\"") + key + "\" is not a number");
    return obj[key].get<double>();
}

// An object's text (empty where it is not given) or yes and no (`fallback`); a value of another kind is an
// ArtError naming the file, never a JSON exception that names nothing.
std::string text(const json& obj, const char* key, const std::string& file, const std::string& what) {
    if (!obj.contains(key)) return {};
    if (!obj[key].is_string()) fail(file, what, std::string("\"") + key + "\" is not a text");
    return obj[key].get<std::string>();
}
bool flag(const json& obj, const char* key, bool fallback, const std::string& file, const std::string& what) {
    if (!obj.contains(key)) return fallback;
    if (!obj[key].is_boolean()) fail(file, what, std::string("\"") + key + "\" is not true or false");
    return obj[key].get<bool>();
}

// More frames than any symbol of the game has by far; a timeline is kept frame by frame.
constexpr int kMaxFrames = 100000;

int frameNumber(const json& value, const std::string& file, const std::string& what) {
    if (!value.is_number_integer()) fail(file, what, "a frame number is not a whole number");
    return value.get<int>();
}

// "stop", "play", "gotoAndPlay 12", "gotoAndStop open" (a number or a label).
FrameAction parseAction(const std::string& text, const SymbolDef& sym, const std::string& what) {
    std::istringstream in(text);
    std::string verb, target;
    in >> verb >> target;
    FrameAction a;
    if (verb == "stop" && target.empty()) return {FrameAction::Kind::Stop, 0};
    if (verb == "play" && target.empty()) return {FrameAction::Kind::Play, 0};
    if (verb == "gotoAndPlay") a.kind = FrameAction::Kind::GotoAndPlay;
    else if (verb == "gotoAndStop") a.kind = FrameAction::Kind::GotoAndStop;
    else fail(sym.file, what, "unknown action \"" + text + "\"");
    if (target.empty()) fail(sym.file, what, "action \"" + text + "\" names no frame");
    if (std::all_of(target.begin(), target.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        a.frame = target.size() <= 9 ? std::stoi(target) : sym.frames + 1;
    else if (sym.labels.count(target) != 0)
        a.frame = sym.labels.at(target);
    else
        fail(sym.file, what, "action \"" + text + "\" names no frame of the symbol");
    if (a.frame < 1 || a.frame > sym.frames) fail(sym.file, what, "action \"" + text + "\" goes outside the timeline");
    return a;
}

using Graphics = std::map<std::string, GraphicDef>;
using Symbols = std::map<std::string, std::unique_ptr<SymbolDef>>;

json readJson(const fs::path& path) {
    const std::string file = path.string();
    std::ifstream in(path);
    if (!in) throw ArtError(file + ": cannot be read");
    json doc;
    try {
        doc = json::parse(in);
    } catch (const json::exception& e) {
        throw ArtError(file + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) throw ArtError(file + ": not a library file (expected an object)");
    return doc;
}

// `wordsDir`: where the pictures that hold words are in the language of the game.
GraphicDef readGraphic(const std::string& name, const json& g, const std::string& file, const std::string& artDir,
                       const std::string& wordsDir) {
    const std::string what = "graphic " + name;
    if (!g.is_object() || !g.contains("svg") || !g["svg"].is_string()) fail(file, what, "needs \"svg\"");
    const json& box = g.value("box", json());
    if (!box.is_array() || box.size() != 4 ||
        !std::all_of(box.begin(), box.end(), [](const json& v) { return v.is_number(); }))
        fail(file, what, "\"box\" must be four numbers");
    Rect r{box[0].get<double>(), box[1].get<double>(), box[2].get<double>(), box[3].get<double>()};
    if (r.x0 > r.x1 || r.y0 > r.y1) fail(file, what, "\"box\" is upside down");
    const fs::path svg = fs::path(flag(g, "words", false, file, what) ? wordsDir : artDir) / g["svg"].get<std::string>();
    return GraphicDef{name, svg.string(), r, file, {}, flag(g, "bleed", false, file, what)};
}

// First pass over one file: its graphics whole, its symbols by name only, so that any symbol may place any other.
void readFile(const fs::path& path, const std::string& artDir, const std::string& wordsDir, Graphics& graphics,
              Symbols& symbols, std::map<std::string, RawSymbol>& raw) {
    const std::string file = path.string();
    const json doc = readJson(path);
    if (doc.contains("graphics")) {
        if (!doc["graphics"].is_object()) throw ArtError(file + ": \"graphics\" is not an object");
        for (const auto& [name, g] : doc["graphics"].items()) {
            if (graphics.count(name) != 0) fail(file, "graphic " + name, "defined twice");
            graphics[name] = readGraphic(name, g, file, artDir, wordsDir);
        }
    }
    if (doc.contains("symbols")) {
        if (!doc["symbols"].is_object()) throw ArtError(file + ": \"symbols\" is not an object");
        for (const auto& [name, s] : doc["symbols"].items()) {
            if (raw.count(name) != 0) fail(file, "symbol " + name, "also defined in " + raw[name].file);
            if (!s.is_object()) fail(file, "symbol " + name, "is not an object");
            raw[name] = RawSymbol{file, s};
            auto sym = std::make_unique<SymbolDef>();
            sym->name = name;
            sym->file = file;
            symbols[name] = std::move(sym);
        }
    }
}

KeyFrame readKeyFrame(const json& k, const SymbolDef& sym, const LayerDef& layer, const std::string& lwhat,
                      Graphics& graphics, const Library& lib) {
    const std::string& file = sym.file;
    KeyFrame key;
    if (!k.is_object() || !k.contains("frame")) fail(file, lwhat, "a keyframe needs \"frame\"");
    key.frame = frameNumber(k["frame"], file, lwhat);
    const std::string kwhat = lwhat + ", frame " + std::to_string(key.frame);
    if (key.frame < 1 || key.frame > sym.frames) fail(file, kwhat, "keyframe outside the timeline");
    if (!layer.keys.empty() && key.frame <= layer.keys.back().frame) fail(file, kwhat, "keyframes are not in frame order");
    if (k.contains("graphic") && k.contains("symbol")) fail(file, kwhat, "places a graphic and a symbol");
    if (k.contains("graphic")) {
        const std::string graphic = text(k, "graphic", file, kwhat);
        auto g = graphics.find(graphic);
        if (g == graphics.end()) fail(file, kwhat, "no graphic named " + graphic);
        key.graphic = &g->second;
        if (g->second.placedBy.empty()) g->second.placedBy = sym.name;
    }
    if (k.contains("symbol")) {
        const std::string target = text(k, "symbol", file, kwhat);
        key.symbol = lib.findSymbol(target);
        if (key.symbol == nullptr) fail(file, kwhat, "no symbol named " + target);
    }
    key.name = text(k, "name", file, kwhat);
    key.place.x = number(k, "x", 0, file, kwhat);
    key.place.y = number(k, "y", 0, file, kwhat);
    key.place.scaleX = number(k, "scaleX", 1, file, kwhat);
    key.place.scaleY = number(k, "scaleY", 1, file, kwhat);
    key.place.rotation = number(k, "rotation", 0, file, kwhat);
    key.place.alpha = number(k, "alpha", 1, file, kwhat);
    key.place.visible = flag(k, "visible", true, file, kwhat);
    key.tween = flag(k, "tween", false, file, kwhat);
    return key;
}

LayerDef readLayer(const json& l, const SymbolDef& sym, const std::string& what, Graphics& graphics, const Library& lib) {
    LayerDef layer;
    if (!l.is_object()) fail(sym.file, what, "a layer is not an object");
    layer.name = text(l, "name", sym.file, what);
    const std::string lwhat = what + ", layer " + layer.name;
    if (!l.contains("keys") || !l["keys"].is_array()) fail(sym.file, lwhat, "needs a list of \"keys\"");
    for (const auto& k : l["keys"]) layer.keys.push_back(readKeyFrame(k, sym, layer, lwhat, graphics, lib));
    return layer;
}

void readActions(const json& actions, SymbolDef& sym, const std::string& what) {
    for (const auto& [frameText, action] : actions.items()) {
        int frame = 0;
        try {
            frame = std::stoi(frameText);
        } catch (const std::exception&) {
            fail(sym.file, what, "action at \"" + frameText + "\" is not at a frame number");
        }
        if (frame < 1 || frame > sym.frames || !action.is_string())
            fail(sym.file, what, "action at frame " + frameText + " is outside the timeline or not a text");
        sym.actions[frame] = parseAction(action.get<std::string>(), sym, what + ", frame " + frameText);
    }
}

// Which keyframe of each layer shows on each frame (-1 where the layer is empty), so entering a frame is a lookup.
void indexActiveKeys(SymbolDef& sym) {
    sym.activeKey.assign(static_cast<std::size_t>(sym.frames), std::vector<int>(sym.layers.size(), -1));
    for (std::size_t li = 0; li < sym.layers.size(); ++li) {
        const auto& keys = sym.layers[li].keys;
        for (std::size_t ki = 0; ki < keys.size(); ++ki) {
            const int end = ki + 1 < keys.size() ? keys[ki + 1].frame : sym.frames + 1;
            for (int f = keys[ki].frame; f < end; ++f)
                sym.activeKey[static_cast<std::size_t>(f - 1)][li] = keys[ki].empty() ? -1 : static_cast<int>(ki);
        }
    }
}

// Second pass over one symbol: every symbol it names is known by now.
void readSymbol(SymbolDef& sym, const json& s, Graphics& graphics, const Library& lib, const ClassRegistry& classes) {
    const std::string& file = sym.file;
    const std::string what = "symbol " + sym.name;
    sym.frames = s.contains("frames") ? frameNumber(s["frames"], file, what) : 1;
    if (sym.frames < 1 || sym.frames > kMaxFrames)
        fail(file, what, "needs at least one frame and at most " + std::to_string(kMaxFrames));
    sym.className = text(s, "class", file, what);
    if (!sym.className.empty() && classes.find(sym.className) == nullptr)
        fail(file, what, "its class " + sym.className + " is not a class of the game");
    if (s.contains("labels")) {
        for (const auto& [label, f] : s["labels"].items()) {
            const int frame = frameNumber(f, file, what);
            if (frame < 1 || frame > sym.frames) fail(file, what, "label \"" + label + "\" points outside the timeline");
            sym.labels[label] = frame;
        }
    }
    if (s.contains("layers")) {
        if (!s["layers"].is_array()) fail(file, what, "\"layers\" is not a list");
        for (const auto& l : s["layers"]) sym.layers.push_back(readLayer(l, sym, what, graphics, lib));
    }
    if (s.contains("actions")) readActions(s["actions"], sym, what);
    indexActiveKeys(sym);
}

// A symbol that places itself, directly or through others, would build forever.
void checkNoSymbolPlacesItself(const Symbols& symbols) {
    std::map<const SymbolDef*, int> state;  // 1 visiting, 2 done
    std::function<void(const SymbolDef&)> visit = [&](const SymbolDef& sym) {
        state[&sym] = 1;
        for (const auto& layer : sym.layers)
            for (const auto& key : layer.keys) {
                if (key.symbol == nullptr) continue;
                if (state[key.symbol] == 1)
                    throw ArtError(sym.file + ": symbol " + sym.name + " places " + key.symbol->name + ", which places it again");
                if (state[key.symbol] == 0) visit(*key.symbol);
            }
        state[&sym] = 2;
    };
    for (const auto& [name, sym] : symbols)
        if (state[sym.get()] == 0) visit(*sym);
}

}  // namespace

Library Library::load(const std::string& libraryDir, const std::string& artDir, const ClassRegistry& classes,
                      const std::string& language, ArtFiles art) {
    Library lib;
    std::error_code ec;
    if (!fs::is_directory(libraryDir, ec)) throw ArtError(libraryDir + ": the symbol library folder does not exist");

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(libraryDir))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) throw ArtError(libraryDir + ": the symbol library holds no .json file");

    std::map<std::string, RawSymbol> raw;
    const std::string wordsDir = language == "en" ? artDir : (fs::path(artDir) / "words" / language).string();
    for (const auto& path : files) readFile(path, artDir, wordsDir, lib.graphics_, lib.symbols_, raw);
    for (auto& [name, sym] : lib.symbols_) readSymbol(*sym, raw[name].body, lib.graphics_, lib, classes);

    // Checked once every symbol is read, so that the message can say which symbol the picture belongs to.
    for (const auto& [name, graphic] : lib.graphics_)
        if (art == ArtFiles::Checked && !fs::is_regular_file(graphic.svgPath, ec)) throw ArtError(graphic.svgPath + ": missing: " + graphic.describe());
    checkNoSymbolPlacesItself(lib.symbols_);
    return lib;
}

const SymbolDef* Library::findSymbol(const std::string& name) const {
    auto it = symbols_.find(name);
    return it == symbols_.end() ? nullptr : it->second.get();
}

const SymbolDef& Library::symbol(const std::string& name) const {
    const SymbolDef* s = findSymbol(name);
    if (s == nullptr) throw ArtError("the symbol library has no symbol " + name);
    return *s;
}

}  // namespace brindova

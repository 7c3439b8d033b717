/*
 * Reads the artwork library, a folder of JSON files, into graphics and symbols with timelines, and
 * works out what a symbol shows on a given frame. Loading takes two passes: readFile builds the
 * graphics and keeps the symbols as raw values, then readSymbol checks those values and links them
 * by pointer, so a symbol may place one defined later or in another file. Picture files are then
 * looked for if asked, and checkNesting refuses symbols that contain themselves. Faults found here
 * are thrown as ArtError. The activeKey table that ends the second pass is what placementAt and
 * GraphicList::addFrame look frames up in.
 */
#include "platform/library.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/json_reader.h"

namespace brindova {

namespace fs = std::filesystem;

int SymbolDef::frameOf(const std::string& label) const {
    auto it = labels.find(label);
    if (it == labels.end()) throw ArtError("symbol " + name + " (" + file + "): no frame label \"" + label + "\"");
    return it->second;
}

// The map is walked in label order, so where two labels share a frame the one that sorts first is
// returned: with "intro" and "open" both on frame 5, labelAt(5) gives "intro".
std::string SymbolDef::labelAt(int frame) const {
    for (const auto& [label, f] : labels)
        if (f == frame) return label;
    return {};
}

// `frame` counts from 1 and `layer` from 0. The layer must show something on that frame: the -1
// that activeKey holds for an empty layer is not tested here, so the caller has to rule it out.
Placement SymbolDef::placementAt(int layer, int frame) const {
    const int k = activeKey[static_cast<std::size_t>(frame - 1)][static_cast<std::size_t>(layer)];
    const auto& keys = layers[static_cast<std::size_t>(layer)].keys;
    const KeyFrame& key = keys[static_cast<std::size_t>(k)];
    // A last keyframe has nothing to move towards, so it holds its place even when it is marked as
    // a tween.
    if (!key.tween || static_cast<std::size_t>(k + 1) >= keys.size()) return key.place;
    const KeyFrame& next = keys[static_cast<std::size_t>(k + 1)];
    // The share of the way to the next keyframe: with keys on frames 1 and 11, frame 6 gives 5 /
    // 10 = 0.5, so an x going from 0 to 40 is 20 there. readKeyFrame insists on rising frames, so
    // the divisor is at least 1.
    const double t = static_cast<double>(frame - key.frame) / static_cast<double>(next.frame - key.frame);
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    // Starts from a copy so that `visible`, which has no in-between, keeps the value of the
    // keyframe being left.
    Placement p = key.place;
    p.x = mix(key.place.x, next.place.x);
    p.y = mix(key.place.y, next.place.y);
    p.scaleX = mix(key.place.scaleX, next.place.scaleX);
    p.scaleY = mix(key.place.scaleY, next.place.scaleY);
    // Rotation is mixed as a plain number, with no search for the shorter way round: halfway from
    // 350 to 10 is 180.
    p.rotation = mix(key.place.rotation, next.place.rotation);
    p.alpha = mix(key.place.alpha, next.place.alpha);
    return p;
}

// The set tells whether a graphic is listed already, while the vector keeps the order of first
// arrival. Graphics are told apart by address, so the definitions must stay where they are as long
// as the list is in use.
void GraphicList::add(const GraphicDef& graphic) {
    if (graphic.bleed && !withBleed_) return;
    if (listed_.insert(&graphic).second) graphics_.push_back(&graphic);
}

// The symbol is marked before its keyframes are walked, and the mark lasts for the life of the
// list: a symbol placed in many spots, or added again later, is walked once.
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
    // Kept apart from visited_, because a symbol seen here has given only one frame's graphics;
    // marking it visited would make addSymbol pass over its other frames.
    std::set<std::pair<const SymbolDef*, int>> seen;
    const std::function<void(const SymbolDef&, int)> addShown = [&](const SymbolDef& s, int f) {
        // A frame outside the timeline adds nothing, and a symbol already shown at this frame is
        // not walked again.
        if (f < 1 || f > s.frames || !seen.emplace(&s, f).second) return;
        const std::vector<int>& active = s.activeKey[static_cast<std::size_t>(f - 1)];
        for (std::size_t li = 0; li < s.layers.size(); ++li) {
            if (active[li] < 0) continue;
            const KeyFrame& key = s.layers[li].keys[static_cast<std::size_t>(active[li])];
            if (key.graphic != nullptr) add(*key.graphic);
            if (key.symbol != nullptr) {
                placed.push_back(key.symbol);
                // A placed symbol is taken at its own frame 1, whatever frame its parent is on.
                addShown(*key.symbol, 1);
            }
        }
    };
    addShown(symbol, frame);
    // `placed` may name a symbol several times; visited_ makes the repeats cheap. The outer symbol
    // is not in it unless placed, so its own other frames are left out.
    for (const SymbolDef* s : placed) addSymbol(*s);
}

std::string GraphicDef::describe() const {
    const std::string where = placedBy.empty() ? "placed by no symbol" : "placed by symbol " + placedBy;
    return "graphic " + name + ", " + where + " (" + file + ")";
}

namespace {

// Builds the "file: part: message" form shared by the checks below. Being noreturn, it lets
// callers go on as if the tested condition held, with no return after the call.
[[noreturn]] void fail(const std::string& file, const std::string& what, const std::string& message) {
    throw ArtError(file + ": " + what + ": " + message);
}

// One value of a library object as its file gives it: its kind, and the number, text or yes-no it holds
// (an object or a list where a plain value belongs is told by its kind alone).
struct Value {
    // Needed beside `kind`, since a member that is missing and one written as null both have the
    // kind Null: a missing one gets its default, a null one is refused by the typed readers below.
    bool given = false;
    JsonReader::Kind kind = JsonReader::Kind::Null;
    double number = 0;
    bool whole = false;
    std::string text;
    bool yes = false;
};

Value readValue(JsonReader& in) {
    Value v;
    v.given = true;
    v.kind = in.next();
    switch (v.kind) {
        case JsonReader::Kind::Number:
            v.number = in.number();
            v.whole = in.whole();
            break;
        case JsonReader::Kind::String: v.text = in.string(); break;
        case JsonReader::Kind::Bool: v.yes = in.boolean(); break;
        // Null, lists and objects are still read past, so that the reader stands at what follows;
        // the kind is kept for a later check to complain about.
        default: in.skip();
    }
    return v;
}

// A member's value into its slot: a member given twice in one object is an error, not a silent choice.
void readOnce(JsonReader& in, const std::string& key, bool& given) {
    if (given) in.refuse("\"" + key + "\" is given twice in one object");
    given = true;
}
void readOnce(JsonReader& in, const std::string& key, Value& slot) {
    readOnce(in, key, slot.given);
    // This replaces the whole slot, its `given` mark included; readValue sets the mark again, so a
    // second member of the same name is still caught.
    slot = readValue(in);
}

// Opens the object that comes next, true; or reads past a value of another kind, false.
bool openIfObject(JsonReader& in) {
    if (in.next() != JsonReader::Kind::Object) {
        in.skip();
        return false;
    }
    in.openObject();
    return true;
}

// A member's list, each item read by `read`, given once: whether it is a list (what is not is read past).
template <class Item>
bool readList(JsonReader& in, const std::string& key, bool& given, std::vector<Item>& items, Item (*read)(JsonReader&)) {
    // A value that is not a list leaves `items` empty and returns false without throwing. The
    // second pass reports it, when the symbol and layer can be named.
    readOnce(in, key, given);
    if (in.next() != JsonReader::Kind::Array) {
        in.skip();
        return false;
    }
    in.openArray();
    while (in.item()) items.push_back(read(in));
    return true;
}

// An object's members by name, as labels and actions are given.
struct Members {
    bool given = false;
    bool object = false;
    std::vector<std::pair<std::string, Value>> items;
};

Members readMembers(JsonReader& in) {
    Members m;
    m.given = true;
    m.object = openIfObject(in);
    if (!m.object) return m;
    for (std::string key; in.member(key);) {
        for (const auto& item : m.items)
            if (item.first == key) in.refuse("\"" + key + "\" is given twice in one object");
        // The move is only a cast until emplace_back runs, and its arguments are worked out first,
        // so readValue is done before the name is taken out of `key`. The loop then fills `key`
        // afresh.
        m.items.emplace_back(std::move(key), readValue(in));
    }
    return m;
}

// The first pass reads a symbol's parts as they are written, in whatever order; the second checks them and
// builds the symbol, once every symbol's name is known.
struct RawKey {
    bool object = false;
    Value frame, graphic, symbol, name, x, y, scaleX, scaleY, rotation, alpha, visible, tween;

    Value* field(std::string_view key) {
        // Maps each JSON name to the member that holds it. A member added to RawKey must be listed
        // here too, or readRawKey will skip its value like any unknown name.
        static constexpr std::pair<std::string_view, Value RawKey::*> fields[] = {
            {"frame", &RawKey::frame},   {"graphic", &RawKey::graphic}, {"symbol", &RawKey::symbol},
            {"name", &RawKey::name},     {"x", &RawKey::x},             {"y", &RawKey::y},
            {"scaleX", &RawKey::scaleX}, {"scaleY", &RawKey::scaleY},   {"rotation", &RawKey::rotation},
            {"alpha", &RawKey::alpha},   {"visible", &RawKey::visible}, {"tween", &RawKey::tween}};
        for (const auto& [n, member] : fields)
            if (key == n) return &(this->*member);
        return nullptr;
    }
};

struct RawLayer {
    bool object = false;
    Value name;
    // A missing "keys" and one that is not a list both leave keysList false, and readLayer refuses
    // both with the same message.
    bool keysGiven = false, keysList = false;
    std::vector<RawKey> keys;
};

struct RawSymbol {
    std::string file;
    Value frames, className;
    Members labels, actions;
    // The two flags tell apart a symbol with no "layers", which is allowed and shows nothing, from
    // one whose "layers" is not a list, which readSymbol refuses.
    bool layersGiven = false, layersList = false;
    std::vector<RawLayer> layers;
};

RawKey readRawKey(JsonReader& in) {
    RawKey k;
    k.object = openIfObject(in);
    // Returned with `object` false instead of failing here, because the layer's name may come
    // after its keys in the file and the message should carry it.
    if (!k.object) return k;
    for (std::string key; in.member(key);) {
        if (Value* v = k.field(key)) readOnce(in, key, *v);
        else in.skip();
    }
    return k;
}

RawLayer readRawLayer(JsonReader& in) {
    RawLayer l;
    l.object = openIfObject(in);
    if (!l.object) return l;
    for (std::string key; in.member(key);) {
        if (key == "name") {
            readOnce(in, key, l.name);
        } else if (key == "keys") {
            l.keysList = readList(in, key, l.keysGiven, l.keys, readRawKey);
        } else {
            in.skip();
        }
    }
    return l;
}

RawSymbol readRawSymbol(JsonReader& in, const std::string& file) {
    RawSymbol s;
    s.file = file;
    // Opened without a test: readFile has already made sure that an object comes next.
    in.openObject();
    for (std::string key; in.member(key);) {
        if (key == "frames") {
            readOnce(in, key, s.frames);
        } else if (key == "class") {
            readOnce(in, key, s.className);
        } else if (key == "labels") {
            readOnce(in, key, s.labels.given);
            // readMembers returns a new Members with `given` set, so the mark made by readOnce
            // just before survives the assignment.
            s.labels = readMembers(in);
        } else if (key == "actions") {
            readOnce(in, key, s.actions.given);
            s.actions = readMembers(in);
        } else if (key == "layers") {
            s.layersList = readList(in, key, s.layersGiven, s.layers, readRawLayer);
        } else {
            in.skip();
        }
    }
    return s;
}

// The fallback stands in for a missing member only. A member that is there with another kind, null
// included, is an error: "alpha": null does not mean 1.
double number(const Value& v, const char* key, double fallback, const std::string& file, const std::string& what) {
    if (!v.given) return fallback;
    if (v.kind != JsonReader::Kind::Number) fail(file, what, std::string("\"") + key + "\" is not a number");
    return v.number;
}

// An object's text (empty where it is not given) or yes and no (`fallback`); a value of another kind is an
// ArtError naming the file.
const std::string& text(const Value& v, const char* key, const std::string& file, const std::string& what) {
    // The returned reference points into `v`, so it lasts only as long as the raw value does.
    if (v.given && v.kind != JsonReader::Kind::String) fail(file, what, std::string("\"") + key + "\" is not a text");
    return v.text;
}
bool flag(const Value& v, const char* key, bool fallback, const std::string& file, const std::string& what) {
    if (!v.given) return fallback;
    if (v.kind != JsonReader::Kind::Bool) fail(file, what, std::string("\"") + key + "\" is not true or false");
    return v.yes;
}

// More frames than any symbol of the game has by far; a timeline is kept frame by frame.
constexpr int kMaxFrames = 100000;

// A whole number, held within an int: one past any int's reach is out of every timeline all the same.
int frameNumber(const Value& v, const std::string& file, const std::string& what) {
    if (v.kind != JsonReader::Kind::Number || !v.whole) fail(file, what, "a frame number is not a whole number");
    // The clamp has to come before the cast, since casting a double beyond int's range is
    // undefined. A frame of 3000000000 becomes 2147483647, which the callers' range checks then
    // refuse.
    return static_cast<int>(std::clamp(v.number, -2147483648.0, 2147483647.0));
}

// "stop", "play", "gotoAndPlay 12", "gotoAndStop open" (a number or a label).
FrameAction parseAction(const std::string& text, const SymbolDef& sym, const std::string& what) {
    // Its first two words (a stream reader would cost the start more to compile than it reads here).
    auto word = [&text](std::size_t& at) {
        // In "gotoAndPlay 12" the first word ends at 11, where `at` is left; the second call skips
        // the blank and takes 12 up to 14. With no word left, `at` becomes npos and a further call
        // also gives an empty word.
        at = text.find_first_not_of(" \t\n\r", at);
        if (at == std::string::npos) return std::string();
        const std::size_t end = std::min(text.find_first_of(" \t\n\r", at), text.size());
        std::string w = text.substr(at, end - at);
        at = end;
        return w;
    };
    std::size_t at = 0;
    const std::string verb = word(at);
    const std::string target = word(at);
    FrameAction a;
    // These two take no target: "stop 3" falls through to the unknown action error.
    if (verb == "stop" && target.empty()) return {FrameAction::Kind::Stop, 0};
    if (verb == "play" && target.empty()) return {FrameAction::Kind::Play, 0};
    if (verb == "gotoAndPlay") a.kind = FrameAction::Kind::GotoAndPlay;
    else if (verb == "gotoAndStop") a.kind = FrameAction::Kind::GotoAndStop;
    else fail(sym.file, what, "unknown action \"" + text + "\"");
    if (target.empty()) fail(sym.file, what, "action \"" + text + "\" names no frame");
    // A target made of digits is read as a frame number even if a label is spelt the same. Up to
    // nine digits fit an int, so stoi cannot overflow; a longer one is set to frames + 1, which
    // the range check below refuses. The unsigned char matters because isdigit is undefined for
    // negative values.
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

// The whole file in one read: a character at a time through the stream costs more than reading it.
std::string readBytes(const fs::path& path) {
    // Opened at its end, so that tellg gives the size straight away; the reading goes back to the
    // start below.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    // A failed open gives size -1, which is held at 0 here because as a size_t it would ask for an
    // enormous string. The next line then throws for it.
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)), '\0');
    if (size < 0 || !in.seekg(0) || !in.read(bytes.data(), size)) throw ArtError(path.string() + ": cannot be read");
    return bytes;
}

// `wordsDir`: where the pictures that hold words are in the language of the game.
GraphicDef readGraphic(JsonReader& in, const std::string& name, const std::string& file, const std::string& artDir,
                       const std::string& wordsDir) {
    const std::string what = "graphic " + name;
    if (in.next() != JsonReader::Kind::Object) {
        in.skip();
        fail(file, what, "needs \"svg\"");
    }
    Value svg, words, bleed;
    bool boxGiven = false;
    // It also stays -1 when "box" is missing, so the single test for four covers a missing box, a
    // box of another kind and a wrong count.
    int boxCount = -1;  // not a list
    bool boxNumbers = true;
    double box[4] = {0, 0, 0, 0};
    in.openObject();
    for (std::string key; in.member(key);) {
        if (key == "svg") {
            readOnce(in, key, svg);
        } else if (key == "words") {
            readOnce(in, key, words);
        } else if (key == "bleed") {
            readOnce(in, key, bleed);
        } else if (key == "box") {
            readOnce(in, key, boxGiven);
            if (in.next() != JsonReader::Kind::Array) {
                in.skip();
                continue;
            }
            boxCount = 0;
            in.openArray();
            // Counting goes on past the fourth item though no more are stored, so that a list of
            // five is refused and not cut short.
            for (; in.item(); ++boxCount) {
                const Value v = readValue(in);
                if (v.kind != JsonReader::Kind::Number) boxNumbers = false;
                else if (boxCount < 4) box[boxCount] = v.number;
            }
        } else {
            in.skip();
        }
    }
    if (svg.kind != JsonReader::Kind::String) fail(file, what, "needs \"svg\"");
    if (boxCount != 4 || !boxNumbers) fail(file, what, "\"box\" must be four numbers");
    const Rect r{box[0], box[1], box[2], box[3]};
    // Equal edges pass, so a box may have no width or no height.
    if (r.x0 > r.x1 || r.y0 > r.y1) fail(file, what, "\"box\" is upside down");
    const std::string& dir = flag(words, "words", false, file, what) ? wordsDir : artDir;
    // The values follow the order of GraphicDef's fields. The empty one is placedBy, which
    // readKeyFrame fills in during the second pass.
    return GraphicDef{name, dir + "/" + svg.text, r, file, {}, flag(bleed, "bleed", false, file, what)};
}

// First pass over one file: its graphics whole, its symbols as written, so that any symbol may place any other.
void readFile(const fs::path& path, const std::string& artDir, const std::string& wordsDir, Graphics& graphics,
              Symbols& symbols, std::map<std::string, RawSymbol>& raw) {
    const std::string file = path.string();
    const std::string bytes = readBytes(path);
    JsonReader in(bytes, file);
    if (in.next() != JsonReader::Kind::Object) {
        in.skip();
        in.finish();
        throw ArtError(file + ": not a library file (expected an object)");
    }
    in.openObject();
    for (std::string table; in.member(table);) {
        if (table != "graphics" && table != "symbols") {
            in.skip();
            continue;
        }
        if (in.next() != JsonReader::Kind::Object) throw ArtError(file + ": \"" + table + "\" is not an object");
        in.openObject();
        for (std::string name; in.member(name);) {
            if (table == "graphics") {
                if (graphics.count(name) != 0) fail(file, "graphic " + name, "defined twice");
                graphics[name] = readGraphic(in, name, file, artDir, wordsDir);
                continue;
            }
            // `raw` gathers the symbols of all files, so a name must be unique across the whole
            // folder; the message names the file that had it first.
            if (raw.count(name) != 0) fail(file, "symbol " + name, "also defined in " + raw[name].file);
            if (in.next() != JsonReader::Kind::Object) fail(file, "symbol " + name, "is not an object");
            raw[name] = readRawSymbol(in, file);
            // An entry with only a name and a file is enough for findSymbol to hand out its
            // address in the second pass. The unique_ptr keeps that address fixed while the rest
            // is filled in.
            auto sym = std::make_unique<SymbolDef>();
            sym->name = name;
            sym->file = file;
            symbols[name] = std::move(sym);
        }
    }
    in.finish();
}

KeyFrame readKeyFrame(const RawKey& k, const SymbolDef& sym, const LayerDef& layer, const std::string& lwhat,
                      Graphics& graphics, const Library& lib) {
    const std::string& file = sym.file;
    KeyFrame key;
    if (!k.object || !k.frame.given) fail(file, lwhat, "a keyframe needs \"frame\"");
    key.frame = frameNumber(k.frame, file, lwhat);
    const std::string kwhat = lwhat + ", frame " + std::to_string(key.frame);
    if (key.frame < 1 || key.frame > sym.frames) fail(file, kwhat, "keyframe outside the timeline");
    // `layer` holds the keyframes read so far. Frames must strictly rise, so two keys on one frame
    // are refused; placementAt's division and the spans in indexActiveKeys rely on it.
    if (!layer.keys.empty() && key.frame <= layer.keys.back().frame) fail(file, kwhat, "keyframes are not in frame order");
    if (k.graphic.given && k.symbol.given) fail(file, kwhat, "places a graphic and a symbol");
    if (k.graphic.given) {
        const std::string& graphic = text(k.graphic, "graphic", file, kwhat);
        auto g = graphics.find(graphic);
        if (g == graphics.end()) fail(file, kwhat, "no graphic named " + graphic);
        key.graphic = &g->second;
        // Only the first to place it is recorded. Symbols are read in the name order of their map,
        // so that is the first by name and not by file.
        if (g->second.placedBy.empty()) g->second.placedBy = sym.name;
    }
    if (k.symbol.given) {
        const std::string& target = text(k.symbol, "symbol", file, kwhat);
        // The symbol found may not have been through readSymbol yet, so only its address may be
        // used here, not its frames or layers.
        key.symbol = lib.findSymbol(target);
        if (key.symbol == nullptr) fail(file, kwhat, "no symbol named " + target);
    }
    key.name = text(k.name, "name", file, kwhat);
    key.place.x = number(k.x, "x", 0, file, kwhat);
    key.place.y = number(k.y, "y", 0, file, kwhat);
    key.place.scaleX = number(k.scaleX, "scaleX", 1, file, kwhat);
    key.place.scaleY = number(k.scaleY, "scaleY", 1, file, kwhat);
    key.place.rotation = number(k.rotation, "rotation", 0, file, kwhat);
    key.place.alpha = number(k.alpha, "alpha", 1, file, kwhat);
    key.place.visible = flag(k.visible, "visible", true, file, kwhat);
    key.tween = flag(k.tween, "tween", false, file, kwhat);
    return key;
}

LayerDef readLayer(const RawLayer& l, const SymbolDef& sym, const std::string& what, Graphics& graphics, const Library& lib) {
    LayerDef layer;
    if (!l.object) fail(sym.file, what, "a layer is not an object");
    layer.name = text(l.name, "name", sym.file, what);
    const std::string lwhat = what + ", layer " + layer.name;
    if (!l.keysList) fail(sym.file, lwhat, "needs a list of \"keys\"");
    layer.keys.reserve(l.keys.size());
    // Each keyframe is read before it is appended, so readKeyFrame sees the previous one as the
    // last in `layer`.
    for (const RawKey& k : l.keys) layer.keys.push_back(readKeyFrame(k, sym, layer, lwhat, graphics, lib));
    return layer;
}

void readActions(const Members& actions, SymbolDef& sym, const std::string& what) {
    if (!actions.object) fail(sym.file, what, "\"actions\" is not an object");
    for (const auto& [frameText, action] : actions.items) {
        int frame = 0;
        const char* end = frameText.data() + frameText.size();
        // The whole text must be the number: "12" passes, while "12a", " 12" and an empty name do
        // not. from_chars reports a number too large for an int as an error and does not throw.
        const auto [stop, error] = std::from_chars(frameText.data(), end, frame);
        if (error != std::errc() || stop != end)
            fail(sym.file, what, "action at \"" + frameText + "\" is not at a frame number");
        if (frame < 1 || frame > sym.frames || action.kind != JsonReader::Kind::String)
            fail(sym.file, what, "action at frame " + frameText + " is outside the timeline or not a text");
        // Repeated names were refused on reading, but "5" and "05" are different names for the
        // same frame and are caught here.
        if (sym.actions.count(frame) != 0) fail(sym.file, what, "two actions at frame " + std::to_string(frame));
        sym.actions[frame] = parseAction(action.text, sym, what + ", frame " + frameText);
    }
}

// Which keyframe of each layer shows on each frame (-1 where the layer is empty), so entering a frame is a lookup.
void indexActiveKeys(SymbolDef& sym) {
    // Starting from -1 covers the frames ahead of a layer's first keyframe.
    sym.activeKey.assign(static_cast<std::size_t>(sym.frames), std::vector<int>(sym.layers.size(), -1));
    for (std::size_t li = 0; li < sym.layers.size(); ++li) {
        const auto& keys = sym.layers[li].keys;
        for (std::size_t ki = 0; ki < keys.size(); ++ki) {
            // A keyframe shows until the frame before the next one, the last to the end: in a
            // timeline of 10 frames with keys on 1 and 4, the first covers 1 to 3 and the second 4
            // to 10. A keyframe that places nothing writes -1 over its span, which is how a layer
            // is cleared partway.
            const int end = ki + 1 < keys.size() ? keys[ki + 1].frame : sym.frames + 1;
            for (int f = keys[ki].frame; f < end; ++f)
                sym.activeKey[static_cast<std::size_t>(f - 1)][li] = keys[ki].empty() ? -1 : static_cast<int>(ki);
        }
    }
}

// Second pass over one symbol: every symbol it names is known by now.
void readSymbol(SymbolDef& sym, const RawSymbol& s, Graphics& graphics, const Library& lib, const ClassRegistry& classes) {
    const std::string& file = sym.file;
    const std::string what = "symbol " + sym.name;
    sym.frames = s.frames.given ? frameNumber(s.frames, file, what) : 1;
    // Checked before anything is sized by it: indexActiveKeys makes one row for each frame.
    if (sym.frames < 1 || sym.frames > kMaxFrames)
        fail(file, what, "needs at least one frame and at most " + std::to_string(kMaxFrames));
    sym.className = text(s.className, "class", file, what);
    if (!sym.className.empty() && classes.find(sym.className) == nullptr)
        fail(file, what, "its class " + sym.className + " is not a class of the game");
    if (s.labels.given) {
        if (!s.labels.object) fail(file, what, "\"labels\" is not an object");
        for (const auto& [label, f] : s.labels.items) {
            const int frame = frameNumber(f, file, what);
            if (frame < 1 || frame > sym.frames) fail(file, what, "label \"" + label + "\" points outside the timeline");
            sym.labels[label] = frame;
        }
    }
    if (s.layersGiven) {
        if (!s.layersList) fail(file, what, "\"layers\" is not a list");
        sym.layers.reserve(s.layers.size());
        for (const RawLayer& l : s.layers) sym.layers.push_back(readLayer(l, sym, what, graphics, lib));
    }
    // Comes after the frame count and the labels, because parseAction looks up its targets in
    // both.
    if (s.actions.given) readActions(s.actions, sym, what);
    indexActiveKeys(sym);
}

// Deeper than the game's art nests symbols by far (it goes eight deep).
constexpr int kMaxNesting = 100;

// A symbol that places itself, directly or through others, would build forever, and one that nests
// symbols deeper than any art does would build past the end of the stack: both are errors.
void checkNesting(const Symbols& symbols) {
    std::map<const SymbolDef*, int> levels;  // the levels of symbols from each one down; 0 while visited
    auto tooDeep = [](const SymbolDef& sym) {
        throw ArtError(sym.file + ": symbol " + sym.name + " nests symbols more than " + std::to_string(kMaxNesting) + " deep");
    };
    // `depth` counts the symbols from the start of the walk down to this one, itself included; the
    // result counts from this one down. If A places B and B places C, C returns 1, B 2 and A 3.
    std::function<int(const SymbolDef&, int)> visit = [&](const SymbolDef& sym, int depth) {
        if (depth > kMaxNesting) tooDeep(sym);
        // Marks the symbol as still open. Meeting a 0 further down means that the path has come
        // back to one of its own ancestors.
        levels[&sym] = 0;
        int below = 0;
        for (const auto& layer : sym.layers)
            for (const auto& key : layer.keys) {
                if (key.symbol == nullptr) continue;
                const auto known = levels.find(key.symbol);
                if (known != levels.end() && known->second == 0)
                    throw ArtError(sym.file + ": symbol " + sym.name + " places " + key.symbol->name + ", which places it again");
                const int under = known != levels.end() ? known->second : visit(*key.symbol, depth + 1);
                // A symbol already measured is not walked again, so the depth test at the top of
                // visit would miss it. One at depth 60 that places a known symbol of 41 levels
                // makes 101 and is refused here.
                if (depth + under > kMaxNesting) tooDeep(sym);
                below = std::max(below, under);
            }
        levels[&sym] = below + 1;
        return below + 1;
    };
    // Symbols reached from an earlier start have their levels already and are passed over.
    for (const auto& [name, sym] : symbols)
        if (levels.count(sym.get()) == 0) visit(*sym, 1);
}

}  // namespace

Library Library::load(const std::string& libraryDir, const std::string& artDir, const ClassRegistry& classes,
                      const std::string& language, ArtFiles art) {
    Library lib;
    // With an error code the file checks return false where they would otherwise throw a
    // filesystem error, so the fault comes out as an ArtError.
    std::error_code ec;
    if (!fs::is_directory(libraryDir, ec)) throw ArtError(libraryDir + ": the symbol library folder does not exist");

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(libraryDir))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // A directory is listed in no set order; sorting makes the same file be read first, and the
    // same one blamed for a double name, on each run.
    std::sort(files.begin(), files.end());
    if (files.empty()) throw ArtError(libraryDir + ": the symbol library holds no .json file");

    std::map<std::string, RawSymbol> raw;
    const std::string wordsDir = language == "en" ? artDir : (fs::path(artDir) / "words" / language).string();
    for (const auto& path : files) readFile(path, artDir, wordsDir, lib.graphics_, lib.symbols_, raw);
    // readFile fills symbols_ and `raw` together under the same names, so raw[name] finds an entry
    // and does not create an empty one.
    for (auto& [name, sym] : lib.symbols_) readSymbol(*sym, raw[name], lib.graphics_, lib, classes);

    // Checked once every symbol is read, so that the message can say which symbol the picture belongs to.
    for (const auto& [name, graphic] : lib.graphics_)
        if (art == ArtFiles::Checked && !fs::is_regular_file(graphic.svgPath, ec)) throw ArtError(graphic.svgPath + ": missing: " + graphic.describe());
    // Has to wait until the second pass has linked every placement, since it follows those
    // pointers.
    checkNesting(lib.symbols_);
    // Keyframes point at graphics inside the map and at symbols held by unique_ptr. Both stay in
    // place when a std::map is moved, so the links hold in the returned library.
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

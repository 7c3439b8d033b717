/*
 * Reads script text into steps and plays them against the stage. parseScript cuts comments, picks
 * a reader by a line's first word and stores the line number, which a failure then names.
 * ScriptRunner plays the list through advance, which returns true when it has to be called again
 * with the same list; its place, the rest of a wait and the deadline of a net step are kept in
 * members between the calls. Expectations of sounds, links and pictures search the log forward
 * from a mark kept for each kind, so they must follow the order of the log.
 */
#include "platform/script/script.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <sstream>
#include <thread>


namespace brindova {

namespace {

// How long `net` waits for downloads, in real time.
constexpr auto kNetPatience = std::chrono::seconds(10);

// Where a line's comment starts: at a `#` that does not begin a colour #RRGGBB.
std::size_t commentStart(const std::string& line) {
    // In `expect pixel 10 20 #FF0000 # red` the first sign starts a word and has six hex digits
    // after it, so it stays; the second has a space after it and cuts the line there. A sign in
    // the middle of a word cuts too.
    for (std::size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1)) {
        const bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1])) != 0;
        std::size_t hex = 0;
        while (hex < 6 && at + 1 + hex < line.size() && std::isxdigit(static_cast<unsigned char>(line[at + 1 + hex])) != 0) ++hex;
        const std::size_t after = at + 7;
        // A seventh hex digit makes it a comment, but another character may follow at once, so
        // that `#FF0000±5` is still read as a colour with its tolerance.
        const bool colourEnds = after >= line.size() || std::isxdigit(static_cast<unsigned char>(line[after])) == 0;
        if (!(wordStart && hex == 6 && colourEnds)) return at;
    }
    return std::string::npos;
}

std::vector<std::string> words(const std::string& line) {
    // Where there is no comment, commentStart gives npos and substr takes the whole line.
    std::istringstream in(line.substr(0, commentStart(line)));
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole word has to be the number: "12x", "+5", an empty word and a value too large for an int
// are refused.
bool toInt(const std::string& s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Reads with a point for the decimals whatever the locale, and as toInt does, refuses a word with
// something left over, such as "0.5s".
bool toDouble(const std::string& s, double& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// The name becomes a file name in the shots directory, so a slash is refused, and so is a leading
// dot, which rules out "..".
bool plainName(const std::string& s) {
    return !s.empty() && s[0] != '.' && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-' || c == '.';
    });
}

// The words from `from` on, joined, split at a tolerance sign: "0.5 ±0.01", "0.5±0.01" and "0.5 +- 0.01"
// are one value and its tolerance (`+-` is the sign in ASCII); none where there is no sign.
std::pair<std::string, std::optional<double>> valueAndTolerance(const std::vector<std::string>& w, std::size_t from,
                                                                const char* form) {
    // Joined without spaces, the spellings become one: "0.5 ±0.01" turns into "0.5±0.01", with the
    // sign at byte 3 and the tolerance from byte 5.
    std::string joined;
    for (std::size_t i = from; i < w.size(); ++i) joined += w[i];
    std::size_t sign = joined.find("\u00b1");
    if (sign == std::string::npos) sign = joined.find("+-");
    if (sign == std::string::npos) return {joined, std::nullopt};
    double tolerance = 0;
    const std::string rest = joined.substr(sign + 2);  // both signs are two bytes
    if (!toDouble(rest, tolerance) || tolerance < 0)
        throw std::invalid_argument("`" + rest + "` is not a tolerance: expected `" + form + "`");
    return {joined.substr(0, sign), tolerance};
}

bool toColour(const std::string& s, std::uint32_t& out) {
    // With the length fixed at seven, the digits fill 24 bits at most, so the top byte of the
    // colour is zero, as channelDistance and colourText expect of an RGB value.
    if (s.size() != 7 || s[0] != '#') return false;
    const auto [end, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), out, 16);
    return ec == std::errc() && end == s.data() + s.size();
}

// `expect [picture] pixel X Y #RRGGBB [±T]`, the coordinates at `from`.
void parsePixel(const std::vector<std::string>& w, std::size_t from, ScriptStep& s, const char* form) {
    // X, Y and the colour must be there before they are read by index; words after them can only
    // belong to the tolerance.
    if (w.size() < from + 3) throw std::invalid_argument(std::string("expected `") + form + "`");
    s.kind = ScriptStep::Kind::ExpectPixel;
    if (!toDouble(w[from], s.at.x) || !toDouble(w[from + 1], s.at.y))
        throw std::invalid_argument("`" + w[from] + " " + w[from + 1] + "` are not canvas coordinates");
    const auto [colour, tolerance] = valueAndTolerance(w, from + 2, form);
    if (!toColour(colour, s.colour)) throw std::invalid_argument("`" + colour + "` is not a colour #RRGGBB");
    // The tolerance is the difference allowed in a single colour channel; without one the colour
    // has to match exactly.
    s.tolerance = tolerance.value_or(0);
}

bool isProperty(const std::string& w) { return w == "x" || w == "y" || w == "alpha" || w == "scaleX" || w == "scaleY"; }

using Words = std::vector<std::string>;

// The count includes the step's own first word, so `net` needs 1 and `wait N` needs 2.
void need(const Words& w, std::size_t count, const char* form) {
    if (w.size() != count) throw std::invalid_argument(std::string("expected `") + form + "`");
}

void parseWait(const Words& w, ScriptStep& s) {
    need(w, 2, "wait N");
    s.kind = ScriptStep::Kind::Wait;
    // Zero is allowed and runs no ticks.
    if (!toInt(w[1], s.number) || s.number < 0) throw std::invalid_argument("`" + w[1] + "` is not a number of ticks");
}

void parseNet(const Words& w, ScriptStep& s) {
    need(w, 1, "net");
    s.kind = ScriptStep::Kind::Net;
}

// `tap|press|move|release X Y` or `... PATH`; a bare `release` lifts the finger where it is.
void parsePointer(const Words& w, ScriptStep& s) {
    s.kind = ScriptStep::Kind::Pointer;
    s.word = w[0];
    // The number of words tells the forms apart: three are a verb with coordinates, two a verb
    // with a path. So `tap 10` looks for a clip named 10, and the runner later knows the form by
    // whether the path is empty.
    if (w.size() == 3) {
        if (!toDouble(w[1], s.at.x) || !toDouble(w[2], s.at.y))
            throw std::invalid_argument("`" + w[1] + " " + w[2] + "` are not canvas coordinates");
    } else if (w.size() == 1 && w[0] == "release") {
        s.word = "lift";
    } else {
        // The text holds its own backticks because need puts one at each end: the message reads
        // "expected `tap X Y` or `tap PATH`".
        need(w, 2, "tap X Y` or `tap PATH");
        s.path = w[1];
    }
}

void parseSwipe(const Words& w, ScriptStep& s) {
    need(w, 3, "swipe PATH left|right|up|down");
    s.kind = ScriptStep::Kind::Swipe;
    s.path = w[1];
    const std::string& d = w[2];
    // y grows downwards on the canvas, so up is -1 and down is +1.
    if (d == "left") s.dx = -1;
    else if (d == "right") s.dx = 1;
    else if (d == "up") s.dy = -1;
    else if (d == "down") s.dy = 1;
    else throw std::invalid_argument("`" + d + "` is not left, right, up or down");
}

void parseKey(const Words& w, ScriptStep& s) {
    if (w.size() != 2 && w.size() != 3) throw std::invalid_argument("expected `key back|other [down|up]`");
    s.kind = ScriptStep::Kind::Key;
    s.word = w[1];
    if (s.word != "back" && s.word != "other") throw std::invalid_argument("`" + s.word + "` is not back or other");
    // Without a third word text stays empty, which the runner takes as down and then up.
    if (w.size() == 3) {
        s.text = w[2];
        if (s.text != "down" && s.text != "up") throw std::invalid_argument("`" + s.text + "` is not down or up");
    }
}

void parseFocus(const Words& w, ScriptStep& s) {
    need(w, 2, "focus lost|gained");
    s.kind = ScriptStep::Kind::Focus;
    s.word = w[1];
    if (s.word != "lost" && s.word != "gained") throw std::invalid_argument("`" + s.word + "` is not lost or gained");
}

void parseShot(const Words& w, ScriptStep& s) {
    need(w, 2, "shot NAME");
    s.kind = ScriptStep::Kind::Shot;
    s.text = w[1];
    if (!plainName(s.text)) throw std::invalid_argument("a shot's name is letters, digits, `_`, `-` and `.`");
}

void parseGate(const Words& w, ScriptStep& s) {
    need(w, 2, "gate pass");
    if (w[1] != "pass") throw std::invalid_argument("expected `gate pass`");
    s.kind = ScriptStep::Kind::GatePass;
}

void parseQuit(const Words& w, ScriptStep& s) {
    need(w, 1, "quit");
    s.kind = ScriptStep::Kind::Quit;
}

// `expect PATH x|y|alpha|scaleX|scaleY =|<|> VALUE [±TOLERANCE]`, the property at w[2].
void parseProperty(const Words& w, ScriptStep& s) {
    constexpr const char* form = "expect PATH x|y|alpha|scaleX|scaleY =|<|> VALUE [±TOLERANCE]";
    // parseExpectClip comes here with five words or more, so w[3] and the first word of the value
    // at w[4] are there to read.
    s.word = w[2];
    if (w[3] != "=" && w[3] != "<" && w[3] != ">") throw std::invalid_argument("`" + w[3] + "` is not =, < or >");
    s.op = w[3][0];
    const auto [value, tolerance] = valueAndTolerance(w, 4, form);
    if (!toDouble(value, s.value)) throw std::invalid_argument("`" + value + "` is not a number");
    // `<` and `>` are strict limits and holds would not look at a tolerance, so one written there
    // is refused rather than dropped.
    if (tolerance && s.op != '=') throw std::invalid_argument("only `=` takes a tolerance");
    s.tolerance = tolerance.value_or(0);
}

// What is expected of the clip at the path w[1]: shown or touchable, its frame, label or a property.
void parseExpectClip(const Words& w, ScriptStep& s) {
    const std::size_t n = w.size();
    s.kind = ScriptStep::Kind::ExpectClip;
    s.path = w[1];
    // The word counts are exact for these forms, so a label is a single word. Only a property may
    // run longer, because its tolerance can stand as words of its own.
    if (n == 3 && (w[2] == "visible" || w[2] == "hidden" || w[2] == "touchable" || w[2] == "untouchable")) {
        s.word = w[2];
    } else if (n == 4 && w[2] == "frame") {
        s.word = "frame";
        if (!toInt(w[3], s.number)) throw std::invalid_argument("`" + w[3] + "` is not a frame number");
    } else if (n == 4 && w[2] == "label") {
        s.word = "label";
        s.text = w[3];
    } else if (n >= 5 && isProperty(w[2])) {
        parseProperty(w, s);
    } else {
        throw std::invalid_argument(
            "expected `expect PATH visible|hidden|touchable|untouchable`, `expect PATH frame N`, `expect PATH label TEXT` or "
            "`expect PATH x|y|alpha|scaleX|scaleY =|<|> VALUE`");
    }
}

void parseExpectVolume(const Words& w, ScriptStep& s) {
    constexpr const char* form = "expect sound NAME volume V [±TOLERANCE]";
    // parseExpect sends only lines of four words or more here, so w[3] can be read before the
    // count is checked for the value at w[4].
    if (w[3] != "volume" || w.size() < 5) throw std::invalid_argument(std::string("expected `") + form + "`");
    s.kind = ScriptStep::Kind::ExpectVolume;
    s.text = w[2];
    const auto [value, tolerance] = valueAndTolerance(w, 4, form);
    if (!toDouble(value, s.value)) throw std::invalid_argument("`" + value + "` is not a volume");
    s.tolerance = tolerance.value_or(0);
}

void parseExpect(const Words& w, ScriptStep& s) {
    const std::size_t n = w.size();
    if (n < 2) throw std::invalid_argument("expected `expect` and what");
    const std::string& what = w[1];
    // These words are tried before a clip's path, so a clip at the path `screen` or `sound` cannot
    // be expected by that bare name. A longer path such as `sound/button` still reaches
    // parseExpectClip.
    if (what == "screen") {
        need(w, 3, "expect screen LABEL");
        s.kind = ScriptStep::Kind::ExpectScreen;
        s.text = w[2];
    } else if (what == "pixel") {
        parsePixel(w, 2, s, "expect pixel X Y #RRGGBB [±TOLERANCE]");
        s.word = "screen";
    } else if (what == "picture" && n > 2) {
        if (w[2] != "pixel") throw std::invalid_argument("expected `expect picture` or `expect picture pixel X Y #RRGGBB`");
        parsePixel(w, 3, s, "expect picture pixel X Y #RRGGBB [±TOLERANCE]");
        s.word = "picture";
    } else if (what == "sound" && n > 3) {
        parseExpectVolume(w, s);
    } else if (what == "sound" || what == "link") {
        need(w, 3, what == "sound" ? "expect sound NAME" : "expect link TEXT");
        s.kind = ScriptStep::Kind::ExpectEvent;
        s.word = what;
        s.text = w[2];
    } else if (what == "picture") {
        need(w, 2, "expect picture");
        s.kind = ScriptStep::Kind::ExpectEvent;
        s.word = what;
    } else if (what == "no") {
        need(w, 4, "expect no sound NAME");
        if (w[2] != "sound") throw std::invalid_argument("expected `expect no sound NAME`");
        s.kind = ScriptStep::Kind::ExpectNoSound;
        s.text = w[3];
    } else {
        parseExpectClip(w, s);
    }
}

// Each step's first word and the reader of the rest of its line.
struct StepVerb {
    const char* verb;
    void (*parse)(const Words&, ScriptStep&);
};
// A new step needs a row here and, where it has a kind of its own, a case in ScriptRunner::step.
// The four pointer verbs share one reader, which keeps the verb in the step's word.
constexpr StepVerb kVerbs[] = {
    {"wait", parseWait},       {"net", parseNet},         {"tap", parsePointer},   {"press", parsePointer},
    {"move", parsePointer},    {"release", parsePointer}, {"swipe", parseSwipe},   {"key", parseKey},
    {"focus", parseFocus},     {"shot", parseShot},       {"gate", parseGate},     {"quit", parseQuit},
    {"expect", parseExpect},
};

// The line must have at least one word; parseScript skips the empty ones.
ScriptStep parseLine(const Words& w) {
    for (const StepVerb& v : kVerbs) {
        if (w[0] != v.verb) continue;
        ScriptStep s;
        v.parse(w, s);
        return s;
    }
    throw std::invalid_argument("unknown step `" + w[0] + "`");
}

// A clip counts as shown only if each clip above it is visible too. Whether it is covered or off
// the screen plays no part here; Driver::aim looks at that.
bool shown(const Clip& clip) {
    for (const Clip* c = &clip; c != nullptr; c = c->parent())
        if (!c->visible()) return false;
    return true;
}

// Whether a measured value stands as the step asks.
bool holds(const ScriptStep& s, double found) {
    // Within a hair of the value written: the runtime's sums leave a trace of rounding.
    constexpr double kRounding = 1e-9;
    // Both comparisons are strict and get no allowance for rounding: a value equal to the limit
    // fails `<` as well as `>`.
    if (s.op == '<') return found < s.value;
    if (s.op == '>') return found > s.value;
    return std::abs(found - s.value) <= s.tolerance + kRounding;
}

// The end of a failure's sentence, after "is 0.4, not": "below 0.3", "above 0.5" or "0.5 ±0.01".
std::string expected(const ScriptStep& s) {
    if (s.op == '<') return "below " + numberText(s.value);
    if (s.op == '>') return "above " + numberText(s.value);
    return numberText(s.value) + (s.tolerance > 0 ? " ±" + numberText(s.tolerance) : "");
}

std::string colourText(std::uint32_t rgb) {
    // Eight bytes hold the sign, six digits and the closing zero; the mask below keeps a set alpha
    // byte from making the number longer than that.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFFu);
    return text;
}

// The straight colour of a premultiplied ARGB pixel, as a person sees it.
std::uint32_t straightColour(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    // A clear pixel has no colour to recover and would divide by zero, so it reads as black.
    if (a == 0) return 0;
    std::uint32_t rgb = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const std::uint32_t c = (argb >> shift) & 0xFFu;
        // Half of the alpha is added to round to the nearest: with alpha 128 a channel of 64 gives
        // (16320 + 64) / 128 = 128. The cap keeps a channel larger than its alpha from spilling
        // into the next one.
        rgb |= std::min(255u, (c * 255 + a / 2) / a) << shift;
    }
    return rgb;
}

// The largest difference counts, not the sum: #FF8000 and #FA8203 differ by 5, 2 and 3, so they
// are 5 apart and match with a tolerance of 5.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 16; shift >= 0; shift -= 8)
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)));
    return worst;
}

}  // namespace

// The whole script is read before a step is played, so a misspelt last line is reported before the
// game has moved. The first bad line ends the reading.
std::vector<ScriptStep> parseScript(std::istream& in, const std::string& name) {
    std::vector<ScriptStep> steps;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto w = words(line);
        // Blank lines and lines of comment give no step but are still counted, so the numbers
        // agree with those an editor shows.
        if (w.empty()) continue;
        try {
            ScriptStep s = parseLine(w);
            s.line = number;
            steps.push_back(std::move(s));
        } catch (const std::invalid_argument& e) {
            throw ScriptError(name + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    return steps;
}

ScriptRunner::ScriptRunner(ScriptContext context, std::string name) : c_(std::move(context)), name_(std::move(name)) {
    // The hook holds `this`, so the runner must stay alive and in its place while the driver runs
    // ticks, and it replaces a hook set on the driver earlier. Noting the screen at each tick
    // catches one that comes and goes within a single wait.
    c_.driver.setAfterTick([this] {
        if (c_.afterTick) c_.afterTick();
        noteScreen();
    });
}

void ScriptRunner::run(const std::vector<ScriptStep>& steps) {
    // A run starts from the first step with no wait or net step under way. The marks in matched_
    // are left alone, so a second run on the same runner looks only at events after those already
    // matched.
    next_ = 0;
    begun_ = false;
    waitLeft_ = -1;
    netUntil_.reset();
    // Only a net step hands back here: the network gets a moment before the next look.
    while (advance(steps)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Plays as many steps as it can and returns true if the same list must be passed in again, false
// once the run is over.
bool ScriptRunner::advance(const std::vector<ScriptStep>& steps) {
    if (!begun_) {
        begun_ = true;
        // Notes the screen that is up before the first step, so the log has it even if no tick is
        // run.
        noteScreen();
    }
    while (next_ < steps.size()) {
        const ScriptStep& s = steps[next_];
        // A quit and a closed game end the run alike. The check comes between steps, so a wait
        // under way is not cut short by it.
        if (s.kind == ScriptStep::Kind::Quit || c_.closed()) break;
        if (holdingOn()) return true;
        bool done = false;
        try {
            done = step(s);
        } catch (const ArtError& e) {
            // The driver's errors know the clip but not the script; fail throws them again with
            // the script's name and line.
            fail(s, e.what());
        }
        // Done after step has returned, when no clip pointer looked up during it is still in use.
        c_.stage.freeRemoved();
        noteScreen();
        // next_ stays where it is, so the next call enters the same step again and the step goes
        // on from its saved state.
        if (!done) return true;
        ++next_;
    }
    // Set for a quit or a closed game as well, so that a further call finds nothing left to play
    // and returns false again.
    next_ = steps.size();
    return false;
}

// Callers count on this not returning: expectClip, for one, uses the clip right after failing on a
// null one.
void ScriptRunner::fail(const ScriptStep& s, const std::string& why) const {
    throw ScriptError(name_ + ":" + std::to_string(s.line) + ": " + why);
}

void ScriptRunner::noteScreen() { c_.log.noteScreen(c_.screenLabel()); }

// Returns false if the step has to be entered again, which only a wait and a net step ask for; the
// others finish in one call or throw.
bool ScriptRunner::step(const ScriptStep& s) {
    using Kind = ScriptStep::Kind;
    switch (s.kind) {
        case Kind::Wait:
            // Below zero means that no wait is under way. A wait of 10 held up after 4 ticks
            // leaves 6 here, and the next call goes on with those instead of starting over.
            if (waitLeft_ < 0) waitLeft_ = s.number;
            for (; waitLeft_ > 0; --waitLeft_) {
                if (holdingOn()) return false;
                c_.driver.ticks(1);
            }
            // Left at 0 it would pass for a wait already begun, and the next wait step would run
            // no ticks.
            waitLeft_ = -1;
            break;
        case Kind::Net:
            // The game stands still while the network catches up, so a run takes the same ticks every time.
            if (!netUntil_) netUntil_ = std::chrono::steady_clock::now() + kNetPatience;
            // Once the time is up the step ends without a failure, even with downloads still
            // pending; a later expectation has to notice what is absent.
            if (c_.http.pending() > 0 && std::chrono::steady_clock::now() < *netUntil_) {
                c_.http.poll();
                return false;
            }
            // Cleared so that the next net step gets a full span of its own.
            netUntil_.reset();
            break;
        case Kind::Pointer: pointer(s); break;
        case Kind::Swipe: c_.driver.swipe(s.path, s.dx, s.dy); break;
        case Kind::Key: {
            // Both ways where the step names neither.
            const bool back = s.word == "back";
            const int code = back ? kKeyBack : kKeySpace;
            if (s.text != "up") c_.stage.keyDown(code, back);
            // backDefault runs only for the back key, on its way up, and only where keyUp returns
            // false. A step that says `down` does not get as far as calling keyUp.
            if (s.text != "down" && !c_.stage.keyUp(code, back) && back) c_.backDefault();
            break;
        }
        case Kind::Focus: c_.stage.focusChanged(s.word == "gained"); break;
        case Kind::Shot: shot(s); break;
        case Kind::GatePass: passGate(s); break;
        case Kind::ExpectClip: expectClip(s); break;
        case Kind::ExpectScreen:
            if (c_.screenLabel() != s.text) fail(s, "the screen is `" + c_.screenLabel() + "`, not `" + s.text + "`");
            break;
        case Kind::ExpectEvent: expectEvent(s); break;
        case Kind::ExpectNoSound: expectNoSound(s); break;
        case Kind::ExpectPixel: expectPixel(s); break;
        case Kind::ExpectVolume: expectVolume(s); break;
        // advance stops at a quit before it calls step; the case is here to complete the switch.
        case Kind::Quit: break;
    }
    return true;
}

void ScriptRunner::pointer(const ScriptStep& s) {
    Driver& d = c_.driver;
    // A lift needs no target, unlike a release by path, which fails if the driver finds no point
    // to touch.
    if (s.word == "lift") {
        d.lift();
    } else if (s.path.empty()) {
        // Coordinates go to the driver as written, with no check of what lies there; a path makes
        // it look for a point a finger can reach first.
        if (s.word == "tap") d.tapAt(s.at);
        else if (s.word == "press") d.pressAt(s.at);
        else if (s.word == "move") d.moveAt(s.at);
        else d.releaseAt(s.at);
    } else {
        if (s.word == "tap") d.tap(s.path);
        else if (s.word == "press") d.press(s.path);
        else if (s.word == "move") d.move(s.path);
        else d.release(s.path);
    }
}

void ScriptRunner::expectClip(const ScriptStep& s) const {
    const Clip* clip = c_.driver.find(s.path);
    // A clip that does not exist fails every form, `hidden` and `untouchable` included, so a
    // mistyped path cannot pass for a hidden clip.
    if (clip == nullptr) fail(s, "no clip at " + s.path);
    if (s.word == "visible" && !shown(*clip)) fail(s, s.path + " is hidden");
    if (s.word == "hidden" && shown(*clip)) fail(s, s.path + " is visible");
    if (s.word == "touchable" || s.word == "untouchable") {
        const Driver::Aim aim = c_.driver.aim(s.path);
        // A clip can have a point to touch and still ignore the press. That counts as untouchable,
        // but only where the context supplies `armed`; without it the point alone decides.
        const bool disarmed = aim.at && c_.armed && !c_.armed(*clip);
        if (s.word == "touchable" && !aim.at) fail(s, aim.why);
        if (s.word == "touchable" && disarmed) fail(s, s.path + " is disarmed: a press on it does nothing now");
        if (s.word == "untouchable" && aim.at && !disarmed)
            fail(s, s.path + " can be touched at " + numberText(aim.at->x) + " " + numberText(aim.at->y));
    }
    if (s.word == "frame" && clip->currentFrame() != s.number)
        fail(s, s.path + " shows frame " + std::to_string(clip->currentFrame()) + ", not " + std::to_string(s.number));
    if (s.word == "label" && clip->currentLabel() != s.text)
        fail(s, s.path + " shows label `" + clip->currentLabel() + "`, not `" + s.text + "`");
    if (isProperty(s.word)) {
        // isProperty lets through just five names, so what is left at the end of the chain is
        // scaleY.
        const double found = s.word == "x"        ? clip->x()
                             : s.word == "y"      ? clip->y()
                             : s.word == "alpha"  ? clip->alpha()
                             : s.word == "scaleX" ? clip->scaleX()
                                                  : clip->scaleY();
        if (!holds(s, found)) fail(s, s.path + " " + s.word + " is " + numberText(found) + ", not " + expected(s));
    }
}

void ScriptRunner::expectPixel(const ScriptStep& s) {
    const bool photo = s.word == "picture";
    // Refused here because the clamp further down would move such a point to the nearest edge and
    // compare a pixel nobody asked about.
    if (s.at.x < 0 || s.at.y < 0 || s.at.x >= kCanvasWidth || s.at.y >= kCanvasHeight)
        fail(s, numberText(s.at.x) + " " + numberText(s.at.y) + " lies off the canvas");
    // Declared outside the branch because `picture` only points into it: the capture has to live
    // until the pixel has been read.
    PicturePtr capture;
    const Picture* picture = nullptr;
    if (photo) {
        picture = c_.lastPhoto ? c_.lastPhoto() : nullptr;
        if (picture == nullptr) fail(s, "no photo was saved");
    } else {
        // Draws first, so that the capture shows the stage as the last step left it.
        c_.stage.draw();
        capture = c_.renderer.capture();
        picture = capture.get();
        if (picture == nullptr || picture->width <= 0) fail(s, "the window could not be captured");
    }
    // A photo is the whole window, as the screen is; the canvas lies on it as the stage lays it.
    const Point screen = c_.stage.screenSize();
    const Point at = c_.stage.canvasFit().toScreen(s.at);
    // The picture may be larger or smaller than the screen's own measure: at.x 100 on a screen 800
    // wide is column 200 of a picture 1600 wide. The clamp keeps the index inside the picture.
    const int px = std::clamp(static_cast<int>(at.x * picture->width / screen.x), 0, picture->width - 1);
    const int py = std::clamp(static_cast<int>(at.y * picture->height / screen.y), 0, picture->height - 1);
    // Rows lie one after another; the row is widened before it is multiplied so that the offset is
    // not worked out in int.
    const std::uint32_t found = straightColour(picture->pixels[static_cast<std::size_t>(py) * picture->width + px]);
    if (channelDistance(found, s.colour) > s.tolerance)
        fail(s, std::string(photo ? "the photo" : "the screen") + " at " + numberText(s.at.x) + " " + numberText(s.at.y) +
                    " is " + colourText(found) + ", not " + colourText(s.colour) +
                    (s.tolerance > 0 ? " ±" + numberText(s.tolerance) : ""));
}

void ScriptRunner::expectVolume(const ScriptStep& s) {
    // The log keeps the last volume of a playback and is not told of its end, so this says nothing
    // about whether the sound can still be heard. Older playbacks of the same name are not looked
    // at.
    const std::optional<double> found = c_.log.newestVolume(s.text);
    if (!found) fail(s, "sound `" + s.text + "` has not started");
    if (!holds(s, *found)) fail(s, "sound `" + s.text + "` plays at volume " + numberText(*found) + ", not " + expected(s));
}

void ScriptRunner::expectEvent(const ScriptStep& s) {
    const auto& events = c_.log.events();
    // The mark is a position in the whole log, kept for each kind and starting at 0. With `sound
    // Click`, `link A`, `sound Wow` logged, expecting Wow moves the sound mark to 3; expecting
    // Click after that fails, while link A can still be matched.
    std::size_t& from = matched_[s.word];
    for (std::size_t i = from; i < events.size(); ++i) {
        // An expected picture names no file, so the next one matches whatever its text.
        if (events[i].kind == s.word && (s.word == "picture" || events[i].text == s.text)) {
            from = i + 1;
            return;
        }
    }
    fail(s, "no " + s.word + (s.text.empty() ? "" : " `" + s.text + "`") + " came after the last one matched");
}

void ScriptRunner::expectNoSound(const ScriptStep& s) {
    const auto& events = c_.log.events();
    // Shares its mark with `expect sound`: only sounds after the last one matched are searched.
    std::size_t& from = matched_["sound"];
    for (std::size_t i = from; i < events.size(); ++i) {
        if (events[i].kind != "sound") continue;
        if (events[i].text == s.text) fail(s, "sound `" + s.text + "` was started at tick " + std::to_string(events[i].tick));
        // Other sounds are passed for good: once `expect no sound Pop` has gone past a Click, a
        // later `expect sound Click` needs a new one.
        from = i + 1;
    }
}

void ScriptRunner::passGate(const ScriptStep& s) {
    // The keys are fetched once, before the first tap, and each tap runs a tick. A context without
    // gateAnswer is treated like one with no gate open.
    const auto keys = c_.gateAnswer ? c_.gateAnswer() : std::vector<std::string>();
    if (keys.empty()) fail(s, "no parental gate is asking");
    // Tapped as a grown-up would, one key after another.
    for (const std::string& key : keys) c_.driver.tap(key);
}

void ScriptRunner::shot(const ScriptStep& s) {
    // Checked when the step is played, so a script with shots can be read without a directory and
    // fails only on reaching the first one.
    if (c_.shotsDir.empty() || !c_.writePng) fail(s, "a shot needs --shots DIR");
    c_.stage.draw();
    const PicturePtr picture = c_.renderer.capture();
    if (!picture) fail(s, "the window could not be captured");
    const std::string path = c_.shotsDir + "/" + s.text + ".png";
    // An old picture of that name goes first, so that a failed write does not leave it to be taken
    // for the new one. The result is ignored, as there may be no such file.
    std::remove(path.c_str());
    if (!c_.writePng(*picture, path)) fail(s, "cannot write " + path);
}

}  // namespace brindova

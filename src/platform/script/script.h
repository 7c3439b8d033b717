#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/script/driver.h"
#include "platform/script/event_log.h"
#include "platform/stage.h"

namespace brindova {

// A step that cannot be read, or one that fails; the message names the script and the line.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One line of a script (docs/scripts.md has the format).
struct ScriptStep {
    enum class Kind {
        Wait, Net, Pointer, Swipe, Key, Focus, Shot, GatePass,
        ExpectClip, ExpectScreen, ExpectEvent, ExpectNoSound, ExpectPixel, ExpectVolume, Quit
    };
    int line = 0;
    Kind kind = Kind::Wait;
    // tap/press/move/release, visible/hidden/frame/label/x/y/alpha/scaleX/scaleY/touchable/untouchable,
    // back/other, lost/gained, sound/link/picture, screen/picture (whose pixel)
    std::string word;
    std::string path;  // a clip's instance path; empty where the step gives canvas coordinates
    Point at;          // canvas coordinates of a pointer step or a pixel
    int number = 0;    // wait N, frame N
    std::string text;  // shot name, screen or frame label, sound name, link, a key's way (down, up)
    int dx = 0, dy = 0;
    // A measured expectation: what is found must be `op` ('=', '<' or '>') `value`, within `tolerance` for '='.
    char op = '=';
    double value = 0;
    double tolerance = 0;
    std::uint32_t colour = 0;  // 0xRRGGBB of a pixel expectation
};

// Reads a whole script; a bad line is a ScriptError "NAME:LINE: what is wrong".
std::vector<ScriptStep> parseScript(std::istream& in, const std::string& name);

// The gallery of a scripted run: hands each photo on to the backend's and keeps the last one it stored,
// for `expect picture pixel`.
class KeptPhotoGallery : public Gallery {
public:
    explicit KeptPhotoGallery(Gallery& real) : real_(real) {}
    bool accepts() override { return real_.accepts(); }
    std::string permissionStatus() override { return real_.permissionStatus(); }
    void requestPermission() override { real_.requestPermission(); }
    bool add(const Picture& picture) override {
        if (!real_.add(picture)) return false;
        last_ = picture;
        return true;
    }
    [[nodiscard]] const Picture* last() const { return last_ ? &*last_ : nullptr; }

private:
    Gallery& real_;
    std::optional<Picture> last_;
};

// What a scripted run drives and reads.
struct ScriptContext {
    Stage& stage;
    Driver& driver;
    EventLog& log;
    Http& http;
    Renderer& renderer;
    std::function<std::string()> screenLabel;  // the router's current frame label, empty during the splash
    std::function<void()> afterTick;           // the backend's share of a tick (sound clock, drawing)
    std::function<bool()> closed;              // whether the game has asked to close
    std::function<void()> backDefault;         // the back key's own action, where the game did not suppress it
    std::string shotsDir;
    // Writes a shot as a new PNG file, never over an earlier one; false where it cannot.
    std::function<bool(const Picture&, const std::string&)> writePng = {};
    // The paths of the keys that pass the parental gate now asking, in order; empty where none asks.
    std::function<std::vector<std::string>()> gateAnswer = {};
    // The last photo the game saved to the gallery, or nullptr where it saved none.
    std::function<const Picture*()> lastPhoto = {};
    // Whether a press on a control would act now; false for one its screen has disarmed. None: all armed.
    std::function<bool(const Clip&)> armed = {};
    // Whether the run should hand back to its backend before its next tick or step (the page, to let the
    // browser decode art or answer); none: it never does.
    std::function<bool()> holdOn = {};
};

// Plays a script as fast as the machine allows; game time is counted in ticks, so every run is the same.
class ScriptRunner {
public:
    ScriptRunner(ScriptContext context, std::string name);
    // Plays the steps from the first. Throws ScriptError naming the line of the first step that fails.
    // Ends early where the game closes.
    void run(const std::vector<ScriptStep>& steps);
    // Plays on from where it stopped, until the run ends (false) or it hands back (true): where `holdOn`
    // asks, or while a `net` step waits for the network. Throws as `run` does.
    bool advance(const std::vector<ScriptStep>& steps);

private:
    // Whether the step is done; a wait or a net step may be only partly done when the run hands back.
    bool step(const ScriptStep& s);
    [[nodiscard]] bool holdingOn() const { return c_.holdOn && c_.holdOn(); }
    void pointer(const ScriptStep& s);
    void expectClip(const ScriptStep& s) const;
    void expectEvent(const ScriptStep& s);
    void expectNoSound(const ScriptStep& s);
    void expectPixel(const ScriptStep& s);
    void expectVolume(const ScriptStep& s);
    void shot(const ScriptStep& s);
    void passGate(const ScriptStep& s);
    void noteScreen();
    [[noreturn]] void fail(const ScriptStep& s, const std::string& why) const;

    ScriptContext c_;
    std::string name_;
    std::map<std::string, std::size_t> matched_;  // per kind: events before this index are used up
    std::size_t next_ = 0;                         // the step to play next
    bool begun_ = false;
    int waitLeft_ = -1;                            // ticks still to run of the wait step under way
    std::optional<std::chrono::steady_clock::time_point> netUntil_;  // the net step under way gives up then
};

}  // namespace brindova

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/clip.h"
#include "platform/library.h"
#include "platform/links.h"

namespace brindova {

// The settings of the build, overridable from the command line.
struct GameSettings {
    std::string promoServer = BRINDOVA_PROMO_SERVER;
    std::string privacyUrl = BRINDOVA_PRIVACY_URL;
    // The web hosts the game's links may go to (comma-separated), besides those of the two addresses above.
    std::string linkHosts = BRINDOVA_LINK_HOSTS;
    // Every address that leaves the game first asks a grown-up's challenge (stores' children's categories).
    bool parentalGate = BRINDOVA_PARENTAL_GATE;
    // How the canvas lies on the screen: fitted whole and centred, or stretched over it on each axis.
    CanvasRule canvas = BRINDOVA_STRETCH ? CanvasRule::Stretch : CanvasRule::Fit;
    // Where the challenges come from; none: a fresh seed each run.
    std::optional<std::uint32_t> gateSeed;
};

// The hosts a link may go to: the build's list and the hosts of the promotion server and privacy page.
LinkFilter linkFilter(const GameSettings& settings, LinkParser parse);

// The symbol the display list starts from.
inline constexpr const char* kRootSymbol = "Main";

// The pictures the start prepares while the splash shows, in the order the game reaches them; the strips
// past the canvas only `withBleed` (for a screen that shows past it).
std::vector<const GraphicDef*> startGraphics(const Library& library, bool withBleed);

// Every class the artwork binds to, by the name the library uses. `settings` must outlive the game.
void registerGameClasses(ClassRegistry& classes, const GameSettings& settings);

// Where a scripted run or a test looks up an instance path: the screen the router shows, then the
// router itself, then the start clip.
std::vector<Clip*> lookupRoots();

// The label of the router's current frame, or empty while the splash is up.
std::string currentScreenLabel();

// Whether a press on a control would act now: false for the controls the screen shown has disarmed (the
// spa's tool buttons while a treatment runs), which still take the finger.
bool controlArmed(const Clip& control);

// The instance paths (as lookupRoots finds them) of the keys a grown-up taps, in order, to pass the
// parental gate now asking; empty where none asks.
std::vector<std::string> parentalGateAnswer();

}  // namespace brindova

#pragma once

#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/library.h"

namespace brindova {

// The two settings of the build, overridable from the command line.
struct GameSettings {
    std::string promoServer = BRINDOVA_PROMO_SERVER;
    std::string privacyUrl = BRINDOVA_PRIVACY_URL;
};

// The symbol the display list starts from.
inline constexpr const char* kRootSymbol = "Main";

// Every class the artwork binds to, by the name the library uses. `settings` must outlive the game.
void registerGameClasses(ClassRegistry& classes, const GameSettings& settings);

// Where a scripted run or a test looks up an instance path: the screen the router shows, then the
// router itself, then the start clip.
std::vector<Clip*> lookupRoots();

// The label of the router's current frame, or empty while the splash is up.
std::string currentScreenLabel();

}  // namespace brindova

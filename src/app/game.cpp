/*
 * Ties the class names used in the artwork to the C++ types built for them, and answers questions
 * about the running game, such as which screen is up. Registration stores factories that run
 * later, when a clip of that class is built. The router and the main clip are looked up through
 * their singletons at each call, so nothing here holds on to them. The queries accept a missing
 * router, while building a level without one throws ArtError.
 */
#include "app/game.h"

#include "app/level_select.h"
#include "app/main_clip.h"
#include "app/main_menu.h"
#include "app/title_screen.h"
#include "components/face_object.h"
#include "components/mask_color.h"
#include "components/nail_color.h"
#include "app/parental_gate.h"
#include "components/scroll_panel.h"
#include "components/spark_effect.h"
#include "levels/bride/dressup.h"
#include "levels/facial/face_parts.h"
#include "levels/facial/facial.h"
#include "levels/makeup/makeup.h"
#include "levels/manicure/nail.h"
#include "levels/groom/wedding.h"
#include "promo/apps_window.h"

namespace brindova {
namespace {

// A level is built inside the router, its host.
LevelHost& levelHost() {
    MainMenu* router = MainMenu::singleton();
    if (router == nullptr) throw ArtError("a level was built outside the router (MainMenu)");
    return *router;
}

// The host is looked up inside the factory, when a level is built, so classes can be registered
// before the router exists.
template <class Level>
void addLevel(ClassRegistry& classes, const std::string& className) {
    classes.add(className, [](const ClipInit& init) { return std::make_unique<Level>(init, levelHost()); });
}

}  // namespace

void registerGameClasses(ClassRegistry& classes, const GameSettings& settings) {
    // The factory keeps a reference to the settings, so they must outlive every later build of
    // "Main".
    classes.add("Main", [&settings](const ClipInit& init) { return std::make_unique<Main>(init, settings); });
    classes.add<Symbol1copy2_3>("Symbol1copy2_3");
    classes.add<MainMenu>("MainMenu");
    classes.add<TitleScreen>("TitleScreen");
    classes.add<LevelSelect>("LevelSelect");
    // Outside the router (the library's own check of its artwork) the row has no host.
    classes.add("AppsWindow",
                [](const ClipInit& init) { return std::make_unique<AppsWindow>(init, MainMenu::singleton()); });
    classes.add<SparkEffect>("SparkEffect");
    ScrollPanel::registerAll(classes);
    classes.add<MaskColor>("MaskColor");
    classes.add<NailColor>("NailColor");
    classes.add<FaceObject>("FaceObject");
    classes.add<ParentalGate>("ParentalGate");
    addLevel<Facial>(classes, "Facial");
    addLevel<Makeup>(classes, "Makeup");
    addLevel<Dressup>(classes, "Dressup");
    addLevel<Wedding>(classes, "Wedding");
    addLevel<Nail>(classes, "Nail");
    registerFacialClasses(classes);
}

LinkFilter linkFilter(const GameSettings& settings, LinkParser parse) {
    // The hosts of the two addresses below are added to the configured list, so linkHosts need not
    // repeat them.
    LinkFilter filter(std::move(parse), hostsIn(settings.linkHosts));
    filter.trustHostOf(settings.promoServer);
    filter.trustHostOf(settings.privacyUrl);
    return filter;
}

std::vector<Clip*> lookupRoots() {
    std::vector<Clip*> roots;
    if (MainMenu* router = MainMenu::singleton()) {
        // The order runs from the current screen out to the main clip; whatever does not exist yet
        // is left out, so the list may be empty.
        if (Clip* screen = router->currentScreen()) roots.push_back(screen);
        roots.push_back(router);
    }
    if (Main* main = Main::singleton()) roots.push_back(main);
    return roots;
}

std::string currentScreenLabel() {
    MainMenu* router = MainMenu::singleton();
    return router ? router->currentLabel() : std::string();
}

bool controlArmed(const Clip& control) {
    MainMenu* router = MainMenu::singleton();
    const auto* spa = router ? dynamic_cast<const Facial*>(router->currentScreen()) : nullptr;
    // One unarmed name on the way from the control up to the root disarms it. On any screen but
    // Facial, spa is null, the loop never runs and the control counts as armed.
    for (const Clip* c = &control; spa != nullptr && c != nullptr; c = c->parent())
        if (!spa->isArmed(c->name())) return false;
    return true;
}

std::vector<std::string> parentalGateAnswer() {
    MainMenu* router = MainMenu::singleton();
    const ParentalGate* gate = router ? router->linkGate().gate() : nullptr;
    std::vector<std::string> paths;
    if (gate == nullptr) return paths;
    // Each key is prefixed with the gate's instance name, so a key "k" becomes kInstance + "/k";
    // with no gate open the list stays empty.
    for (const std::string& key : gate->answer()) paths.push_back(std::string(LinkGate::kInstance) + "/" + key);
    return paths;
}

}  // namespace brindova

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
#include "levels/makeup/makeup.h"
#include "levels/manicure/nail.h"
#include "levels/groom/wedding.h"
#include "promo/apps_window.h"

namespace brindova {

void registerGameClasses(ClassRegistry& classes, const GameSettings& settings) {
    classes.add("Main", [&settings](const ClipInit& init) { return std::make_unique<Main>(init, settings); });
    classes.add<Symbol1copy2_3>("Symbol1copy2_3");
    classes.add<MainMenu>("MainMenu");
    classes.add<TitleScreen>("TitleScreen");
    classes.add<LevelSelect>("LevelSelect");
    classes.add<AppsWindow>("AppsWindow");
    classes.add<SparkEffect>("SparkEffect");
    ScrollPanel::registerAll(classes);
    classes.add<MaskColor>("MaskColor");
    classes.add<NailColor>("NailColor");
    classes.add<FaceObject>("FaceObject");
    classes.add<ParentalGate>("ParentalGate");
    classes.add<Makeup>("Makeup");
    classes.add<Dressup>("Dressup");
    classes.add<Wedding>("Wedding");
    classes.add<Nail>("Nail");
    registerFacialClasses(classes);
}

std::vector<Clip*> lookupRoots() {
    std::vector<Clip*> roots;
    if (MainMenu* router = MainMenu::singleton()) {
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

std::vector<std::string> parentalGateAnswer() {
    MainMenu* router = MainMenu::singleton();
    const ParentalGate* gate = router ? router->linkGate().gate() : nullptr;
    std::vector<std::string> paths;
    if (gate == nullptr) return paths;
    for (const std::string& key : gate->answer()) paths.push_back(std::string(LinkGate::kInstance) + "/" + key);
    return paths;
}

}  // namespace brindova

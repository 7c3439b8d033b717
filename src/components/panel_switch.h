#pragma once

#include <array>
#include <string>
#include <vector>

#include "components/finish_sequence.h"
#include "platform/clip.h"

namespace brindova {

// How a dressing screen's item panels come and go.
struct PanelSwitchSettings {
    bool hideOthers;     // the panels not chosen vanish at once (their slide-out is not seen)
    int countedEntries;  // how many entries of `stepsUsed` the photo test adds up
    int photoAfter;      // the sum at which the photo button shows
};

// The item panels of a dressing screen (makeup, bride, groom): one per category, each open at
// `defaultX` or out at 1.5 x `defaultX`, sliding between the two with a back ease-in-out. Opening a
// category sends the open panels out and brings its own in, or sends it out where it was open
// already; after enough different categories the next category tap earns the photo.
class PanelSwitch {
public:
    // `panels` in the screen's order; `defaultX` is read from the panel named `home`.
    PanelSwitch(Clip& screen, std::vector<std::string> panels, const std::string& home, PanelSwitchSettings settings,
                FinishSequence& finish);

    static constexpr double kOutFactor = 1.5;
    static constexpr double kSlideSeconds = 0.5;

    double defaultX;
    std::string CurrentCat;
    std::array<int, 11> stepsUsed{};

    // Every panel but `keep` (if named) stands out of the way.
    void moveOut(const std::string& keep = "");
    // A tap on category k (from 1), whose panel is `panel`.
    void open(int k, const std::string& panel);
    void addUPDownListeners();

    [[nodiscard]] Clip& panel(const std::string& name) const { return screen_.need(name); }

private:
    // A panel still on its way in when another category is tapped turns back from where it is, so it
    // never comes to rest at home hidden or under the chosen one (and a later tap on its own category
    // brings it in rather than sending it away).
    void sendBackIncoming(const Clip& chosen);

    Clip& screen_;
    std::vector<Clip*> panels_;
    Clip* incoming_ = nullptr;  // the panel the last category tap sent sliding in
    PanelSwitchSettings settings_;
    FinishSequence& finish_;
};

}  // namespace brindova

#pragma once

#include "platform/clip.h"

namespace brindova {

// The first screen after the splash, shown once per run: start, rate, the popup for parents with the
// privacy policy, the maker's other apps, the sound button and the more-games window.
class TitleScreen : public Clip {
public:
    explicit TitleScreen(const ClipInit& init);

    static constexpr const char* kMoreAppsLink = "market://search?q=pub:Quillfen";

private:
    void handleStart();
    void handleRate();
    void handleForParents();
    void handleTerms();
    void handleCloseParents();
    void handleMoreApps();

    Clip& forParentsPop_;
};

}  // namespace brindova

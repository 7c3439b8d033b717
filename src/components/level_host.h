#pragma once

#include <string>

namespace brindova {

// What a level and its ending ask of the router that shows them, and nothing more: the way home, a
// level built afresh, the saved state read again, and the house-ad popup over the screen.
class LevelHost {
public:
    virtual void goToLevelSelect() = 0;
    // Builds the level of `label` afresh.
    virtual void replyGame(const std::string& label) = 0;
    // Reads the saved records again into the router's values.
    virtual void uploadCookies() = 0;
    virtual void showXML2() = 0;

protected:
    ~LevelHost() = default;
};

}  // namespace brindova

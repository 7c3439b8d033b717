#pragma once

#include <string>

#include "platform/clip.h"
#include "platform/events.h"

namespace brindova {

// The tool in the hand: `mcCursor` shows the frame of the tool held and follows the finger over the
// whole screen, its origin under the finger; its `mcSpot` is where the tool works. It never takes a
// touch itself, so the finger still reaches what lies under it.
class ToolCursor {
public:
    explicit ToolCursor(Clip& screen);

    // Shows the tool of `label` at the finger and follows it from now on.
    void hold(const std::string& label);
    // Shows the empty hand ("default") at the finger and stays there.
    void putDown();

    [[nodiscard]] Clip& clip() const { return cursor_; }
    [[nodiscard]] Clip& spot() const { return cursor_.need("mcSpot"); }
    [[nodiscard]] bool following() const { return following_; }

private:
    void onPointer(PointerEvent& event);
    void placeAtPointer();

    Clip& screen_;
    Clip& cursor_;
    bool following_ = false;
};

}  // namespace brindova

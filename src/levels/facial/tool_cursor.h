#pragma once

#include <string_view>

#include "platform/clip.h"
#include "platform/events.h"

namespace brindova {

// What the hand holds: one of the nine treatments' tools (the cucumbers first as two slices, then one),
// the shower head, the towel, or nothing.
enum class Tool {
    Empty,
    PinkClay,
    Foam,
    DotsBrush,
    Strawberry,
    SpotCream,
    Tweezers,
    WaxStrip,
    TwoCucumberSlices,
    OneCucumberSlice,
    Ice,
    ShowerHead,
    Towel,
};

// The frame of `mcCursor` that shows the tool.
[[nodiscard]] std::string_view cursorLabel(Tool tool);

// The tool in the hand: `mcCursor` shows the frame of the tool held and follows the finger over the
// whole screen, its origin under the finger; its `mcSpot` is where the tool works. It never takes a
// touch itself, so the finger still reaches what lies under it.
class ToolCursor {
public:
    explicit ToolCursor(Clip& screen);

    // Shows `tool` at the finger and follows it from now on.
    void hold(Tool tool);
    // Shows the empty hand at the finger and stays there.
    void putDown();

    [[nodiscard]] Tool tool() const { return tool_; }
    [[nodiscard]] bool holding() const { return tool_ != Tool::Empty; }
    [[nodiscard]] Clip& clip() const { return cursor_; }
    // Found again on each call: every frame of the cursor places a spot of its own.
    [[nodiscard]] Clip& spot() const { return cursor_.need("mcSpot"); }

private:
    void show(Tool tool);
    void onPointer(PointerEvent& event);
    void placeAtPointer();

    Clip& screen_;
    Clip& cursor_;
    Tool tool_ = Tool::Empty;
    bool following_ = false;
};

}  // namespace brindova

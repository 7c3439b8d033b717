/*
 * Shows the held tool as a frame of mcCursor and keeps it at the pointer. Both hold and putDown go
 * through show, which sets the tool, its frame and its position together; they differ in whether
 * later pointer events move the cursor. The listeners are registered once, and following_ decides
 * whether they act.
 */
#include "levels/facial/tool_cursor.h"

#include <string>

#include "platform/stage.h"

namespace brindova {

std::string_view cursorLabel(Tool tool) {
    switch (tool) {
        case Tool::Empty: return "default";
        case Tool::PinkClay: return "cat_1";
        case Tool::Foam: return "cat_2";
        case Tool::DotsBrush: return "cat_3";
        case Tool::Strawberry: return "cat_4";
        case Tool::SpotCream: return "cat_5";
        case Tool::Tweezers: return "cat_6";
        case Tool::WaxStrip: return "cat_7";
        case Tool::TwoCucumberSlices: return "cat_8_1";
        case Tool::OneCucumberSlice: return "cat_8_2";
        case Tool::Ice: return "cat_9";
        case Tool::ShowerHead: return "dush";
        case Tool::Towel: return "towel";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "default";
}

ToolCursor::ToolCursor(Clip& screen) : screen_(screen), cursor_(screen.need("mcCursor")) {
    cursor_.setTouchable(false);
    // A finger landing somewhere moves the pointer there as much as one sliding does.
    for (PointerKind kind : {PointerKind::Move, PointerKind::Press})
        screen.stage().onPointer(kind, screen, [this](PointerEvent& e) { onPointer(e); });
}

void ToolCursor::hold(Tool tool) {
    show(tool);
    following_ = true;
}

void ToolCursor::putDown() {
    show(Tool::Empty);
    following_ = false;
}

void ToolCursor::show(Tool tool) {
    tool_ = tool;
    cursor_.gotoAndStop(std::string(cursorLabel(tool)));
    // Placed at once, or the new frame would wait at the old position for the next pointer event.
    placeAtPointer();
}

void ToolCursor::onPointer(PointerEvent&) {
    if (following_) placeAtPointer();
}

void ToolCursor::placeAtPointer() {
    // The pointer comes in stage coordinates, while the cursor is placed in those of the screen.
    const Point at = screen_.globalToLocal(screen_.stage().pointerPosition());
    cursor_.setPosition(at.x, at.y);
}

}  // namespace brindova

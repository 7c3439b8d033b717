#include "levels/facial/tool_cursor.h"

#include "platform/stage.h"

namespace brindova {

ToolCursor::ToolCursor(Clip& screen) : screen_(screen), cursor_(screen.need("mcCursor")) {
    cursor_.setTouchable(false);
    // A finger landing somewhere moves the pointer there as much as one sliding does.
    for (PointerKind kind : {PointerKind::Move, PointerKind::Press})
        screen.stage().onPointer(kind, screen, [this](PointerEvent& e) { onPointer(e); });
}

void ToolCursor::hold(const std::string& label) {
    cursor_.gotoAndStop(label);
    placeAtPointer();
    following_ = true;
}

void ToolCursor::putDown() {
    cursor_.gotoAndStop("default");
    placeAtPointer();
    following_ = false;
}

void ToolCursor::onPointer(PointerEvent&) {
    if (following_) placeAtPointer();
}

void ToolCursor::placeAtPointer() {
    const Point at = screen_.globalToLocal(screen_.stage().pointerPosition());
    cursor_.setPosition(at.x, at.y);
}

}  // namespace brindova

/*
 * Turns the input the stage reports into lines of script text. Each handler goes through write,
 * which puts the ticks gone by since the step before in front as a wait; takeSteps hands the text
 * over in pieces.
 */
#include "platform/script/recorder.h"

#include "platform/script/event_log.h"

namespace brindova {

SessionRecorder::SessionRecorder(Stage& stage) : stage_(stage), last_(stage.ticks()) {
    steps_ = "# What a player did, recorded by brindova; play it again with --script.\n";
    stage_.watchInput(this);
}

SessionRecorder::~SessionRecorder() { stage_.watchInput(nullptr); }

std::string SessionRecorder::waitSince() const {
    const long ticks = stage_.ticks() - last_;
    return ticks > 0 ? "wait " + std::to_string(ticks) + "\n" : "";
}

void SessionRecorder::write(const std::string& step) {
    // The wait is worked out from the old last_, so last_ may move on only after this line.
    steps_ += waitSince() + step + "\n";
    last_ = stage_.ticks();
}

void SessionRecorder::pointer(PointerKind kind, Point screen) {
    const char* verb = kind == PointerKind::Press ? "press" : kind == PointerKind::Move ? "move" : "release";
    const Point canvas = stage_.canvasFit().toCanvas(screen);
    write(std::string(verb) + " " + numberText(canvas.x) + " " + numberText(canvas.y));
}

void SessionRecorder::key(bool back, bool down) {
    write(std::string("key ") + (back ? "back" : "other") + (down ? " down" : " up"));
}

void SessionRecorder::focus(bool gained) { write(gained ? "focus gained" : "focus lost"); }

std::string SessionRecorder::takeSteps() {
    std::string out;
    // last_ stays as it is: the first wait of the next piece still counts from the last step
    // handed over.
    out.swap(steps_);
    return out;
}

std::string SessionRecorder::ending() const { return waitSince() + "quit\n"; }

}  // namespace brindova

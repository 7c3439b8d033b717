/*
 * Slides item panels between home and out, and decides when the photo button appears. A category
 * tap enters through open, which records the panel's name for addUPDownListeners to act on. The
 * slide logic reads each panel's current x, so the order of its steps matters.
 */
#include "components/panel_switch.h"

#include "audio/sounds_player.h"
#include "platform/stage.h"

namespace brindova {

PanelSwitch::PanelSwitch(Clip& screen, std::vector<std::string> panels, const std::string& home,
                         PanelSwitchSettings settings, FinishSequence& finish)
    : defaultX(screen.need(home).x()), screen_(screen), settings_(settings), finish_(finish) {
    for (const std::string& name : panels) panels_.push_back(&screen.need(name));
}

void PanelSwitch::moveOut(const std::string& keep) {
    for (Clip* p : panels_)
        if (p->name() != keep) p->setX(defaultX * kOutFactor);
}

void PanelSwitch::open(int k, const std::string& panel) {
    CurrentCat = panel;
    addUPDownListeners();
    // Marked after the sum was taken, so a tap never counts itself: with photoAfter 7, the seventh
    // category brings the sum to 7 and the next tap shows the button. Repeats store 1 again and
    // add nothing; k outside 1 to 11 throws.
    stepsUsed.at(static_cast<std::size_t>(k - 1)) = 1;
}

void PanelSwitch::sendBackIncoming(const Clip& chosen) {
    if (incoming_ == nullptr || incoming_ == &chosen || !screen_.stage().isTweening(*incoming_, Prop::X)) return;
    screen_.stage().tweenFromTo(*incoming_, Prop::X, incoming_->x(), defaultX * kOutFactor, kSlideSeconds, Ease::BackInOut);
}

void PanelSwitch::addUPDownListeners() {
    SoundsPlayer::singleton().play("Click");
    Stage& stage = screen_.stage();
    const double out = defaultX * kOutFactor;
    // Only a panel standing exactly at home goes out; one still sliding is left to finish.
    for (Clip* p : panels_)
        if (p->x() == defaultX) stage.tweenFromTo(*p, Prop::X, defaultX, out, kSlideSeconds, Ease::BackInOut);
    Clip& chosen = screen_.need(CurrentCat);
    sendBackIncoming(chosen);
    if (settings_.hideOthers) {
        for (Clip* p : panels_) p->hide();
        chosen.show();
    }
    // The chosen panel was home a moment ago only if this tap just sent it out: it stays out.
    incoming_ = nullptr;
    // With defaultX 400, out is 600; a panel still at 400 fails this test and keeps its outward
    // slide.
    if (chosen.x() > defaultX) {
        stage.tweenFromTo(chosen, Prop::X, out, defaultX, kSlideSeconds, Ease::BackInOut);
        incoming_ = &chosen;
    }
    int sum = 0;
    for (int i = 0; i < settings_.countedEntries; ++i) sum += stepsUsed.at(static_cast<std::size_t>(i));
    if (sum >= settings_.photoAfter) finish_.showPhotoButton();
}

}  // namespace brindova

/*
 * Pages the category buttons by tweening each one separately to a place worked out from its
 * starting x and the page number. Arrows and swipes share the same two handlers, which keep the
 * page between 0 and lastPage inclusive.
 */
#include "components/category_strip.h"

#include "audio/sounds_player.h"
#include "platform/stage.h"

namespace brindova {

CategoryStrip::CategoryStrip(Clip& screen, const CategoryStripSettings& settings)
    : screen_(screen), settings_(settings), nextButton_(screen.need("nextButton")), prevButton_(screen.need("prevButton")) {
    Clip& buttons = screen.need("buttons");
    // Positions are recorded before anything moves, as every later page is measured from them.
    for (const auto& c : buttons.children()) row_.push_back(Member{c.get(), c->life(), c->x()});
    nextButton_.on(PointerKind::Tap, this, &CategoryStrip::handleNextButton);
    prevButton_.on(PointerKind::Tap, this, &CategoryStrip::handlePrevButton);
    buttons.on(PointerKind::Swipe, this, &CategoryStrip::onSwipeH);
    if (settings_.clickOnOpen) checkButtons();
    else prevButton_.hide();
}

void CategoryStrip::handleNextButton() {
    if (currentStepButtons < settings_.lastPage) {
        ++currentStepButtons;
        showPage();
    }
    // Runs at the last page too, so a swipe there clicks though the row stays put.
    checkButtons();
}

void CategoryStrip::handlePrevButton() {
    if (currentStepButtons > 0) {
        --currentStepButtons;
        showPage();
    }
    checkButtons();
}

void CategoryStrip::onSwipeH(PointerEvent& event) {
    // The finger moving left brings the next page in.
    if (event.swipeX < 0) handleNextButton();
    else if (event.swipeX > 0) handlePrevButton();
}

void CategoryStrip::showPage() {
    // With a width of 300, page 2 gives -600, so a button that began at 50 goes to -550.
    const double shift = -settings_.pageWidth * currentStepButtons;
    // A button destroyed since construction is skipped, as its pointer no longer leads anywhere.
    for (const Member& m : row_)
        if (!m.life.expired()) screen_.stage().tweenTo(*m.clip, Prop::X, m.homeX + shift, settings_.pageTime);
}

void CategoryStrip::checkButtons() {
    prevButton_.setVisible(currentStepButtons > 0);
    nextButton_.setVisible(currentStepButtons < settings_.lastPage);
    SoundsPlayer::singleton().play("Click");
}

}  // namespace brindova

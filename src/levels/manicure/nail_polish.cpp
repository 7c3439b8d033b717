/*
 * Moves the player between the whole hand and one enlarged nail, and copies the finished work
 * back. A tap on a hand nail opens the enlarged one, the category panels and buttons change it,
 * and the two copy buttons end in copyTo, which lays its paint, pattern and glitter on one nail or
 * on all of them. Shape and accessories skip the copy and change the hand directly. setStartState
 * and wireCopyButtons prepare the clips; begin wires the rest once the care steps are over.
 */
#include "levels/manicure/nail_polish.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "levels/manicure/name_fields.h"
#include "platform/stage.h"

namespace brindova {
namespace {

constexpr int kVoiceGlitter = 4;
// A copied coat is kept finer than any screen shows a nail of the hand.
constexpr double kCoatPixelsPerUnit = 4;

// The last frame serves as the blank one for patterns and glitter.
void showLastFrame(Clip& clip) { clip.gotoAndStop(clip.totalFrames()); }

// The draw items of a clip moved from the screen into a picture: `toPicture` maps screen pixels there.
std::vector<DrawItem> relocated(const std::vector<DrawItem>& items, const Affine& toPicture) {
    std::vector<DrawItem> out = items;
    for (DrawItem& item : out) {
        item.world = toPicture * item.world;
        if (item.masked) {
            // The copied item still shares its masked part with the source list, so a new one is
            // built and the original drawing stays as it was.
            auto masked = std::make_shared<MaskedDraw>();
            masked->content = relocated(item.masked->content, toPicture);
            masked->mask = relocated(item.masked->mask, toPicture);
            masked->alpha = item.masked->alpha;
            item.masked = std::move(masked);
        }
    }
    return out;
}

}  // namespace

// Accessories within a group exclude one another: putting on 2 hides 1, 3 and 6, but leaves 4 and
// 7 alone. Number 5 is in no group and merely switches its frame.
const std::vector<std::vector<int>> NailPolish::kAccessoryGroups{{1, 2, 3, 6}, {4, 7}};

// The first word found in an item's name decides its pick, so the order matters if a name holds
// two of them. Voice 0 means the pick is silent.
const std::array<NailPolish::Pick, 4> NailPolish::kPicks{{
    {.word = "nail", .pick = &NailPolish::pickShape, .voice = 1},
    {.word = "acc", .pick = &NailPolish::pickAccessory, .voice = 2},
    {.word = "color", .pick = &NailPolish::pickColor, .voice = 3},
    {.word = "pat", .pick = &NailPolish::pickPattern, .voice = 0},
}};

NailPolish::NailPolish(Clip& screen, FinishSequence& finish)
    : screen_(screen), finish_(finish), bodyM_(screen.need("bodyM")), body_(screen.need("body")),
      finger_(screen.need("finger")), zoomed_(finger_.need("nail")), panel_(screen.need("panel")),
      buttons_(screen.need("buttons")), applyBut_(screen.need("applyBut")), doneBut_(screen.need("doneBut")) {}

NailColor& NailPolish::paintOf(const Clip& nail) const { return nail.need<NailColor>("paint"); }

Clip* NailPolish::handNail(int k) const { return bodyM_.child("nail_" + std::to_string(k)); }

std::vector<Clip*> NailPolish::handNails() const {
    std::vector<Clip*> out;
    for (const auto& c : bodyM_.children())
        if (nameHas(c->name(), "nail")) out.push_back(c.get());
    return out;
}

void NailPolish::setStartState() {
    showLastFrame(zoomed_.need("patterns"));
    showLastFrame(zoomed_.need("sparkle"));
    for (Clip* nail : handNails()) {
        nail->stop();
        showLastFrame(nail->need("patterns"));
        showLastFrame(nail->need("sparkle"));
    }
    for (const auto& c : bodyM_.children())
        if (nameHas(c->name(), "cat")) c->gotoAndStop(2);
    for (const auto& c : bodyM_.children()) {
        if (!nameHas(c->name(), "hint")) continue;
        Clip* hint = c.get();
        // A hint lies over its nail; the finger goes through it to the nail.
        hint->setTouchable(false);
        // Reaching this frame removes the hint, whether it played through or was sent there by a
        // tap on a nail. That is why begin looks each hint up and accepts that it may be gone.
        hint->addFrameScript(kHintGone, [hint] { hint->remove(); });
    }
}

void NailPolish::wireCopyButtons() {
    applyBut_.on(PointerKind::Tap, this, &NailPolish::onApply);
    doneBut_.on(PointerKind::Tap, this, &NailPolish::onDone);
    applyBut_.hide();
    doneBut_.hide();
}

void NailPolish::begin() {
    screen_.stage().tweenTo(buttons_, Prop::X, kHandViewX, kSlideSeconds);
    body_.hide();
    bodyM_.show();
    for (int k = 1; k <= 5; ++k)
        if (Clip* hint = bodyM_.child("hint_" + std::to_string(k))) hint->play();
    for (const auto& c : buttons_.children()) {
        const std::string& name = c->name();
        if (nameHas(name, "cat")) c->on(PointerKind::Tap, this, &NailPolish::onCat);
        else if (nameHas(name, "clear")) c->on(PointerKind::Tap, this, &NailPolish::onClear);
        else if (nameHas(name, "sparkle")) c->on(PointerKind::Tap, this, &NailPolish::onSparkle);
    }
    for (int k = 1; k <= 5; ++k)
        if (Clip* nail = handNail(k)) nail->on(PointerKind::Tap, this, &NailPolish::onNailClick);
}

void NailPolish::onNailClick(PointerEvent& event) {
    // Remembered for onDone, which copies to this nail alone.
    currentSelectedNail_ = secondField(event.current->name());
    screen_.stage().tweenTo(buttons_, Prop::X, kZoomedViewX, kSlideSeconds);
    // A blank nail to work on; its shape and its polish colour stay as they were.
    paintOf(zoomed_).clearDraw();
    showLastFrame(zoomed_.need("patterns"));
    showLastFrame(zoomed_.need("sparkle"));
    panel_.show();
    panel_.setX(kPanelParkedX);
    bodyM_.hide();
    finger_.show();
    // Gathered into a list first, because sending a hint to its last frame removes it from the
    // children this loop walks through.
    std::vector<Clip*> hints;
    for (const auto& c : bodyM_.children())
        if (nameHas(c->name(), "hint")) hints.push_back(c.get());
    for (Clip* hint : hints) hint->gotoAndStop(kHintGone);
}

void NailPolish::onCat(PointerEvent& event) {
    const int k = secondField(event.current->name());
    panel_.show();
    // The frame is set before the items are wired, so the loop below meets the children of the
    // category just opened.
    panel_.gotoAndStop(k);
    if (k >= kFirstCopyingCategory) showCopyButtons();
    screen_.stage().tweenTo(panel_, Prop::X, 0, kSlideSeconds);
    for (const auto& item : panel_.children()) {
        const std::string& name = item->name();
        if (std::any_of(kPicks.begin(), kPicks.end(), [&](const Pick& p) { return nameHas(name, p.word); }))
            item->on(PointerKind::Tap, this, &NailPolish::onItemClick);
    }
}

void NailPolish::onItemClick(PointerEvent& event) {
    const std::string& name = event.current->name();
    for (const Pick& p : kPicks) {
        if (!nameHas(name, p.word)) continue;
        (this->*p.pick)(secondField(name));
        if (p.voice != 0) voices_.sayFirst(p.voice);
        return;
    }
}

// The new shape goes to the hand's nails and the enlarged one together, so copyTo has no shape to
// carry over.
void NailPolish::pickShape(int k) {
    std::vector<Clip*> nails = handNails();
    nails.push_back(&zoomed_);
    for (Clip* nail : nails) {
        Clip& patterns = nail->need("patterns");
        Clip& sparkle = nail->need("sparkle");
        // Read before the shape changes and set again afterwards, so pattern and glitter come
        // through the change of frame.
        const int pattern = patterns.currentFrame();
        const int glitter = sparkle.currentFrame();
        nail->gotoAndStop(k);
        // The polish keeps to the outline of the new shape.
        paintOf(*nail).need("nailShape").gotoAndStop(k);
        patterns.gotoAndStop(pattern);
        sparkle.gotoAndStop(glitter);
    }
}

// Frame 1 is worn and frame 2 is off, so a tap on a worn accessory takes it off and leaves its
// group as it is.
void NailPolish::pickAccessory(int k) {
    Clip* worn = bodyM_.child("cat_" + std::to_string(k));
    if (worn == nullptr) return;
    if (worn->currentFrame() == 1) {
        worn->gotoAndStop(2);
        return;
    }
    worn->gotoAndStop(1);
    for (const std::vector<int>& group : kAccessoryGroups) {
        if (std::find(group.begin(), group.end(), k) == group.end()) continue;
        worn->show();
        // Hidden ones keep their frame: one that was worn is still on frame 1 behind the scenes.
        for (int other : group)
            if (other != k)
                if (Clip* c = bodyM_.child("cat_" + std::to_string(other))) c->hide();
    }
}

// Paints on the enlarged nail; the hand gets the colour when copyTo lays the coat.
void NailPolish::pickColor(int k) {
    NailColor& paint = paintOf(zoomed_);
    paint.setColor(k);
    paint.startDraw();
}

void NailPolish::pickPattern(int k) { zoomed_.need("patterns").gotoAndStop(k); }

void NailPolish::showCopyButtons() {
    applyBut_.show();
    doneBut_.show();
}

void NailPolish::onSparkle() {
    showCopyButtons();
    voices_.sayFirst(kVoiceGlitter);
    Clip& sparkle = zoomed_.need("sparkle");
    sparkle.gotoAndStop(sparkle.currentFrame() == kGlitterOn ? kGlitterOff : kGlitterOn);
}

// Wipes the enlarged nail. Nails on the hand keep what was copied to them earlier.
void NailPolish::onClear() {
    zoomed_.need("sparkle").gotoAndStop(kGlitterOff);
    showLastFrame(zoomed_.need("patterns"));
    paintOf(zoomed_).clearDraw();
}

void NailPolish::onApply() { copyTo(handNails()); }

// With nail 3 chosen, just nail_3 receives the work. If the chosen nail is not found the list is
// empty, and copyTo simply returns to the hand.
void NailPolish::onDone() {
    Clip* chosen = handNail(currentSelectedNail_);
    copyTo(chosen != nullptr ? std::vector<Clip*>{chosen} : std::vector<Clip*>{});
}

void NailPolish::copyTo(const std::vector<Clip*>& targets) {
    applyBut_.hide();
    doneBut_.hide();
    // Painting ends before the pictures are taken, so each target gets the same coat.
    paintOf(zoomed_).stopDraw();
    for (Clip* target : targets) {
        paintOf(*target).clearDraw();
        layCoat(*target);
        // Frames are copied as they stand, blank ones included: a nail that had a pattern loses it
        // when the enlarged nail has none.
        target->need("patterns").gotoAndStop(zoomed_.need("patterns").currentFrame());
        target->need("sparkle").gotoAndStop(zoomed_.need("sparkle").currentFrame());
    }
    screen_.stage().tweenTo(buttons_, Prop::X, kHandViewX, kSlideSeconds);
    finger_.hide();
    bodyM_.show();
    panel_.hide();
    finish_.showPhotoButton();
}

// A picture of the zoomed nail's paint as it shows now, laid over the target's paint; the coats of
// earlier copies stay beneath it.
void NailPolish::layCoat(Clip& target) {
    Clip& surface = paintOf(zoomed_).colorMC();
    const Rect box = surface.boundsIn(&surface);
    // The size is rounded up and kept to at least one pixel, so an unpainted surface with an empty
    // box still gives a valid picture size. A box 30 by 20.1 units becomes 120 by 81 pixels.
    const int width = std::max(1, static_cast<int>(std::ceil(box.width() * kCoatPixelsPerUnit)));
    const int height = std::max(1, static_cast<int>(std::ceil(box.height() * kCoatPixelsPerUnit)));
    // Read from right to left: the inverse takes screen pixels back to the surface's own units,
    // then the first matrix scales by 4 and moves the box's corner to the origin. With x0 = -10,
    // the left edge lands at -10 * 4 + 40 = 0.
    const Affine toPicture =
        Affine{kCoatPixelsPerUnit, 0, 0, kCoatPixelsPerUnit, -box.x0 * kCoatPixelsPerUnit, -box.y0 * kCoatPixelsPerUnit} *
        surface.worldTransform().inverse();
    Stage& stage = screen_.stage();
    PicturePtr coat = stage.services().renderer.render(relocated(stage.drawList(surface), toPicture), width, height);
    // Without a picture the target gets no new coat, though copyTo still gives it the pattern and
    // glitter.
    if (!coat) return;
    Clip& layer = paintOf(target).colorMC().addChild(stage.buildEmpty());
    layer.setName("coat");
    layer.setTouchable(false);
    // The picture is placed by the box in surface units, not in pixels, which undoes the factor of
    // 4. It fits the target because both paints are taken to use the same units.
    layer.setPicture(std::move(coat), box);
}

}  // namespace brindova

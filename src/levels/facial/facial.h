#pragma once

#include <array>
#include <optional>
#include <string>

#include "levels/facial/check_list.h"
#include "levels/facial/face_touches.h"
#include "levels/facial/mask_painting.h"
#include "levels/facial/progress_bar.h"
#include "levels/facial/rubbing.h"
#include "levels/facial/shower_towel.h"
#include "levels/facial/tool_cursor.h"
#include "levels/facial/treatment_host.h"
#include "levels/facial/treatments.h"
#include "levels/level_screen.h"
#include "platform/single_instance.h"

namespace brindova {

// The spa: the bride's face before her wedding and nine treatments for it, each done with a tool from
// the row that follows the finger until its treatment is over. The masks and the icy face go on to the
// shower and the towel. Each finished treatment sparkles and is ticked in the checklist; after the
// ninth the congratulations popup comes up. There is no photo here.
class Facial : public LevelScreen, public TreatmentHost {
public:
    Facial(const ClipInit& init, LevelHost& host);

    // The spa now shown, for the face's own animations, which end their treatments through it.
    static Facial* singleton() { return instance_; }

    CheckList::Done stepsUsed{};  // 1 once a treatment is done, by its place in kTreatments

    [[nodiscard]] std::size_t underWay() const override { return underWay_.value(); }
    void disarmTools() override;
    void tickUnderWay() override { stepsUsed[underWay()] = 1; }
    void finishTreatment() override;

    // Whether a press on a tool button, `mcDush` or `mcTowel` would act now; true for any other control.
    [[nodiscard]] bool isArmed(const std::string& control) const;

    [[nodiscard]] ToolCursor& cursor() { return cursor_; }
    [[nodiscard]] ProgressBar& bar() { return bar_; }
    [[nodiscard]] MaskPainting& painting() { return painting_; }
    [[nodiscard]] FaceTouches& touches() { return touches_; }

private:
    void onToolButton(PointerEvent& event);
    void pickUp(std::size_t index);
    // Arms the buttons of the unfinished treatments and shows every tool in its place.
    void addEventListenersToObects();
    // With a tool in the hand she shuts her eyes while it passes over them, except while she winces.
    void checkEyes();

    static Facial* instance_;

    std::array<Clip*, kTreatments.size()> toolButtons_{};
    Clip& eyes_;
    Clip& maskZone_;
    Clip& zonaOchi_;
    ToolCursor cursor_;
    ProgressBar bar_;
    TreatmentKit kit_;
    ShowerAndTowel stages_;
    MaskPainting painting_;
    Rubbing rubbing_;
    FaceTouches touches_;
    CheckList checkList_;
    TickCheck eyeCheck_;
    std::array<bool, kTreatments.size()> toolArmed_{};
    std::optional<std::size_t> underWay_;  // the treatment picked up last, kept after it ends
    SingleInstance<Facial> single_{instance_, *this};
};

}  // namespace brindova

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
#include "levels/facial/treatments.h"
#include "levels/level_screen.h"
#include "platform/single_instance.h"

namespace brindova {

class SoundsManager;

// The spa: the bride's face before her wedding and nine treatments for it, each done with a tool from
// the row that follows the finger until its treatment is over. The masks and the icy face go on to the
// shower and the towel. Each finished treatment sparkles and is ticked in the checklist; after the
// ninth the congratulations popup comes up. There is no photo here.
class Facial : public LevelScreen {
public:
    Facial(const ClipInit& init, LevelHost& host);

    // The spa now shown, for the face's own animations, which end their treatments through it.
    static Facial* singleton() { return instance_; }

    std::array<int, 9> stepsUsed{};         // 1 once a treatment is done, by its place in kTreatments

    // The treatment picked up last, kept after it ends; none before the first pick.
    [[nodiscard]] const Treatment* underWay() const { return underWay_ ? &kTreatments[*underWay_] : nullptr; }

    // Ticks the treatment under way in the checklist before it ends.
    void tickUnderWay() { stepsUsed[underWay_.value()] = 1; }

    // Puts `tool` in the hand, following the finger; the shower head and the towel leave their places.
    void hold(Tool tool);
    void setCursorDefault();
    void removeToolListeners();
    void addEventListenersToObects();
    void finishTowelStep();
    void endStepAnimation(double x, double y);

    // Whether a press on a tool button, `mcDush` or `mcTowel` would act now.
    [[nodiscard]] bool isArmed(const std::string& control) const;
    void armShower(bool on) { dushArmed_ = on; }
    void armTowel(bool on) { towelArmed_ = on; }

    [[nodiscard]] ToolCursor& cursor() { return cursor_; }
    [[nodiscard]] ProgressBar& bar() { return bar_; }
    [[nodiscard]] MaskPainting& painting() { return painting_; }
    [[nodiscard]] Rubbing& rubbing() { return rubbing_; }
    [[nodiscard]] ShowerAndTowel& stages() { return stages_; }
    [[nodiscard]] FaceTouches& touches() { return touches_; }
    [[nodiscard]] CheckList& checkList() { return checkList_; }
    [[nodiscard]] Clip& eyes() const { return eyes_; }
    [[nodiscard]] Clip& mouth() const { return mouth_; }
    [[nodiscard]] Clip& maskZone() const { return maskZone_; }

    // "Shower" silent (it keeps looping) and "Dry" stopped.
    static void muteSounds();
    static SoundsManager& sound(const std::string& name);

private:
    void onToolButton(PointerEvent& event);
    void pickUp(std::size_t index);
    // With a tool in the hand she shuts her eyes while it passes over them, except while she winces.
    void checkEyes();

    static Facial* instance_;

    Clip& buttons_;
    Clip& eyes_;
    Clip& mouth_;
    Clip& maskZone_;
    Clip& zonaOchi_;
    ToolCursor cursor_;
    ProgressBar bar_;
    MaskPainting painting_;
    Rubbing rubbing_;
    ShowerAndTowel stages_;
    FaceTouches touches_;
    CheckList checkList_;
    TickCheck eyeCheck_;
    std::optional<std::size_t> underWay_;
    std::array<bool, 9> toolArmed_{};
    bool dushArmed_ = false;
    bool towelArmed_ = false;
    SingleInstance<Facial> single_{instance_, *this};
};

}  // namespace brindova

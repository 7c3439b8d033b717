#pragma once

#include "levels/facial/progress_bar.h"
#include "levels/facial/tool_cursor.h"
#include "levels/facial/treatments.h"
#include "platform/clip.h"

namespace brindova {

// What a treatment asks of the spa around it: the rest of the screen is none of its business.
class TreatmentHost {
public:
    virtual ~TreatmentHost() = default;

    // The treatment picked up last; its rules are in its row of the table.
    [[nodiscard]] virtual std::size_t underWay() const = 0;
    // No tool button, shower head or towel answers a press until the treatment under way ends.
    virtual void disarmTools() = 0;
    // Ticks the treatment under way in the checklist before it ends.
    virtual void tickUnderWay() = 0;
    // Ends the treatment under way: ticked, sparkling on the face, the unfinished ones armed again.
    virtual void finishTreatment() = 0;
};

// What every treatment works with: the spa it answers to, the hand, the bar and her face.
struct TreatmentKit {
    TreatmentHost& spa;
    ToolCursor& hand;
    ProgressBar& bar;
    Clip& face;  // `maskZone`: where the tools act
    Clip& eyes;
};

}  // namespace brindova

#pragma once

#include <array>
#include <string_view>

#include "levels/facial/tool_cursor.h"

namespace brindova {

// How a treatment works on the face once its tool is in the hand.
enum class Check {
    Painting,   // a mask spread by the finger, then the shower and the towel
    RubbedOff,  // a layer faded away by rubbing (the black dots)
    RubbedOn,   // a layer, unseen at the pick, faded in by rubbing (the icy face), then the shower and the towel
    Pimples,
    Eyebrows,
    Moustache,
    Cucumbers,
};

// One of the nine treatments and its own rules. Its place in the table is its flag in `stepsUsed` and
// its checklist mark.
struct Treatment {
    std::string_view button;          // the tool button in the row
    Tool tool;                        // what the hand holds once it is picked up
    std::string_view layer{};         // what it puts on her face for the shower to wash off: a mask, the ice
    Check check;
    bool disarmsAtOnce = false;       // the row goes dead at the pick; the others by their first check
    std::string_view pickSound{};     // played as the tool is picked up
    std::string_view flaw{};          // washed off by the shower together with the layer
    bool showerBackAtOnce = false;    // the shower head is back in its place as the wash ends, not after the towel
    std::string_view doneLine{};      // the voice line as the treatment ends
    bool staysInRow = false;          // the button stays in the row at the pick, and shows its frame 2 once done
};

inline constexpr std::array<Treatment, 9> kTreatments{{
    {.button = "cat_1", .tool = Tool::PinkClay, .layer = "Mask_cat_1", .check = Check::Painting, .flaw = "cearcane",
     .showerBackAtOnce = true, .doneLine = "MuchBetter"},
    {.button = "cat_2", .tool = Tool::Foam, .layer = "Mask_cat_2", .check = Check::Painting, .flaw = "roseala"},
    {.button = "cat_3", .tool = Tool::DotsBrush, .check = Check::RubbedOff},
    {.button = "cat_4", .tool = Tool::Strawberry, .layer = "Mask_cat_4", .check = Check::Painting,
     .pickSound = "Strawberry", .flaw = "riduri"},
    {.button = "cat_5", .tool = Tool::SpotCream, .check = Check::Pimples, .disarmsAtOnce = true},
    {.button = "cat_6", .tool = Tool::Tweezers, .check = Check::Eyebrows, .disarmsAtOnce = true},
    {.button = "cat_7", .tool = Tool::WaxStrip, .check = Check::Moustache, .disarmsAtOnce = true},
    {.button = "cat_8", .tool = Tool::TwoCucumberSlices, .check = Check::Cucumbers,
     .disarmsAtOnce = true, .doneLine = "Wow", .staysInRow = true},
    {.button = "cat_9", .tool = Tool::Ice, .layer = "IcyFace_cat_9", .check = Check::RubbedOn, .disarmsAtOnce = true},
}};

}  // namespace brindova

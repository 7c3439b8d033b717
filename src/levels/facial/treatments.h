#pragma once

#include <array>
#include <string_view>

#include "levels/facial/tool_cursor.h"

namespace brindova {

// How a treatment works on the face once its tool is in the hand.
enum class Check {
    Painting,   // a mask spread by the finger, then the shower and the towel
    Rubbing,    // a layer faded by rubbing (the black dots off, the icy face on)
    Pimples,
    Eyebrows,
    Moustache,
    Cucumbers,
};

// One of the nine treatments. Its place in the table is its flag in `stepsUsed` and its checklist mark.
struct Treatment {
    std::string_view button;     // the tool button in the row
    Tool tool;                   // what the hand holds once it is picked up
    std::string_view masc;       // the face layer it works on, which names the treatment under way
    Check check;
    bool disarmsAtOnce;          // the row goes dead at the pick; the others by their first check
    std::string_view pickSound;  // played as the tool is picked up
};

inline constexpr std::array<Treatment, 9> kTreatments{{
    {"cat_1", Tool::PinkClay, "Mask_cat_1", Check::Painting, false, ""},
    {"cat_2", Tool::Foam, "Mask_cat_2", Check::Painting, false, ""},
    {"cat_3", Tool::DotsBrush, "mcPuncteNegre", Check::Rubbing, false, ""},
    {"cat_4", Tool::Strawberry, "Mask_cat_4", Check::Painting, false, "Strawberry"},
    {"cat_5", Tool::SpotCream, "acnee", Check::Pimples, true, ""},
    {"cat_6", Tool::Tweezers, "sprancene", Check::Eyebrows, true, ""},
    {"cat_7", Tool::WaxStrip, "musteata", Check::Moustache, true, ""},
    {"cat_8", Tool::TwoCucumberSlices, "animCastraveti", Check::Cucumbers, true, ""},
    {"cat_9", Tool::Ice, "IcyFace_cat_9", Check::Rubbing, true, ""},
}};

inline constexpr std::size_t kMoustache = 6;
inline constexpr std::size_t kCucumbers = 7;
inline constexpr std::size_t kIcyFace = 8;

// What the shower washes off after a mask or the icy face: the layer itself and the flaw it treats.
struct Wash {
    std::string_view masc;
    std::string_view flaw;  // empty: none
};

inline constexpr std::array<Wash, 4> kWashes{{
    {"Mask_cat_1", "cearcane"},
    {"Mask_cat_2", "roseala"},
    {"Mask_cat_4", "riduri"},
    {"IcyFace_cat_9", ""},
}};

}  // namespace brindova

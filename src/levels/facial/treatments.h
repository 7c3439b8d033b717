#pragma once

#include <array>
#include <optional>
#include <string_view>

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
    std::string_view item;       // what the hand holds: the cursor's frame
    std::string_view masc;       // the face layer it works on, which names the treatment under way
    Check check;
    bool disarmsAtOnce;          // the row goes dead at the pick; the others by their first check
    std::string_view pickSound;  // played as the tool is picked up
};

inline constexpr std::array<Treatment, 9> kTreatments{{
    {"cat_1", "cat_1", "Mask_cat_1", Check::Painting, false, ""},
    {"cat_2", "cat_2", "Mask_cat_2", Check::Painting, false, ""},
    {"cat_3", "cat_3", "mcPuncteNegre", Check::Rubbing, false, ""},
    {"cat_4", "cat_4", "Mask_cat_4", Check::Painting, false, "Strawberry"},
    {"cat_5", "cat_5", "acnee", Check::Pimples, true, ""},
    {"cat_6", "cat_6", "sprancene", Check::Eyebrows, true, ""},
    {"cat_7", "cat_7", "musteata", Check::Moustache, true, ""},
    {"cat_8", "cat_8_1", "animCastraveti", Check::Cucumbers, true, ""},
    {"cat_9", "cat_9", "IcyFace_cat_9", Check::Rubbing, true, ""},
}};

inline constexpr std::size_t kMoustache = 6;
inline constexpr std::size_t kCucumbers = 7;
inline constexpr std::size_t kIcyFace = 8;

// The treatment a face layer names, if any.
inline std::optional<std::size_t> treatmentOf(std::string_view masc) {
    for (std::size_t i = 0; i < kTreatments.size(); ++i)
        if (kTreatments[i].masc == masc) return i;
    return std::nullopt;
}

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

#pragma once

#include <array>

namespace brindova {

struct SoundEntry {
    const char* name;   // what screens play it by
    const char* asset;  // the file in assets/sounds, without ".ogg"
    bool music;         // governed by the music switch rather than the effects switch
    double volume;
};

// Every sound of the game, in the order the router registers them; "Music" comes last.
inline constexpr std::array<SoundEntry, 31> kSoundTable{{
    {"Sparkle", "Sparkle", false, 0.5},
    {"Happy", "Happy", false, 0.5},
    {"Click", "Click", false, 1},
    {"Shower", "Shower", true, 0},
    {"Nails", "Nails", false, 0.5},
    {"Dry", "Dry", false, 0.5},
    {"MakeupSession", "MakeupSession", false, 0.5},
    {"AColour", "AColour", false, 0.5},
    {"BColour", "BColour", false, 0.5},
    {"BNecklase", "BNecklase", false, 0.5},
    {"Fantastic", "Fantastic", false, 0.5},
    {"FantasticDress", "FantasticDress", false, 0.5},
    {"ILoveIt", "ILoveIt", false, 0.5},
    {"ILikeIt", "ILikeIt", false, 0.5},
    {"ILikeTheLook", "ILikeTheLook", false, 0.5},
    {"ILoveShape", "ILoveShape", false, 0.5},
    {"LooksVerryGood", "LooksVerryGood", false, 0.5},
    {"Strawberry", "Strawberry", false, 0.5},
    {"Glittery", "Glittery", false, 0.5},
    {"MuchBetter", "MuchBetter", false, 0.5},
    {"Nice", "Nice", false, 0.5},
    {"WoahILoveIt", "WoahILoveIt", false, 0.5},
    {"Wow", "WoahSoNice", false, 0.5},
    {"Auch", "Auch", false, 0.5},
    {"Ouch", "Ouch", false, 0.5},
    {"LetsDressup", "LetsDressup", false, 0.5},
    {"LoveTheHair", "LoveTheHair", false, 0.5},
    {"LoveThisDresss", "LoveThisDresss", false, 0.5},
    {"NailsWeddingDay", "NailsWeddingDay", false, 0.5},
    {"StyleOfTheSeason", "StyleOfTheSeason", false, 0.5},
    {"Music", "Music", true, 0.3},
}};

}  // namespace brindova

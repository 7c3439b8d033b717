/*
 * Holds the sound list as compile-time data, one row per sound, so that adding or retuning a sound
 * means editing a row and not code. The array length is written out by hand and must change with
 * the rows: a row too many does not compile, while a row too few leaves an empty entry with null
 * strings at the end.
 */
#pragma once

#include <array>

namespace brindova {

// Rows use designated initialisers, which must follow the declaration order, so reordering these
// fields breaks every row.
struct SoundEntry {
    // Lookup compares the exact spelling, so "LooksVerryGood" must be asked for just so; a name
    // that does not match plays nothing.
    const char* name;   // what screens play it by
    // Usually equal to the name, but "Wow" plays the file WoahSoNice.
    const char* asset;  // the file in assets/sounds, without ".ogg"
    bool music;         // governed by the music switch rather than the effects switch
    // From 0, silent, to 1, full. Shower has 0, so a pass of it makes no sound until setVolume
    // raises it.
    double volume;
};

// Every sound of the game, in the order the router registers them; "Music" comes last.
inline constexpr std::array<SoundEntry, 31> kSoundTable{{
    {.name = "Sparkle", .asset = "Sparkle", .music = false, .volume = 0.5},
    {.name = "Happy", .asset = "Happy", .music = false, .volume = 0.5},
    {.name = "Click", .asset = "Click", .music = false, .volume = 1},
    {.name = "Shower", .asset = "Shower", .music = true, .volume = 0},
    {.name = "Nails", .asset = "Nails", .music = false, .volume = 0.5},
    {.name = "Dry", .asset = "Dry", .music = false, .volume = 0.5},
    {.name = "MakeupSession", .asset = "MakeupSession", .music = false, .volume = 0.5},
    {.name = "AColour", .asset = "AColour", .music = false, .volume = 0.5},
    {.name = "BColour", .asset = "BColour", .music = false, .volume = 0.5},
    {.name = "BNecklase", .asset = "BNecklase", .music = false, .volume = 0.5},
    {.name = "Fantastic", .asset = "Fantastic", .music = false, .volume = 0.5},
    {.name = "FantasticDress", .asset = "FantasticDress", .music = false, .volume = 0.5},
    {.name = "ILoveIt", .asset = "ILoveIt", .music = false, .volume = 0.5},
    {.name = "ILikeIt", .asset = "ILikeIt", .music = false, .volume = 0.5},
    {.name = "ILikeTheLook", .asset = "ILikeTheLook", .music = false, .volume = 0.5},
    {.name = "ILoveShape", .asset = "ILoveShape", .music = false, .volume = 0.5},
    {.name = "LooksVerryGood", .asset = "LooksVerryGood", .music = false, .volume = 0.5},
    {.name = "Strawberry", .asset = "Strawberry", .music = false, .volume = 0.5},
    {.name = "Glittery", .asset = "Glittery", .music = false, .volume = 0.5},
    {.name = "MuchBetter", .asset = "MuchBetter", .music = false, .volume = 0.5},
    {.name = "Nice", .asset = "Nice", .music = false, .volume = 0.5},
    {.name = "WoahILoveIt", .asset = "WoahILoveIt", .music = false, .volume = 0.5},
    {.name = "Wow", .asset = "WoahSoNice", .music = false, .volume = 0.5},
    {.name = "Auch", .asset = "Auch", .music = false, .volume = 0.5},
    {.name = "Ouch", .asset = "Ouch", .music = false, .volume = 0.5},
    {.name = "LetsDressup", .asset = "LetsDressup", .music = false, .volume = 0.5},
    {.name = "LoveTheHair", .asset = "LoveTheHair", .music = false, .volume = 0.5},
    {.name = "LoveThisDresss", .asset = "LoveThisDresss", .music = false, .volume = 0.5},
    {.name = "NailsWeddingDay", .asset = "NailsWeddingDay", .music = false, .volume = 0.5},
    {.name = "StyleOfTheSeason", .asset = "StyleOfTheSeason", .music = false, .volume = 0.5},
    {.name = "Music", .asset = "Music", .music = true, .volume = 0.3},
}};

}  // namespace brindova

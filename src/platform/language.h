#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brindova {

// The languages the game's words are drawn in, English first, by the codes of po/ and assets/art/words/.
const std::vector<std::string>& gameLanguages();

// The game's language for one preference of the device or the player ("de_AT.UTF-8", "pt-BR", "zh-Hans-CN",
// "fr"): the language and region the game has, else the language alone in whatever region the game has it;
// empty where the game has neither.
std::string matchLanguage(std::string_view wanted);

// The first of `wanted`, in order, that matchLanguage finds; English where none is found.
std::string pickLanguage(const std::vector<std::string>& wanted);

}  // namespace brindova

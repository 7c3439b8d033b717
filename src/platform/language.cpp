#include "platform/language.h"

#include <algorithm>
#include <cctype>

namespace brindova {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The language part of a game language's code: "pt" of "pt_BR".
std::string_view languageOf(std::string_view code) { return code.substr(0, code.find('_')); }

}  // namespace

const std::vector<std::string>& gameLanguages() {
    static const std::vector<std::string> languages = {"en", "es", "pt_BR", "fr", "de",    "it",
                                                       "ru", "tr", "pl",    "ja", "zh_CN", "ar"};
    return languages;
}

std::string matchLanguage(std::string_view wanted) {
    // A locale's encoding and modifier say nothing of its language: "de_AT.UTF-8@euro" is de_AT.
    wanted = wanted.substr(0, wanted.find_first_of(".@"));
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= wanted.size();) {
        const std::size_t end = std::min(wanted.find_first_of("_-", start), wanted.size());
        parts.emplace_back(wanted.substr(start, end - start));
        start = end + 1;
    }
    const std::string language = lower(parts[0]);
    if (language.size() < 2 || language.size() > 3) return {};  // "C", "POSIX", nothing
    // The region is the first part of two letters after the language; a script ("Hans") is passed over.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].size() != 2) continue;
        std::string region = parts[i];
        std::transform(region.begin(), region.end(), region.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        const std::string code = language + "_" + region;
        for (const auto& l : gameLanguages())
            if (l == code) return l;
        break;
    }
    for (const auto& l : gameLanguages())
        if (languageOf(l) == language) return l;
    return {};
}

std::string pickLanguage(const std::vector<std::string>& wanted) {
    for (const auto& w : wanted) {
        std::string found = matchLanguage(w);
        if (!found.empty()) return found;
    }
    return gameLanguages().front();
}

}  // namespace brindova

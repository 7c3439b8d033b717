#pragma once

#include <string>
#include <string_view>

namespace brindova {

// The number in the second field of an instance name split at underscores: the step of a care spot or
// tool (`alpha_1_3`, `over_2`), the number of a polish item (`color_0`, `nail_4`); -1 where there is none.
inline int secondField(std::string_view name) {
    const auto first = name.find('_');
    if (first == std::string_view::npos) return -1;
    const std::string_view rest = name.substr(first + 1);
    const std::string_view field = rest.substr(0, rest.find('_'));
    if (field.empty() || field.find_first_not_of("0123456789") != std::string_view::npos || field.size() > 6) return -1;
    return std::stoi(std::string(field));
}

inline bool nameHas(const std::string& name, std::string_view word) { return name.find(word) != std::string::npos; }

}  // namespace brindova

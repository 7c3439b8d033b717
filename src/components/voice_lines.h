#pragma once

#include <string>
#include <utility>
#include <vector>

#include "audio/sounds_player.h"

namespace brindova {

// A category's voice line speaks on its first pick of a visit only; the flag is set even while sound
// is off, so turning sound on later does not bring back a line already due. A category with an empty
// line says nothing.
class VoiceLines {
public:
    explicit VoiceLines(std::vector<std::string> lines) : lines_(std::move(lines)), said_(lines_.size(), false) {}

    // Category k, from 1.
    void sayFirst(int k) {
        const auto i = static_cast<std::size_t>(k - 1);
        if (i >= lines_.size() || said_[i] || lines_[i].empty()) return;
        said_[i] = true;
        SoundsPlayer::singleton().play(lines_[i]);
    }

private:
    std::vector<std::string> lines_;
    std::vector<bool> said_;
};

}  // namespace brindova

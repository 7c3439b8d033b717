#pragma once

#include <optional>

#include "components/category_strip.h"
#include "components/dressing_room.h"
#include "components/finish_sequence.h"
#include "components/level_host.h"
#include "platform/clip.h"

namespace brindova {

// What every level screen has: its ending, on most a paged row of categories, and on the dressing
// screens the item panels those categories open. A level sets each up at the point of its building
// where its rules say, so the sounds come in the level's own order.
// The router that shows the level is its host.
class LevelScreen : public Clip {
public:
    LevelScreen(const ClipInit& init, LevelHost& host) : Clip(init), host_(host) {}

    [[nodiscard]] CategoryStrip* strip() { return strip_ ? &*strip_ : nullptr; }
    [[nodiscard]] FinishSequence& finish() { return *finish_; }
    [[nodiscard]] DressingRoom* room() { return room_ ? &*room_ : nullptr; }

protected:
    void setUpStrip(const CategoryStripSettings& settings) { strip_.emplace(*this, settings); }
    void setUpFinish(const FinishSettings& settings) { finish_.emplace(*this, host_, settings); }
    // After the ending, whose sparkles the picks show.
    template <class Screen, std::size_t N>
    void setUpRoom(const std::array<DressingCategory<Screen>, N>& table, const DressingRoomSettings& settings) {
        room_.emplace(static_cast<Screen&>(*this), table, settings, finish());
    }

private:
    LevelHost& host_;
    std::optional<CategoryStrip> strip_;
    std::optional<FinishSequence> finish_;
    std::optional<DressingRoom> room_;
};

}  // namespace brindova

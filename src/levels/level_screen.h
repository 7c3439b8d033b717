#pragma once

#include <optional>

#include "components/category_strip.h"
#include "components/finish_sequence.h"
#include "components/level_host.h"
#include "platform/clip.h"

namespace brindova {

// What every level screen has: its ending and, on most, a paged row of categories. A level sets each
// up at the point of its building where its rules say, so the sounds come in the level's own order.
// The router that shows the level is its host.
class LevelScreen : public Clip {
public:
    LevelScreen(const ClipInit& init, LevelHost& host) : Clip(init), host_(host) {}

    [[nodiscard]] CategoryStrip* strip() { return strip_ ? &*strip_ : nullptr; }
    [[nodiscard]] FinishSequence& finish() { return *finish_; }

protected:
    void setUpStrip(const CategoryStripSettings& settings) { strip_.emplace(*this, settings); }
    void setUpFinish(const FinishSettings& settings) { finish_.emplace(*this, host_, settings); }
    [[nodiscard]] LevelHost& host() { return host_; }

private:
    LevelHost& host_;
    std::optional<CategoryStrip> strip_;
    std::optional<FinishSequence> finish_;
};

}  // namespace brindova

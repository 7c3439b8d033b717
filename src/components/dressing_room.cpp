/*
 * Connects the table of categories to the panel switch, the voice lines and the finish effects. A
 * tap on a category button opens its panel and wires that panel's items if this is the first time;
 * a tap on an item runs the screen's pick, then the sparkles, then the voice line.
 */
#include "components/dressing_room.h"

namespace brindova {
namespace {

// Keeps row order, so entry k of the result belongs to category k + 1.
template <class Row>
std::vector<std::string> column(const std::vector<Row>& rows, std::string Row::*field) {
    std::vector<std::string> out;
    for (const Row& row : rows) out.push_back(row.*field);
    return out;
}

}  // namespace

FinishSettings dressingRoomFinish(std::string replayLabel) {
    return {.photo = true,
            .congrats = {"Fantastic", "Happy"},
            .replayLabel = std::move(replayLabel),
            .sparkleShift = true,
            .homeButton = "mcBackMeniu",
            .homeOnTap = false};
}

// rows_ is declared before panels_ and voices_, so it is already filled when column reads it for
// them.
DressingRoom::DressingRoom(Clip& screen, std::vector<Row> rows, const DressingRoomSettings& settings,
                           FinishSequence& finish)
    : screen_(screen), finish_(finish), rows_(std::move(rows)),
      panels_(screen, column(rows_, &Row::panel), settings.home, settings.panels, finish),
      voices_(column(rows_, &Row::voiceLine)) {
    if (settings.homeStartsOpen) {
        panels_.moveOut(settings.home);
        panels_.CurrentCat = settings.home;
        // The home panel is open without a tap on its button, so its items are wired here.
        for (std::size_t k = 0; k < rows_.size(); ++k)
            if (rows_[k].panel == settings.home) wireItems(k);
    } else {
        panels_.moveOut();
    }
    Clip& buttons = screen.need("buttons");
    for (std::size_t k = 0; k < rows_.size(); ++k)
        buttons.need("cat_" + std::to_string(k + 1)).on(PointerKind::Tap, screen, [this, k](PointerEvent&) { open(k); });
}

void DressingRoom::open(std::size_t k) {
    // The photo test inside counts the categories opened before this tap.
    panels_.open(static_cast<int>(k + 1), rows_[k].panel);
    wireItems(k);
}

void DressingRoom::wireItems(std::size_t k) {
    Row& row = rows_[k];
    if (row.itemsWired) return;
    // Without this flag, each reopening would add another handler and one tap would pick several
    // times.
    row.itemsWired = true;
    Clip& holder = panels_.panel(row.panel).need("holder");
    for (int i = 1; i <= row.items; ++i)
        holder.need("item_" + std::to_string(i)).on(PointerKind::Tap, screen_, [this, k, i](PointerEvent&) { pick(k, i); });
}

void DressingRoom::pick(std::size_t k, int item) {
    const Row& row = rows_[k];
    row.pick(item);
    // Its position is read after the pick has run, so any move the pick made is included.
    const Clip& at = screen_.need(row.sparkleAt);
    finish_.endStepAnimation(at.x(), at.y());
    voices_.sayFirst(static_cast<int>(k + 1));
}

}  // namespace brindova

#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "components/finish_sequence.h"
#include "components/panel_switch.h"
#include "components/voice_lines.h"
#include "platform/clip.h"

namespace brindova {

// One category of a dressing screen, the row behind its button cat_k: the item panel it opens, how
// many items the panel holds, what picking item N does, the clip a pick sparkles at, and the line said
// on the category's first pick of a visit (none where the screen says nothing).
template <class Screen>
struct DressingCategory {
    const char* panel;
    int items;
    void (Screen::*pick)(int item);
    const char* sparkleAt;
    const char* voiceLine = nullptr;
};

struct DressingRoomSettings {
    const char* home;     // the panel whose place in the artwork is where every panel opens
    bool homeStartsOpen;  // it stands open from the start, its items live, its category not yet counted
    PanelSwitchSettings panels;
};

// Every dressing screen ends alike: the photo, "Fantastic" then "Happy", sparkles beside the point
// asked, and its own home button answering a touch down; only the frame a replay goes back to differs.
FinishSettings dressingRoomFinish(std::string replayLabel);

// What the makeup, bride and groom screens share: the buttons cat_1 .. cat_N in `buttons` each open
// their category's item panel, and a tap on item N of a panel picks it, then sparkles at the category's
// clip and, the first time, says its line. The screen keeps only its table and its picks.
class DressingRoom {
public:
    template <class Screen, std::size_t N>
    DressingRoom(Screen& screen, const std::array<DressingCategory<Screen>, N>& table,
                 const DressingRoomSettings& settings, FinishSequence& finish)
        : DressingRoom(screen, rowsOf(screen, table), settings, finish) {}
    // Its buttons hold on to it.
    DressingRoom(const DressingRoom&) = delete;
    DressingRoom& operator=(const DressingRoom&) = delete;

    [[nodiscard]] PanelSwitch& panels() { return panels_; }

private:
    struct Row {
        std::string panel;
        int items;
        std::function<void(int)> pick;
        std::string sparkleAt;
        std::string voiceLine;
        bool itemsWired = false;
    };

    template <class Screen, std::size_t N>
    static std::vector<Row> rowsOf(Screen& screen, const std::array<DressingCategory<Screen>, N>& table) {
        std::vector<Row> rows;
        for (const DressingCategory<Screen>& c : table)
            rows.push_back(Row{.panel = c.panel,
                               .items = c.items,
                               .pick = [&screen, pick = c.pick](int item) { (screen.*pick)(item); },
                               .sparkleAt = c.sparkleAt,
                               .voiceLine = c.voiceLine ? c.voiceLine : ""});
        return rows;
    }

    DressingRoom(Clip& screen, std::vector<Row> rows, const DressingRoomSettings& settings, FinishSequence& finish);

    // The rows count from 0: row k is the button cat_(k + 1).
    void open(std::size_t k);
    // A panel's items answer from its first opening on.
    void wireItems(std::size_t k);
    void pick(std::size_t k, int item);

    Clip& screen_;
    FinishSequence& finish_;
    std::vector<Row> rows_;
    PanelSwitch panels_;
    VoiceLines voices_;
};

}  // namespace brindova

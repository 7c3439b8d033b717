/*
 * Holds back an address that would leave the game until a challenge is answered. LinkGate::open
 * filters the address, then either opens it at once or hands ParentalGate a callback that will.
 * That stored callback is also the gate's state: while it is set a challenge is up, and dismiss()
 * clears it, whether the answer was right, wrong or closed.
 */
#include "app/parental_gate.h"

#include <numeric>
#include <utility>

#include "audio/sounds_player.h"
#include "platform/services.h"
#include "platform/stage.h"

namespace brindova {

namespace {
// A number already tapped stays readable but steps back, so the grown-up sees how far they are.
constexpr double kAnsweredAlpha = 0.35;

std::string wordPath(int i) { return "word_" + std::to_string(i + 1); }
std::string digitPath(int digit) { return "digit_" + std::to_string(digit); }
}  // namespace

ParentalGate::ParentalGate(const ClipInit& init) : Clip(init) {
    stop();
    for (int i = 0; i < kAsked; ++i) {
        Clip& word = need(wordPath(i));
        // ask() shows a number by going to the frame of the same number, so each word clip needs
        // frames 1 to 9.
        if (word.totalFrames() < kKeys) throw ArtError(word.describe() + ": needs a frame for each number to " + std::to_string(kKeys));
    }
    for (int digit = 1; digit <= kKeys; ++digit) need(digitPath(digit)).on(PointerKind::Tap, this, &ParentalGate::onDigit);
    need("close").on(PointerKind::Tap, this, &ParentalGate::onClose);
    hide();
}

void ParentalGate::ask(std::function<void()> passed) {
    // Three different numbers: the first three of the nine, shuffled by the gate's own random source
    // (mt19937 gives the same numbers for a seed on every platform).
    std::array<int, kKeys> keys{};
    std::iota(keys.begin(), keys.end(), 1);
    for (int i = 0; i < kAsked; ++i) {
        const auto left = static_cast<std::uint32_t>(kKeys - i);
        // Swaps a key not yet drawn into place i, so no number repeats. With i = 0 and a draw of
        // 16, 16 % 9 = 7: keys[0] takes the 8 from keys[7], and the next round picks among places
        // 1 to 8.
        std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(i) + random_() % left]);
        question_[static_cast<std::size_t>(i)] = keys[static_cast<std::size_t>(i)];
        Clip& word = need(wordPath(i));
        word.gotoAndStop(question_[static_cast<std::size_t>(i)]);
        // An earlier challenge may have left this word dimmed.
        word.setAlpha(1);
    }
    answered_ = 0;
    passed_ = std::move(passed);
    if (parent() != nullptr) parent()->bringToFront(*this);
    show();
}

std::vector<std::string> ParentalGate::answer() const {
    std::vector<std::string> out;
    if (!asking()) return out;
    // Starts at answered_, so keys already tapped are left out.
    for (int i = answered_; i < kAsked; ++i) out.push_back(digitPath(question_[static_cast<std::size_t>(i)]));
    return out;
}

void ParentalGate::onDigit(PointerEvent& event) {
    SoundsPlayer::singleton().play("Click");
    if (!asking()) return;
    if (event.current->nameNumber() != question_[static_cast<std::size_t>(answered_)]) {
        dismiss();
        return;
    }
    need(wordPath(answered_)).setAlpha(kAnsweredAlpha);
    if (++answered_ < kAsked) return;
    // Taken out first because dismiss() clears passed_; by the time it runs, the gate is hidden
    // and can ask again.
    auto passed = std::move(passed_);
    dismiss();
    passed();
}

void ParentalGate::onClose() {
    SoundsPlayer::singleton().play("Click");
    dismiss();
}

void ParentalGate::dismiss() {
    passed_ = nullptr;
    answered_ = 0;
    hide();
}

LinkGate::LinkGate(Clip& over, bool gated, std::optional<std::uint32_t> seed)
    : over_(over), gated_(gated), seed_(seed) {}

void LinkGate::open(const std::string& url) {
    Links& links = over_.stage().services().links;
    // An address the filter turns down ends here, before any challenge is shown.
    if (!links.trusted(url)) return;
    if (!gated_) {
        links.open(url);
        return;
    }
    if (gate_ == nullptr) {
        auto made = over_.stage().build("ParentalGate");
        auto* gate = dynamic_cast<ParentalGate*>(made.get());
        if (gate == nullptr) throw ArtError("symbol ParentalGate: not bound to the class ParentalGate");
        gate->setName(kInstance);
        // Seeded once, when built: later challenges carry on the same random sequence instead of
        // repeating the first numbers.
        gate->seed(seed_ ? *seed_ : std::random_device{}());
        over_.addChild(std::move(made));
        gate_ = gate;
    }
    if (gate_->asking()) return;
    // The url is captured by copy, as the answer comes long after this call has returned.
    gate_->ask([&links, url] { links.open(url); });
}

}  // namespace brindova

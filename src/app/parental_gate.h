#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/events.h"

namespace brindova {

// The challenge that stands before an address leaving the game: three numbers written in words, to be
// tapped in order on a keypad of nine. A child who cannot read the words passes one time in 504; a
// grown-up passes in seconds. A wrong number or the close button dismisses it, and nothing opens.
class ParentalGate : public Clip {
public:
    explicit ParentalGate(const ClipInit& init);

    static constexpr int kAsked = 3;  // numbers to tap, all different
    static constexpr int kKeys = 9;   // digit_1 .. digit_9

    // Shows a new challenge over everything; `passed` runs once it is answered right, and never otherwise.
    void ask(std::function<void()> passed);
    [[nodiscard]] bool asking() const { return static_cast<bool>(passed_); }
    // The same seed asks the same numbers.
    void seed(std::uint32_t value) { random_.seed(value); }
    // The numbers now asked, in order.
    [[nodiscard]] const std::array<int, kAsked>& question() const { return question_; }
    // The keys that answer the challenge now shown, as paths from this gate ("digit_7"); empty when not asking.
    [[nodiscard]] std::vector<std::string> answer() const;

private:
    void onDigit(PointerEvent& event);
    void onClose();
    void dismiss();

    std::mt19937 random_;
    std::array<int, kAsked> question_{};
    int answered_ = 0;
    std::function<void()> passed_;
};

// The one way out of the game: every address a screen, a popup or a promotion opens goes through the
// router's LinkGate. With the parental gate off an address opens at once, as it always has; with it on,
// the address waits behind a ParentalGate, built over `over` the first time it is needed.
class LinkGate {
public:
    LinkGate(Clip& over, bool gated, std::optional<std::uint32_t> seed);

    // Opens an address in the browser or the store (only those the links filter trusts). While a challenge
    // is up, other addresses are ignored: the one a child reached first is the one a grown-up is asked about.
    void open(const std::string& url);
    // The challenge, or nullptr while none was ever asked.
    [[nodiscard]] ParentalGate* gate() const { return gate_; }

    static constexpr const char* kInstance = "gate";

private:
    Clip& over_;
    bool gated_;
    std::optional<std::uint32_t> seed_;
    ParentalGate* gate_ = nullptr;  // a child of over_, which owns it for as long as this lives
};

}  // namespace brindova

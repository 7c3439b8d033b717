#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/canvas.h"
#include "platform/geometry.h"

namespace brindova {

class Clip;

// What identifies a binding, so that binding the same handler twice has no effect: the object and the
// member function. A lambda has no identity of its own and gets a fresh key each time.
struct HandlerKey {
    const void* object = nullptr;
    std::array<unsigned char, 16> method{};
    std::uint64_t serial = 0;

    template <class T, class F>
    static HandlerKey of(const T* obj, F T::*fn) {
        static_assert(sizeof(fn) <= 16, "member function pointers are expected to fit in 16 bytes");
        HandlerKey k;
        k.object = obj;
        std::memcpy(k.method.data(), &fn, sizeof(fn));
        return k;
    }
    static HandlerKey unique();
    bool operator==(const HandlerKey& o) const { return object == o.object && method == o.method && serial == o.serial; }
};

enum class PointerKind { Press, Release, Tap, Move, Over, Swipe };

struct PointerEvent {
    PointerKind kind = PointerKind::Press;
    Point screen;              // screen pixels
    CanvasFit fit;             // where the canvas lies on the screen
    Clip* target = nullptr;    // the clip the event began at
    Clip* current = nullptr;   // the clip whose handler is running
    int swipeX = 0;            // -1, 0 or +1 (Swipe only)
    int swipeY = 0;
    bool stopped = false;

    [[nodiscard]] Point canvas() const { return fit.toCanvas(screen); }
    // The pointer in `clip`'s own coordinates.
    [[nodiscard]] Point local(const Clip& clip) const;
    void stopPropagation() { stopped = true; }
};

// The key codes a scripted run presses, with the values SDL gives those keys.
constexpr int kKeySpace = ' ';
constexpr int kKeyBack = 270 | (1 << 30);

struct KeyEvent {
    int code = 0;
    bool back = false;  // the system back key (Escape on a desktop)
    bool defaultPrevented = false;
    void preventDefault() { defaultPrevented = true; }
};

// A clip's liveness, watched by everything that belongs to it: it expires when the clip is removed.
using Life = std::weak_ptr<const char>;

}  // namespace brindova

#pragma once

#include <type_traits>

#include "platform/clip.h"

namespace brindova {

// Who a handler belongs to: a clip, whose life it watches, or nobody (it lasts as long as what holds it).
struct Owner {
    Life life;
    bool hasOwner = false;
    [[nodiscard]] bool gone() const { return hasOwner && life.expired(); }
};

template <class T>
Owner ownerOf(T* obj) {
    if constexpr (std::is_base_of_v<Clip, T>) return {static_cast<const Clip*>(obj)->life(), true};
    else return {};
}
inline Owner ownerOf(const Clip* owner) { return owner ? Owner{owner->life(), true} : Owner{}; }

}  // namespace brindova

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/handlers.h"

namespace brindova {
namespace {

using Taps = HandlerList<void(int)>;

// A handler that lets go of the last hold on its own list, as a screen's handler would if it dropped
// the clip that carries the list: the handler finishes with what it captured, the handlers after it
// stay silent, and the call touches nothing of the list once it is gone. Run under the sanitizer build,
// a touch of the freed list fails here.
TEST(Handlers, AHandlerThatDestroysItsOwnListEndsTheCallSafely) {
    enum class Way { Flat, Nested, WhileHeld };
    for (const Way way : {Way::Flat, Way::Nested, Way::WhileHeld}) {
        SCOPED_TRACE(static_cast<int>(way));
        auto list = std::make_unique<Taps>();
        const auto holder = std::make_shared<const char>();
        std::vector<std::string> got;
        list->add(HandlerKey::unique(), Owner{}, [&, word = std::string("first")](int depth) {
            got.push_back(word);
            if (way == Way::Nested && depth == 0) list->callAll(1);
        });
        list->add(HandlerKey::unique(), Owner{}, [&, word = std::string("destroyer")](int depth) {
            if (way == Way::Nested && depth == 0) return;
            list.reset();
            got.push_back(word);  // its own captures outlive the list it was held in
        });
        list->add(HandlerKey::unique(), Owner{}, [&](int) { got.push_back("after"); });
        if (way == Way::WhileHeld)
            list->callWhile(holder, Untagged{}, 0);
        else
            list->callAll(0);
        EXPECT_EQ(list, nullptr);
        const std::vector<std::string> want = way == Way::Nested
                                                  ? std::vector<std::string>{"first", "first", "destroyer"}
                                                  : std::vector<std::string>{"first", "destroyer"};
        EXPECT_EQ(got, want);
    }
}

}  // namespace
}  // namespace brindova

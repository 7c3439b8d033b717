#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstddef>
#include <string>

#include "platform/desktop/opened_library.h"

namespace brindova::testing {
namespace {

using Length = std::size_t (*)(const char*);

// libcurl and librsvg are opened by the same loader: what fails is named with the library, and what is
// found is typed and callable.
TEST(OpenedLibrary, FindsEverySymbolOrNamesTheLibraryAndWhatFailed) {
    struct Case {
        const char* soname;
        SymbolLookup lookup;
        const char* second;  // a symbol looked for after strlen
        std::string error;
    };
    const Case cases[] = {
        {"libc.so.6", SymbolLookup::Library, "strnlen", ""},
        {"libc.so.6", SymbolLookup::Process, "strnlen", ""},
        {"libc.so.6", SymbolLookup::Library, "brindova_no_such_function", "libc.so.6 lacks brindova_no_such_function"},
        {"libbrindova-absent.so.1", SymbolLookup::Library, "strnlen", "libbrindova-absent.so.1 cannot be opened: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname + std::string(" ") + c.second);
        Length length = nullptr;
        void* second = nullptr;
        const OpenedLibrary opened = openLibrary(c.soname, RTLD_LOCAL, c.lookup, {{"strlen", length}, {c.second, second}});
        const std::string& error = opened.error;
        EXPECT_EQ(opened.handle == nullptr, c.error.find("cannot be opened") != std::string::npos);
        if (c.error.empty()) {
            EXPECT_EQ(error, "");
            ASSERT_NE(length, nullptr);
            EXPECT_EQ(length("bride"), 5U);
            EXPECT_NE(second, nullptr);
        } else {
            EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
        }
    }
}

// The functions are filled in once for the process, however often they are asked for; a library that
// failed stays failed, with no second try.
TEST(OpenedLibrary, IsLoadedOnceAndAFailureStays) {
    struct Found {
        Length length = nullptr;
    };
    struct Missing {
        Length length = nullptr;
    };
    int tries = 0;
    const auto found = [&] {
        return loadedOnce<Found>("nothing", [&](Found& f) {
            ++tries;
            return openLibrary("libc.so.6", RTLD_LOCAL, SymbolLookup::Library, {{"strlen", f.length}}).error;
        });
    };
    ASSERT_NE(found(), nullptr);
    EXPECT_EQ(found(), found());
    EXPECT_EQ(found()->length("groom"), 5U);
    const auto missing = [&] {
        return loadedOnce<Missing>("nothing", [&](Missing& m) {
            ++tries;
            return openLibrary("libc.so.6", RTLD_LOCAL, SymbolLookup::Library, {{"brindova_no_such_function", m.length}}).error;
        });
    };
    EXPECT_EQ(missing(), nullptr);
    EXPECT_EQ(missing(), nullptr);
    EXPECT_EQ(tries, 2);
}

}  // namespace
}  // namespace brindova::testing

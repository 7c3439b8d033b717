#pragma once

#include <initializer_list>
#include <optional>
#include <string>

namespace brindova {

// One symbol that the game needs from a library it opens itself: its name and the typed pointer it
// goes into.
struct LibrarySymbol {
    template <typename T>
    LibrarySymbol(const char* symbolName, T& slot)
        : name(symbolName),
          target(&slot),
          assign([](void* to, void* address) { *static_cast<T*>(to) = reinterpret_cast<T>(address); }) {}
    const char* name;
    void* target;
    void (*assign)(void* to, void* address);
};

// Where the symbols are looked for: in the library alone, or in the whole process as a call to a linked
// library would find them (a library preloaded ahead of it then still sees the calls).
enum class SymbolLookup { Library, Process };

// A library opened by openLibrary: its handle (null where it could not be opened) and what failed,
// naming the library: why it could not be opened, or the first symbol it lacks; empty when all were found.
struct OpenedLibrary {
    void* handle = nullptr;
    std::string error;
};

// Opens `soname` with dlopen (RTLD_NOW and `scope`) and fills in every one of `symbols`. The library stays
// open for the rest of the process, whatever it lacks: its threads and handlers may still run.
OpenedLibrary openLibrary(const char* soname, int scope, SymbolLookup lookup, std::initializer_list<LibrarySymbol> symbols);

// Says once, on the standard error, which library failed and what the game goes without.
void sayLibraryFailed(const std::string& error, const char* without);

// The process's one `Functions`, filled in by `fill` at the first call from any thread; null where `fill`
// gives back an error (what openLibrary gave), which is said with `without`. Call it from one place for
// each `Functions` (its get()): each call's lambda is a type of its own, and so is its static here.
template <class Functions, class Fill>
const Functions* loadedOnce(const char* without, Fill fill) {
    static const std::optional<Functions> loaded = [&]() -> std::optional<Functions> {
        Functions functions{};
        const std::string error = fill(functions);
        if (error.empty()) return functions;
        sayLibraryFailed(error, without);
        return std::nullopt;
    }();
    return loaded ? &*loaded : nullptr;
}

}  // namespace brindova

#pragma once

#include <initializer_list>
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

}  // namespace brindova

#include "platform/desktop/opened_library.h"

#include <dlfcn.h>

namespace brindova {

std::string openLibrary(const char* soname, int scope, SymbolLookup lookup, std::initializer_list<LibrarySymbol> symbols) {
    void* library = dlopen(soname, RTLD_NOW | scope);
    if (library == nullptr) {
        const char* why = dlerror();
        return std::string(soname) + " cannot be opened: " + (why != nullptr ? why : "no reason given");
    }
    void* from = lookup == SymbolLookup::Process ? RTLD_DEFAULT : library;
    for (const LibrarySymbol& symbol : symbols) {
        void* address = dlsym(from, symbol.name);
        if (address == nullptr) return std::string(soname) + " lacks " + symbol.name;
        symbol.assign(symbol.target, address);
    }
    return {};
}

}  // namespace brindova

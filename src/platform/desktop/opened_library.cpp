/*
 * Opens a shared library at run time and stores the address of each requested symbol in the
 * caller's typed pointer, reporting failure as text.
 */
#include "platform/desktop/opened_library.h"

#include <dlfcn.h>

#include <iostream>

namespace brindova {

OpenedLibrary openLibrary(const char* soname, int scope, SymbolLookup lookup, std::initializer_list<LibrarySymbol> symbols) {
    OpenedLibrary opened{dlopen(soname, RTLD_NOW | scope), {}};
    if (opened.handle == nullptr) {
        const char* why = dlerror();
        opened.error = std::string(soname) + " cannot be opened: " + (why != nullptr ? why : "no reason given");
        return opened;
    }
    void* from = lookup == SymbolLookup::Process ? RTLD_DEFAULT : opened.handle;
    for (const LibrarySymbol& symbol : symbols) {
        void* address = dlsym(from, symbol.name);
        if (address == nullptr) {
            opened.error = std::string(soname) + " lacks " + symbol.name;
            // The handle is set here too and earlier pointers are already filled in, so success
            // shows only in an empty error.
            return opened;
        }
        symbol.assign(symbol.target, address);
    }
    return opened;
}

void sayLibraryFailed(const std::string& error, const char* without) {
    std::cerr << "brindova: " << error << ": " << without << "\n";
}

}  // namespace brindova

// The symbol library is the game's own artwork, but a damaged or hand-edited file must stop the game
// with an ArtError naming it, never crash it or hang it. Each input is one library file, read with a
// picture "a.svg" in the art folder and the classes "Main" and "Screen" known.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clip.h"
#include "platform/library.h"

namespace {

namespace fs = std::filesystem;

// One folder for the whole run, removed at the end.
struct Folder {
    Folder() {
        std::string pattern = fs::temp_directory_path().string() + "/brindova-fuzz-library-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("library fuzzer: mkdtemp");
            std::abort();
        }
        path = pattern;
        fs::create_directories(path / "library");
        fs::create_directories(path / "art");
        std::ofstream(path / "art/a.svg") << "<svg xmlns='http://www.w3.org/2000/svg'/>";
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

const fs::path& folder() {
    static const Folder folder;
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(folder() / "library/fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) std::abort();
    }
    brindova::ClassRegistry classes;
    classes.add<brindova::Clip>("Main");
    classes.add<brindova::Clip>("Screen");
    try {
        (void)brindova::Library::load((folder() / "library").string(), (folder() / "art").string(), classes);
    } catch (const brindova::ArtError&) {
    }
    return 0;
}

// A record on disk may be damaged in any way. Whatever it holds reads as a record or as nothing, and a
// record that reads back is written out again and reads back the same.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/desktop/storage.h"

namespace {

// One folder for the whole run, removed at the end.
struct Folder {
    Folder() {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/brindova-fuzz-record-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("record fuzzer: mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

const std::string& folder() {
    static const Folder folder;
    return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brindova::FileStorage storage(folder(), nullptr);
    const std::string path = storage.pathOf("unlockedArray");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) std::abort();
    }
    const brindova::Record record = storage.read("unlockedArray");
    if (record.empty()) return 0;
    if (!storage.flush("unlockedArray", record)) std::abort();
    if (storage.read("unlockedArray") != record) std::abort();
    return 0;
}

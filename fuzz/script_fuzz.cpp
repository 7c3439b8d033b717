// A script is read from a file someone wrote: any text reads as steps or stops with a ScriptError.
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        (void)brindova::parseScript(in, "fuzz.txt");
    } catch (const brindova::ScriptError&) {
    }
    return 0;
}

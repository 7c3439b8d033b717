#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/web/web.h"

EM_JS(char*, br_storage_read, (const char* name), {
    const text = Module.br.storageRead(UTF8ToString(name));
    if (text === null) return 0;
    const n = lengthBytesUTF8(text) + 1;
    const p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
EM_JS(int, br_storage_write, (const char* name, const char* text), {
    return Module.br.storageWrite(UTF8ToString(name), UTF8ToString(text)) ? 1 : 0;
});

namespace brindova {

namespace {

constexpr const char* kHeader = "brindova record 1";
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

bool plainWord(const std::string& s) {
    return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-';
    });
}

}  // namespace

Record WebStorage::read(const std::string& name) {
    if (!plainWord(name)) return {};
    char* raw = br_storage_read(name.c_str());
    if (raw == nullptr) return {};
    const std::string text(raw);
    std::free(raw);
    if (text.size() > kMaxRecordBytes) return {};
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return {};
    Record record;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key, rest;
        double value = 0;
        if (!(fields >> key >> value) || (fields >> rest) || !plainWord(key) || !std::isfinite(value)) return {};
        record[key] = value;
    }
    return record;
}

bool WebStorage::flush(const std::string& name, const Record& record) {
    if (!plainWord(name) || !std::all_of(record.begin(), record.end(), [](const auto& kv) {
            return plainWord(kv.first) && std::isfinite(kv.second);
        }))
        return false;
    std::string text = std::string(kHeader) + '\n';
    char number[32];
    for (const auto& [key, value] : record) {
        const auto [end, ec] = std::to_chars(number, number + sizeof number, value);
        if (ec != std::errc()) return false;
        text.append(key).append(1, ' ').append(number, end).append(1, '\n');
    }
    if (text.size() > kMaxRecordBytes) return false;
    // One setItem: the browser keeps the old value or the new one, never half of either.
    if (br_storage_write(name.c_str(), text.c_str()) == 0) return false;
    if (log_ != nullptr) {
        for (const auto& [key, value] : record) {
            std::ostringstream event;
            event << name << ' ' << key << ' ' << value;
            log_->add("record", event.str());
        }
    }
    return true;
}

}  // namespace brindova

/*
 * Turns a record into text and back, so that it can be saved and read again. The writer and the
 * reader apply the same limits to keys, values and total size, and either gives up the whole
 * record at the first bad entry.
 */
#include "platform/record_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace brindova {
namespace {

constexpr const char* kHeader = "brindova record 1";

}  // namespace

bool isRecordWord(const std::string& s) {
    return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-';
    });
}

std::optional<std::string> recordText(const Record& record) {
    std::string out = std::string(kHeader) + '\n';
    char number[32];
    for (const auto& [key, value] : record) {
        if (!isRecordWord(key) || !std::isfinite(value)) return std::nullopt;
        const auto [end, ec] = std::to_chars(number, number + sizeof number, value);
        if (ec != std::errc()) return std::nullopt;
        out.append(key).append(1, ' ').append(number, end).append(1, '\n');
    }
    // The reader takes nothing larger: such a record would be lost at the next start.
    if (out.size() > kMaxRecordBytes) return std::nullopt;
    return out;
}

Record readRecordText(const std::string& text) {
    if (text.size() > kMaxRecordBytes) return {};
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return {};
    Record record;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key, rest;
        double value = 0;
        // The read of rest has to fail: a third word makes the line bad, and so does an empty
        // line. One bad line empties the result, so a half-read record is never returned.
        if (!(fields >> key >> value) || (fields >> rest) || !isRecordWord(key) || !std::isfinite(value)) return {};
        // Of two lines with the same key the later one wins.
        record[key] = value;
    }
    return record;
}

void logRecord(EventLog* log, const std::string& name, const Record& record) {
    if (log == nullptr) return;
    for (const auto& [key, value] : record) {
        std::ostringstream event;
        event << name << ' ' << key << ' ' << value;
        log->add("record", event.str());
    }
}

}  // namespace brindova

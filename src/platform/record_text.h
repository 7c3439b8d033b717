#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/script/event_log.h"
#include "platform/services.h"

namespace brindova {

// A saved record as text, the same on every backend: a header line, then "key value" a line, each number
// in the fewest digits that read back as the same number.

// Larger texts are not records of this game; the writer never makes one.
inline constexpr std::size_t kMaxRecordBytes = 64 * 1024;

// A record's name or key: letters, digits, '_' and '-', at most 64.
bool isRecordWord(const std::string& s);
// The record's text; nothing where a key or a value cannot be written or the text would be too large.
std::optional<std::string> recordText(const Record& record);
// The record a text holds; empty where the text is damaged or too large.
Record readRecordText(const std::string& text);
// A "record NAME KEY VALUE" event for each value written.
void logRecord(EventLog* log, const std::string& name, const Record& record);

}  // namespace brindova

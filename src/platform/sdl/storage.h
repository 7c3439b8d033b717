#pragma once

#include <string>

#include "platform/event_log.h"
#include "platform/services.h"

namespace brindova {

// Records as small text files, one a record, in `dir` (made on the first flush):
//
//     brindova record 1
//     score 3
//     shown 1
//
// A flush writes a temporary file beside the record and renames it over the old one, so a crash leaves
// either the old record or the new one whole. A file that is damaged in any way reads as empty.
class FileStorage : public Storage {
public:
    // `log` (may be null) gets a "record NAME KEY VALUE" event for each value flushed.
    FileStorage(std::string dir, EventLog* log);
    Record read(const std::string& name) override;
    bool flush(const std::string& name, const Record& record) override;

    // Where a record lives; empty for a name that is not a plain word.
    [[nodiscard]] std::string pathOf(const std::string& name) const;

private:
    std::string dir_;
    EventLog* log_;
};

}  // namespace brindova

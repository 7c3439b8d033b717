#pragma once

#include <string>

#include "platform/script/event_log.h"
#include "platform/services.h"

namespace brindova {

// Records as small text files, one a record, in `dir` (made on the first flush):
//
//     brindova record 1
//     score 3
//     shown 1
//
// A flush writes a new temporary file beside the record (made afresh under a name of its own, never
// through a link found in the folder), syncs it and renames it over the old one, so a crash leaves
// either the old record or the new one whole. A file that is damaged in any way reads as empty, and so
// does one over 64 KiB, which is why a record that would come out larger is not written at all.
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

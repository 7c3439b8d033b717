#pragma once

#include <string>

#include "platform/script/event_log.h"
#include "platform/services.h"

namespace brindova {

// Writes a PNG file as premultiplied pixels come (cairo's own format) at `path`, which must not exist
// yet: an earlier file is never overwritten. The file appears whole or not at all. False where it cannot.
bool writeNewPng(const Picture& picture, const std::string& path);

// The photos of the finished levels, as PNG files brindova-1.png, brindova-2.png ... in `dir` (made on the
// first photo). Each is written beside its place and put there whole under the next free number: a name
// already taken, by a file, a folder or a link to nothing, is never written over. Permission is always
// "granted".
class FileGallery : public Gallery {
public:
    // `log` (may be null) gets a "picture FILE" event for each picture stored and a "picture-failed
    // REASON" event, also written to stderr, for each one that could not be. A photo left half written
    // by an earlier run that was stopped is removed here.
    FileGallery(std::string dir, EventLog* log);
    bool accepts() override { return true; }
    std::string permissionStatus() override { return "granted"; }
    void requestPermission() override {}
    bool add(const Picture& picture) override;

private:
    bool refuse(const std::string& reason);
    std::string dir_;
    EventLog* log_;
};

}  // namespace brindova

#pragma once

#include <string>

#include "platform/script/event_log.h"
#include "platform/services.h"

namespace brindova {

// Writes a PNG file as premultiplied pixels come (cairo's own format); false where it cannot.
// The file must not exist yet: an earlier picture is never overwritten.
bool writeNewPng(const Picture& picture, const std::string& path);

// The photos of the finished levels, as PNG files brindova-1.png, brindova-2.png ... in `dir` (made on the
// first photo). A name already taken is never written over. Permission is always "granted".
class FileGallery : public Gallery {
public:
    // `log` (may be null) gets a "picture FILE" event for each picture stored.
    FileGallery(std::string dir, EventLog* log) : dir_(std::move(dir)), log_(log) {}
    bool accepts() override { return true; }
    std::string permissionStatus() override { return "granted"; }
    void requestPermission() override {}
    bool add(const Picture& picture) override;

private:
    std::string dir_;
    EventLog* log_;
};

}  // namespace brindova

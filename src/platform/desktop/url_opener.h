#pragma once

#include "platform/script/event_log.h"
#include "platform/services.h"

namespace brindova {

// Opens addresses in the browser or the store with SDL_OpenURL: no shell ever sees them. Only the
// addresses isOpenableLink allows; in a scripted run they are written to the log and not opened.
class SdlLinks : public Links {
public:
    // `log` (may be null) gets a "link" event for each address that passes.
    SdlLinks(bool openInBrowser, EventLog* log) : open_(openInBrowser), log_(log) {}
    void open(const std::string& url) override;

private:
    bool open_;
    EventLog* log_;
};

}  // namespace brindova

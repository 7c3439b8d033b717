#pragma once

#include <curl/curl.h>

#include <map>
#include <memory>
#include <string>

#include "platform/services.h"

namespace brindova {

// What a download may take before it fails.
struct HttpLimits {
    std::size_t maxTextBytes = 1024 * 1024;
    std::size_t maxPictureBytes = 8 * 1024 * 1024;
    int maxPictureSide = 4096;
    long connectSeconds = 10;
    long totalSeconds = 30;
};

// Decodes a PNG or JPEG (any format gdk-pixbuf reads) into premultiplied pixels; nothing where the bytes
// are not a picture or the picture is larger than `maxSide` on a side.
PicturePtr decodePicture(const std::string& bytes, int maxSide);

// Downloads with libcurl's multi interface, moved on by poll() once a tick, so arrivals come in turn on
// the game's one thread. Only http and https; an HTTP status of 400 or more, a body over its cap, a
// server that does not answer in time and a picture that does not decode are all failures.
class CurlHttp : public Http {
public:
    explicit CurlHttp(HttpLimits limits = {});
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void getText(const std::string& url, TextDone done) override;
    void getPicture(const std::string& url, PictureDone done) override;
    void poll() override;
    [[nodiscard]] int pending() const override { return static_cast<int>(transfers_.size()); }

private:
    struct Transfer {
        CURL* easy = nullptr;
        std::string body;
        std::size_t cap = 0;
        bool started = false;  // false: refused before it began, fails on the next poll
        TextDone text;
        PictureDone picture;
    };
    static std::size_t receive(char* data, std::size_t size, std::size_t count, void* transfer);
    void begin(const std::string& url, std::unique_ptr<Transfer> transfer);
    void finish(std::unique_ptr<Transfer> transfer, bool ok);

    HttpLimits limits_;
    CURLM* multi_ = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace brindova

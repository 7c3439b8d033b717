#pragma once

#include "platform/desktop/curl_library.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/picture_decoder.h"
#include "platform/services.h"

namespace brindova {

// What a download may take before it fails.
struct HttpLimits {
    std::size_t maxTextBytes = 1024 * 1024;
    std::size_t maxPictureBytes = 8 * 1024 * 1024;
    PictureLimits picture;
    // All the downloaded pictures the game still holds, with those being decoded: room for the ten
    // thumbnails and the house ads at the largest size allowed, and more.
    std::size_t maxHeldPictureBytes = 128 * 1024 * 1024;
    long connectSeconds = 10;
    long totalSeconds = 30;
};

// Downloads with libcurl's multi interface, moved on by poll() once a tick, so arrivals come in turn on
// the game's one thread. Only http and https; an HTTP status of 400 or more, a body over its cap, a
// server that does not answer in time and a picture that does not decode are all failures.
//
// A downloaded picture's header is checked on arrival (PNG or JPEG, within the size limits, within what
// the game may hold); only then is it decoded, on a thread of its own, and handed over by a later poll().
class CurlHttp : public Http {
public:
    // `waitForStart`: libcurl starts, and the transfers asked for meanwhile begin, only at start(), so that
    // nothing of them comes before a game's first frame.
    explicit CurlHttp(HttpLimits limits = {}, bool waitForStart = false);
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void getText(const std::string& url, TextDone done) override;
    void getPicture(const std::string& url, PictureDone done) override;
    void poll() override;
    // Transfers waiting to start, under way, and pictures being decoded.
    [[nodiscard]] int pending() const override {
        return static_cast<int>(waiting_.size() + transfers_.size() + decoding_.size());
    }
    void start();

    // Called on the decoding thread just before each picture is decoded.
    void setBeforeDecode(std::function<void()> hook) { worker_.setBeforeDecode(std::move(hook)); }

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
    void decode(std::string body, PictureDone done);
    void handOverDecoded();
    [[nodiscard]] std::size_t heldPictureBytes();

    HttpLimits limits_;
    bool started_ = false;
    const CurlLibrary* curl_ = nullptr;  // from start(); null where libcurl cannot be loaded: nothing downloads
    CURLM* multi_ = nullptr;
    std::vector<std::pair<std::string, std::unique_ptr<Transfer>>> waiting_;  // until start()
    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
    struct Decoding {
        PictureDone done;
        std::size_t bytes;  // what the picture will take once decoded
    };
    std::map<std::uint64_t, Decoding> decoding_;
    std::uint64_t nextDecode_ = 1;
    // The pictures handed over, to count those the game still holds.
    HeldPictures handedOver_;
    PictureWorker worker_{limits_.picture};
};

}  // namespace brindova

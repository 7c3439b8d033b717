/*
 * Downloads text and pictures through the page and turns picture bytes into pixels. A request
 * stores its callback under an id and begin passes it to the page; poll later collects what has
 * ended. Text goes straight to its callback, while a picture goes through decode and comes back in
 * poll's second half. Callbacks run only from within poll, with nullopt or nullptr on failure, so
 * poll must be called regularly.
 */
#include <emscripten.h>

#include <cstdlib>

#include "platform/web/web_backend.h"

EM_JS(void, br_fetch_start, (int id, const char* url, double cap, int seconds), {
    Module.br.fetchStart(id, UTF8ToString(url), cap, seconds);
});
// As poll uses it, the result is a body's length, -2 when nothing more has ended, or another
// negative number for a failed download. br_fetch_copy then fills in the body just reported.
EM_JS(int, br_fetch_next, (double* id), { return Module.br.fetchNext(id); });
EM_JS(void, br_fetch_copy, (void* to), { Module.br.fetchCopy(to); });
EM_JS(void, br_decode_start, (int id, const void* bytes, int length, int w, int h), {
    Module.br.decodeStart(id, bytes, length, w, h);
});
EM_JS(int, br_decode_next, (double* id), { return Module.br.decodeNext(id); });
EM_JS(void, br_decode_copy, (void* to), { Module.br.decodeCopy(to); });

namespace brindova {

namespace {

// Goes through unsigned char because a plain char may be signed, and 0xFF would then not compare
// equal.
unsigned byteAt(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }
unsigned big16(const std::string& s, std::size_t i) { return (byteAt(s, i) << 8) | byteAt(s, i + 1); }
std::uint32_t big32(const std::string& s, std::size_t i) { return (std::uint32_t{big16(s, i)} << 16) | big16(s, i + 2); }

}  // namespace

// Reads the size from the header alone, without decoding. Width and height may be written even
// when the result is false, so use them only on true.
bool sniffPicture(const std::string& s, int& width, int& height) {
    static const std::string kPng("\x89PNG\r\n\x1a\n", 8);
    if (s.size() >= 24 && s.compare(0, 8, kPng) == 0 && s.compare(12, 4, "IHDR") == 0) {
        const std::uint32_t w = big32(s, 16), h = big32(s, 20);
        // Larger values would not fit the int results.
        if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    if (s.size() < 4 || byteAt(s, 0) != 0xFF || byteAt(s, 1) != 0xD8) return false;
    // JPEG: markers up to the frame header that gives the size.
    std::size_t i = 2;
    while (i + 4 <= s.size()) {
        if (byteAt(s, i) != 0xFF) return false;
        const unsigned marker = byteAt(s, i + 1);
        if (marker == 0xFF) { ++i; continue; }
        // These markers stand alone, with no length after them to skip by.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { i += 2; continue; }
        // The image data or the end came before any frame header, so the size can't be had.
        if (marker == 0xD9 || marker == 0xDA) return false;
        const unsigned length = big16(s, i + 2);
        if (length < 2) return false;
        // C4, C8 and CC lie within the range of frame markers but carry no picture size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > s.size()) return false;
            height = static_cast<int>(big16(s, i + 5));
            width = static_cast<int>(big16(s, i + 7));
            return width > 0 && height > 0;
        }
        // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
        i += 2 + length;
    }
    return false;
}

void WebHttp::begin(int id, const std::string& url, std::size_t cap) {
    // A feed names the addresses: nothing but the web (the page checks again after redirects).
    if (!isWebAddress(url)) {
        // Refused in the next poll rather than here, so a callback never runs inside getText or
        // getPicture.
        refused_.push_back(id);
        return;
    }
    br_fetch_start(id, url.c_str(), static_cast<double>(cap), limits_.totalSeconds);
}

void WebHttp::getText(const std::string& url, TextDone done) {
    // Both kinds draw from one counter, so an id is in texts_ or pictures_ but not both, and poll
    // can tell them apart by look-up.
    const int id = next_++;
    texts_[id] = std::move(done);
    begin(id, url, limits_.maxTextBytes);
}

void WebHttp::getPicture(const std::string& url, PictureDone done) {
    const int id = next_++;
    pictures_[id] = std::move(done);
    begin(id, url, limits_.maxPictureBytes);
}

// Pictures still being decoded count at their full size, so several begun in one poll can't pass
// the limit together.
std::size_t WebHttp::heldPictureBytes() {
    std::size_t total = handedOver_.bytes();
    for (const auto& [id, d] : decoding_) total += d.bytes;
    return total;
}

void WebHttp::decode(int id, const std::string& body, PictureDone done) {
    // Refused on what the header claims, before a pixel is made, as on the desktop.
    int w = 0, h = 0;
    // The product is taken in 64 bits, since 50000 by 50000 would overflow an int.
    if (!sniffPicture(body, w, h) || w > limits_.maxSide || h > limits_.maxSide ||
        std::int64_t{w} * h > limits_.maxPixels) {
        done(nullptr);
        return;
    }
    // Four bytes a pixel: 1024 by 768 takes 3145728.
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    if (heldPictureBytes() + bytes > limits_.maxHeldPictureBytes) {
        done(nullptr);
        return;
    }
    decoding_.emplace(id, Decoding{std::move(done), w, h, bytes});
    br_decode_start(id, body.data(), static_cast<int>(body.size()), w, h);
}

void WebHttp::poll() {
    struct Ended {
        int id;
        bool ok;
        std::string body;
    };
    std::vector<Ended> ended;
    for (int id : std::exchange(refused_, {})) ended.push_back({id, false, {}});
    double id = 0;
    for (int n; (n = br_fetch_next(&id)) != -2;) {
        // An empty body is still a success: a text callback gets an empty string, while a picture
        // fails in sniffPicture.
        Ended e{static_cast<int>(id), n >= 0, {}};
        if (n >= 0) {
            e.body.resize(static_cast<std::size_t>(n));
            br_fetch_copy(e.body.data());
        }
        ended.push_back(std::move(e));
    }
    // Handed over after the loop: a `done` may start new downloads.
    for (Ended& e : ended) {
        if (auto t = texts_.find(e.id); t != texts_.end()) {
            // Taken out of the map before the call, because the callback may start another
            // download and so change the map.
            TextDone done = std::move(t->second);
            texts_.erase(t);
            if (e.ok) done(std::move(e.body));
            else done(std::nullopt);
        } else if (auto p = pictures_.find(e.id); p != pictures_.end()) {
            PictureDone done = std::move(p->second);
            pictures_.erase(p);
            if (e.ok) decode(e.id, e.body, std::move(done));
            else done(nullptr);
        }
    }
    std::vector<std::pair<Decoding, PicturePtr>> finished;
    for (int n; (n = br_decode_next(&id)) != -2;) {
        auto it = decoding_.find(static_cast<int>(id));
        if (it == decoding_.end()) continue;
        PicturePtr picture;
        // Unlike a download, a result of 0 counts as a failure here, and the callback gets a null
        // picture.
        if (n > 0) {
            picture = std::make_shared<Picture>(it->second.width, it->second.height);
            br_decode_copy(picture->pixels.data());
            picture->touch();
            handedOver_.add(picture);
        }
        finished.emplace_back(std::move(it->second), std::move(picture));
        decoding_.erase(it);
    }
    // Run once decoding_ is settled, so the finished pictures are no longer counted there as being
    // decoded.
    for (auto& [d, picture] : finished) d.done(std::move(picture));
}

}  // namespace brindova

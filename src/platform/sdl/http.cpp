/*
 * Downloads text and pictures through one curl multi handle and turns picture bytes into
 * premultiplied ARGB pixels. A request becomes a Transfer, which transfers_ owns under its curl
 * handle until it ends. Nothing moves unless poll() is called: it lets curl work, gathers the
 * transfers that ended, takes them out of the map and passes each to finish(). Callbacks therefore
 * run inside poll(), on its caller's thread.
 */
#include "platform/sdl/http.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <vector>

namespace brindova {

namespace {

// Lives on the stack of decodePicture, which is done with the loader before it returns.
struct SizeCheck {
    int maxSide;
    bool tooLarge = false;
};

// Told the size before any pixels are made: a picture too large is shrunk to nothing and refused.
void onSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data) {
    auto* check = static_cast<SizeCheck*>(data);
    // A side of exactly maxSide passes: with 4096, a width of 4096 is decoded and 4097 is refused.
    if (width > check->maxSide || height > check->maxSide || width <= 0 || height <= 0) {
        check->tooLarge = true;
        gdk_pixbuf_loader_set_size(loader, 1, 1);
    }
}

}  // namespace

PicturePtr decodePicture(const std::string& bytes, int maxSide) {
    if (bytes.empty()) return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    SizeCheck check{maxSide};
    g_signal_connect(loader, "size-prepared", G_CALLBACK(onSizePrepared), &check);
    GError* error = nullptr;
    const bool written = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), &error);
    g_clear_error(&error);
    const bool closed = gdk_pixbuf_loader_close(loader, &error);
    g_clear_error(&error);
    // The loader owns this pixbuf, so the loader is released only after the pixels are copied.
    GdkPixbuf* pixbuf = written && closed && !check.tooLarge ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    PicturePtr picture;
    if (pixbuf != nullptr && gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB &&
        gdk_pixbuf_get_bits_per_sample(pixbuf) == 8) {
        const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
        const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf) != 0;
        const guchar* rows = gdk_pixbuf_read_pixels(pixbuf);
        picture = std::make_shared<Picture>(w, h);
        for (int y = 0; y < h; ++y) {
            const guchar* src = rows + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < w; ++x, src += channels) {
                const std::uint32_t a = alpha ? src[3] : 255;
                // Rounded to the nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100, and at
                // alpha 255 a channel keeps its value.
                auto pre = [a](guchar c) { return (static_cast<std::uint32_t>(c) * a + 127) / 255; };
                picture->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                    (a << 24) | (pre(src[0]) << 16) | (pre(src[1]) << 8) | pre(src[2]);
            }
        }
    }
    g_object_unref(loader);
    return picture;
}

CurlHttp::CurlHttp(HttpLimits limits) : limits_(limits) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

CurlHttp::~CurlHttp() {
    // libcurl wants an easy handle taken off the multi handle before either is cleaned up.
    // Downloads still under way are dropped without their callbacks.
    for (auto& [easy, transfer] : transfers_) {
        if (transfer->started) curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
}

std::size_t CurlHttp::receive(char* data, std::size_t size, std::size_t count, void* transfer) {
    auto& t = *static_cast<Transfer*>(transfer);
    // A body may fill its cap exactly: with 1000 bytes held and a cap of 1024, 24 more are taken
    // and 25 end the transfer.
    const std::size_t n = size * count;
    // Returning less than was given ends the transfer with an error.
    if (t.body.size() + n > t.cap) return 0;
    t.body.append(data, n);
    return n;
}

void CurlHttp::begin(const std::string& url, std::unique_ptr<Transfer> transfer) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) return;
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // A feed names the addresses: nothing but the web, also after a redirect.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits_.connectSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, limits_.totalSeconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Refuses early where the server announces the size; receive() holds the cap where it does
    // not.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->cap));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlHttp::receive);
    // The raw pointer stays good after the move below, which hands over ownership but leaves the
    // Transfer where it is.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    transfer->started = curl_multi_add_handle(multi_, easy) == CURLM_OK;
    transfers_[easy] = std::move(transfer);
}

void CurlHttp::getText(const std::string& url, TextDone done) {
    auto t = std::make_unique<Transfer>();
    t->cap = limits_.maxTextBytes;
    t->text = std::move(done);
    begin(url, std::move(t));
}

void CurlHttp::getPicture(const std::string& url, PictureDone done) {
    auto t = std::make_unique<Transfer>();
    t->cap = limits_.maxPictureBytes;
    t->picture = std::move(done);
    begin(url, std::move(t));
}

void CurlHttp::poll() {
    int running = 0;
    curl_multi_perform(multi_, &running);
    std::vector<std::pair<CURL*, bool>> ended;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        long status = 0;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
        // libcurl reports a 404 as a transfer that went well.
        ended.emplace_back(msg->easy_handle, msg->data.result == CURLE_OK && status >= 200 && status < 400);
    }
    // Curl sends no message for a handle it did not take, so these are failed here and their
    // callbacks still come from poll().
    for (const auto& [easy, transfer] : transfers_)
        if (!transfer->started) ended.emplace_back(easy, false);
    // Handed over after the loop: a `done` may start new downloads.
    for (const auto& [easy, ok] : ended) {
        auto it = transfers_.find(easy);
        if (it == transfers_.end()) continue;
        // Out of the map before its callback runs, so pending() no longer counts it.
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        transfers_.erase(it);
        if (transfer->started) curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        finish(std::move(transfer), ok);
    }
}

// The callback that is set picks the branch. Text fails as nullopt, distinct from an empty body
// that arrived; a picture fails as nullptr, whether the download or the decoding went wrong.
void CurlHttp::finish(std::unique_ptr<Transfer> transfer, bool ok) {
    if (transfer->text) {
        if (ok) transfer->text(std::move(transfer->body));
        else transfer->text(std::nullopt);
    } else if (transfer->picture) {
        transfer->picture(ok ? decodePicture(transfer->body, limits_.maxPictureSide) : nullptr);
    }
}

}  // namespace brindova

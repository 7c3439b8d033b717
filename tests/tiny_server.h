#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cairo.h>
// jpeglib.h needs the size types of stdio.h first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "loopback_listener.h"
#include "platform/picture.h"

namespace brindova::testing {

// A small web server on 127.0.0.1: each path has a status and a body, in which "{server}" stands for the
// server's own address; "/silent" accepts and never answers.
class TinyServer {
public:
    explicit TinyServer(std::map<std::string, std::pair<int, std::string>> pages) : listener_(16, "the test server"), pages_(std::move(pages)) {
        thread_ = std::thread([this] { serve(); });
    }
    ~TinyServer() {
        stop_ = true;
        listener_.shutdown();
        thread_.join();
        for (int c : silent_) close(c);
    }
    [[nodiscard]] std::string url(const std::string& path) const { return listener_.url(path); }

    // The paths asked for so far, in order.
    [[nodiscard]] std::vector<std::string> requested() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requested_;
    }

private:
    void serve() {
        while (!stop_) {
            const int c = accept(listener_.fd(), nullptr, nullptr);
            if (c < 0) return;
            char buf[4096];
            const ssize_t n = read(c, buf, sizeof buf);
            const std::string request(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
            const auto start = request.find(' ') + 1;
            const std::string path = request.substr(start, request.find(' ', start) - start);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requested_.push_back(path);
            }
            if (path == "/silent") {
                silent_.push_back(c);
                continue;
            }
            auto it = pages_.find(path);
            auto [status, body] = it == pages_.end() ? std::pair<int, std::string>{404, "not here"} : it->second;
            // A page may name the server's own address before it is known.
            for (auto at = body.find("{server}"); at != std::string::npos; at = body.find("{server}"))
                body.replace(at, 8, url(""));
            const std::string reply = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            for (std::size_t done = 0; done < reply.size();) {
                const ssize_t w = write(c, reply.data() + done, reply.size() - done);
                if (w <= 0) break;
                done += static_cast<std::size_t>(w);
            }
            close(c);
        }
    }
    LoopbackListener listener_;
    std::map<std::string, std::pair<int, std::string>> pages_;
    mutable std::mutex mutex_;
    std::vector<std::string> requested_;
    std::atomic<bool> stop_{false};
    std::vector<int> silent_;
    std::thread thread_;
};

// Bytes written as a string literal, zeros included.
template <std::size_t N>
inline std::string bytesOf(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

// Pictures of other kinds, as a server might send them in place of a PNG: an SVG that would take minutes
// to draw, and the smallest GIF and BMP of one pixel.
inline const std::string kSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="60000" height="60000">)svg"
                         R"svg(<filter id="f"><feGaussianBlur stdDeviation="900"/></filter>)svg"
                         R"svg(<rect width="60000" height="60000" filter="url(#f)"/></svg>)svg";
inline const std::string kGif = bytesOf("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
                       "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;");
inline const std::string kBmp = bytesOf("BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00"
                       "\x01\x00\x18\x00\x00\x00\x00\x00\x04\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00"
                       "\x00\x00\x00\x00\xff\x00\x00\x00");

namespace detail {
inline cairo_status_t appendTo(void* out, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace detail

// A PNG of premultiplied pixels, made in memory as cairo writes them.
inline std::string pngOf(const Picture& p) {
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(p.pixels.data()));
    cairo_surface_t* surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, p.width, p.height, p.width * 4);
    std::string bytes;
    EXPECT_EQ(cairo_surface_write_to_png_stream(surface, detail::appendTo, &bytes), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    return bytes;
}

inline std::string pngOf(int w, int h) {
    Picture p(w, h);
    std::fill(p.pixels.begin(), p.pixels.end(), 0x80800000u);  // red at half opacity, premultiplied
    return pngOf(p);
}

// A JPEG of opaque pixels (0xRRGGBB), at the best quality and with no colour subsampling, so a colour
// comes back within a step or two; an extra comment segment stands before the size.
inline std::string jpegOf(int w, int h, const std::function<std::uint32_t(int x, int y)>& colour) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    const std::string note = "made by the tests";
    jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET*>(note.data()), static_cast<unsigned>(note.size()));
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t rgb = colour(x, y);
            row[x * 3] = static_cast<unsigned char>(rgb >> 16);
            row[x * 3 + 1] = static_cast<unsigned char>(rgb >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(rgb);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

inline std::uint32_t crc32Of(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t v, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * (width - 1 - i)));
}

// A real PNG whose header claims another size, with the header's checksum made right again, so a
// decoder believes it.
inline std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
    std::string bytes = pngOf(4, 4);
    putBigEndian(bytes, 16, w, 4);
    putBigEndian(bytes, 20, h, 4);
    putBigEndian(bytes, 29, crc32Of(bytes.substr(12, 17)), 4);
    return bytes;
}

// A real JPEG whose start-of-frame segment claims another size.
inline std::string jpegClaiming(unsigned w, unsigned h) {
    std::string bytes = jpegOf(8, 8, [](int, int) { return 0x336699u; });
    for (std::size_t i = 2; i + 9 < bytes.size();) {
        const auto marker = static_cast<unsigned char>(bytes[i + 1]);
        const std::size_t length = (static_cast<unsigned char>(bytes[i + 2]) << 8) | static_cast<unsigned char>(bytes[i + 3]);
        if (marker == 0xC0) {
            putBigEndian(bytes, i + 5, h, 2);
            putBigEndian(bytes, i + 7, w, 2);
            return bytes;
        }
        i += 2 + length;
    }
    ADD_FAILURE() << "the test JPEG has no start of frame";
    return bytes;
}
}  // namespace brindova::testing

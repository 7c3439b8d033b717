#include "platform/desktop/picture_decoder.h"

// jpeglib.h needs the size types of stdio.h first.
#include <cstdio>

#include <csetjmp>
#include <jpeglib.h>
#include <png.h>

#include <climits>

namespace brindova {

namespace {

// More scans than any real progressive picture has; each one is another pass over every pixel.
constexpr int kMaxJpegScans = 100;
// The JPEG reader's own working memory (a progressive picture keeps all its coefficients).
constexpr long kMaxJpegWorkBytes = 96L * 1024 * 1024;

unsigned byteAt(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
std::uint32_t bigEndian32(std::string_view b, std::size_t i) {
    return (std::uint32_t{byteAt(b, i)} << 24) | (byteAt(b, i + 1) << 16) | (byteAt(b, i + 2) << 8) | byteAt(b, i + 3);
}
unsigned bigEndian16(std::string_view b, std::size_t i) { return (byteAt(b, i) << 8) | byteAt(b, i + 1); }

// The first chunk of a PNG must be its 13-byte IHDR, which starts with the width and the height.
std::optional<PictureHeader> pngHeader(std::string_view b) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (b.size() < 8 + 8 + 8 || b.substr(0, 8) != kSignature || bigEndian32(b, 8) != 13 || b.substr(12, 4) != "IHDR")
        return std::nullopt;
    const std::uint32_t w = bigEndian32(b, 16), h = bigEndian32(b, 20);
    if (w == 0 || h == 0 || w > INT_MAX || h > INT_MAX) return std::nullopt;
    return PictureHeader{PictureFormat::png, static_cast<int>(w), static_cast<int>(h)};
}

bool isStartOfFrame(unsigned marker) {
    // C0 to CF, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// A JPEG gives its size in the first start-of-frame segment, after any number of other segments.
std::optional<PictureHeader> jpegHeader(std::string_view b) {
    if (b.size() < 4 || byteAt(b, 0) != 0xFF || byteAt(b, 1) != 0xD8) return std::nullopt;
    std::size_t i = 2;
    while (i < b.size()) {
        if (byteAt(b, i) != 0xFF) return std::nullopt;
        while (i < b.size() && byteAt(b, i) == 0xFF) ++i;  // fill bytes
        if (i >= b.size()) return std::nullopt;
        const unsigned marker = byteAt(b, i++);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a segment
        // Another start of image, the end, or the scan itself: no size was given before it.
        if (marker == 0x00 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return std::nullopt;
        if (i + 2 > b.size()) return std::nullopt;
        const unsigned length = bigEndian16(b, i);
        if (length < 2) return std::nullopt;
        if (isStartOfFrame(marker)) {
            // length, precision, height, width
            if (length < 8 || i + 7 > b.size()) return std::nullopt;
            const int h = static_cast<int>(bigEndian16(b, i + 3)), w = static_cast<int>(bigEndian16(b, i + 5));
            // A height of 0 is given later, after the first scan; the game has no use for such pictures.
            if (w == 0 || h == 0) return std::nullopt;
            return PictureHeader{PictureFormat::jpeg, w, h};
        }
        i += length;
    }
    return std::nullopt;
}

// Turns bytes R, G, B, A (straight alpha), four to each pixel, into premultiplied ARGB in the same place.
void premultiplyInPlace(Picture& picture) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(picture.pixels.data());
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const unsigned char* px = bytes + i * 4;
        const std::uint32_t a = px[3];
        auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        const std::uint32_t argb = (a << 24) | (pre(px[0]) << 16) | (pre(px[1]) << 8) | pre(px[2]);
        picture.pixels[i] = argb;
    }
}

PicturePtr decodePng(std::string_view bytes, const PictureLimits& limits) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return nullptr;
    // libpng read the header itself; it is checked again before the pixels are made.
    if (image.width > INT_MAX || image.height > INT_MAX ||
        !PictureHeader{PictureFormat::png, static_cast<int>(image.width), static_cast<int>(image.height)}.fits(limits)) {
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    auto picture = std::make_shared<Picture>(static_cast<int>(image.width), static_cast<int>(image.height));
    const bool read = png_image_finish_read(&image, nullptr, picture->pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!read) return nullptr;
    premultiplyInPlace(*picture);
    return picture;
}

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

// A warning means damaged data (a picture cut short is filled with grey): such a picture is refused.
void jpegMessage(j_common_ptr info, int level) {
    if (level < 0) jpegFail(info);
}

void jpegQuiet(j_common_ptr) {}

void jpegProgress(j_common_ptr info) {
    if (info->is_decompressor != 0 && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans)
        jpegFail(info);
}

// libjpeg reports errors by jumping back here, so nothing in this function may need a destructor run;
// `out` belongs to the caller.
bool decodeJpegInto(std::string_view bytes, const PictureLimits& limits, PicturePtr& out) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    jpeg_progress_mgr progress{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.emit_message = jpegMessage;
    errors.manager.output_message = jpegQuiet;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxJpegWorkBytes;
    progress.progress_monitor = jpegProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width > INT_MAX || info.image_height > INT_MAX ||
        !PictureHeader{PictureFormat::jpeg, static_cast<int>(info.image_width), static_cast<int>(info.image_height)}.fits(limits)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;  // the fourth byte comes out opaque
    jpeg_start_decompress(&info);
    if (info.output_width != info.image_width || info.output_height != info.image_height || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out = std::make_shared<Picture>(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    auto* rows = reinterpret_cast<unsigned char*>(out->pixels.data());
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows + static_cast<std::size_t>(info.output_scanline) * info.output_width * 4;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            jpeg_destroy_decompress(&info);
            return false;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

PicturePtr decodeJpeg(std::string_view bytes, const PictureLimits& limits) {
    PicturePtr picture;
    if (!decodeJpegInto(bytes, limits, picture)) return nullptr;
    premultiplyInPlace(*picture);
    return picture;
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::string_view bytes) {
    if (auto png = pngHeader(bytes)) return png;
    return jpegHeader(bytes);
}

PicturePtr decodePicture(std::string_view bytes, const PictureLimits& limits) {
    const std::optional<PictureHeader> header = readPictureHeader(bytes);
    if (!header || !header->fits(limits)) return nullptr;
    PicturePtr picture = header->format == PictureFormat::png ? decodePng(bytes, limits) : decodeJpeg(bytes, limits);
    // The decoder read the same size as the header check, or the picture is not what it claimed to be.
    if (picture && (picture->width != header->width || picture->height != header->height)) return nullptr;
    return picture;
}

PictureWorker::~PictureWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void PictureWorker::setBeforeDecode(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    beforeDecode_ = std::move(hook);
}

void PictureWorker::add(std::uint64_t id, std::string bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.emplace_back(id, std::move(bytes));
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

std::vector<std::pair<std::uint64_t, PicturePtr>> PictureWorker::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(finished_, {});
}

void PictureWorker::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        auto [id, bytes] = std::move(waiting_.front());
        waiting_.pop_front();
        const std::function<void()> hook = beforeDecode_;
        lock.unlock();
        if (hook) hook();
        PicturePtr picture = decodePicture(bytes, limits_);
        bytes = std::string();
        lock.lock();
        finished_.emplace_back(id, std::move(picture));
    }
}

}  // namespace brindova

#include "platform/desktop/picture_decoder.h"

// jpeglib.h needs the size types of stdio.h first.
#include <cstdio>

#include <csetjmp>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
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

// Image data a picture of this header could ever need, compressed: its rows as filtered bytes (one filter
// byte each, seven passes of them when interlaced), at worst twice that, plus a margin for the stream's
// own framing. A deflate stream never grows its input by more than a few bytes a block; anything beyond
// is data the picture's rows cannot use, there only to be inflated (a zlib bomb).
std::uint64_t pngImageDataBudget(std::string_view b) {
    const std::uint64_t w = bigEndian32(b, 16), h = bigEndian32(b, 20);
    const unsigned depth = byteAt(b, 24), colour = byteAt(b, 25), interlaced = byteAt(b, 28);
    const unsigned channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    const std::uint64_t rowBytes = (w * channels * depth + 7) / 8;
    const std::uint64_t rows = h * (rowBytes + 1) + (interlaced != 0 ? 14 * h : 0);
    return 2 * rows + 64 * 1024;
}

// The sum of the lengths of the IDAT chunks, walking the chunks up to IEND (or as far as they go).
std::uint64_t pngImageDataLength(std::string_view b) {
    std::uint64_t total = 0;
    for (std::size_t i = 8; i + 8 <= b.size();) {
        const std::uint64_t length = bigEndian32(b, i);
        const std::string_view type = b.substr(i + 4, 4);
        if (type == "IDAT") total += length;
        if (type == "IEND") break;
        i += static_cast<std::size_t>(std::min<std::uint64_t>(length + 12, b.size()));
    }
    return total;
}

// What the progressive reader fills: the picture's rows, whether the last of them came (the last row of
// the last pass: interlaced rows come once for each of seven passes) and whether the end chunk did.
struct PngRead {
    Picture* picture = nullptr;
    int lastPass = 0;
    bool lastRow = false;
    bool ended = false;
};

void pngInfo(png_structp png, png_infop info) {
    auto* read = static_cast<PngRead*>(png_get_progressive_ptr(png));
    // Every kind of PNG comes out as 8-bit R, G, B, A.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    read->lastPass = png_get_interlace_type(png, info) == PNG_INTERLACE_NONE ? 0 : 6;
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(read->picture->width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(read->picture->height) ||
        png_get_rowbytes(png, info) != static_cast<std::size_t>(read->picture->width) * 4)
        png_error(png, "unexpected row layout");
}

void pngRow(png_structp png, png_bytep row, png_uint_32 number, int pass) {
    auto* read = static_cast<PngRead*>(png_get_progressive_ptr(png));
    const auto height = static_cast<png_uint_32>(read->picture->height);
    if (number + 1 == height && pass == read->lastPass) read->lastRow = true;
    if (row == nullptr || number >= height) return;
    auto* rows = reinterpret_cast<png_bytep>(read->picture->pixels.data());
    png_progressive_combine_row(png, rows + static_cast<std::size_t>(number) * read->picture->width * 4, row);
}

void pngEnd(png_structp png, png_infop) { static_cast<PngRead*>(png_get_progressive_ptr(png))->ended = true; }

// A damaged picture is refused, not reported: the game shows its slot empty.
[[noreturn]] void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngQuiet(png_structp, png_const_charp) {}

// libpng reports errors by jumping back here, so nothing in this function may need a destructor run;
// `picture` belongs to the caller. The progressive reader inflates only as much as the rows take and
// stops at the first byte beyond them, where the one-call reader would inflate the rest to its end.
bool decodePngInto(std::string_view bytes, const PictureLimits& limits, Picture& picture) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    PngRead read;
    read.picture = &picture;
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, static_cast<png_uint_32>(limits.maxSide), static_cast<png_uint_32>(limits.maxSide));
    // Text and colour-profile chunks are inflated too: a few hundred kilobytes is more than a real one holds.
    png_set_chunk_malloc_max(png, 512 * 1024);
    png_set_progressive_read_fn(png, &read, pngInfo, pngRow, pngEnd);
    png_process_data(png, info, reinterpret_cast<png_bytep>(const_cast<char*>(bytes.data())), bytes.size());
    png_destroy_read_struct(&png, &info, nullptr);
    return read.lastRow && read.ended;
}

PicturePtr decodePng(std::string_view bytes, const PictureHeader& header, const PictureLimits& limits) {
    // The budget reads the whole IHDR (its depth, colour type and interlace too): a picture cut inside it
    // has no rows to read anyway.
    constexpr std::size_t kThroughHeader = 8 + 8 + 13 + 4;
    if (bytes.size() < kThroughHeader || pngImageDataLength(bytes) > pngImageDataBudget(bytes)) return nullptr;
    auto picture = std::make_shared<Picture>(header.width, header.height);
    if (!decodePngInto(bytes, limits, *picture)) return nullptr;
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
    PicturePtr picture = header->format == PictureFormat::png ? decodePng(bytes, *header, limits) : decodeJpeg(bytes, limits);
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

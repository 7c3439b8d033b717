/*
 * Builds PNG and JPEG bytes, sound, damaged or lying about their size, and checks what
 * readPictureHeader and decodePicture make of them. The header tests cover telling the format and
 * size from the first bytes. The decoding tests check that pixels come out as premultiplied ARGB,
 * that damaged input gives a null picture, and that sizes or image data beyond the limits are
 * refused. Some inputs are written here with libpng and zlib directly, so that they differ in kind
 * from those the shared test helpers make.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "platform/desktop/picture_decoder.h"
#include "tiny_server.h"

namespace brindova {
namespace {

using namespace brindova::testing;

// The high-water mark of the process's resident memory, which Linux reports in kilobytes. It does
// not fall when memory is freed, so the difference of two readings shows growth past the earlier
// peak and nothing of work that stayed below it.
std::int64_t peakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A PNG of 8-bit grey written by libpng itself, a kind cairo never writes.
std::string greyPng(int w, int h, unsigned char level) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_GRAY;
    const std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), level);
    png_alloc_size_t size = 0;
    // With no buffer given, libpng just stores the room needed in size; the second call writes
    // into a string of that length. A row stride of 0 means rows packed without padding, as pixels
    // holds them.
    EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr), 0);
    std::string bytes(size, '\0');
    EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr), 0);
    // The second call sets size to the bytes really written, which may be fewer than the first one
    // asked for.
    bytes.resize(size);
    return bytes;
}

TEST(PictureHeader, TellsPngAndJpegByTheirFirstBytesAndNothingElse) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<PictureHeader> header;
    };
    const std::string png = pngOf(3, 2);
    const std::string jpeg = jpegOf(5, 4, [](int, int) { return 0xFF0000u; });
    // Where the cuts fall: a PNG starts with 8 bytes of signature and a 25-byte IHDR chunk, 33 in
    // all. Its width lies in bytes 16 to 19 and its height in 20 to 23, so the first 20 bytes hold
    // the width but no height.
    const Case cases[] = {
        {"PNG", png, PictureHeader{PictureFormat::png, 3, 2}},
        {"JPEG, a comment before its size", jpeg, PictureHeader{PictureFormat::jpeg, 5, 4}},
        {"PNG claiming 60000 x 60000", pngClaiming(60000, 60000), PictureHeader{PictureFormat::png, 60000, 60000}},
        {"JPEG claiming 60000 x 60000", jpegClaiming(60000, 60000), PictureHeader{PictureFormat::jpeg, 60000, 60000}},
        {"the first 33 bytes of a PNG are enough", png.substr(0, 33), PictureHeader{PictureFormat::png, 3, 2}},
        {"PNG cut inside its header", png.substr(0, 20), std::nullopt},
        {"PNG claiming no width", pngClaiming(0, 5), std::nullopt},
        {"PNG claiming a width past 2^31", pngClaiming(0x80000000u, 5), std::nullopt},
        {"JPEG claiming no height", jpegClaiming(5, 0), std::nullopt},
        {"JPEG cut before its size", jpeg.substr(0, 30), std::nullopt},
        {"JPEG start alone", bytesOf("\xff\xd8"), std::nullopt},
        {"JPEG with a scan before any size", bytesOf("\xff\xd8\xff\xda\x00\x02\xff\xd9"), std::nullopt},
        {"JPEG with a segment running off the end", bytesOf("\xff\xd8\xff\xe0\xff\xff\x00"), std::nullopt},
        {"SVG", kSvg, std::nullopt},
        {"GIF", kGif, std::nullopt},
        {"BMP", kBmp, std::nullopt},
        {"WebP", bytesOf("RIFF\x1a\x00\x00\x00WEBPVP8L\x0d\x00\x00\x00\x2f\x00\x00\x00"), std::nullopt},
        {"a web page", "<html><body>not found</body></html>", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = readPictureHeader(c.bytes);
        // Stops the test when one side has a header and the other has none; after this, a value in
        // got means c.header has one too and may be dereferenced.
        ASSERT_EQ(got.has_value(), c.header.has_value()) << c.what;
        if (!got) continue;
        EXPECT_EQ(got->format, c.header->format) << c.what;
        EXPECT_EQ(got->width, c.header->width) << c.what;
        EXPECT_EQ(got->height, c.header->height) << c.what;
    }
}

TEST(PictureHeader, TheLimitsLetInWhatTheGameShowsAndNothingFarLarger) {
    // The defaults are pinned from both sides. 2048 x 2048 is 4,194,304 pixels and fits, one more
    // row makes 4,196,352 and does not; a side of 2560 fits and one of 2561 does not, even in a
    // picture one pixel wide.
    const PictureLimits limits;
    const std::vector<std::tuple<int, int, bool>> sizes{
        {1120, 1520, true},   // a house-ad picture on a 1440 x 2560 screen
        {1440, 2560, true},   // a whole such screen
        {2048, 2048, true},
        {2048, 2049, false},  // too many pixels
        {2561, 1, false},     // too long a side
        {1, 2561, false},
        {4096, 4096, false},
        {60000, 60000, false},
    };
    for (const auto& [w, h, fits] : sizes)
        EXPECT_EQ((PictureHeader{PictureFormat::png, w, h}.fits(limits)), fits) << w << " x " << h;
}

// Appends one PNG chunk: the data's length in four bytes, the four-letter type, the data, then a
// CRC-32. The checksum covers type and data but not the length, hence the start at byte 4 and the
// size of data plus 4.
void appendChunk(std::string& png, const char* type, const std::string& data) {
    std::string chunk(8, '\0');
    putBigEndian(chunk, 0, static_cast<std::uint32_t>(data.size()), 4);
    chunk.replace(4, 4, type);
    chunk += data;
    const auto* typed = reinterpret_cast<const Bytef*>(chunk.data() + 4);
    std::string crc(4, '\0');
    putBigEndian(crc, 0, static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(data.size() + 4))), 4);
    png += chunk + crc;
}

// A 1 x 1 RGBA PNG whose one row is followed, in the same compressed stream, by `megabytes` MB of
// zeros: about a kilobyte of image data for each megabyte it inflates to. The stream and its checksums
// are right, so only the work of inflating it tells it from a picture.
std::string zlibBombPng(int megabytes) {
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    std::string stream;
    // Compresses one piece of the stream in a single deflate call. The output has the input's size
    // plus 1024 bytes, room enough for that call to take all of its input, and is then cut to what
    // was produced. The const_cast is there because next_in is a pointer to non-const.
    auto deflateAll = [&](const std::string& in, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = static_cast<uInt>(in.size());
        std::string out(in.size() + 1024, '\0');
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        EXPECT_NE(deflate(&z, flush), Z_STREAM_ERROR);
        out.resize(out.size() - z.avail_out);
        return out;
    };
    const std::string row("\0\x11\x22\x33\xff", 5);  // no filter, one pixel
    const std::string zeros(1 << 20, '\0');
    // A full flush ends the output on a whole byte and forgets what came before, which is what
    // lets the block of zeros below be appended any number of times.
    stream += deflateAll(row, Z_FULL_FLUSH);
    // After a full flush the compressor starts afresh, so a megabyte of zeros always compresses alike.
    const std::string block = deflateAll(zeros, Z_FULL_FLUSH);
    // Adler-32 runs over the inflated bytes. Calling adler32 with a null buffer gives the starting
    // value.
    uLong adler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(row.data()), 5);
    const uLong zerosAdler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(zeros.data()), 1 << 20);
    for (int i = 0; i < megabytes; ++i) {
        stream += block;
        // Works out the checksum of the joined data from the two checksums and the second length,
        // so 7000 MB of zeros need not be run through.
        adler = adler32_combine(adler, zerosAdler, 1 << 20);
    }
    stream += deflateAll({}, Z_FINISH);
    deflateEnd(&z);
    // The compressor ended the stream with the checksum of what it saw itself, the row and one
    // megabyte of zeros. The last four bytes are overwritten with the right one, which is needed
    // for 0 megabytes as well, since the block was compressed but not appended.
    putBigEndian(stream, stream.size() - 4, static_cast<std::uint32_t>(adler), 4);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    // IHDR holds width, height, bits per sample, colour type, and then compression, filter and
    // interlace methods. The last three stay 0: deflate, the standard filters, no interlacing.
    std::string header(13, '\0');
    putBigEndian(header, 0, 1, 4);
    putBigEndian(header, 4, 1, 4);
    header[8] = 8;  // bits per sample
    header[9] = 6;  // RGBA
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", stream);
    appendChunk(png, "IEND", {});
    return png;
}

TEST(PictureDecoding, AHeaderThatLiesAboutAHugeSizeIsRefusedWithoutMakingItsPixels) {
    const std::int64_t before = peakMemoryKb();
    // The third liar is past the side limit by a single pixel, so a check for absurd sizes alone
    // would let it through.
    for (const std::string& liar : {pngClaiming(60000, 60000), jpegClaiming(60000, 60000), pngClaiming(2561, 2000)})
        EXPECT_FALSE(decodePicture(liar, PictureLimits{}));
    // 60000 x 60000 pixels would be 14 GB; the limits allow 16 MB at most.
    EXPECT_LT(peakMemoryKb() - before, 32 * 1024) << "kilobytes more at the peak";
}

TEST(PictureDecoding, PngAndJpegComeOutPremultiplied) {
    Picture source(3, 2);
    // PNG stores straight alpha, so these values are divided by their opacity on writing and
    // multiplied again on reading. Red 0x20 at opacity 0x40 becomes about 127 of 255 and comes
    // back as 0x20, give or take the rounding that the tolerance of 1 allows.
    source.pixels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,   // opaque red, green, blue
                     0x80800000u, 0x00000000u, 0x40204010u};  // half-opaque red, clear, a quarter-opaque mix
    const PicturePtr png = decodePicture(pngOf(source), PictureLimits{});
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, 3);
    ASSERT_EQ(png->height, 2);
    for (std::size_t i = 0; i < source.pixels.size(); ++i)
        for (int shift : {24, 16, 8, 0})
            EXPECT_NEAR(static_cast<int>((png->pixels[i] >> shift) & 0xFF), static_cast<int>((source.pixels[i] >> shift) & 0xFF), 1)
                << "pixel " << i << ", byte at " << shift;

    const PicturePtr grey = decodePicture(greyPng(2, 3, 0x7F), PictureLimits{});
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->width, 2);
    EXPECT_EQ(grey->height, 3);
    for (std::uint32_t px : grey->pixels) EXPECT_EQ(px, 0xFF7F7F7Fu);

    // Two blocks of eight side by side, over two rows of blocks: red, blue / green, white.
    const PicturePtr jpeg = decodePicture(jpegOf(16, 16, [](int x, int y) {
        // Each 8 x 8 block has one flat colour, and the samples below lie well inside the blocks.
        // The tolerance of 3 is for JPEG's lossy colour conversion; opacity, which JPEG does not
        // store, must be exactly full.
        return y < 8 ? (x < 8 ? 0xFF0000u : 0x0000FFu) : (x < 8 ? 0x00FF00u : 0xFFFFFFu);
    }), PictureLimits{});
    ASSERT_TRUE(jpeg);
    ASSERT_EQ(jpeg->width, 16);
    ASSERT_EQ(jpeg->height, 16);
    const std::vector<std::tuple<int, int, std::uint32_t>> samples{
        {3, 3, 0xFFFF0000u}, {12, 3, 0xFF0000FFu}, {3, 12, 0xFF00FF00u}, {12, 12, 0xFFFFFFFFu}};
    for (const auto& [x, y, want] : samples) {
        const std::uint32_t got = jpeg->pixels[static_cast<std::size_t>(y) * 16 + static_cast<std::size_t>(x)];
        EXPECT_EQ(got >> 24, 0xFFu) << "opaque at " << x << ", " << y;
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 3)
                << x << ", " << y << ", byte at " << shift;
    }
}

TEST(PictureDecoding, DamagedAndOtherPicturesGiveNothing) {
    const std::string png = pngOf(40, 30);
    const std::string jpeg = jpegOf(40, 30, [](int x, int y) { return static_cast<std::uint32_t>(x * 6 << 8 | y * 8); });
    std::string badChecksum = png;
    // Counted from the end: IEND takes 12 bytes and the checksum of the chunk before it 4, so this
    // byte is among the last four of that chunk's data.
    badChecksum[png.size() - 20] = static_cast<char>(badChecksum[png.size() - 20] ^ 0x55);  // inside the pixel data
    const std::vector<std::pair<const char*, std::string>> refused{
        {"PNG cut in half", png.substr(0, png.size() / 2)},
        {"PNG cut after its size", png.substr(0, 24)},
        {"PNG cut inside its header", png.substr(0, 30)},
        {"PNG cut a byte into its pixel data's checksum", png.substr(0, png.size() - 12 - 3)},
        {"PNG with damaged pixel data", badChecksum},
        {"JPEG cut in half", jpeg.substr(0, jpeg.size() / 2)},
        {"JPEG without its end", jpeg.substr(0, jpeg.size() - 2)},
        {"PNG claiming more pixels than it has", pngClaiming(2000, 2000)},
        {"SVG", kSvg},
        {"GIF", kGif},
        {"BMP", kBmp},
    };
    for (const auto& [what, bytes] : refused) EXPECT_FALSE(decodePicture(bytes, PictureLimits{})) << what;
    // The controls: both sources decode when whole, so the refusals above come from the damage.
    EXPECT_TRUE(decodePicture(png, PictureLimits{})) << "the same PNG whole";
    EXPECT_TRUE(decodePicture(jpeg, PictureLimits{})) << "the same JPEG whole";
}

// Compressed image data far beyond what the picture's own rows need is refused before any of it is
// inflated; within that, inflating stops once the rows are read.
TEST(PictureDecoding, ImageDataBeyondThePicturesRowsIsRefused) {
    const std::string bomb = zlibBombPng(7000);  // 7 MB, inflating to 7 GB
    EXPECT_LT(bomb.size(), 8u << 20);
    EXPECT_FALSE(decodePicture(bomb, PictureLimits{}));
    const PicturePtr plain = decodePicture(zlibBombPng(0), PictureLimits{});
    ASSERT_TRUE(plain) << "the same picture with no more data than its row";
    // The row's bytes 11 22 33 FF are red, green, blue and alpha; as ARGB they read 0xFF112233.
    EXPECT_EQ(plain->pixels, std::vector<std::uint32_t>{0xFF112233u});
}

// An Adam7-interlaced PNG of 8-bit RGB, each pixel its own colour, written by libpng itself.
std::string interlacedPng(int w, int h) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string bytes;
    // A lambda without captures can serve as libpng's C callback, so the string to append to
    // travels as the I/O pointer.
    png_set_write_fn(png, &bytes, [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
    }, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 3);
    std::vector<png_bytep> rows;
    for (int y = 0; y < h; ++y) {
        // Values past 255 wrap in the cast: x = 12, y = 10, c = 0 gives 310, stored as 54. The
        // test that reads them back masks with 0xFF to match.
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) pixels[(static_cast<std::size_t>(y) * w + x) * 3 + c] = static_cast<unsigned char>(x * 20 + y * 7 + c);
        rows.push_back(pixels.data() + static_cast<std::size_t>(y) * w * 3);
    }
    // Given whole rows, libpng picks out the pixels of each of the seven passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

TEST(PictureDecoding, InterlacedPicturesComeWholeAndCutOnesNot) {
    // The narrow sizes leave some passes without pixels; in a 1 x 1 picture the first pass holds
    // the one there is.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {1, 9}, {9, 1}, {3, 2}, {8, 8}, {13, 11}}) {
        const std::string png = interlacedPng(w, h);
        const PicturePtr picture = decodePicture(png, PictureLimits{});
        ASSERT_TRUE(picture) << w << " x " << h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto channel = [&](int c) { return static_cast<std::uint32_t>((x * 20 + y * 7 + c) & 0xFF); };
                EXPECT_EQ(picture->pixels[static_cast<std::size_t>(y) * w + x],
                          0xFF000000u | channel(0) << 16 | channel(1) << 8 | channel(2))
                    << w << " x " << h << " at " << x << ", " << y;
            }
        // Those 12 bytes are the IEND chunk. The pixel data is complete without it, and the
        // picture is refused all the same.
        EXPECT_FALSE(decodePicture(png.substr(0, png.size() - 12), PictureLimits{})) << w << " x " << h << " without its end";
    }
}

// 10 x 10 is exactly the 100 pixels allowed and passes. The JPEG's side of 16 is allowed too, but
// 16 x 8 makes 128 pixels.
TEST(PictureDecoding, LimitsOfItsOwnAreKept) {
    PictureLimits small;
    small.maxSide = 16;
    small.maxPixels = 100;
    EXPECT_TRUE(decodePicture(pngOf(10, 10), small));
    EXPECT_FALSE(decodePicture(pngOf(17, 1), small)) << "a side too long";
    EXPECT_FALSE(decodePicture(pngOf(11, 10), small)) << "too many pixels";
    EXPECT_FALSE(decodePicture(jpegOf(16, 8, [](int, int) { return 0u; }), small));
}

}  // namespace
}  // namespace brindova

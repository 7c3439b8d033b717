#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "platform/desktop/picture_decoder.h"
#include "tiny_server.h"

namespace brindova {
namespace {

using namespace brindova::testing;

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
    EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr), 0);
    std::string bytes(size, '\0');
    EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr), 0);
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
        ASSERT_EQ(got.has_value(), c.header.has_value()) << c.what;
        if (!got) continue;
        EXPECT_EQ(got->format, c.header->format) << c.what;
        EXPECT_EQ(got->width, c.header->width) << c.what;
        EXPECT_EQ(got->height, c.header->height) << c.what;
    }
}

TEST(PictureHeader, TheLimitsLetInWhatTheGameShowsAndNothingFarLarger) {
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

TEST(PictureDecoding, AHeaderThatLiesAboutAHugeSizeIsRefusedWithoutMakingItsPixels) {
    const std::int64_t before = peakMemoryKb();
    for (const std::string& liar : {pngClaiming(60000, 60000), jpegClaiming(60000, 60000), pngClaiming(2561, 2000)})
        EXPECT_FALSE(decodePicture(liar, PictureLimits{}));
    // 60000 x 60000 pixels would be 14 GB; the limits allow 16 MB at most.
    EXPECT_LT(peakMemoryKb() - before, 32 * 1024) << "kilobytes more at the peak";
}

TEST(PictureDecoding, PngAndJpegComeOutPremultiplied) {
    Picture source(3, 2);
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
    badChecksum[png.size() - 20] = static_cast<char>(badChecksum[png.size() - 20] ^ 0x55);  // inside the pixel data
    const std::vector<std::pair<const char*, std::string>> refused{
        {"PNG cut in half", png.substr(0, png.size() / 2)},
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
    EXPECT_TRUE(decodePicture(png, PictureLimits{})) << "the same PNG whole";
    EXPECT_TRUE(decodePicture(jpeg, PictureLimits{})) << "the same JPEG whole";
}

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

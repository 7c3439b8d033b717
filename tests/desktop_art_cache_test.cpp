// The rendered graphics kept between launches: read back as written, never trusted when damaged, bounded,
// shared by two games, and kept apart from scripted runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game_binary.h"
#include "platform/desktop/art_cache.h"
#include "platform/desktop/raster_workers.h"
#include "platform/library.h"
#include "temp_folder.h"

namespace brindova {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;
using testing::ScopedVariable;
using testing::TempFolder;
using testing::writeWholeFile;

const GraphicDef kSquare{"square", std::string(BRINDOVA_SOURCE_DIR) + "/tests/fixtures/runtime/art/square.svg",
                         Rect{0, 0, 20, 20}};

std::vector<std::uint32_t> pixelsOf(const Raster& r) {
    return r.pixels == nullptr ? std::vector<std::uint32_t>{}
                               : std::vector<std::uint32_t>(r.pixels, r.pixels + static_cast<std::size_t>(r.width) * r.height);
}

TEST(ArtCache, AGraphicIsReadBackAsKeptAndADamagedEntryIsDrawnAfreshAndWrittenAgain) {
    TempFolder folder;
    ArtCache cache(folder.string(), std::size_t{64} << 20, rendererVersion);
    const std::vector<std::uint32_t> drawn = pixelsOf(rasterise(kSquare, 30, 20));
    ASSERT_EQ(drawn.size(), 600u);
    const ArtKey key = *cache.keyOf(kSquare.svgPath, 30, 20);
    const std::string file = cache.fileOf(key);

    // What the cache holds is what is drawn: an entry of other pixels under this key shows it is read.
    const std::vector<std::uint32_t> planted(600, 0xFF123456u);
    cache.store(key, 0, planted.data());
    EXPECT_EQ(pixelsOf(rasterise(kSquare, 30, 20, &cache)), planted);

    const std::string good = writeArtEntry(key, 0, planted.data());
    ArtKey otherSize = key;
    otherSize.width = 20;
    ArtKey otherRenderer = key;
    otherRenderer.renderer ^= 1;
    const std::vector<std::uint32_t> small(400, 0xFF123456u);
    const std::vector<std::pair<std::string, std::function<std::string()>>> damages{
        {"a pixel changed", [&] { std::string s = good; s[kArtHeaderBytes + 17] ^= 0x40; return s; }},
        {"the header changed", [&] { std::string s = good; s[41] ^= 0x01; return s; }},
        {"truncated", [&] { return good.substr(0, good.size() - 4); }},
        {"longer", [&] { return good + "more"; }},
        {"only the header", [&] { return good.substr(0, kArtHeaderBytes); }},
        {"empty", [] { return std::string(); }},
        {"foreign", [&] { return std::string(good.size(), 'x'); }},
        {"another size's entry", [&] { return writeArtEntry(otherSize, 0, small.data()); }},
        {"another renderer's entry", [&] { return writeArtEntry(otherRenderer, 0, planted.data()); }},
    };
    for (const auto& [what, damage] : damages) {
        writeWholeFile(file, damage());
        {
            // A game of its own, whose writes are done when it goes.
            ArtCache game(folder.string(), std::size_t{64} << 20, rendererVersion);
            EXPECT_EQ(pixelsOf(rasterise(kSquare, 30, 20, &game)), drawn) << what << ": drawn afresh";
        }
        const std::string rewritten = readWholeFile(file);
        const auto entry = readArtEntry(std::span(reinterpret_cast<const std::uint8_t*>(rewritten.data()), rewritten.size()));
        ASSERT_TRUE(entry) << what << ": written again";
        EXPECT_EQ(entry->key, key) << what;
        EXPECT_EQ(pixelsOf(rasterise(kSquare, 30, 20, &cache)), drawn) << what << ": read back as drawn";
        cache.store(key, 0, planted.data());
    }
    // A link in its place is not followed.
    fs::remove(file);
    writeWholeFile(folder / "elsewhere", good);
    fs::create_symlink(folder / "elsewhere", file);
    EXPECT_EQ(pixelsOf(rasterise(kSquare, 30, 20, &cache)), drawn);
}

TEST(ArtCache, KeepsWithinItsLimitLettingGoOfWhatWasUsedLongestAgo) {
    TempFolder folder;
    const std::size_t entry = kArtHeaderBytes + 30 * 20 * 4;
    ArtCache cache(folder.string(), 3 * entry, rendererVersion);
    const std::vector<std::uint32_t> pixels(600, 0xFF000000u);
    std::vector<ArtKey> keys;
    for (int i = 0; i < 4; ++i) {
        ArtKey key = *cache.keyOf(kSquare.svgPath, 30, 20);
        key.svgLow += static_cast<std::uint64_t>(i);
        keys.push_back(key);
    }
    // A foreign file and one left half-written by a game that stopped are not the cache's to count.
    writeWholeFile(folder / "notes.txt", std::string(10 * entry, 'n'));
    const fs::path stale = folder / "half.art.99-1.tmp";
    writeWholeFile(stale, std::string(10 * entry, 't'));
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(2));
    for (int i = 0; i < 3; ++i) {
        cache.store(keys[static_cast<std::size_t>(i)], 0, pixels.data());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(cache.find(keys[0])) << "used again after the other two";
    cache.store(keys[3], 0, pixels.data());
    EXPECT_TRUE(cache.find(keys[0]));
    EXPECT_FALSE(cache.find(keys[1])) << "used longest ago";
    EXPECT_TRUE(cache.find(keys[2]));
    EXPECT_TRUE(cache.find(keys[3]));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_FALSE(fs::exists(stale)) << "a write left for hours is cleared away";
    // Another game's cache on the same folder counts what this one wrote.
    ArtCache other(folder.string(), 2 * entry, rendererVersion);
    other.store(keys[1], 0, pixels.data());
    int kept = 0;
    for (const ArtKey& key : keys) kept += cache.find(key) ? 1 : 0;
    EXPECT_EQ(kept, 2);
}

// The next launch knows only the files' times: an entry found is marked used on the disk (by the cache's
// writer, all of it before the cache goes), so that launch lets go of the others first.
TEST(ArtCache, AnEntryFoundIsMarkedUsedForTheNextLaunch) {
    TempFolder folder;
    const std::size_t entry = kArtHeaderBytes + 30 * 20 * 4;
    const std::vector<std::uint32_t> pixels(600, 0xFF000000u);
    std::vector<ArtKey> keys;
    {
        ArtCache cache(folder.string(), 3 * entry, rendererVersion);
        for (int i = 0; i < 4; ++i) {
            ArtKey key = *cache.keyOf(kSquare.svgPath, 30, 20);
            key.svgLow += static_cast<std::uint64_t>(i);
            keys.push_back(key);
        }
        for (int i = 0; i < 3; ++i) {
            cache.store(keys[static_cast<std::size_t>(i)], 0, pixels.data());
            // Written days ago, the first longest ago.
            fs::last_write_time(cache.fileOf(keys[static_cast<std::size_t>(i)]),
                                fs::file_time_type::clock::now() - std::chrono::hours(72 - i));
        }
        ASSERT_TRUE(cache.find(keys[0]));
    }
    ArtCache next(folder.string(), 3 * entry, rendererVersion);
    next.store(keys[3], 0, pixels.data());
    EXPECT_TRUE(next.find(keys[0])) << "marked used by the launch before";
    EXPECT_FALSE(next.find(keys[1])) << "used longest ago";
    EXPECT_TRUE(next.find(keys[2]));
    EXPECT_TRUE(next.find(keys[3]));
}

TEST(ArtCache, LibrsvgsVersionIsNotedAndTrustedOnlyWhileTheLibraryAndItsSearchAreTheSame) {
    TempFolder folder;
    const std::uint64_t loaded = rendererVersion();
    EXPECT_EQ(notedRendererVersion(folder.string()), loaded);
    const fs::path record = folder / "renderer.txt";
    const std::string noted = readWholeFile(record);
    // Its lines: what it is, librsvg's file, that file's identity and the loader's search, the version.
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = noted.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(noted.substr(at, end - at));
    ASSERT_EQ(lines.size(), 4u) << noted;
    auto write = [&](std::vector<std::string> with) {
        std::string text;
        for (const std::string& line : with) text += line + "\n";
        writeWholeFile(record, text);
    };

    // A second launch goes by the note alone: a note of another version gives another key.
    std::vector<std::string> older = lines;
    older[3] = "rsvg 2.40.0";
    write(older);
    EXPECT_NE(notedRendererVersion(folder.string()), loaded);

    // Anything that may load another librsvg, or a damaged note, and the library's own version counts, noted again.
    // A change of the loader's search lasts for the one case.
    using Search = std::optional<ScopedVariable>;
    const std::vector<std::pair<std::string, std::function<void(Search&)>>> changes{
        {"the library's file is another", [&](Search&) { auto l = older; l[1] = "/no/such/librsvg-2.so.2"; write(l); }},
        {"the file's identity differs", [&](Search&) { auto l = older; l[2] += "1"; write(l); }},
        {"the loader searches elsewhere", [&](Search& s) { write(older); s.emplace("LD_LIBRARY_PATH", folder.string()); }},
        {"truncated", [&](Search&) { write({older[0], older[1]}); }},
        {"not a note", [&](Search&) { write({older[3]}); }},
    };
    for (const auto& [what, change] : changes) {
        {
            Search search;
            change(search);
            EXPECT_EQ(notedRendererVersion(folder.string()), loaded) << what;
        }
        EXPECT_EQ(notedRendererVersion(folder.string()), loaded) << what << ": noted again";
        EXPECT_EQ(readWholeFile(record), noted) << what;
    }
}

TEST(ArtCache, TwoGamesWritingAndReadingTheSameEntriesSeeWholeEntriesOnly) {
    TempFolder folder;
    const auto renderer = [] { return std::uint64_t{7}; };
    ArtCache first(folder.string(), std::size_t{64} << 20, renderer), second(folder.string(), std::size_t{64} << 20, renderer);
    ArtKey key{1, 2, 256, 256, 7};
    const std::vector<std::uint32_t> a(256 * 256, 0xFFAAAAAAu), b(256 * 256, 0xFFBBBBBBu);
    std::atomic<int> torn = 0;
    auto play = [&](ArtCache& cache, const std::vector<std::uint32_t>& mine) {
        for (int i = 0; i < 200; ++i) {
            cache.store(key, -1, mine.data());
            if (const auto found = cache.find(key)) {
                const std::uint32_t seen = found->pixels[0];
                for (std::size_t p = 0; p < a.size(); ++p) torn += found->pixels[p] != seen ? 1 : 0;
                torn += seen != a[0] && seen != b[0] ? 1 : 0;
            }
        }
    };
    std::thread one([&] { play(first, a); });
    std::thread two([&] { play(second, b); });
    one.join();
    two.join();
    EXPECT_EQ(torn, 0);
    std::size_t files = 0;
    for (const auto& f : fs::directory_iterator(folder.path())) files += f.path().extension() == ".art" ? 1 : 0;
    EXPECT_EQ(files, 1u) << "no half-written file is left";
}

TEST(ArtCache, AScriptedRunKeepsItsOwnAndLeavesTheUsersCacheAlone) {
    TempFolder folder;
    fs::create_directories(folder / "user-cache/brindova");
    fs::create_directories(folder / "tmp");
    const ScopedVariable cache("XDG_CACHE_HOME", (folder / "user-cache").string());
    const ScopedVariable tmp("TMPDIR", (folder / "tmp").string());
    const auto [status, err] = testing::runGameScript(folder.path(), "wait 10\n");
    ASSERT_EQ(status, 0) << err;
    EXPECT_TRUE(fs::is_empty(folder / "user-cache/brindova")) << "nothing written to the user's cache";
    EXPECT_TRUE(fs::is_empty(folder / "tmp")) << "the run's own cache went with it";
}

}  // namespace
}  // namespace brindova

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/sdl/gallery.h"
#include "platform/sdl/storage.h"

namespace brindova {
namespace {

namespace fs = std::filesystem;

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("brindova-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir;
};

using RecordFiles = TempDir;

TEST_F(RecordFiles, FlushReplacesTheWholeRecordAndLogsIt) {
    EventLog log;
    FileStorage storage((dir / "data").string(), &log);
    EXPECT_TRUE(storage.read("unlockedArray").empty()) << "before the first flush";
    ASSERT_TRUE(storage.flush("unlockedArray", {{"score", 3}, {"shown", 1}}));
    ASSERT_TRUE(storage.flush("unlockedArray", {{"score", 0.1}}));
    EXPECT_EQ(storage.read("unlockedArray"), (Record{{"score", 0.1}})) << "the old keys are gone, the number exact";
    EXPECT_EQ(FileStorage((dir / "data").string(), nullptr).read("unlockedArray"), (Record{{"score", 0.1}}));
    EXPECT_EQ(log.texts("record"), (std::vector<std::string>{"unlockedArray score 3", "unlockedArray shown 1",
                                                              "unlockedArray score 0.1"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data"), {}), 1) << "no temporary file left behind";
}

TEST_F(RecordFiles, AWriteCutShortBeforeTheRenameLeavesTheOldRecordWhole) {
    FileStorage storage(dir.string(), nullptr);
    ASSERT_TRUE(storage.flush("rateShowdBabyA", {{"showRate", 1}}));
    // What a crash halfway through the next flush leaves: part of the new record in the temporary file.
    write(dir / ".rateShowdBabyA.record.tmp", "brindova record 1\nshowRa");
    EXPECT_EQ(storage.read("rateShowdBabyA"), (Record{{"showRate", 1}}));
    ASSERT_TRUE(storage.flush("rateShowdBabyA", {{"showRate", 2}}));
    EXPECT_EQ(storage.read("rateShowdBabyA"), (Record{{"showRate", 2}}));
}

TEST_F(RecordFiles, AWriteThatFailsKeepsTheOldRecord) {
    FileStorage storage(dir.string(), nullptr);
    ASSERT_TRUE(storage.flush("unlockedArray", {{"score", 2}}));
    // The temporary file cannot be made (a folder is in its place; read-only folders do not stop root).
    fs::create_directory(dir / ".unlockedArray.record.tmp");
    EXPECT_FALSE(storage.flush("unlockedArray", {{"score", 5}}));
    EXPECT_EQ(storage.read("unlockedArray"), (Record{{"score", 2}}));
}

TEST_F(RecordFiles, ADamagedRecordReadsAsEmpty) {
    const std::vector<std::pair<const char*, std::string>> damaged{
        {"empty", ""},
        {"no header", "score 3\n"},
        {"another header", "brindova record 2\nscore 3\n"},
        {"not a number", "brindova record 1\nscore three\n"},
        {"a value too many", "brindova record 1\nscore 3 4\n"},
        {"not finite", "brindova record 1\nscore nan\n"},
        {"binary", std::string("brindova record 1\n\0\xff\x01", 21)},
        {"too large", "brindova record 1\n" + std::string(70000, '#')},
    };
    FileStorage storage(dir.string(), nullptr);
    for (const auto& [what, text] : damaged) {
        write(storage.pathOf("unlockedArray"), text);
        EXPECT_TRUE(storage.read("unlockedArray").empty()) << what;
    }
    fs::remove(storage.pathOf("unlockedArray"));
    fs::create_directory(storage.pathOf("unlockedArray"));
    EXPECT_TRUE(storage.read("unlockedArray").empty()) << "a folder where the file should be";
    EXPECT_FALSE(storage.flush("unlockedArray", {{"score", 1}}));
}

TEST_F(RecordFiles, NamesAndKeysThatAreNotPlainWordsAreRefused) {
    FileStorage storage(dir.string(), nullptr);
    for (const char* name : {"", "../escape", "a/b", "with space", ".hidden"}) {
        EXPECT_FALSE(storage.flush(name, {{"score", 1}})) << name;
        EXPECT_TRUE(storage.read(name).empty()) << name;
    }
    EXPECT_FALSE(storage.flush("unlockedArray", {{"two words", 1}}));
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.record"));
}

using GalleryFiles = TempDir;

TEST_F(GalleryFiles, EveryPictureGetsANewNameAndEarlierOnesAreKept) {
    EventLog log;
    FileGallery gallery((dir / "Brindova").string(), &log);
    Picture red(4, 3);
    std::fill(red.pixels.begin(), red.pixels.end(), 0xFFFF0000u);
    ASSERT_TRUE(gallery.add(red));
    const std::string first = slurp(dir / "Brindova/brindova-1.png");
    EXPECT_EQ(first.substr(1, 3), "PNG");
    // A photo from an earlier run, and a name taken by some other file.
    write(dir / "Brindova/brindova-2.png", "kept");
    ASSERT_TRUE(FileGallery((dir / "Brindova").string(), &log).add(red));
    ASSERT_TRUE(gallery.add(red));
    EXPECT_EQ(slurp(dir / "Brindova/brindova-1.png"), first);
    EXPECT_EQ(slurp(dir / "Brindova/brindova-2.png"), "kept");
    EXPECT_TRUE(fs::exists(dir / "Brindova/brindova-3.png"));
    EXPECT_TRUE(fs::exists(dir / "Brindova/brindova-4.png"));
    EXPECT_EQ(log.texts("picture"), (std::vector<std::string>{"brindova-1.png", "brindova-3.png", "brindova-4.png"}));
    EXPECT_EQ(gallery.permissionStatus(), "granted");
}

TEST_F(GalleryFiles, APicturesFolderThatCannotBeMadeStoresNothing) {
    write(dir / "file", "a file, not a folder");
    FileGallery gallery((dir / "file/Brindova").string(), nullptr);
    EXPECT_FALSE(gallery.add(Picture(2, 2)));
    EXPECT_FALSE(gallery.add(Picture()));
}

}  // namespace
}  // namespace brindova

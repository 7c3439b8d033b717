/*
 * Tests how records and photos are kept on disk, mostly by looking at the folder afterwards. Both
 * stores are driven through ordinary saves and through trouble: leftovers of a crash, planted
 * links, size limits, folders that refuse writing, damaged content. In each case the question is
 * whether the old data is still whole, whether the failure is reported, and whether a temporary
 * file remains. Limits, the umask and capabilities belong to the process or thread, not to a test,
 * so they are put back before results are checked.
 */
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cmath>
#include <csignal>

#include <filesystem>
#include <fstream>

#include "platform/desktop/gallery.h"
#include "platform/desktop/storage.h"
#include "temp_folder.h"

namespace brindova {
namespace {

namespace fs = std::filesystem;

// Shared by the record and the gallery tests under two aliases. `folder` must be declared before
// `dir`, which is initialised from it.
class TempDir : public ::testing::Test {
protected:
    static void write(const fs::path& p, const std::string& text) { testing::writeWholeFile(p, text); }
    static std::string slurp(const fs::path& p) { return testing::readWholeFile(p); }
    testing::TempFolder folder;
    const fs::path dir = folder.path();
};

// A record whose file is exactly `bytes` long: lines of 64 bytes, the last one shorter.
Record recordOfSize(std::size_t bytes) {
    // The size asked for must leave room for at least one 10-byte line after the header, or be the
    // header alone; a smaller one would make the unsigned subtraction below wrap.
    const std::size_t header = std::string("brindova record 1\n").size();
    Record record;
    std::size_t left = bytes - header;
    for (int i = 0; left > 0; ++i) {
        // A line is its key plus the 3 characters of ` 1` and the newline, and the shortest key,
        // such as `k100000`, makes 10. Taking 64 only while 74 or more are left therefore keeps 10
        // for the end. For 65536 bytes, 65518 follow the header: 1023 lines of 64 and one of 46.
        const std::size_t line = left >= 64 + 10 ? 64 : left;  // "KEY 1\n", with no line too short for its key
        std::string key = "k" + std::to_string(100000 + i);
        // The number at the front keeps keys distinct after padding. Equal keys would merge in the
        // record and make the file too short.
        key.resize(line - 3, 'x');
        record[key] = 1;
        left -= line;
    }
    return record;
}

using RecordFiles = TempDir;

TEST_F(RecordFiles, FlushReplacesTheWholeRecordAndLogsIt) {
    EventLog log;
    FileStorage storage((dir / "data").string(), &log);
    // The data folder does not exist yet either; reading reports nothing stored and is not an
    // error.
    EXPECT_TRUE(storage.read("unlockedArray").empty()) << "before the first flush";
    ASSERT_TRUE(storage.flush("unlockedArray", {{"score", 3}, {"shown", 1}}));
    ASSERT_TRUE(storage.flush("unlockedArray", {{"score", 0.1}}));
    EXPECT_EQ(storage.read("unlockedArray"), (Record{{"score", 0.1}})) << "the old keys are gone, the number exact";
    // A second storage object has nothing in memory, so this value can only have come from the
    // file.
    EXPECT_EQ(FileStorage((dir / "data").string(), nullptr).read("unlockedArray"), (Record{{"score", 0.1}}));
    // A flush logs one event for each key it wrote, so the first flush gives two lines and the
    // second gives one.
    EXPECT_EQ(log.texts("record"), (std::vector<std::string>{"unlockedArray score 3", "unlockedArray shown 1",
                                                              "unlockedArray score 0.1"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data"), {}), 1) << "no temporary file left behind";
}

TEST_F(RecordFiles, AWriteCutShortBeforeTheRenameLeavesTheOldRecordWhole) {
    FileStorage storage(dir.string(), nullptr);
    ASSERT_TRUE(storage.flush("rateShowdBabyA", {{"showRate", 1}}));
    // What a crash halfway through the next flush leaves: part of the new record in the temporary file.
    write(dir / ".rateShowdBabyA.record.5eed5eed5eed5eed.tmp", "brindova record 1\nshowRa");
    // Reading goes by the record's own name, so the half-written temporary file beside it has no
    // effect.
    EXPECT_EQ(storage.read("rateShowdBabyA"), (Record{{"showRate", 1}}));
    ASSERT_TRUE(storage.flush("rateShowdBabyA", {{"showRate", 2}}));
    EXPECT_EQ(storage.read("rateShowdBabyA"), (Record{{"showRate", 2}}));
    EXPECT_FALSE(fs::exists(dir / ".rateShowdBabyA.record.5eed5eed5eed5eed.tmp")) << "what the crash left is cleared";
}

TEST_F(RecordFiles, AWriteThatFailsKeepsTheOldRecord) {
    FileStorage storage(dir.string(), nullptr);
    ASSERT_TRUE(storage.flush("unlockedArray", {{"score", 2}}));
    // A disk that takes only a few bytes more (a read-only folder does not stop root).
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    // The header line alone is longer than 8 bytes, so the write is bound to fail partway. Only
    // the soft limit is lowered, which lets the process raise it again without special rights.
    tiny.rlim_cur = 8;
    // Going over the limit sends SIGXFSZ, which by default ends the process. Ignored, it turns
    // into a failed write that the storage can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    const bool written = storage.flush("unlockedArray", {{"score", 5}});
    // The limit is lifted before anything is checked, since it would also cut short whatever else
    // the test program writes to files.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(storage.read("unlockedArray"), (Record{{"score", 2}}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1) << "the temporary file is removed";
}

TEST_F(RecordFiles, ALinkPlantedAtATemporaryNameIsNeverFollowed) {
    FileStorage storage((dir / "data").string(), nullptr);
    ASSERT_TRUE(storage.flush("unlockedArray", {{"score", 1}}));
    write(dir / "precious.txt", "someone else's file");
    // At the name earlier versions wrote to, and a dangling one beside it.
    fs::create_symlink(dir / "precious.txt", dir / "data/.unlockedArray.record.tmp");
    fs::create_symlink(dir / "nowhere", dir / "data/.unlockedArray.record.0000000000000000.tmp");
    ASSERT_TRUE(storage.flush("unlockedArray", {{"score", 4}}));
    EXPECT_EQ(slurp(dir / "precious.txt"), "someone else's file");
    // Writing through the dangling link would have created its target, so the target's absence
    // shows that the link was not opened for writing.
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    // symlink_status looks at the entry itself. A plain status would follow a link and call it a
    // regular file as well.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(storage.pathOf("unlockedArray"))));
    EXPECT_EQ(storage.read("unlockedArray"), (Record{{"score", 4}}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data"), {}), 1) << "the leftovers are gone, not what they named";
}

TEST_F(RecordFiles, ARecordIsNeverWrittenLargerThanTheReaderTakes) {
    FileStorage storage(dir.string(), nullptr);
    ASSERT_TRUE(storage.flush("unlockedArray", {{"score", 7}}));
    // Exactly 64 KB is the boundary: this size must be both written and read back, while one byte
    // more is refused in the loop below.
    const Record largest = recordOfSize(64 * 1024);
    ASSERT_TRUE(storage.flush("rateShowdBabyA", largest));
    EXPECT_EQ(fs::file_size(storage.pathOf("rateShowdBabyA")), 64u * 1024);
    EXPECT_EQ(storage.read("rateShowdBabyA"), largest) << "the largest the reader takes";

    for (const std::size_t bytes : {std::size_t{64 * 1024 + 1}, std::size_t{155 * 1024}}) {
        // Refusing at the write is what protects the old score: a larger file would replace it and
        // then be turned down by the reader, losing both.
        EXPECT_FALSE(storage.flush("unlockedArray", recordOfSize(bytes))) << bytes;
        EXPECT_EQ(storage.read("unlockedArray"), (Record{{"score", 7}})) << bytes << ": the old score, whole";
    }
}

TEST_F(RecordFiles, NumbersReadBackExactlyInTheFewestDigits) {
    // Values that are easily lost in text: a third has no short decimal form, f is beyond the
    // range where a double holds every whole number, and c is a negative zero.
    const Record record{{"a", 0.1}, {"b", 1.0 / 3}, {"c", -0.0}, {"d", 1e300}, {"e", -2.5e-300}, {"f", 123456789012345678.0},
                        {"g", 3}};
    FileStorage storage(dir.string(), nullptr);
    ASSERT_TRUE(storage.flush("unlockedArray", record));
    const Record back = storage.read("unlockedArray");
    ASSERT_EQ(back.size(), record.size());
    for (const auto& [key, value] : record) {
        EXPECT_EQ(back.at(key), value) << key;
        // Negative and positive zero compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(back.at(key)), std::signbit(value)) << key;
    }
    // The newlines on both sides pin the whole line: 0.1 must not be stored with a tail of digits,
    // nor 3 as 3.0.
    EXPECT_NE(slurp(storage.pathOf("unlockedArray")).find("\na 0.1\n"), std::string::npos);
    EXPECT_NE(slurp(storage.pathOf("unlockedArray")).find("\ng 3\n"), std::string::npos);
}

TEST_F(RecordFiles, ADamagedRecordReadsAsEmpty) {
    // The binary case passes its length of 21, the 18 bytes of the header line and 3 more, because
    // a string made from the bare literal would stop at the zero byte. The last case is well past
    // the 64 KB the reader takes.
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
    // A file cannot be renamed over a folder, so the flush has to report failure.
    EXPECT_FALSE(storage.flush("unlockedArray", {{"score", 1}}));
}

TEST_F(RecordFiles, NamesAndKeysThatAreNotPlainWordsAreRefused) {
    FileStorage storage(dir.string(), nullptr);
    // A name becomes part of a file name, so one with a slash could point outside the folder.
    // Reading refuses the same names as writing does.
    for (const char* name : {"", "../escape", "a/b", "with space", ".hidden"}) {
        EXPECT_FALSE(storage.flush(name, {{"score", 1}})) << name;
        EXPECT_TRUE(storage.read(name).empty()) << name;
    }
    // A line is a key, a space and a value. This key would come out as `two words 1` and be read
    // as `two` with the value `words`.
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
    // A new gallery on the same folder stands for a later run of the game. It finds 1 and 2 taken
    // and must use 3.
    ASSERT_TRUE(FileGallery((dir / "Brindova").string(), &log).add(red));
    // The first gallery has only saved number 1 itself, yet 2 and 3 are now taken, so it has to go
    // by what is on disk and ends up with 4.
    ASSERT_TRUE(gallery.add(red));
    EXPECT_EQ(slurp(dir / "Brindova/brindova-1.png"), first);
    EXPECT_EQ(slurp(dir / "Brindova/brindova-2.png"), "kept");
    EXPECT_TRUE(fs::exists(dir / "Brindova/brindova-3.png"));
    EXPECT_TRUE(fs::exists(dir / "Brindova/brindova-4.png"));
    EXPECT_EQ(log.texts("picture"), (std::vector<std::string>{"brindova-1.png", "brindova-3.png", "brindova-4.png"}));
    EXPECT_EQ(gallery.permissionStatus(), "granted");
}

TEST_F(GalleryFiles, ANameTakenByAFolderOrALinkToNothingIsPassedOver) {
    EventLog log;
    const fs::path photos = dir / "Brindova";
    fs::create_directories(photos / "brindova-1.png");
    // A link to nothing counts as absent in a check that follows links, so the name would look
    // free although it is taken.
    fs::create_symlink(dir / "nowhere.png", photos / "brindova-2.png");
    FileGallery gallery(photos.string(), &log);
    ASSERT_TRUE(gallery.add(Picture(2, 2)));
    EXPECT_EQ(log.texts("picture"), std::vector<std::string>{"brindova-3.png"});
    EXPECT_FALSE(fs::exists(dir / "nowhere.png")) << "the link was not followed";
    EXPECT_TRUE(fs::is_directory(photos / "brindova-1.png"));
    EXPECT_EQ(std::distance(fs::directory_iterator(photos), {}), 3) << "no temporary file left behind";
}

TEST_F(GalleryFiles, APhotoCutOffByAnEarlierRunIsRemovedAtStartAndNothingElse) {
    const fs::path photos = dir / "Brindova";
    fs::create_directories(photos);
    // The name has the form of the gallery's temporary files: a leading dot, sixteen hex digits
    // and `.tmp`. The content is a photo cut off after four bytes.
    write(photos / ".brindova.png.00c0ffee00c0ffee.tmp", std::string("\x89PNG", 4));
    write(dir / "precious.txt", "someone else's file");
    // A link under such a name is to be removed as a link; the file it points to is checked at the
    // end.
    fs::create_symlink(dir / "precious.txt", photos / ".brindova.png.0123456789abcdef.tmp");
    // Near misses that share only part of the pattern, so a looser match would delete something
    // that belongs to the player.
    const std::vector<std::string> kept{".brindova.png.0123.part", "brindova-1.png.tmp", "notes.tmp", "brindova-1.png"};
    for (const std::string& name : kept) write(photos / name, "kept");
    // Building the gallery is all that is needed: the clearing happens there, before any photo is
    // added.
    const FileGallery gallery(photos.string(), nullptr);
    EXPECT_EQ(std::distance(fs::directory_iterator(photos), {}), static_cast<long>(kept.size()));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(photos / name)) << name;
    EXPECT_EQ(slurp(dir / "precious.txt"), "someone else's file");
}

TEST_F(GalleryFiles, APhotoTakesTheModeTheUsersMaskLeaves) {
    // A new file asks for 0666, and a mask of 027 takes away writing for the group and everything
    // for others, leaving 0640. A temporary file made with private permissions would keep a
    // narrower mode unless it were adjusted.
    const mode_t old = ::umask(027);
    FileGallery gallery((dir / "Brindova").string(), nullptr);
    const bool added = gallery.add(Picture(2, 2));
    ::umask(old);
    // Asserted only after the mask is restored, because a failed assertion leaves the test at once
    // and the mask would then carry over to later tests.
    ASSERT_TRUE(added);
    EXPECT_EQ(fs::status(dir / "Brindova/brindova-1.png").permissions(), fs::perms(0640));
}

// Without the power to write past a folder's permissions, as a player's game has it even when the tests
// run as root.
class WithoutOverride {
public:
    WithoutOverride() {
        if (::syscall(SYS_capget, &header_, data_) != 0) return;
        saved_ = data_[0].effective;
        // Only the effective set is reduced. The permitted set keeps these capabilities, and that
        // is what allows the destructor to raise them again.
        data_[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        ::syscall(SYS_capset, &header_, data_);
    }
    ~WithoutOverride() {
        data_[0].effective = saved_;
        ::syscall(SYS_capset, &header_, data_);
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 of the interface splits the capabilities over two 32-bit words, so the kernel
    // expects two entries. The three dropped here are all in the first.
    __user_cap_data_struct data_[2]{};
    std::uint32_t saved_ = 0;
};

TEST_F(GalleryFiles, APhotoThatCannotBeSavedIsSaidAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        const char* folder;       // the pictures folder, in the case's own temporary folder
        mode_t mode;              // given to it once made; 0: not made
        rlim_t fileSizeLimit;     // as ulimit -f sets it
        const char* reason;
    };
    const Case cases[] = {
        {"a folder that cannot be made", "file/Brindova", 0, RLIM_INFINITY, "cannot make the folder"},
        {"a read-only folder", "Brindova", 0555, RLIM_INFINITY, "Permission denied"},
        {"a file-size limit", "Brindova", 0755, 4096, "File too large"},
    };
    // Some 16 KB of PNG, over the limit: noise does not compress.
    Picture picture(64, 64);
    std::uint32_t noise = 1;
    // The generator wraps around at 32 bits, and its upper 24 bits become the colour. Alpha stays
    // full, so any colour is valid in premultiplied form.
    for (std::uint32_t& px : picture.pixels) px = 0xFF000000u | ((noise = noise * 1664525u + 1013904223u) >> 8);
    for (const Case& c : cases) {
        const testing::TempFolder own;
        write(own / "file", "a file, not a folder");
        const fs::path photos = own / c.folder;
        if (c.mode != 0) {
            // The folder is made and given its mode while the test still has its full rights; the
            // override is dropped only around the save.
            fs::create_directories(photos);
            fs::permissions(photos, fs::perms(c.mode));
        }
        EventLog log;
        FileGallery gallery(photos.string(), &log);
        bool added = false;
        std::string err;
        {
            // Lives only for this block, so the rights are back before the checks and before the
            // temporary folder is deleted.
            const WithoutOverride player;
            rlimit old{};
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit limit = old;
            // The soft limit may not exceed the hard one, so a case without a limit takes the
            // highest value the process is allowed.
            limit.rlim_cur = std::min(c.fileSizeLimit, old.rlim_max);
            auto* previous = std::signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &limit);
            ::testing::internal::CaptureStderr();
            added = gallery.add(picture);
            err = ::testing::internal::GetCapturedStderr();
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, previous);
        }
        EXPECT_FALSE(added) << c.what;
        // Asserted because the next line takes the first entry.
        ASSERT_EQ(log.texts("picture-failed").size(), 1u) << c.what;
        const std::string reason = log.texts("picture-failed")[0];
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        EXPECT_NE(reason.find(photos.string()), std::string::npos) << c.what << ": the folder is named: " << reason;
        // Standard error must hold exactly this one line, with the same reason as the log, so
        // nothing is reported twice or worded differently.
        EXPECT_EQ(err, "brindova: the photo was not saved: " + reason + "\n") << c.what;
        std::error_code ec;
        EXPECT_EQ(std::distance(fs::directory_iterator(photos, ec), {}), 0) << c.what << ": something was left behind";
        // Makes a read-only folder writable again for the clean-up. The error code covers the case
        // in which the folder was never made.
        fs::permissions(photos, fs::perms(0755), ec);
    }
    EventLog log;
    ::testing::internal::CaptureStderr();
    // A picture with no pixels is refused although the folder itself is usable, and the reason
    // names the picture. Standard error is captured only to keep the message out of the test
    // output.
    EXPECT_FALSE(FileGallery(dir.string(), &log).add(Picture()));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.texts("picture-failed"), std::vector<std::string>{"the picture is empty"});
}

}  // namespace
}  // namespace brindova

// The game as `cmake --install` lays it out under a prefix: it plays from any folder and from a prefix that
// was moved, finds its files from its own place, and its menu entry, metadata and man page pass the
// validators a distribution runs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "platform/desktop/command_line.h"
#include "game_binary.h"
#include "temp_folder.h"


namespace brindova {
namespace {

namespace fs = std::filesystem;
using testing::Ran;


// A program found on PATH, or empty where it is not installed.
std::string tool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// Runs args in the folder cwd with no display (a scripted run draws off screen), its output kept in files
// of the test's folder.
Ran run(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& scratch) {
    return testing::runProgram(args, cwd, scratch);
}

// Big-endian width and height from a PNG's header, and its colour type.
struct PngHead {
    unsigned width = 0, height = 0;
    int colourType = -1;
};
PngHead pngHead(const fs::path& file) {
    const std::string head = testing::readWholeFile(file).substr(0, 26);
    if (head.size() < 26 || head.substr(1, 3) != "PNG") return {};
    auto be32 = [&](std::size_t at) {
        unsigned v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    return {be32(16), be32(20), static_cast<unsigned char>(head[25])};
}

// One install of this build into a prefix of the test's own folder.
class InstalledGame : public ::testing::Test {
protected:
    testing::TempFolder folder;
    const fs::path prefix = folder / "prefix";
    const fs::path elsewhere = folder / "elsewhere";

    void SetUp() override {
        const std::string cmake = tool("cmake");
        ASSERT_FALSE(cmake.empty()) << "cmake is not installed";
        fs::create_directories(elsewhere);
        const Ran installed = run({cmake, "--install", BRINDOVA_BINARY_DIR, "--prefix", prefix.string()},
                                  folder.path(), folder.path());
        ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    }

    // A scripted run of the installed game from `elsewhere`, the script named relative to that folder.
    Ran play(const fs::path& binary, const std::string& script, std::vector<std::string> extra = {}) {
        testing::writeWholeFile(elsewhere / "run.txt", script);
        std::vector<std::string> args{binary.string(), "--script", "run.txt", "--shots", "shots", "--log", "log.txt",
                                      "--data-dir", "data", "--pictures-dir", "pictures"};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args, elsewhere, folder.path());
    }

    static constexpr const char* kToLevelSelect =
        "wait 280\nexpect screen TitleScreen\ntap screen/btnStart\nwait 30\nexpect screen LevelSelect\nshot select\n";
};

TEST_F(InstalledGame, LaysOutTheGameTheMenuEntryTheIconsAndTheDocuments) {
    for (const char* file : {"bin/brindova", "share/brindova/library/shell.json", "share/brindova/sounds",
                             "share/applications/brindova.desktop", "share/metainfo/com.quillfen.brindova.metainfo.xml",
                             "share/icons/hicolor/scalable/apps/brindova.svg", "share/man/man6/brindova.6.gz",
                             "share/doc/brindova/copyright", "share/doc/brindova/changelog.gz",
                             "share/doc/brindova/scripts.md"})
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    EXPECT_FALSE(fs::exists(prefix / "share/brindova/promo-sample")) << "the sample server is not the game's";
    EXPECT_FALSE(fs::exists(prefix / "share/brindova/icons"));
    EXPECT_EQ(testing::readWholeFile(prefix / "share/brindova/library/shell.json"),
              testing::readWholeFile(fs::path(BRINDOVA_ASSETS) / "library/shell.json"));
    for (const unsigned size : {48u, 64u, 128u, 256u, 512u}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const PngHead head = pngHead(prefix / "share/icons/hicolor" / dir / "apps/brindova.png");
        EXPECT_EQ(head.width, size) << dir;
        EXPECT_EQ(head.height, size) << dir;
        EXPECT_EQ(head.colourType, 6) << dir << ": RGBA, so the round badge has no square behind it";
    }
}

TEST_F(InstalledGame, PlaysFromAnotherFolderAndFromAMovedPrefix) {
    Ran ran = play(prefix / "bin/brindova", kToLevelSelect);
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(pngHead(elsewhere / "shots/select.png").width, 450u);
    EXPECT_NE(testing::readWholeFile(elsewhere / "log.txt").find(" screen LevelSelect\n"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(elsewhere / "data")) << "the records went where --data-dir said";

    // The whole prefix moved, and started through a link on PATH as a package manager might leave one.
    const fs::path moved = folder / "moved";
    fs::rename(prefix, moved);
    fs::create_directories(folder / "links");
    fs::create_symlink(moved / "bin/brindova", folder / "links/brindova");
    fs::remove_all(elsewhere / "shots");
    ran = play(folder / "links/brindova", kToLevelSelect);
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(fs::exists(elsewhere / "shots/select.png"));
}

TEST_F(InstalledGame, TheAssetsFlagWinsAndMissingFilesAreNamed) {
    // --assets is taken over the installed files, even when it names a folder without them.
    fs::create_directories(folder / "empty");
    Ran ran = play(prefix / "bin/brindova", "wait 1\n", {"--assets", (folder / "empty").string()});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find((folder / "empty").string()), std::string::npos) << ran.err;

    // Without its share/brindova the game guesses nowhere else, not even this checkout.
    const fs::path kept = folder / "kept";
    fs::rename(prefix / "share/brindova", kept);
    ran = play(prefix / "bin/brindova", "wait 1\n");
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("cannot find the game's files in ../share/brindova"), std::string::npos) << ran.err;
    ran = play(prefix / "bin/brindova", kToLevelSelect, {"--assets", kept.string()});
    EXPECT_EQ(ran.status, 0) << ran.err;
}

TEST_F(InstalledGame, TheMenuEntryAndTheMetadataPassTheirValidators) {
    const std::string desktop = tool("desktop-file-validate");
    const std::string appstream = tool("appstreamcli");
    if (desktop.empty() || appstream.empty()) GTEST_SKIP() << "desktop-file-utils or appstream is not installed";
    Ran ran = run({desktop, (prefix / "share/applications/brindova.desktop").string()}, folder.path(), folder.path());
    EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
    EXPECT_EQ(ran.out + ran.err, "") << "no hint or warning either";
    // The tree as a whole: the metadata, the menu entry it launches and the icon they name.
    ran = run({appstream, "validate-tree", "--no-net", "--pedantic", prefix.string()}, folder.path(), folder.path());
    EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
    EXPECT_EQ(ran.out.find("W:"), std::string::npos) << ran.out;
    EXPECT_EQ(ran.out.find("P:"), std::string::npos) << ran.out;
}

TEST_F(InstalledGame, TheManPageReadsWithoutWarnings) {
    const std::string man = tool("man");
    if (man.empty()) GTEST_SKIP() << "man-db is not installed";
    // As lintian reads it: every groff warning is printed.
    setenv("MANROFFSEQ", "", 1);
    setenv("MANWIDTH", "80", 1);
    const Ran ran = run({man, "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z",
                         (prefix / "share/man/man6/brindova.6.gz").string()},
                        folder.path(), folder.path());
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, "");
}

// The flags a text names: `--name` in the help, `\-\-name` in roff.
std::set<std::string> flagsIn(const std::string& text, const std::regex& pattern) {
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        std::string flag = (*it)[1];
        for (auto at = flag.find("\\-"); at != std::string::npos; at = flag.find("\\-")) flag.replace(at, 2, "-");
        out.insert(flag);
    }
    return out;
}

TEST(ManPage, DescribesTheFlagsOfHelpAndNoOthers) {
    const std::string page = testing::readWholeFile(fs::path(BRINDOVA_BINARY_DIR) / "dist/brindova.6");
    const auto options = page.find(".SH OPTIONS"), after = page.find(".SH", page.find(".SH OPTIONS") + 1);
    ASSERT_NE(options, std::string::npos);
    // Each option of the man page is the first word after a .TP.
    const auto described = flagsIn(page.substr(options, after - options), std::regex(R"(\.TP\n\.BI? \\-\\-([a-z\\-]+))"));
    const auto helped = flagsIn(usage(), std::regex(R"(\n  --([a-z-]+))"));
    EXPECT_GE(helped.size(), 10u) << "the pattern missed the flags of --help";
    EXPECT_EQ(described, helped);
}

TEST_F(InstalledGame, TheVersionIsTheSameInTheGameTheManPageTheMetadataAndTheChangelog) {
    const Ran ran = run({(prefix / "bin/brindova").string(), "--version"}, elsewhere, folder.path());
    ASSERT_EQ(ran.status, 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(ran.out, m, std::regex("brindova ([0-9.]+)\n"))) << ran.out;
    const std::string version = m[1];
    const std::string page = testing::readWholeFile(fs::path(BRINDOVA_BINARY_DIR) / "dist/brindova.6");
    EXPECT_NE(page.find(".TH BRINDOVA 6 "), std::string::npos);
    EXPECT_NE(page.find("\"brindova " + version + "\""), std::string::npos);
    const std::string meta = testing::readWholeFile(prefix / "share/metainfo/com.quillfen.brindova.metainfo.xml");
    ASSERT_TRUE(std::regex_search(meta, m, std::regex("<release version=\"([^\"]+)\""))) << "the newest release first";
    EXPECT_EQ(m[1], version);
    const std::string changelog = testing::readWholeFile(fs::path(BRINDOVA_SOURCE_DIR) / "dist/changelog");
    EXPECT_EQ(changelog.rfind("brindova (" + version + ") ", 0), 0u) << changelog.substr(0, 40);
}

TEST(Screenshots, TheMetadataNamesThePicturesCommittedAtTheirSize) {
    const fs::path dist = fs::path(BRINDOVA_SOURCE_DIR) / "dist";
    const std::string meta = testing::readWholeFile(dist / "com.quillfen.brindova.metainfo.xml");
    const std::regex image(R"re(<image type="source" width="(\d+)" height="(\d+)"(?: xml:lang="[a-zA-Z_]+")?>[^<]*/screenshots/([a-z-]+\.png)</image>)re");
    int count = 0;
    for (auto it = std::sregex_iterator(meta.begin(), meta.end(), image); it != std::sregex_iterator(); ++it, ++count) {
        const PngHead head = pngHead(dist / "screenshots" / (*it)[3].str());
        EXPECT_EQ(head.width, std::stoul((*it)[1])) << (*it)[3];
        EXPECT_EQ(head.height, std::stoul((*it)[2])) << (*it)[3];
    }
    EXPECT_GE(count, 19) << "the three screens and four in four languages";
}

}  // namespace
}  // namespace brindova

/*
 * Runs the game on a temporary assets folder with one file damaged or removed, and checks that it
 * stops with status 1 and an error naming that file. Each test first assembles the folder from
 * links and copies, then does its damage, then calls play(), which returns the exit status and the
 * error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game_binary.h"
#include "temp_folder.h"

namespace brindova::testing {
namespace {

namespace fs = std::filesystem;

// A copy of the real assets in a folder of the test's own; the parts not copied are links to the real ones.
class BrokenAssets : public ::testing::Test {
protected:
    // Declared before the two paths, which are built from it in member order.
    TempFolder folder;
    const fs::path assets = folder / "assets";
    const fs::path run = folder / "run";

    void SetUp() override {
        fs::create_directories(assets);
        fs::create_directories(run);
    }
    void copy(const std::string& part) { fs::copy(fs::path(BRINDOVA_ASSETS) / part, assets / part, fs::copy_options::recursive); }
    void link(const std::string& part) { fs::create_directory_symlink(fs::path(BRINDOVA_ASSETS) / part, assets / part); }

    // The game started on these assets, run well past the splash.
    std::pair<int, std::string> play() { return runGameScript(run, "wait 400\n", {"--assets", assets.string()}); }
};

TEST_F(BrokenAssets, APictureThatCannotBeDrawnStopsTheStartNamingItsFileAndSymbol) {
    link("library");
    link("sounds");
    // Copied, not linked, because the next step overwrites a file; through a link that would
    // change the real assets.
    copy("art");
    // The text breaks off inside the viewBox attribute, so the file exists but is not a complete
    // SVG.
    writeWholeFile(assets / "art/shell/exit_popup.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10");
    const auto [status, err] = play();
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find((assets / "art/shell/exit_popup.svg").string() + ": cannot be drawn"), std::string::npos) << err;
    EXPECT_NE(err.find("symbol ExitPrompt"), std::string::npos) << err;
}

TEST_F(BrokenAssets, AMissingPictureStopsTheStartNamingItsFileAndSymbol) {
    link("library");
    link("sounds");
    copy("art");
    // Removes the file from the test's copy; the linked library still has the symbol that needs
    // it.
    fs::remove(assets / "art/gate/gate_popup.svg");
    const auto [status, err] = play();
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find((assets / "art/gate/gate_popup.svg").string() + ": missing"), std::string::npos) << err;
    EXPECT_NE(err.find("symbol ParentalGate"), std::string::npos) << err;
}

TEST_F(BrokenAssets, AMissingSoundNamesTheFolderItWasLookedFor) {
    link("library");
    link("art");
    copy("sounds");
    fs::remove(assets / "sounds/Glittery.ogg");
    const auto [status, err] = play();
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find((assets / "sounds/Glittery.ogg").string() + " is missing"), std::string::npos) << err;
}

// The control for the tests above: the same folder layout with nothing damaged ends with status 0,
// so their failures come from the damage and not from the links.
TEST_F(BrokenAssets, WholeAssetsStartAndPlay) {
    link("library");
    link("art");
    link("sounds");
    const auto [status, err] = play();
    EXPECT_EQ(status, 0) << err;
}

}  // namespace
}  // namespace brindova::testing

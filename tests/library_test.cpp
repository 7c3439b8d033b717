/*
 * Checks the library loader against broken input, and the real assets against the loader and their
 * generators. The first test writes one faulty JSON file at a time, loads its folder and reads the
 * ArtError that comes back. The second loads the game's own library through a Harness and builds
 * the symbols that name no class. The third runs the asset tools in the source folder and judges
 * them by their exit status.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game.h"
#include "runtime_fixture.h"
#include "temp_folder.h"

namespace brindova::testing {
namespace {

namespace fs = std::filesystem;

// Each case is one library file; the error must name the file and what is wrong.
TEST(Library, BrokenFilesAreClearErrors) {
    struct Case {
        const char* json;
        // A piece of the message that must appear; the words around it are free to change.
        const char* mentions;
    };
    // Symbols nested past any art: a chain of symbols, each placing the next, the last placing `end`.
    auto chain = [](const std::string& prefix, int length, const std::string& end) {
        std::string out;
        for (int i = 0; i < length; ++i) {
            // Every symbol places the following one and the last places end: chain("U", 20, "S0")
            // gives U0 to U19, with U19 placing S0.
            const std::string next = i + 1 < length ? prefix + std::to_string(i + 1) : end;
            // The entry ends in a comma, so the caller must put another symbol after the chain for
            // the JSON to stay valid; "End" does that.
            out += "\"" + prefix + std::to_string(i) + R"(": {"layers": [{"keys": [{"frame": 1, "symbol": ")" + next + "\"}]}]},";
        }
        return out;
    };
    // 150 deep in one chain; and 90 deep, read first, then reached again from under 20 more.
    const std::string deep = R"({"symbols": {)" + chain("S", 150, "End") + R"("End": {}}})";
    // S0 leads through 90 symbols, which is within the limit by itself. From T0 the path is 1 + 20
    // + 90 symbols before End, over 100. A check that marked S0 as done and did not add its depth
    // to the path above would miss this.
    const std::string deepAgain = R"({"symbols": {)" + chain("S", 90, "End") + chain("U", 20, "S0") + chain("T", 1, "U0") + R"("End": {}}})";
    // The mistakes are kept small so that one rule breaks at a time. A symbol of 3 frames has no
    // frame 4 for the label "late". "2" and "02" are different JSON names but the same frame, so
    // the duplicate-name rule cannot catch them and the frame number has to. "2nd" starts with a
    // digit and still is no frame number.
    const Case cases[] = {
        {"{ not json", "not valid JSON"},
        {"[]", "not a library file"},
        {R"({"symbols": {"A": {"layers": [{"keys": [{"frame": 1, "symbol": "Nowhere"}]}]}}})", "no symbol named Nowhere"},
        {R"({"symbols": {"A": {"layers": [{"keys": [{"frame": 1, "graphic": "nothing"}]}]}}})", "no graphic named nothing"},
        {R"({"symbols": {"A": {"class": "NoSuchClass"}}})", "NoSuchClass"},
        {R"({"symbols": {"A": {"frames": 3, "labels": {"late": 4}}}})", "label \"late\""},
        {R"({"symbols": {"A": {"frames": 3, "actions": {"2": "gotoAndPlay nowhere"}}}})", "gotoAndPlay nowhere"},
        {R"({"symbols": {"A": {"frames": 3, "actions": {"2": "dance"}}}})", "unknown action"},
        {R"({"symbols": {"A": {"frames": 3, "layers": [{"keys": [{"frame": 2}, {"frame": 1}]}]}}})", "frame order"},
        {R"({"symbols": {"A": {"layers": [{"keys": [{"frame": 1, "symbol": "A"}]}]}}})", "places it again"},
        {R"({"symbols": {"A": {"layers": [{"keys": [{"frame": 1, "x": "left"}]}]}}})", "\"x\" is not a number"},
        {R"({"graphics": {"g": {"svg": "missing.svg", "box": [0, 0, 1, 1]}}})", "missing.svg"},
        {R"({"graphics": {"g": {"svg": "square.svg", "box": [0, 0, 1]}}})", "four numbers"},
        // Values of the wrong kind, a frame number past any int and a timeline too long to keep.
        {R"({"symbols": {"A": {"class": 5}}})", "\"class\" is not a text"},
        {R"({"symbols": {"A": {"layers": [5]}}})", "a layer is not an object"},
        {R"({"symbols": {"A": {"layers": [{"keys": [{"frame": 1, "graphic": []}]}]}}})", "\"graphic\" is not a text"},
        {R"({"symbols": {"A": {"layers": [{"keys": [{"frame": 1, "visible": "no"}]}]}}})", "\"visible\" is not true or false"},
        {R"({"symbols": {"A": {"frames": 3, "actions": {"1": "gotoAndStop 99999999999999"}}}})", "outside the timeline"},
        {R"({"symbols": {"A": {"frames": 2147483647}}})", "at most"},
        // A member given twice is an error wherever it is, not the later one winning in silence.
        {R"({"symbols": {"A": {"frames": 2, "frames": 3}}})", "\"frames\" is given twice"},
        {R"({"symbols": {"A": {"frames": 3, "labels": {"a": 1, "a": 2}}}})", "\"a\" is given twice"},
        {R"({"symbols": {"A": {"layers": [], "layers": []}}})", "\"layers\" is given twice"},
        {R"({"symbols": {"A": {"layers": [{"keys": [], "keys": []}]}}})", "\"keys\" is given twice"},
        {R"({"symbols": {"A": {"layers": [{"keys": [{"frame": 1, "x": 1, "x": 2}]}]}}})", "\"x\" is given twice"},
        {R"({"graphics": {"g": {"svg": "square.svg", "box": [0, 0, 1, 1], "box": [0, 0, 2, 2]}}})", "\"box\" is given twice"},
        {R"({"symbols": {"A": {"frames": 3, "actions": {"2": "stop", "02": "play"}}}})", "two actions at frame 2"},
        {R"({"symbols": {"A": {"frames": 3, "actions": {"2nd": "stop"}}}})", "is not at a frame number"},
        {deep.c_str(), "nests symbols more than 100 deep"},
        {deepAgain.c_str(), "nests symbols more than 100 deep"},
    };
    const testing::TempFolder folder;
    const fs::path dir = folder / "broken-library";
    ClassRegistry classes;
    for (const Case& c : cases) {
        // Every case starts from an empty folder, so the one file in it is the one under test.
        fs::remove_all(dir);
        fs::create_directories(dir);
        { std::ofstream(dir / "broken.json") << c.json; }
        // The stream was a temporary and is closed by now, so the loader finds the complete text
        // on disk.
        try {
            // The registry is empty, so any class name is unknown here. The art folder is a real
            // one: a case about a box must not fail over its picture first.
            Library::load(dir.string(), fixtureDir("runtime") + "/art", classes);
            // Records the failure and goes on, so one run shows all cases that load without an
            // error.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const ArtError& e) {
            // Just ArtError is caught; an exception of an unrelated type escapes and fails the
            // test.
            const std::string what = e.what();
            EXPECT_NE(what.find("broken.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
    // "absent" is never created: a missing library folder is an error, not an empty library.
    EXPECT_THROW(Library::load((dir / "absent").string(), dir.string(), classes), ArtError);
}

TEST(Library, EveryPlainSymbolOfTheGameBuilds) {
    // The bound classes need the game around them; the game's own tests build those.
    GameSettings settings;
    HarnessOptions o;
    o.assetsDir = BRINDOVA_ASSETS;
    // The callback holds settings by reference, so settings is declared before the harness and
    // outlives it.
    o.registerClasses = [&settings](ClassRegistry& r) { registerGameClasses(r, settings); };
    Harness h{o};
    for (const auto& [name, sym] : h.stage().library().symbols()) {
        if (!sym->className.empty()) continue;
        // What is built is dropped; the point is that building does not throw.
        EXPECT_NO_THROW(h.stage().build(*sym)) << name;
    }
}

TEST(Assets, TheGeneratorsReproduceWhatIsCommitted) {
    for (const char* tool : {"tools/make-assets --check", "tools/make-sounds --check"}) {
        // The tool paths are relative to the source folder, hence the cd. With && a failed cd also
        // gives a nonzero status, so it cannot pass for a clean check.
        const std::string command = std::string("cd ") + BRINDOVA_SOURCE_DIR + " && " + tool + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << tool << " found files that differ from what it makes";
    }
}

}  // namespace
}  // namespace brindova::testing

/*
 * Tests the script language that drives the game, at three depths. The parser alone is fed text,
 * and its steps or error messages are compared. A runner then plays parsed steps on a headless
 * harness whose log, clips, sounds and gallery the test fills in itself. Last, the built game is
 * started with a script and judged by its exit status, its stderr and the files it leaves. A
 * failure in the first two travels as a ScriptError whose text begins with the script's name and
 * line, so whole messages are compared; for the real game the same text is searched for in stderr.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "platform/script/script.h"
#include "runtime_fixture.h"
#include "game_binary.h"
#include "temp_folder.h"
#include "tiny_server.h"


namespace brindova {
namespace {

// The name given here is what the parser puts before the line number, so every expected message in
// these tests begins with `run.txt:`.
std::vector<ScriptStep> parse(const std::string& text) {
    std::istringstream in(text);
    return parseScript(in, "run.txt");
}

TEST(ScriptFormat, ReadsEveryStepAndSkipsCommentsAndBlankLines) {
    // One script holds a sample of each form, because the step indexes below also prove that
    // comments and blank lines yield no step. A step added in the middle shifts every index after
    // it.
    const auto steps = parse(
        "# to the level select\n\nwait 280   # the splash\ntap screen/btnStart\ntap 400 640.5\nswipe buttons left\n"
        "key back\nfocus lost\nshot title\nexpect screen LevelSelect\nexpect sound Click\nexpect no sound Music\n"
        "expect picture\nexpect exitPop/yes visible\nexpect mcTiara frame 3\nexpect btn label Open\nnet\nquit\n"
        "expect pMask scaleX = 0.5 \u00b10.01 # half\nexpect pMask x < -3\nexpect pMask y = 2+-0.5\n"
        "expect pixel 10 20 #a81C34 \u00b1 16  # lips\nexpect picture pixel 1 2 #FFFFFF\nexpect sound Shower volume 0 +- 0.1\n");
    // An assertion rather than an expectation: the checks below index up to steps[21], which would
    // read past the end of a shorter list.
    ASSERT_EQ(steps.size(), 22u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].number, 280);
    EXPECT_EQ(steps[1].path, "screen/btnStart");
    // An empty path is how a tap at coordinates is told from a tap on a clip; the point is then in
    // `at`, and fractions such as 640.5 are kept.
    EXPECT_TRUE(steps[2].path.empty());
    EXPECT_DOUBLE_EQ(steps[2].at.y, 640.5);
    // A direction becomes a sign on an axis, so `left` is -1 in dx.
    EXPECT_EQ(steps[3].dx, -1);
    EXPECT_EQ(steps[9].kind, ScriptStep::Kind::ExpectNoSound);
    EXPECT_EQ(steps[12].number, 3);
    EXPECT_EQ(steps[13].text, "Open");
    // Measured expectations, the tolerance written with `±` or `+-`, apart or not.
    EXPECT_EQ(steps[16].word, "scaleX");
    EXPECT_DOUBLE_EQ(steps[16].value, 0.5);
    EXPECT_DOUBLE_EQ(steps[16].tolerance, 0.01);
    // A minus sign directly after the comparison belongs to the number: `x < -3` gives the
    // operator `<` and the value -3.
    EXPECT_EQ(steps[17].op, '<');
    EXPECT_DOUBLE_EQ(steps[17].value, -3);
    // Here `2+-0.5` has no spaces at all, so the value must end where the tolerance mark starts:
    // 2, give or take 0.5.
    EXPECT_DOUBLE_EQ(steps[18].tolerance, 0.5);
    EXPECT_EQ(steps[19].kind, ScriptStep::Kind::ExpectPixel);
    // The script line has two `#` signs: the first opens the colour and the second, before `lips`,
    // opens a real comment. Mixed-case hex digits are read alike.
    EXPECT_EQ(steps[19].colour, 0xA81C34u) << "a colour is no comment";
    EXPECT_DOUBLE_EQ(steps[19].tolerance, 16);
    EXPECT_EQ(steps[20].word, "picture");
    EXPECT_DOUBLE_EQ(steps[20].at.y, 2);
    EXPECT_EQ(steps[21].kind, ScriptStep::Kind::ExpectVolume);
    EXPECT_DOUBLE_EQ(steps[21].tolerance, 0.1);
}

TEST(ScriptFormat, ABadStepNamesItsLine) {
    // Each pair is a faulty line and the exact message for it. Most messages quote the word that
    // was wrong, and those for a wrong shape show the accepted form instead, so a change of
    // wording or grammar in the parser has to be made here too.
    const std::vector<std::pair<std::string, std::string>> bad{
        {"jump 3", "run.txt:2: unknown step `jump`"},
        {"wait", "run.txt:2: expected `wait N`"},
        {"wait soon", "run.txt:2: `soon` is not a number of ticks"},
        {"wait -1", "run.txt:2: `-1` is not a number of ticks"},
        {"tap 10 y", "run.txt:2: `10 y` are not canvas coordinates"},
        {"swipe buttons sideways", "run.txt:2: `sideways` is not left, right, up or down"},
        {"key enter", "run.txt:2: `enter` is not back or other"},
        {"key back sideways", "run.txt:2: `sideways` is not down or up"},
        {"focus away", "run.txt:2: `away` is not lost or gained"},
        {"shot ../escape", "run.txt:2: a shot's name is letters, digits, `_`, `-` and `.`"},
        {"expect btn frame two", "run.txt:2: `two` is not a frame number"},
        {"expect btn shiny", "run.txt:2: expected `expect PATH visible|hidden|touchable|untouchable`, `expect PATH frame N`, `expect PATH label TEXT` or "
                             "`expect PATH x|y|alpha|scaleX|scaleY =|<|> VALUE`"},
        {"expect no music Click", "run.txt:2: expected `expect no sound NAME`"},
        {"expect btn x ~ 3", "run.txt:2: `~` is not =, < or >"},
        {"expect btn alpha < 0.5 ±0.1", "run.txt:2: only `=` takes a tolerance"},
        {"expect btn scaleY = half", "run.txt:2: `half` is not a number"},
        {"expect btn y = 3 +- wide", "run.txt:2: `wide` is not a tolerance: expected `expect PATH x|y|alpha|scaleX|scaleY =|<|> VALUE [±TOLERANCE]`"},
        {"expect pixel 10 20 FF0000", "run.txt:2: `FF0000` is not a colour #RRGGBB"},
        {"expect pixel 10 20 red", "run.txt:2: `red` is not a colour #RRGGBB"},
        {"expect picture pixel 10 #FF0000", "run.txt:2: expected `expect picture pixel X Y #RRGGBB [±TOLERANCE]`"},
        {"expect picture frame", "run.txt:2: expected `expect picture` or `expect picture pixel X Y #RRGGBB`"},
        {"expect sound Shower loud 1", "run.txt:2: expected `expect sound NAME volume V [±TOLERANCE]`"},
        {"quit now", "run.txt:2: expected `quit`"},
    };
    for (const auto& [line, message] : bad) {
        try {
            // The valid `wait 1` in front puts the faulty line second, which shows that the number
            // in the message is counted and not fixed at 1.
            parse("wait 1\n" + line + "\n");
            // Reached only when parse threw nothing. Without it, a line that is wrongly accepted
            // would pass the test in silence.
            ADD_FAILURE() << line << " was read";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

// The runner on the headless backend, with events put in the log by hand.
class ScriptRun : public ::testing::Test {
protected:
    // The order of these members matters: root comes from starting the harness, and the runner,
    // declared last, is built from the harness's parts and from callbacks that use `closed` and
    // the gallery.
    Harness h{testing::runtimeOptions()};
    Clip& root = h.start("Box");
    bool closed = false;
    // The callbacks stand in for the game's window: the closing one sets `closed`, and the runner
    // learns through the other that the game has closed. The last one hands out the newest saved
    // picture, or null while there is none, which gives the `no photo was saved` message.
    ScriptRunner runner{ScriptContext{h.stage(), h.driver(), h.log(), h.offlineHttp(), h.renderer(),
                                      [] { return std::string(); }, {}, [this] { return closed; },
                                      [this] { closed = true; }, "", {}, {},
                                      [this] { return h.gallery().pictures.empty() ? nullptr : &h.gallery().pictures.back(); }},
                        "run.txt"};

    // The message of the failing line, or empty where the script passed.
    std::string run(const std::string& text) {
        // The runner is kept between calls while the text is parsed afresh. What an earlier call
        // matched in the log still counts as used, but line numbers start again at 1.
        try {
            runner.run(parse(text));
        } catch (const ScriptError& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(ScriptRun, EventExpectationsMatchInOrderAndUseUpWhatTheyMatched) {
    // The log holds Click, Music, Click. The first expectation takes the first Click, the second
    // skips over Music to the last Click, and a third finds nothing after that.
    h.log().add("sound", "Click");
    h.log().add("sound", "Music");
    h.log().add("sound", "Click");
    EXPECT_EQ(run("expect sound Click\nexpect sound Click\n"), "");
    EXPECT_EQ(run("expect sound Click\n"), "run.txt:1: no sound `Click` came after the last one matched");
    h.log().add("sound", "Music");
    // Only events after the last match count, so the earlier Music is ignored and this new one is
    // reported. The tick is 0 because no script has waited yet.
    EXPECT_EQ(run("expect no sound Music\n"), "run.txt:1: sound `Music` was started at tick 0");
    // The failed check above has used up the Music it found, so the same expectation now passes.
    // Without that, one sound would make every later check of its kind fail.
    EXPECT_EQ(run("expect no sound Click\nexpect no sound Music\n"), "") << "the newest sound was taken as matched";
    EXPECT_EQ(run("expect link market://x\n"), "run.txt:1: no link `market://x` came after the last one matched");
}

TEST_F(ScriptRun, ClipExpectationsAndTheBackKey) {
    // `nothing` is an ordinary clip path here, not a keyword. The wait is played before the
    // failure, so its two ticks stay on the stage.
    EXPECT_EQ(run("wait 2\nexpect nothing visible\n"), "run.txt:2: no clip at nothing");
    EXPECT_EQ(h.stage().ticks(), 2);
    Clip& lamp = root.addChild(h.stage().buildEmpty());
    lamp.setName("lamp");
    EXPECT_EQ(run("expect lamp visible\nexpect lamp frame 1\n"), "");
    // Only the holder is hidden and lamp itself is untouched, so the result shows that visibility
    // is judged along the whole chain of parents.
    root.hide();
    EXPECT_EQ(run("expect lamp hidden\nexpect lamp visible\n"), "run.txt:2: lamp is hidden") << "hidden with its holder";
    EXPECT_EQ(run("expect lamp frame 2\n"), "run.txt:1: lamp shows frame 1, not 2");
    // The back key closes the game through the callback, so the `wait 5` after it is not played.
    // The tick count stays at the 2 left by the first script of this test, and ending early is no
    // failure.
    EXPECT_EQ(run("key back\nwait 5\n"), "");
    EXPECT_TRUE(closed) << "nothing suppressed the back key";
    EXPECT_EQ(h.stage().ticks(), 2) << "the run ends where the game closes";
}

TEST_F(ScriptRun, MeasuredExpectationsNameWhatTheyFound) {
    Clip& lamp = root.addChild(h.stage().buildEmpty());
    lamp.setName("lamp");
    lamp.setX(866.25);
    lamp.setScaleX(0.42);
    lamp.setAlpha(0.5);
    // The tolerance is a distance to either side: 0.42 is 0.02 away from 0.4 and fits within 0.05.
    // In the failing case below it is 0.08 away from 0.5, beyond 0.01.
    EXPECT_EQ(run("expect lamp x > 800\nexpect lamp alpha = 0.5\nexpect lamp scaleX = 0.4 +-0.05\nexpect lamp scaleY < 1.5\n"), "");
    EXPECT_EQ(run("expect lamp x < 800\n"), "run.txt:1: lamp x is 866.25, not below 800");
    EXPECT_EQ(run("expect lamp scaleX = 0.5 ±0.01\n"), "run.txt:1: lamp scaleX is 0.42, not 0.5 ±0.01");
    // Without a tolerance the values must agree, and the message then leaves the `±` part out.
    EXPECT_EQ(run("expect lamp y = 1\n"), "run.txt:1: lamp y is 0, not 1");
}

TEST_F(ScriptRun, AVolumeIsThatOfTheNewestPlaybackOfTheSound) {
    // A sound that was never started is an error of its own, even though the script asks for
    // volume 0: silence and absence are not the same.
    EXPECT_EQ(run("expect sound Shower volume 0\n"), "run.txt:1: sound `Shower` has not started");
    ASSERT_TRUE(h.audio().load("Click"));  // played under a name of its own, as "Wow" plays WoahSoNice
    const PlaybackId first = h.audio().start("Click", "Shower", 0, 0);
    h.audio().setVolume(first, 0.5);
    EXPECT_EQ(run("expect sound Shower volume 0.5\n"), "");
    // A second playback under the same name begins at volume 0 and hides the first, which still
    // stands at 0.5. The same expectation that has just passed must therefore fail.
    const PlaybackId second = h.audio().start("Click", "Shower", 0, 0);
    EXPECT_EQ(run("expect sound Shower volume 0.5\n"), "run.txt:1: sound `Shower` plays at volume 0, not 0.5");
    h.audio().setVolume(second, 0.3);
    // Setting the same volume again is deliberate: the log checked at the end must hold one entry
    // for 0.3, not two.
    h.audio().setVolume(second, 0.3);
    // The volume 0.3 lies 0.05 from 0.25, right at the edge of the tolerance, and still counts as
    // within it.
    EXPECT_EQ(run("expect sound Shower volume 0.25 ±0.05\n"), "");
    EXPECT_EQ(h.log().texts("sound-volume"), (std::vector<std::string>{"Shower 0.5", "Shower 0.3"})) << "each change once";
}

TEST_F(ScriptRun, PixelsAreReadAsStraightColourAtCanvasCoordinates) {
    EXPECT_EQ(run("expect picture pixel 10 10 #000000\n"), "run.txt:1: no photo was saved");
    // A photo half the canvas's size: its left half a half-transparent red, premultiplied.
    Picture photo(400, 640);
    // Each pixel has alpha 80 and red 80 in hex. Dividing the colour by the alpha gives full red,
    // so scripts compare against #FF0000 and not against the stored 80.
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 200; ++x) photo.pixels[static_cast<std::size_t>(y) * 400 + x] = 0x80800000u;
    ASSERT_TRUE(h.gallery().add(photo));
    // Canvas coordinates are halved for this photo: 399 1279 falls on its pixel 199 639, the last
    // red column, and 401 0 on 200 0, the first transparent one, which reads as black.
    EXPECT_EQ(run("expect picture pixel 399 1279 #FF0000\nexpect picture pixel 401 0 #000000\n"), "");
    // The tolerance holds for each channel by itself. Red FF is 15 above F0, too far for 8; in the
    // next check F8 is 7 away and the two 08 channels are exactly 8 away, which passes.
    EXPECT_EQ(run("expect picture pixel 10 10 #F00000 ±8\n"), "run.txt:1: the photo at 10 10 is #FF0000, not #F00000 ±8");
    EXPECT_EQ(run("expect picture pixel 10 10 #F80808 ±8\n"), "");
    // The canvas is 800 wide, so its columns run from 0 to 799 and 800 is the first one outside.
    EXPECT_EQ(run("expect pixel 800 10 #000000\n"), "run.txt:1: 800 10 lies off the canvas");
    // The headless window shows nothing: every pixel transparent.
    EXPECT_EQ(run("expect pixel 400 640 #000000\n"), "");
}

// A backend that asks the run to hand back (the page, while the browser decodes art) gets it back where it
// stopped: in the middle of a wait, with every tick run once.
TEST(ScriptRunHandingBack, PlaysOnWhereItStopped) {
    Harness h{testing::runtimeOptions()};
    h.start("Box");
    int asked = 0;
    // The final callback is the request to hand back. It answers yes on every third call, so the
    // four-tick wait is interrupted at points that do not line up with its beginning or end.
    ScriptRunner runner{ScriptContext{h.stage(), h.driver(), h.log(), h.offlineHttp(), h.renderer(),
                                      [] { return std::string(); }, {}, [] { return false; }, [] {}, "", {}, {}, {}, {},
                                      [&] { return ++asked % 3 == 0; }},
                        "run.txt"};
    // No clip called lamp exists, so the second step must fail. Its message proves that the runner
    // got past the wait and kept its place in the steps.
    const auto steps = parse("wait 4\nexpect lamp visible\n");
    int turns = 0;
    // advance returns true when it hands back with steps still to play, and the same steps are
    // passed in again to go on. The loop is left through the exception; ending normally would mean
    // the missing clip was overlooked.
    try {
        while (runner.advance(steps)) ++turns;
        ADD_FAILURE() << "the missing clip was not found missing";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "run.txt:2: no clip at lamp");
    }
    // Exactly 4: a wait begun anew after each interruption would run more ticks, and one dropped
    // at an interruption would run fewer.
    EXPECT_EQ(h.stage().ticks(), 4);
    EXPECT_GE(turns, 2) << "handed back during the wait";
}

// The real game, run from a script with no display and no sound card.
class ScriptedGame : public ::testing::Test {
protected:
    // Must stay above `dir`, which is initialised from it. Runs within one test share this folder,
    // so files of an earlier run are still there for the next.
    testing::TempFolder folder;
    const std::filesystem::path dir = folder.path();

    // Runs the binary with the script; returns its exit status and what it wrote to stderr.
    std::pair<int, std::string> play(const std::string& script, std::vector<std::string> extra = {}) {
        // The flag goes in front of the test's own arguments, so that captures land in the
        // temporary folder, where the tests look for them.
        extra.insert(extra.begin(), {"--shots", (dir / "shots").string()});
        return testing::runGameScript(dir, script, std::move(extra));
    }
};

TEST_F(ScriptedGame, ReachesTheLevelSelectAndWritesACaptureOfTheWindow) {
    const auto [status, err] = play("wait 280\nexpect screen TitleScreen\ntap screen/btnStart\nwait 30\n"
                                    "expect screen LevelSelect\nexpect sound Click\nshot select\n");
    ASSERT_EQ(status, 0) << err;
    // A PNG begins with an 8-byte signature, then the 4-byte length and 4-byte name of its first
    // chunk, then width and height of 4 bytes each. That puts them at offsets 16 and 20, and 24
    // bytes are enough.
    const std::string head = testing::readWholeFile(dir / "shots/select.png").substr(0, 24);
    ASSERT_EQ(head.size(), 24u) << "no capture";
    ASSERT_EQ(head.substr(1, 3), "PNG");
    // PNG numbers are big-endian. The casts to unsigned char keep a byte above 7F from being
    // widened as a negative number and spoiling the higher bits.
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(head[at]) << 24) | (static_cast<unsigned char>(head[at + 1]) << 16) |
               (static_cast<unsigned char>(head[at + 2]) << 8) | static_cast<unsigned char>(head[at + 3]);
    };
    EXPECT_EQ(be32(16), 450) << "the window's width";
    EXPECT_EQ(be32(20), 720);
    const std::string text = testing::readWholeFile(dir / "log.txt");
    EXPECT_NE(text.find(" screen LevelSelect\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" record unlockedArray score "), std::string::npos) << text;
}

std::string fileText(const std::filesystem::path& path) { return testing::readWholeFile(path); }

TEST_F(ScriptedGame, TheExampleScriptsRun) {
    for (const char* example : {"to-level-select", "exit-prompt", "level-kit", "makeup", "bride", "groom", "manicure", "facial"}) {
        // All the examples run in the one folder, and a failing example does not stop the others,
        // so the files checked after the loop are the sum of all runs.
        const auto [status, err] = play(fileText(std::string(BRINDOVA_SOURCE_DIR) + "/docs/examples/" + example + ".txt"));
        EXPECT_EQ(status, 0) << example << ": " << err;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "shots/exit-prompt.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "shots/makeup-congratulations.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "shots/bride-gold.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "shots/groom-royal.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "shots/manicure-painted-nails.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "shots/facial-mask.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "pictures/brindova-1.png")) << "the photo of the made-up bride";
}

TEST_F(ScriptedGame, ThePromotionExampleRunsAgainstTheSampleServer) {
    // The sample server's files, with their own address in place of the port they are written for.
    const std::filesystem::path sample = std::filesystem::path(BRINDOVA_SOURCE_DIR) / "assets/promo-sample";
    // Keyed by request path, with the status and body to answer. The bodies carry a `{server}`
    // mark because the pages are made before the server that will serve them exists.
    std::map<std::string, std::pair<int, std::string>> pages;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sample)) {
        if (!entry.is_regular_file()) continue;
        std::string body = fileText(entry.path());
        // The search starts over after each replacement and ends because the mark does not contain
        // the text looked for. The 21 in the next line is that text's length and must change along
        // with it.
        for (auto at = body.find("http://127.0.0.1:8765"); at != std::string::npos; at = body.find("http://127.0.0.1:8765"))
            body.replace(at, 21, "{server}");
        const std::string path = "/" + std::filesystem::relative(entry.path(), sample).string();
        pages[path] = {200, body};
        pages["/" + path] = {200, body};  // the feeds are asked for with two slashes
    }
    testing::TinyServer server(pages);
    const auto [status, err] = play(fileText(std::string(BRINDOVA_SOURCE_DIR) + "/docs/examples/promotions.txt"),
                                    {"--promo-server", server.url("")});
    EXPECT_EQ(status, 0) << err;
    EXPECT_TRUE(std::filesystem::exists(dir / "shots/promotion-popup.png"));
}

// The groom dressed in every category, his photo taken, and the level left by the popup's home button.
constexpr const char* kGroomPhoto =
    "wait 280\ntap screen/btnStart\nwait 30\ntap btnWedding\nwait 60\n"
    "tap buttons/cat_1\nwait 20\ntap buttons/cat_2\nwait 20\ntap buttons/cat_3\nwait 20\ntap nextButton\nwait 15\n"
    "tap buttons/cat_4\nwait 20\ntap buttons/cat_5\nwait 20\ntap buttons/cat_6\nexpect photoBut visible\nwait 20\n"
    "tap photoBut\nwait 40\nexpect endPop visible\nwait 70\ntap endPop/home\nwait 10\nexpect screen LevelSelect\n";

TEST(ScriptedGamePhotos, APhotoThatCannotBeSavedIsSaidAndTheLevelGoesOn) {
    // The flags and limits differ by case, so each case gets a folder of its own and calls the
    // binary directly instead of using the ScriptedGame fixture.
    struct Case {
        const char* what;
        bool picturesFolderIsAFile;
        rlim_t fileSizeLimit;
        const char* said;  // in the log and on stderr; nothing where no file may be written at all
    };
    const Case cases[] = {
        {"a pictures folder that cannot be made", true, RLIM_INFINITY, "cannot make the folder"},
        {"a file-size limit under the photo", false, 64 * 1024, "File too large"},
        {"a file-size limit of nothing", false, 0, ""},
    };
    for (const Case& c : cases) {
        const testing::TempFolder folder;
        const std::filesystem::path dir = folder.path();
        if (c.picturesFolderIsAFile) testing::writeWholeFile(dir / "pictures", "a file");
        const auto [status, err] = testing::runGameScript(dir, kGroomPhoto, {}, c.fileSizeLimit);
        EXPECT_EQ(status, 0) << c.what << ": " << err;
        // With a limit of nothing the log cannot be written either, so that case is judged only by
        // the exit status and by what is left on disk.
        if (*c.said != '\0') {
            EXPECT_NE(err.find("brindova: the photo was not saved: "), std::string::npos) << c.what << ": " << err;
            EXPECT_NE(err.find(c.said), std::string::npos) << c.what << ": " << err;
            const std::string log = testing::readWholeFile(dir / "log.txt");
            EXPECT_NE(log.find(" picture-failed "), std::string::npos) << c.what << ": " << log;
            EXPECT_NE(log.find(c.said), std::string::npos) << c.what << ": " << log;
            // The score is recorded as the level ends, so this line in the log shows that play
            // went on after the photo had failed.
            EXPECT_NE(log.find(" record unlockedArray score 0\n"), std::string::npos) << c.what << ": " << log;
        }
        for (const char* sub : {"data", "pictures"}) {
            std::error_code ec;
            // The error code keeps a missing folder, or the plain file standing in place of
            // `pictures`, from throwing; the loop then has nothing to visit. Only saved records
            // may remain, neither a partial photo nor a temporary file.
            for (const auto& entry : std::filesystem::directory_iterator(dir / sub, ec))
                EXPECT_EQ(entry.path().extension(), ".record") << c.what << ": left behind: " << entry.path();
        }
    }
}

TEST_F(ScriptedGame, AStepByPathTouchesOnlyWhereAFingerCould) {
    const std::string toMakeup = "wait 280\ntap screen/btnStart\nwait 30\ntap btnMakeup\nwait 50\n";
    auto [status, err] = play(toMakeup + "tap buttons/cat_8\n");
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("run.txt:6: buttons/cat_8 lies off the screen"), std::string::npos) << err;
    // Three presses of nextButton, each with time to slide, bring cat_8 onto the screen and push
    // cat_1 off it. The same tap that failed above then works.
    std::tie(status, err) = play(toMakeup + "tap nextButton\nwait 12\ntap nextButton\nwait 12\ntap nextButton\nwait 12\n"
                                            "expect buttons/cat_8 touchable\ntap buttons/cat_8\nwait 20\n"
                                            "expect mcPanelRuj visible\nexpect buttons/cat_1 untouchable\n");
    EXPECT_EQ(status, 0) << "paged as a player would: " << err;
    // Before any paging cat_1 is within reach, so expecting it untouchable must fail, and the
    // message tells where it can be touched.
    std::tie(status, err) = play(toMakeup + "expect buttons/cat_1 untouchable\n");
    EXPECT_NE(err.find("run.txt:6: buttons/cat_1 can be touched at "), std::string::npos) << err;
}

TEST_F(ScriptedGame, AFailingExpectationStopsTheRunNamingItsLine) {
    const auto [status, err] = play("wait 3\n\nexpect screen LevelSelect\nshot never\n");
    EXPECT_NE(status, 0);
    EXPECT_NE(err.find("run.txt:3: the screen is ``, not `LevelSelect`"), std::string::npos) << err;
    // The shot comes after the failing line, so a file here would mean that the run had carried
    // on.
    EXPECT_FALSE(std::filesystem::exists(dir / "shots/never.png"));
}

TEST_F(ScriptedGame, ABadFlagOrScriptLineIsAClearMessage) {
    // A wrong command line exits with 2, while a fault in the script, as in the last case here,
    // exits with 1.
    auto [status, err] = play("wait 1\n", {"--window", "wide"});
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("--window wide: expected WIDTHxHEIGHT"), std::string::npos) << err;
    // Well formed, unlike `wide`, but out of range, so it must get the message about limits and
    // not the one about the format.
    std::tie(status, err) = play("wait 1\n", {"--window", "16384x16384"});
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("each from 100 to 4096"), std::string::npos) << err;
    std::tie(status, err) = play("wait 1\n", {"--record", "again.txt"});
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("--record writes down a person's play, not a script's"), std::string::npos) << err;
    std::tie(status, err) = play("wait 1\nfly away\n");
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("run.txt:2: unknown step `fly`"), std::string::npos) << err;
}

}  // namespace
}  // namespace brindova

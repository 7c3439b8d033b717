/*
 * Turns the words after the program's name into a CommandLine. parseCommandLine goes through them
 * once, laying each flag over the defaults it was given, and passes sizes, addresses and languages
 * through checks that throw CommandLineError on what they refuse. Flags that depend on one another
 * are compared only after the last word, so their order does not matter. Apart from that,
 * localeLanguages lists the languages the environment asks for, and usage holds the help text.
 */
#include "platform/desktop/command_line.h"

#include <algorithm>
#include <charconv>

#include "platform/language.h"
#include "platform/services.h"

namespace brindova {

namespace {

constexpr int kSmallestWindow = 100;
// Each full-screen picture is one texture of the window's size, and the largest texture that every renderer
// the game meets takes is 4096 pixels a side; it holds a 4K display either way up. The art kept grows with
// the window's area: the whole game takes some 240 MB at 1080 x 1920 and 700 MB at 4096 x 4096.
constexpr int kLargestWindow = 4096;

void readWindowSize(const std::string& flag, const std::string& value, WindowOptions& out) {
    const auto x = value.find('x');
    int w = 0, h = 0;
    const char* s = value.data();
    // Each number must use up its whole side: in 450x720 the x is at 3, so 450 ends there and 720
    // ends the text. The tests on x refuse an empty side, as in 450x, where from_chars stops at
    // once and would seem to have read everything. A missing x is tested first, since s + x means
    // nothing then.
    const bool ok = x != std::string::npos &&
                    std::from_chars(s, s + x, w).ptr == s + x && x > 0 &&
                    std::from_chars(s + x + 1, s + value.size(), h).ptr == s + value.size() && x + 1 < value.size();
    // A number too large for int leaves its variable at 0, so the lower bound refuses it. out is
    // written only after every check has passed.
    if (!ok || w < kSmallestWindow || h < kSmallestWindow || w > kLargestWindow || h > kLargestWindow)
        throw CommandLineError(flag + " " + value + ": expected WIDTHxHEIGHT in pixels, each from " +
                               std::to_string(kSmallestWindow) + " to " + std::to_string(kLargestWindow));
    out.width = w;
    out.height = h;
}

std::size_t readMegabytes(const std::string& flag, const std::string& value) {
    constexpr std::size_t kMost = std::size_t{1} << 20;  // a terabyte, in megabytes
    std::size_t mb = 0;
    const char* s = value.data();
    if (std::from_chars(s, s + value.size(), mb).ptr != s + value.size() || mb > kMost)
        throw CommandLineError(flag + " " + value + ": expected a size in megabytes, from 0 to " + std::to_string(kMost));
    // Megabytes to bytes: 256 becomes 268435456. kMost keeps the result within 1 << 40, which a
    // 64-bit size_t holds.
    return mb << 20;
}

std::string language(const std::string& flag, const std::string& code) {
    std::string found = matchLanguage(code);
    // An empty name means no match. Otherwise the name matchLanguage gave is kept, not the code as
    // it was typed.
    if (found.empty()) {
        std::string known;
        for (const auto& l : gameLanguages()) known += (known.empty() ? "" : ", ") + l;
        throw CommandLineError(flag + " " + code + ": the game has no such language (it has " + known + ")");
    }
    return found;
}

}  // namespace

std::vector<std::string> localeLanguages(const std::function<const char*(const char*)>& variable) {
    std::vector<std::string> out;
    // All four variables are gone through, not just the first one set, so the list still has later
    // choices where the game lacks the earlier ones. Repeats are kept.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = variable(name);
        if (v == nullptr) continue;
        const std::string value = v;
        for (std::size_t start = 0; start < value.size();) {
            // min turns "not found" into the end of the text, for the last piece. With pt_BR:fr
            // the pieces are 0 to 5 and 6 to 8, then start becomes 9 and the loop ends.
            const std::size_t end = std::min(value.find(':', start), value.size());
            // Skips the empty pieces that doubled or leading colons make.
            if (end > start) out.push_back(value.substr(start, end - start));
            start = end + 1;
        }
    }
    return out;
}

CommandLine parseCommandLine(const std::vector<std::string>& args, CommandLine options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A reference to the flag's own word: it still names the flag in messages after value()
        // has moved i on.
        const std::string& flag = args[i];
        auto value = [&]() -> const std::string& {
            // An empty value is refused like a missing one, so the checks after the loop can take
            // an empty string to mean that nothing was given.
            if (i + 1 >= args.size() || args[i + 1].empty()) throw CommandLineError(flag + " needs a value");
            // Moving i here makes the loop pass over the value, which would otherwise be read as a
            // flag.
            return args[++i];
        };
        auto url = [&]() {
            const std::string& v = value();
            if (!isWebAddress(v)) throw CommandLineError(flag + " " + v + ": expected an http or https address");
            return v;
        };
        // --help and --version are only noted: reading goes on, and a bad flag after them still
        // throws. A flag given twice keeps its last value.
        if (flag == "--help" || flag == "-h") options.help = true;
        else if (flag == "--version") options.version = true;
        else if (flag == "--window") readWindowSize(flag, value(), options.window);
        else if (flag == "--fullscreen") options.window.fullscreen = true;
        else if (flag == "--data-dir") options.dataDir = value();
        else if (flag == "--pictures-dir") options.picturesDir = value();
        else if (flag == "--promo-server") options.promoServer = url();
        else if (flag == "--privacy-url") options.privacyUrl = url();
        else if (flag == "--mute") options.mute = true;
        else if (flag == "--parental-gate") options.parentalGate = true;
        else if (flag == "--stretch") options.stretch = true;
        else if (flag == "--script") options.script = value();
        else if (flag == "--shots") options.shotsDir = value();
        else if (flag == "--log") options.logFile = value();
        else if (flag == "--record") options.recordFile = value();
        else if (flag == "--assets") options.assetsDir = value();
        else if (flag == "--no-cache") options.artCache = false;
        else if (flag == "--cache-size") options.artCacheBytes = readMegabytes(flag, value());
        else if (flag == "--lang") options.language = language(flag, value());
        else throw CommandLineError("unknown flag " + flag + " (see --help)");
    }
    // These checks look at the merged options, so a script or file named in the defaults counts as
    // much as one on the command line.
    if (!options.shotsDir.empty() && options.script.empty())
        throw CommandLineError("--shots belongs to a scripted run: add --script FILE");
    if (!options.logFile.empty() && options.script.empty() && options.recordFile.empty())
        throw CommandLineError("--log belongs to a scripted run or a recorded one: add --script FILE or --record FILE");
    if (!options.recordFile.empty() && !options.script.empty())
        throw CommandLineError("--record writes down a person's play, not a script's: drop --script or --record");
    return options;
}

std::string usage() {
    // Printed just as laid out here, line breaks and columns included. The defaults in it are
    // plain text: 256 repeats artCacheBytes of CommandLine, and the language codes are written out
    // rather than taken from gameLanguages, so a change there has to be made here too.
    return R"(Usage: brindova [options]

Prepare the bride for her wedding.

  --help                  show this text and stop
  --version               show the version and stop
  --window WxH            the window's size in pixels (default 450x720); it can be resized
  --fullscreen            use the whole screen (F11 goes in and out of it)
  --stretch               stretch the game over the window on each axis, rather than show it whole and centred
  --data-dir DIR          where the saved records go (default $XDG_DATA_HOME/brindova)
  --pictures-dir DIR      where the photos go (default the XDG pictures folder, /Brindova)
  --promo-server URL      the cross-promotion server (http or https)
  --privacy-url URL       the privacy-policy page (http or https)
  --mute                  play without sound (no sound device is opened)
  --parental-gate         ask a grown-up's challenge before opening any address outside the game
  --assets DIR            the game's assets (library/, art/, sounds/)
  --no-cache              render every graphic afresh, keeping none between launches
  --cache-size MB         the most the graphics kept between launches take (default 256), in
                          $XDG_CACHE_HOME/brindova (a scripted run keeps its own, for that run only)
  --lang CODE             the language of the game's words: en es pt_BR fr de it ru tr pl ja zh_CN ar
                          (default the first of LANGUAGE, LC_ALL, LC_MESSAGES, LANG the game has, else en)
  --script FILE           play the steps of FILE as fast as possible, then stop (docs/scripts.md)
  --shots DIR             where a script's `shot NAME` steps write NAME.png
  --log FILE              write each sound, link, picture, record and screen of a scripted or recorded run to FILE
  --record FILE           write what you do as you play to FILE, a script that plays it again
)";
}

}  // namespace brindova

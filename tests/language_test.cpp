/*
 * Checks how a locale or a --lang option turns into one of the game's language codes, and what
 * that code then changes. One locale name is matched on its own first, then a whole set of
 * environment variables is read through a callback and narrowed to one code. The last two tests
 * follow the code onward: into Library::load, which picks the art files by it, and into a full
 * desktop run whose title screen is compared as image bytes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/game.h"
#include "game_binary.h"
#include "platform/desktop/command_line.h"
#include "platform/language.h"
#include "platform/library.h"
#include "temp_folder.h"

namespace brindova {
namespace {

namespace fs = std::filesystem;

// Region separators may be "-" or "_", letter case does not matter, and an encoding or modifier
// after the name is ignored. A language whose region the game lacks falls back to the region it
// has, so "pt-PT" gives "pt_BR". A name with no match gives an empty text, not English: that
// fallback belongs to pickLanguage.
TEST(Language, AnyLocaleFindsTheGamesLanguageByRegionOrLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_AT.UTF-8", "de"}, {"pt_BR", "pt_BR"}, {"pt-PT", "pt_BR"}, {"pt", "pt_BR"},
        {"zh-Hans-CN", "zh_CN"}, {"zh_TW.Big5", "zh_CN"}, {"fr_FR.UTF-8@euro", "fr"}, {"en-US", "en"},
        {"AR_eg", "ar"}, {"ja_JP.eucJP", "ja"}, {"tr", "tr"},
        {"C", ""}, {"POSIX", ""}, {"C.UTF-8", ""}, {"", ""}, {"nl_NL.UTF-8", ""}, {"-", ""},
    };
    for (const auto& [wanted, found] : cases) EXPECT_EQ(matchLanguage(wanted), found) << wanted;
}

TEST(Language, TheFirstLanguageTheGameHasWinsAndEnglishIsLeftOver) {
    using Env = std::map<std::string, std::string>;
    // LANGUAGE is a colon-separated list and comes before LC_ALL, LC_MESSAGES and LANG, in that
    // order. In the first row "nl" has no match, so "de" wins and LANG is not reached. In the
    // second the empty values and "C" are passed over until LANG gives "fr".
    const std::pair<Env, const char*> cases[] = {
        {{{"LANGUAGE", "nl:de:fr"}, {"LANG", "es_ES.UTF-8"}}, "de"},
        {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", "C"}, {"LANG", "fr_FR.UTF-8"}}, "fr"},
        {{{"LC_ALL", "it_IT.UTF-8"}, {"LC_MESSAGES", "pl_PL.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, "it"},
        {{{"LC_MESSAGES", "pl_PL.UTF-8"}, {"LANG", "ru_RU.UTF-8"}}, "pl"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
        {{{"LANG", "sv_SE.UTF-8"}}, "en"},
        {{}, "en"},
    };
    for (const auto& c : cases) {
        const Env& env = c.first;
        // Stands in for getenv: null for an unset variable, otherwise a pointer into the map's own
        // string, valid as long as env is.
        const auto read = [&env](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        };
        // The message shows the first value in key order, and an empty map has none to show, so it
        // needs its own text.
        EXPECT_EQ(pickLanguage(localeLanguages(read)), c.second) << (env.empty() ? "nothing set" : env.begin()->second);
    }
}

TEST(Language, TheCommandLineChoosesAndAnUnknownCodeIsAClearError) {
    EXPECT_EQ(parseCommandLine({"--lang", "ja"}, {}).language, "ja");
    // The answer is the game's own spelling of the code, not the one typed.
    EXPECT_EQ(parseCommandLine({"--lang", "pt-BR"}, {}).language, "pt_BR");
    EXPECT_EQ(parseCommandLine({}, {}).language, "en");
    try {
        parseCommandLine({"--lang", "xx"}, {});
        // Reached when nothing was thrown. The try block is needed because the message is checked
        // too, not just the error's type.
        ADD_FAILURE() << "--lang xx taken";
    } catch (const CommandLineError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("--lang xx"), std::string::npos) << what;
        EXPECT_NE(what.find("zh_CN"), std::string::npos) << "the message lists the languages: " << what;
    }
    EXPECT_THROW(parseCommandLine({"--lang"}, {}), CommandLineError);
}

// Every language's library loads whole (each picture it names is there); a picture with words is the
// language's own, one without is shared.
TEST(Language, EachLanguageHasItsOwnWordsAndSharesTheRest) {
    ClassRegistry classes;
    // Symbols can name classes, and loading fails on a name that is not registered, so this comes
    // before any load.
    registerGameClasses(classes, GameSettings{});
    const std::string assets = BRINDOVA_ASSETS;
    for (const auto& lang : gameLanguages()) {
        const Library lib = Library::load(assets + "/library", assets + "/art", classes, lang);
        // at() throws if the graphic is missing, which fails the test as well.
        const std::string words = lib.graphics().at("exit_popup").svgPath;
        const std::string shared = lib.graphics().at("prompt_dim").svgPath;
        EXPECT_EQ(fs::path(shared), fs::path(assets) / "art/shell/prompt_dim.svg") << lang;
        // English words live in the common art folder; for "de" the same picture is
        // art/words/de/shell/exit_popup.svg.
        if (lang == "en")
            EXPECT_EQ(fs::path(words), fs::path(assets) / "art/shell/exit_popup.svg");
        else
            EXPECT_EQ(fs::path(words), fs::path(assets) / "art/words" / lang / "shell/exit_popup.svg");
    }
}

// The desktop game reads the language from the locale: LANG=fr_FR.UTF-8 shows the French title screen,
// pixel for pixel the one of --lang fr, and not the English one.
TEST(Language, TheDesktopGameStartsInTheLocalesLanguage) {
    const testing::TempFolder folder;
    const std::string script = "wait 280\nshot title\n";
    // Runs the game once in a folder of its own, so no run can overwrite or reuse another's shot,
    // and returns the bytes of title.png.
    auto titleShot = [&](const std::string& name, std::vector<std::string> extra) {
        const fs::path dir = folder / name;
        fs::create_directories(dir);
        extra.insert(extra.end(), {"--mute", "--window", "400x640", "--shots", (dir / "shots").string()});
        const auto [status, err] = testing::runGameScript(dir, script, extra);
        EXPECT_EQ(status, 0) << name << ": " << err;
        return testing::readWholeFile(dir / "shots/title.png");
    };
    // Cleared for the whole test: a value left from the machine running it could outrank LANG or
    // turn the English run into another language.
    const testing::ScopedVariable language("LANGUAGE", std::nullopt), all("LC_ALL", std::nullopt),
        messages("LC_MESSAGES", std::nullopt), lang("LANG", std::nullopt);
    std::string fromLocale;
    {
        // The block ends the French locale before the next two runs, which must not see it.
        const testing::ScopedVariable inFrench("LANG", "fr_FR.UTF-8");
        fromLocale = titleShot("locale", {});
    }
    const std::string french = titleShot("french", {"--lang", "fr"});
    const std::string english = titleShot("english", {});
    // Two empty reads would compare equal, so the comparison below means something only once there
    // is a picture.
    ASSERT_FALSE(fromLocale.empty());
    EXPECT_EQ(fromLocale, french);
    EXPECT_NE(fromLocale, english);
}

}  // namespace
}  // namespace brindova

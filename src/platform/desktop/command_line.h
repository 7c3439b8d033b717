#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/desktop/window.h"

namespace brindova {

// A flag or value that cannot be used; the message says which and why.
class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    bool help = false;
    bool version = false;
    WindowOptions window;
    std::string assetsDir;
    std::string dataDir;      // empty: the XDG data folder
    std::string picturesDir;  // empty: the XDG pictures folder
    std::string promoServer;
    std::string privacyUrl;
    bool mute = false;
    bool parentalGate = false;  // every address that leaves the game asks a grown-up first
    bool stretch = false;       // the canvas stretched over the window on each axis
    std::string script;
    std::string shotsDir;
    std::string logFile;
    std::string recordFile;  // where the player's session is written as a script
    bool artCache = true;     // rendered graphics kept between launches
    std::size_t artCacheBytes = std::size_t{256} << 20;
    std::string language = "en";  // one of gameLanguages()
};

// Reads the flags after the program's name over `defaults`; throws CommandLineError.
CommandLine parseCommandLine(const std::vector<std::string>& args, CommandLine defaults);
// The languages the system's locale asks for, most wanted first: LANGUAGE (a list parted by colons), then
// LC_ALL, LC_MESSAGES and LANG, each as `variable` reads it (empty or null where it is not set).
std::vector<std::string> localeLanguages(const std::function<const char*(const char*)>& variable);
// The text of --help.
std::string usage();

}  // namespace brindova

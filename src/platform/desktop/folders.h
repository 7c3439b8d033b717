#pragma once

#include <string>

namespace brindova {

// Where the game keeps its records: $XDG_DATA_HOME/brindova, or ~/.local/share/brindova.
std::string defaultDataDir();
// Where the photos go: the XDG pictures folder (user-dirs.dirs), or ~/Pictures, then /Brindova.
std::string defaultPicturesDir();

}  // namespace brindova

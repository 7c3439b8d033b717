#pragma once

#include <string>

namespace brindova {

// Where the game keeps its records: $XDG_DATA_HOME/brindova, or ~/.local/share/brindova.
std::string defaultDataDir();
// Where rendered graphics are kept between launches: $XDG_CACHE_HOME/brindova, or ~/.cache/brindova.
std::string defaultCacheDir();
// Where the photos go: the XDG pictures folder (user-dirs.dirs), or ~/Pictures, then /Brindova.
std::string defaultPicturesDir();

}  // namespace brindova

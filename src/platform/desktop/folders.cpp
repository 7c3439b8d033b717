#include "platform/desktop/folders.h"

#include <cstdlib>
#include <fstream>

namespace brindova {

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

std::string home() {
    const std::string h = env("HOME");
    return h.empty() ? "." : h;
}

// XDG_PICTURES_DIR from user-dirs.dirs, read as the file says: a quoted path, $HOME allowed at its start.
std::string xdgPicturesDir() {
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty()) config = home() + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string path = line.substr(key.size(), line.size() - key.size() - 1);
        if (path.rfind("$HOME", 0) == 0) path = home() + path.substr(5);
        // A pictures folder that is the home folder itself means none was set.
        if (path.empty() || path[0] != '/' || path == home() || path == home() + "/") return {};
        return path;
    }
    return {};
}

}  // namespace

std::string defaultDataDir() {
    std::string data = env("XDG_DATA_HOME");
    if (data.empty() || data[0] != '/') data = home() + "/.local/share";
    return data + "/brindova";
}

std::string defaultCacheDir() {
    std::string cache = env("XDG_CACHE_HOME");
    if (cache.empty() || cache[0] != '/') cache = home() + "/.cache";
    return cache + "/brindova";
}

std::string defaultPicturesDir() {
    std::string pictures = xdgPicturesDir();
    if (pictures.empty()) pictures = home() + "/Pictures";
    return pictures + "/Brindova";
}

}  // namespace brindova

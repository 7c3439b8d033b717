#include "platform/sdl/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace brindova {

namespace {

constexpr const char* kHeader = "brindova record 1";
// Larger files are not records of this game.
constexpr std::uintmax_t kMaxRecordBytes = 64 * 1024;

bool plainWord(const std::string& s) {
    return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-';
    });
}

std::string formatRecord(const Record& record) {
    std::ostringstream out;
    out.precision(17);
    out << kHeader << '\n';
    for (const auto& [key, value] : record) out << key << ' ' << value << '\n';
    return out.str();
}

// Writes and syncs a whole file, or reports that it could not.
bool writeFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool ok = done == text.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

}  // namespace

FileStorage::FileStorage(std::string dir, EventLog* log) : dir_(std::move(dir)), log_(log) {}

std::string FileStorage::pathOf(const std::string& name) const {
    return plainWord(name) ? dir_ + "/" + name + ".record" : std::string();
}

Record FileStorage::read(const std::string& name) {
    const std::string path = pathOf(name);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > kMaxRecordBytes)
        return {};
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return {};
    Record record;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key, rest;
        double value = 0;
        if (!(fields >> key >> value) || (fields >> rest) || !plainWord(key) || !std::isfinite(value)) return {};
        record[key] = value;
    }
    return in.eof() ? record : Record{};
}

bool FileStorage::flush(const std::string& name, const Record& record) {
    const std::string path = pathOf(name);
    if (path.empty() || !std::all_of(record.begin(), record.end(), [](const auto& kv) {
            return plainWord(kv.first) && std::isfinite(kv.second);
        }))
        return false;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const std::string temp = dir_ + "/." + name + ".record.tmp";
    if (!writeFile(temp, formatRecord(record)) || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    if (log_ != nullptr) {
        for (const auto& [key, value] : record) {
            std::ostringstream text;
            text << name << ' ' << key << ' ' << value;
            log_->add("record", text.str());
        }
    }
    return true;
}

}  // namespace brindova

#include "platform/sdl/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

namespace brindova {

namespace {

constexpr const char* kHeader = "brindova record 1";
// Larger files are not records of this game; the writer never makes one.
constexpr std::uintmax_t kMaxRecordBytes = 64 * 1024;
constexpr int kTempNameTries = 100;

bool plainWord(const std::string& s) {
    return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-';
    });
}

// Each number in the fewest digits that read back as the same number; nothing where one cannot be written.
std::string formatRecord(const Record& record) {
    std::string out = std::string(kHeader) + '\n';
    char number[32];
    for (const auto& [key, value] : record) {
        const auto [end, ec] = std::to_chars(number, number + sizeof number, value);
        if (ec != std::errc()) return {};
        out.append(key).append(1, ' ').append(number, end).append(1, '\n');
    }
    return out;
}

// A name for the temporary file that nothing else has: the record's own, then a random part.
std::string tempName(const std::string& dir, const std::string& name) {
    static thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    return dir + "/." + name + ".record." + suffix + ".tmp";
}

// Makes a new file that did not exist (never one met through a link planted in the folder), writes and
// syncs it; the path it was made at, or nothing where it could not be written whole.
std::optional<std::string> writeNewFile(const std::string& dir, const std::string& name, const std::string& text) {
    int fd = -1;
    std::string path;
    for (int i = 0; i < kTempNameTries && fd < 0; ++i) {
        path = tempName(dir, name);
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return std::nullopt;
    }
    if (fd < 0) return std::nullopt;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool ok = done == text.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) {
        ::unlink(path.c_str());
        return std::nullopt;
    }
    return path;
}

// Temporary files of this record left by a run that stopped between making one and renaming it.
void removeLeftovers(const std::string& dir, const std::string& name) {
    const std::string prefix = "." + name + ".record.";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.rfind(prefix, 0) == 0 && file.ends_with(".tmp"))
            ::unlink(it->path().c_str());  // a link is removed, never followed
    }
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
    const std::string text = formatRecord(record);
    // The reader takes nothing larger: such a record would be lost at the next start.
    if (text.empty() || text.size() > kMaxRecordBytes) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const std::optional<std::string> temp = writeNewFile(dir_, name, text);
    if (!temp) return false;
    if (std::rename(temp->c_str(), path.c_str()) != 0) {
        ::unlink(temp->c_str());
        return false;
    }
    // The rename itself lasts through a power cut once the folder is synced.
    if (const int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    removeLeftovers(dir_, name);
    if (log_ != nullptr) {
        for (const auto& [key, value] : record) {
            std::ostringstream event;
            event << name << ' ' << key << ' ' << value;
            log_->add("record", event.str());
        }
    }
    return true;
}

}  // namespace brindova

#include "platform/desktop/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "platform/record_text.h"

namespace brindova {

namespace {

constexpr int kTempNameTries = 100;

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
    return isRecordWord(name) ? dir_ + "/" + name + ".record" : std::string();
}

Record FileStorage::read(const std::string& name) {
    const std::string path = pathOf(name);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > kMaxRecordBytes)
        return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return readRecordText(text.str());
}

bool FileStorage::flush(const std::string& name, const Record& record) {
    const std::string path = pathOf(name);
    const std::optional<std::string> text = recordText(record);
    if (path.empty() || !text) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const std::optional<std::string> temp = writeNewFile(dir_, name, *text);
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
    logRecord(log_, name, record);
    return true;
}

}  // namespace brindova

/*
 * Makes a file under a hidden temporary name, fills it and flushes it, for the caller to put in
 * place. The order is constructor, write(), finish(), the caller's rename, placed() and then
 * syncFolder(). The first error stays in error_, and while path_ is set the destructor removes the
 * file, so a caller can return early at any step.
 */
#include "platform/desktop/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

namespace brindova {

namespace {

constexpr int kNameTries = 100;

std::string prefixOf(const std::string& stem) { return "." + stem + "."; }

// A name nothing else has: the stem, then a random part.
std::string randomName(const std::string& dir, const std::string& stem) {
    static thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    return dir + "/" + prefixOf(stem) + suffix + ".tmp";
}

}  // namespace

NewFile::NewFile(const std::string& dir, const std::string& stem) {
    for (int i = 0; i < kNameTries && fd_ < 0; ++i) {
        path_ = randomName(dir, stem);
        // Mode 0644 less the user's umask, as any file the player makes.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try with a new one.
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        error_ = errno;
        // The last name tried may belong to someone else's file, which the destructor must not
        // remove.
        path_.clear();
    }
}

NewFile::~NewFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
}

bool NewFile::fail(int error) {
    // The first error is kept, and a zero becomes EIO so that ok() cannot stay true after a
    // failure.
    if (error_ == 0) error_ = error != 0 ? error : EIO;
    return false;
}

bool NewFile::write(const void* data, std::size_t length) {
    if (fd_ < 0) return fail(EBADF);
    const auto* bytes = static_cast<const char*>(data);
    // One call may take only part: if 4096 of 8192 bytes go, the next round writes the other 4096.
    while (length > 0) {
        const ssize_t n = ::write(fd_, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        // A write over the file-size limit fails here with EFBIG (the game ignores SIGXFSZ).
        if (n <= 0) return fail(n < 0 ? errno : ENOSPC);
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

bool NewFile::finish() {
    if (fd_ < 0) return fail(EBADF);
    const bool synced = ::fsync(fd_) == 0;
    // Saved at once, since close() may overwrite errno.
    const int syncError = errno;
    const bool closed = ::close(fd_) == 0;
    const int closeError = errno;
    // Cleared even if close() failed: on Linux the descriptor is gone by then, and its number may
    // soon be another file's.
    fd_ = -1;
    if (!synced) return fail(syncError);
    if (!closed) return fail(closeError);
    // Still false if an earlier write failed, even though the flush went well.
    return ok();
}

void removeLeftoverNewFiles(const std::string& dir, const std::string& stem) {
    const std::string prefix = prefixOf(stem);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.rfind(prefix, 0) == 0 && file.ends_with(".tmp")) ::unlink(it->path().c_str());
    }
}

void syncFolder(const std::string& dir) {
    if (const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace brindova

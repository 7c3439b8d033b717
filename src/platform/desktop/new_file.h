#pragma once

#include <cstddef>
#include <string>

namespace brindova {

// A file written beside the one it is to become, so that a crash, a kill or a full disk leaves the old
// file or none, never half of the new one. It is made afresh under a name of its own,
// "DIR/.STEM.RANDOM.tmp" (never through a link found in the folder), and removed when it goes unless
// it was put in place.
class NewFile {
public:
    NewFile(const std::string& dir, const std::string& stem);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // False where it could not be made or a write failed; error() then says why (an errno).
    [[nodiscard]] bool ok() const { return error_ == 0; }
    [[nodiscard]] int error() const { return error_; }
    [[nodiscard]] const std::string& path() const { return path_; }

    // Writes all of it, or fails.
    bool write(const void* data, std::size_t length);
    // Everything written is on the disk and the file is closed; the next step is to put it in place.
    bool finish();
    // Put in place under its final name by the caller: nothing to remove any more.
    void placed() { path_.clear(); }

private:
    bool fail(int error);
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
};

// Removes the new files of `stem` left in `dir` by a run that stopped before putting them in place
// (a link among them is removed, never followed).
void removeLeftoverNewFiles(const std::string& dir, const std::string& stem);

// Makes a rename in `dir` last through a power cut.
void syncFolder(const std::string& dir);

}  // namespace brindova

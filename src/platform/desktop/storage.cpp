/*
 * Keeps each named record as a text file of its own in one folder. A flush writes the whole text
 * to a new file and renames it into place; a read parses the file back.
 */
#include "platform/desktop/storage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/desktop/new_file.h"
#include "platform/record_text.h"

namespace brindova {

FileStorage::FileStorage(std::string dir, EventLog* log) : dir_(std::move(dir)), log_(log) {}

// Empty for a name isRecordWord refuses, which read and flush check before touching a file.
std::string FileStorage::pathOf(const std::string& name) const {
    return isRecordWord(name) ? dir_ + "/" + name + ".record" : std::string();
}

Record FileStorage::read(const std::string& name) {
    const std::string path = pathOf(name);
    std::error_code ec;
    // On an error file_size returns the largest uintmax_t, so a file of unknown size counts as too
    // big and gives an empty record.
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
    const std::string stem = name + ".record";
    NewFile file(dir_, stem);
    if (!file.write(text->data(), text->size()) || !file.finish()) return false;
    // Comes only after finish succeeds: a failed write leaves the previous record in place.
    if (std::rename(file.path().c_str(), path.c_str()) != 0) return false;
    file.placed();
    syncFolder(dir_);
    removeLeftoverNewFiles(dir_, stem);
    logRecord(log_, name, record);
    return true;
}

}  // namespace brindova

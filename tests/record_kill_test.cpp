#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "platform/desktop/storage.h"
#include "temp_folder.h"

namespace brindova::testing {
namespace {

// The record written as generation `gen`: the generation, then a run of keys whose length changes with
// it, so a file cut short or mixed from two writes cannot pass for a whole one.
Record generation(long gen) {
    Record r;
    r["gen"] = static_cast<double>(gen);
    const long keys = 1 + gen % 700;
    for (long k = 0; k < keys; ++k) r["key_" + std::to_string(k)] = static_cast<double>(gen * 1000 + k);
    return r;
}

// The generation a record holds where it is exactly one that was written; -1 where it is not.
long wholeGeneration(const Record& r) {
    auto it = r.find("gen");
    if (it == r.end()) return -1;
    const long gen = static_cast<long>(it->second);
    return r == generation(gen) ? gen : -1;
}

// A child writes both records over and over, telling the parent each generation it finished, until it is
// killed; the parent then reads the records as the next start would.
TEST(RecordsUnderKill, EveryRecordReadsBackWholeOldOrNewAfterASigkillAnywhere) {
    constexpr int kKills = 300;
    constexpr unsigned kSeed = 14;
    const char* kNames[] = {"unlockedArray", "rateShowdBabyA"};
    std::mt19937 random(kSeed);
    const TempFolder folder;
    std::map<std::string, long> onDisk{{kNames[0], 0}, {kNames[1], 0}};  // 0: not written yet
    long newest = 0;          // the newest generation known to be written whole
    int newerThanReported = 0;
    for (int round = 1; round <= kKills; ++round) {
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const long first = newest + 1;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0) << "cannot start the writer";
        if (child == 0) {
            ::close(done[0]);
            FileStorage storage(folder.string(), nullptr);
            for (long gen = first;; ++gen) {
                const Record r = generation(gen);
                if (!storage.flush(kNames[0], r) || !storage.flush(kNames[1], r)) ::_exit(3);
                if (::write(done[1], &gen, sizeof gen) != sizeof gen) ::_exit(4);
            }
        }
        ::close(done[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 12000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself, status " << status;
        long reported = first - 1;
        for (long gen = 0; ::read(done[0], &gen, sizeof gen) == sizeof gen;) reported = gen;
        ::close(done[0]);

        FileStorage storage(folder.string(), nullptr);
        for (const char* name : kNames) {
            const Record r = storage.read(name);
            const long gen = r.empty() ? 0 : wholeGeneration(r);
            // Old: what was there before this writer. New: one this writer finished, or the one it was
            // writing when the kill came.
            const bool old = gen == onDisk[name];
            const bool fresh = gen >= first && gen <= reported + 1 && gen >= reported;
            EXPECT_TRUE(old || fresh) << "seed " << kSeed << ", round " << round << ": " << name << " holds generation "
                                      << gen << " (-1: damaged); before it held " << onDisk[name]
                                      << ", the writer started at " << first << " and finished " << reported;
            if (gen == reported + 1) ++newerThanReported;
            onDisk[name] = gen;
            newest = std::max(newest, gen);
        }
    }
    EXPECT_GT(newest, 0) << "the writer never finished a record between the kills";
    // A kill between making a temporary file and renaming it leaves the file; the next flush clears it.
    FileStorage storage(folder.string(), nullptr);
    ASSERT_TRUE(storage.flush("unlockedArray", generation(1)));
    ASSERT_TRUE(storage.flush("rateShowdBabyA", generation(1)));
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().extension(), ".record") << "left behind: " << entry.path();
    std::printf("records under kill: %d kills, %ld generations written, %d records newer than the writer had reported\n", kKills,
                newest, newerThanReported);
}

}  // namespace
}  // namespace brindova::testing

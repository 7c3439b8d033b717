#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "temp_folder.h"

extern char** environ;

namespace brindova::testing {

// What a program run by a test did.
struct Ran {
    int status = -1;  // -1 where it did not exit
    std::string out, err;
};

// Runs `args` (the program first) in the folder `cwd` with no display (SDL draws off screen), its
// output kept in `scratch`/stdout.txt and stderr.txt; no file it writes may grow past `fileSizeLimit`
// bytes (as under ulimit -f), its output included.
inline Ran runProgram(std::vector<std::string> args, const std::filesystem::path& cwd, const std::filesystem::path& scratch,
                      rlim_t fileSizeLimit = RLIM_INFINITY) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0) env.push_back(v);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::filesystem::path outFile = scratch / "stdout.txt", errFile = scratch / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = 0;
    // The child takes the limit with it; this process writes nothing until it is lifted again.
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    rlimit limited = unlimited;
    limited.rlim_cur = std::min(fileSizeLimit, unlimited.rlim_max);
    setrlimit(RLIMIT_FSIZE, &limited);
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    setrlimit(RLIMIT_FSIZE, &unlimited);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return {};
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWholeFile(outFile), readWholeFile(errFile)};
}

// Runs the real game binary with `args` in `dir`. Returns its exit status and what it wrote to stderr.
inline std::pair<int, std::string> runGameBinary(const std::filesystem::path& dir, std::vector<std::string> args,
                                                 rlim_t fileSizeLimit = RLIM_INFINITY) {
    args.insert(args.begin(), std::string(BRINDOVA_BINARY_DIR) + "/brindova");
    Ran ran = runProgram(std::move(args), dir, dir, fileSizeLimit);
    return {ran.status, ran.err};
}

// A scripted run of the game in `dir`: the script, the log and the records all there.
inline std::pair<int, std::string> runGameScript(const std::filesystem::path& dir, const std::string& script,
                                                 std::vector<std::string> extra = {}, rlim_t fileSizeLimit = RLIM_INFINITY) {
    writeWholeFile(dir / "run.txt", script);
    std::vector<std::string> args{"--script", (dir / "run.txt").string(), "--log", (dir / "log.txt").string(),
                                  "--data-dir", (dir / "data").string(), "--pictures-dir", (dir / "pictures").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runGameBinary(dir, std::move(args), fileSizeLimit);
}

}  // namespace brindova::testing

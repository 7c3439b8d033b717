#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "temp_folder.h"

extern char** environ;

namespace brindova::testing {

// Runs the real game binary with `args`, with no display (SDL draws off screen), its stderr in
// `dir`/stderr.txt. Returns the exit status (-1 where it did not exit) and what it wrote to stderr.
inline std::pair<int, std::string> runGameBinary(const std::filesystem::path& dir, std::vector<std::string> args) {
    args.insert(args.begin(), std::string(BRINDOVA_BINARY_DIR) + "/brindova");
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
    const std::filesystem::path errFile = dir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return {-1, ""};
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWholeFile(errFile)};
}

// A scripted run of the game in `dir`: the script, the log and the records all there.
inline std::pair<int, std::string> runGameScript(const std::filesystem::path& dir, const std::string& script,
                                                 std::vector<std::string> extra = {}) {
    writeWholeFile(dir / "run.txt", script);
    std::vector<std::string> args{"--script", (dir / "run.txt").string(), "--log", (dir / "log.txt").string(),
                                  "--data-dir", (dir / "data").string(), "--pictures-dir", (dir / "pictures").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return runGameBinary(dir, std::move(args));
}

}  // namespace brindova::testing

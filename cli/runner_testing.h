#pragma once
// Starts the real runner as a user would and collects its output streams and exit status.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

struct TRun {
  std::string out, err;
  int status = -1;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A started runner whose output streams go to files.
struct TSpawned {
  pid_t pid = -1;
  std::string outPath, errPath;
};

// Starts the runner with the arguments in the given locale, standard input read from
// inputPath (none: empty).
inline TSpawned SpawnCli(const std::vector<std::string>& args, const std::string& locale = "C",
                         const std::string& inputPath = "/dev/null") {
  static int runs = 0;
  const std::string base = ::testing::TempDir() + "cli_run_" + std::to_string(getpid()) + "_" +
                           std::to_string(runs++);
  TSpawned spawned{-1, base + ".out", base + ".err"};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, inputPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, spawned.outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, spawned.errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argStrings = {RNGCHISQ_CLI_PATH};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings = {"LC_ALL=" + locale, "PATH=/usr/bin:/bin"};
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  if (posix_spawn(&spawned.pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0)
    spawned.pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return spawned;
}

// Waits for the runner to end and collects what it printed.
inline TRun FinishCli(const TSpawned& spawned) {
  TRun run;
  int status = 0;
  if (spawned.pid > 0 && waitpid(spawned.pid, &status, 0) == spawned.pid)
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(spawned.outPath);
  run.err = ReadFile(spawned.errPath);
  std::remove(spawned.outPath.c_str());
  std::remove(spawned.errPath.c_str());
  return run;
}

// Runs the runner with the arguments in the given locale, standard input read from inputPath,
// and collects what it prints.
inline TRun RunCli(const std::vector<std::string>& args, const std::string& locale = "C",
                   const std::string& inputPath = "/dev/null") {
  return FinishCli(SpawnCli(args, locale, inputPath));
}

// Waits until the file has something in it (at most a minute, a guard against a hang).
inline void WaitUntilWritten(const std::string& path) {
  struct stat info {};
  for (int i = 0; i < 6000 && (stat(path.c_str(), &info) != 0 || info.st_size == 0); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

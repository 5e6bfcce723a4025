// Inputs a hostile or unlucky user gives the real runner: over-long lines, waits for input
// that Ctrl+C must end, and hand-edited parts of sliced runs.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/runner_testing.h"
#include "lab/lab_testing.h"

namespace {

// The sizes are 2^24 - 1, 2^24 and 2^24 + 1, so a limit or buffer that changes at that power of
// two would show as a different message. The file is one line of digits with no line end. Since no
// character in it is wrong, the length alone has to cause the refusal.
TEST(CliInputs, OneLineTextFilesOfEverySizeAroundSixteenMebibytesAreRefusedNamingTheLine) {
  for (const size_t size : {16777215u, 16777216u, 16777217u}) {
    const TTempFile file("l.txt", std::string(size, '1'));
    const TRun run = RunCli({"test", "bins", "--text", "1..6", "--bins", "6", "--trials", "1",
                             "--samples", "10", file.Path()});
    EXPECT_EQ(run.status, 1) << size;
    EXPECT_EQ(run.err, "error: " + file.Path() +
                           " line 1 is longer than 4096 bytes, so not an integer in 1..6.\n");
    EXPECT_EQ(run.out, "");
  }
}

// A FIFO in the test's folder, removed when the object goes.
class TFifo {
 public:
  // The process id keeps test programs running at the same time apart, and the name keeps FIFOs
  // within one program apart.
  explicit TFifo(const std::string& name)
      : path_(::testing::TempDir() + "cli_fifo_" + std::to_string(getpid()) + "_" + name) {
    // mkfifo fails when the path exists, so whatever an earlier run with the same id left behind
    // goes first.
    std::remove(path_.c_str());
    // EXPECT and not ASSERT, because a fatal assertion returns from the function, which a
    // constructor does not allow.
    EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0);
  }
  ~TFifo() { std::remove(path_.c_str()); }
  // A copy would own the same path, and the first of the two to go would remove the FIFO under the
  // other.
  TFifo(const TFifo&) = delete;
  TFifo& operator=(const TFifo&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

TEST(CliInputs, CtrlCEndsAWaitForInputWithStatus130) {
  // Standard input a pipe whose writer stays silent (sleep 20 | ...), a FIFO named as the
  // source, and a FIFO named as a part of merge: each waits until SIGINT.
  const TFifo fifo("input");
  const struct {
    std::vector<std::string> args;
    bool fromStdin;
  } cases[] = {
      {{"test", "bins", "--text", "1..6", "--bins", "6", "--trials", "1", "--samples", "10",
        "--progress", "-"},
       true},
      {{"test", "bins", "--trials", "1", "--samples", "10", "--progress", fifo.Path()}, false},
      {{"merge", fifo.Path()}, false},
  };
  for (const auto& c : cases) {
    // The test holds the writing end open and writes nothing.
    const int writer = open(fifo.Path().c_str(), O_RDWR | O_CLOEXEC);
    // On Linux O_RDWR opens a FIFO at once, where O_WRONLY would wait for a reader. While this
    // descriptor is open the runner's read blocks and does not see the end of input. O_CLOEXEC
    // keeps the descriptor out of the runner, so a match in /proc below is not this one inherited.
    ASSERT_GE(writer, 0);
    const TSpawned spawned = SpawnCli(c.args, "C", c.fromStdin ? fifo.Path() : "/dev/null");
    ASSERT_GT(spawned.pid, 0);
    // Once the runner has opened the FIFO, it has installed its handler and waits.
    for (int i = 0; i < 6000; ++i) {
      const std::string fd = "/proc/" + std::to_string(spawned.pid) + "/fd/";
      bool opened = false;
      // Looks at descriptors 0 to 7 only. readlink returns -1 for a number that is not open and
      // does not end the text with a zero byte, so the length is checked before it is used to
      // build the string.
      for (int n = 0; n < 8 && !opened; ++n) {
        char target[4096];
        const ssize_t length = readlink((fd + std::to_string(n)).c_str(), target, sizeof target);
        opened = length > 0 && std::string(target, static_cast<size_t>(length)) == fifo.Path();
      }
      // A FIFO on standard input counts as soon as it is seen. One named as an argument also needs
      // i > 20, so at least 21 sleeps of 10 ms. Without a match the loop gives up after 6000
      // passes, about a minute.
      if (opened && (c.fromStdin || i > 20)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Leaves the runner time to get from the open descriptor to the blocking read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(kill(spawned.pid, SIGINT), 0);
    // The runner must have ended before the writer is closed: closing it first would give end of
    // input, and the wait could end without the signal.
    const TRun run = FinishCli(spawned);
    close(writer);
    // 130 is the shell's convention for an end by SIGINT, 128 + 2.
    EXPECT_EQ(run.status, 130) << c.args[0] << " " << run.err;
    EXPECT_EQ(run.out, "") << c.args[0];
  }
}

// A part of a real sliced run, edited.
std::string EditedPart(const std::function<void(nlohmann::json&)>& edit) {
  // The seed is fixed, so each call starts from the same part and the edit is the only difference.
  const TRun part = RunCli({"test", "bins", "--trials", "4", "--samples", "1000", "--slice",
                            "1/2", "--format", "json", "mt19937@1"});
  EXPECT_EQ(part.status, 0) << part.err;
  nlohmann::json json = nlohmann::json::parse(part.out);
  edit(json);
  // dump() without an indent writes one compact line that starts with the brace, which the test of
  // a doubled key relies on.
  return json.dump();
}

TEST(CliInputs, EditedPartsAreRefusedWithStatusTwoNamingTheFileAndTheField) {
  const TTempFile vast("vast.json", EditedPart([](nlohmann::json& json) {
                         // 4294967295 is 2^32 - 1. The part has 4 trials, and the message gives
                         // that as the largest count of slices.
                         json["slice"]["count"] = 4294967295u;
                       }));
  const TTempFile huge("huge.json", EditedPart([](nlohmann::json& json) {
                         json["bins"] = 1e300;
                       }));
  const TTempFile level("level.json", EditedPart([](nlohmann::json& json) {
                          // The text reads as a number, so it is the range that refuses it.
                          json["level_exact"] = "-1";
                        }));
  const std::string part = EditedPart([](nlohmann::json&) {});
  // A json object cannot hold a key twice, so the text is edited: substr(1) drops the opening
  // brace and the part's own "cells" becomes the second one.
  const TTempFile twice("twice.json", "{\"cells\":0," + part.substr(1));
  // Spaces after the value leave the JSON valid, so only the size, over 200000 bytes against
  // 69120, can be refused.
  const TTempFile padded("padded.json", part + std::string(200000, ' '));
  const struct {
    std::string path, message;
  } cases[] = {
      {vast.Path(), ": \"slice.count\" must be an integer from 1 to 4"},
      {huge.Path(), ": \"bins\" must be an integer from 2 to 65536"},
      {level.Path(), ": \"level_exact\" must be the exact text of a number between 0 and 0.5"},
      {twice.Path(), ": \"cells\" is given twice"},
      {padded.Path(), " is larger than a part of its trials can be (at most 69120 bytes)"},
  };
  for (const auto& c : cases) {
    const TRun run = RunCli({"merge", c.path});
    EXPECT_EQ(run.status, 2) << c.path;
    EXPECT_EQ(run.err, "error: " + c.path + c.message + "\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST(CliInputs, MissingSlicesOfAVastRunAreNamedBriefly) {
  // With as many slices as trials, each slice is a single trial.
  const TRun part = RunCli({"test", "bins", "--trials", "1000000", "--samples", "10", "--slice",
                            "3/1000000", "--format", "json", "mt19937@1"});
  ASSERT_EQ(part.status, 0) << part.err;
  const TTempFile file("third.json", part.out);
  const TRun run = RunCli({"merge", file.Path()});
  EXPECT_EQ(run.status, 2);
  // Slice 3 is the one given, so 999999 are missing: five are named and 999994 counted.
  EXPECT_EQ(run.err, "error: slices 1, 2, 4, 5, 6 and 999994 more of 1000000 missing\n");
}

TEST(CliInputs, AFailedWriteOfTheOutputIsAnErrorWithStatusOne) {
  // Slice 1/1 is the whole run, so merge accepts it below and gets as far as writing its result.
  const TRun part = RunCli({"test", "bins", "--trials", "2", "--samples", "100", "--slice", "1/1",
                            "--format", "json", "mt19937@1"});
  const TTempFile file("whole.json", part.out);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"test", "bins", "--trials", "2", "--samples", "100", "mt19937@1"},
        {"test", "bins", "--trials", "2", "--samples", "100", "--slice", "1/2", "--format", "json",
         "mt19937@1"},
        {"merge", file.Path()},
        {"generators"},
        {"digits", "--trials", "2", "--samples", "100", "--seed32", "1", "--seed64", "1"},
        {"--help"},
        {"test", "--help"}}) {
    // Writes to /dev/full fail with ENOSPC, and the C locale keeps the system's error text in
    // English.
    const TSpawned spawned = SpawnCli(args, "C", "/dev/null", "/dev/full");
    const TRun run = FinishCli(spawned);
    EXPECT_EQ(run.status, 1) << args[0];
    // The whole of stderr is compared, so the commands that draw numbers are given seeds;
    // otherwise a "seeds:" line would come first.
    EXPECT_EQ(run.err, "error: cannot write to standard output: No space left on device.\n")
        << args[0];
  }
}

TEST(CliInputs, ControlCharactersInATextLineAreShownEscaped) {
  // The length 6 is needed: without it the string would end at the zero byte and hold only "1\n2".
  const TTempFile file("nul.txt", std::string("1\n2\0x\n", 6));
  const TRun run = RunCli({"test", "bins", "--text", "1..6", "--bins", "6", "--trials", "1",
                           "--samples", "5", file.Path()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "error: " + file.Path() + " line 2: '2\\x00x' is not an integer in 1..6.\n");
}

TEST(CliInputs, ASliceExitsZeroAndMergeGivesTheVerdict) {
  std::vector<std::string> paths;
  std::vector<std::unique_ptr<TTempFile>> parts;
  for (const char* k : {"1/2", "2/2"}) {
    const TRun part = RunCli({"test", "triples", "--bins", "16", "--trials", "4", "--samples",
                              "20000", "--slice", k, "--format", "json", "randu@1"});
    EXPECT_EQ(part.status, 0) << part.err;  // randu fails its slice, but a part is no verdict
    EXPECT_EQ(nlohmann::json::parse(part.out)["sources"][0]["verdict"], "fail");
    // The pointers keep the files on disk until merge has read them, and the vector can grow
    // without moving a file.
    parts.push_back(std::make_unique<TTempFile>(std::string("randu") + k[0] + ".json", part.out));
    paths.push_back(parts.back()->Path());
  }
  std::vector<std::string> args = {"merge"};
  args.insert(args.end(), paths.begin(), paths.end());
  EXPECT_EQ(RunCli(args).status, 3);
}

}  // namespace

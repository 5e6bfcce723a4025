#pragma once
// Helpers the lab's tests share: run parameters, fixed pseudo-random bytes and temporary files
// holding them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "lab/lab_run.h"

// splitmix64: a fixed, well-mixed sequence for test data, independent of the generators tested.
inline uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

inline std::vector<uint8_t> FixedBytes(size_t n, uint64_t seed) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(SplitMix64(seed) >> 56);
  return bytes;
}

// The parameters of a run of T trials of N samples of a view with B bins.
inline TLabParams Params(TLabView view, uint32_t B, uint32_t T, uint64_t N) {
  TLabParams params;
  params.view = view;
  params.bins = B;
  params.trials = T;
  params.samples = N;
  return params;
}

// A file in the test's temporary folder, removed when the object goes.
class TTempFile {
 public:
  TTempFile(const std::string& name, const std::string& contents)
      : path_(::testing::TempDir() + "lab_" + std::to_string(getpid()) + "_" + name) {
    std::ofstream(path_, std::ios::binary) << contents;
  }
  TTempFile(const std::string& name, const std::vector<uint8_t>& bytes)
      : TTempFile(name, std::string(bytes.begin(), bytes.end())) {}
  ~TTempFile() { std::remove(path_.c_str()); }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

/*
 * Writes files whose sizes lie just below, on and just above the line limit and block sizes, reads
 * them back through the stream functions and compares the result with what was written. The text
 * tests cover the longest line and files of many short lines, the binary test whole words and raw
 * bytes. The last test uses a FIFO and the process's stop request, which it has to clear again.
 */
#include "lab/streams.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "lab/lab_errors.h"
#include "lab/lab_testing.h"
#include "platform/interrupt.h"

namespace {

// Every value of the source, read in pieces of the given size.
std::vector<uint64_t> ReadAll(TValueSource& source, size_t piece) {
  std::vector<uint64_t> values, buffer(piece);
  // The last piece may be short, so only the first `got` entries are kept. A return of 0 ends the
  // loop, hence a piece must be at least 1.
  for (size_t got; (got = source.Fill(buffer.data(), piece)) > 0;)
    values.insert(values.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(got));
  return values;
}

// The sizes around each buffer the readers use: the longest line, the stream's block, and the
// read-ahead's chunk of 2 MiB.
std::vector<size_t> SizesAroundBuffers() {
  std::vector<size_t> sizes;
  // Edges of 4096, 1048576 and 2097152 bytes give 15 sizes, the smallest 4094.
  for (const size_t edge : {kMaxTextLine, kStreamBlockBytes, 2 * kStreamBlockBytes})
    for (const size_t size : {edge - 2, edge - 1, edge, edge + 1, edge + 2}) sizes.push_back(size);
  return sizes;
}

TEST(TextStream, ALineAsLongAsItMayBeIsReadAndOneByteMoreIsRefusedNamingTheLine) {
  for (const bool newline : {false, true}) {
    // The reader searches 4097 bytes for a newline: after 4096 bytes of line it is still found,
    // after 4097 it is not.
    for (const size_t length : {kMaxTextLine - 1, kMaxTextLine, kMaxTextLine + 1}) {
      SCOPED_TRACE(std::to_string(length) + (newline ? " with newline" : " without"));
      // Spaces pad the number, so the line is valid whenever it is not too long.
      const std::string line = std::string(length - 1, ' ') + "7";
      const TTempFile file("line.txt", "3\n" + line + (newline ? "\n" : ""));
      const auto source = OpenTextStream(file.Path(), 1, 9);
      if (length <= kMaxTextLine) {
        EXPECT_EQ(ReadAll(*source, 10), (std::vector<uint64_t>{2, 6}));
      } else {
        try {
          ReadAll(*source, 10);
          ADD_FAILURE() << "a line of " << length << " bytes was taken";
        } catch (const TLabRunError& error) {
          EXPECT_EQ(std::string(error.what()),
                    file.Path() + " line 2 is longer than 4096 bytes, so not an integer in 1..9");
        }
      }
    }
  }
}

TEST(TextStream, OneLongLineOfEverySizeAroundTheBuffersIsRefusedSafely) {
  for (const size_t size : SizesAroundBuffers()) {
    // Sizes up to 4096 pass the length check and would be judged as numbers instead.
    if (size <= kMaxTextLine) continue;
    for (const bool newline : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (newline ? " with newline" : " without"));
      const TTempFile file("long.txt", std::string(size, '1') + (newline ? "\n" : ""));
      const auto source = OpenTextStream(file.Path(), 1, 6);
      EXPECT_THROW(ReadAll(*source, 10), TLabRunError);
    }
  }
}

TEST(TextStream, FilesOfShortLinesEndingAtEveryBufferEdgeGiveEveryValue) {
  for (const size_t size : SizesAroundBuffers()) {
    for (const bool newline : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (newline ? " with newline" : " without"));
      // Lines "d\n" and one last line padded so the file has exactly `size` bytes.
      const size_t lines = (size - 2) / 2;
      std::string text, last;
      std::vector<uint64_t> expected;
      for (size_t i = 0; i < lines; ++i) {
        text += static_cast<char>('0' + i % 10);
        text += '\n';
        expected.push_back(i % 10);
      }
      // What is left is 1 to 3 bytes, so rest - 1 cannot wrap: size 4096 gives 2047 lines of 2
      // bytes and leaves 2, or 1 before a newline.
      const size_t rest = size - text.size() - (newline ? 1 : 0);
      text += std::string(rest - 1, ' ') + "5" + (newline ? "\n" : "");
      expected.push_back(5);
      ASSERT_EQ(text.size(), size);
      const TTempFile file("lines.txt", text);
      const auto source = OpenTextStream(file.Path(), 0, 9);
      // Here lo is 0, so the digits come back unchanged. The odd piece size makes calls to Fill
      // end at shifting places within the blocks.
      EXPECT_EQ(ReadAll(*source, 4099), expected);
    }
  }
}

TEST(BinaryStream, FilesOfEverySizeAroundTheBuffersGiveEveryWholeWordAndEveryByte) {
  for (const size_t size : SizesAroundBuffers()) {
    SCOPED_TRACE(size);
    const std::vector<uint8_t> bytes = FixedBytes(size, size);
    const TTempFile file("words.bin", bytes);
    for (const int bits : {8, 16, 32, 64}) {
      const auto source = OpenBinaryStream(file.Path(), bits);
      const std::vector<uint64_t> values = ReadAll(*source, 65537);
      const size_t wordBytes = static_cast<size_t>(bits / 8);
      // A trailing part of a word is dropped: 4095 bytes hold 511 words of 64 bits, and 7 bytes
      // are left over.
      ASSERT_EQ(values.size(), size / wordBytes) << bits;
      uint64_t last = 0;
      // Copying into the low bytes of a zeroed integer gives the word's value on a little-endian
      // machine, which the reader requires too.
      std::memcpy(&last, bytes.data() + (values.size() - 1) * wordBytes, wordBytes);
      EXPECT_EQ(values.back(), last) << bits;
    }
    // Reading words has used up the sources above, so the bytes need a fresh one. NextBytes also
    // returns the tail that Fill leaves.
    const auto source = OpenBinaryStream(file.Path(), 32);
    std::vector<uint8_t> read;
    const uint8_t* data = nullptr;
    // The pointer leads into the reader's own buffer, which the next call may overwrite, so the
    // bytes are copied at once.
    for (size_t got; (got = source->NextBytes(data, 300000)) > 0;)
      read.insert(read.end(), data, data + got);
    EXPECT_EQ(read, bytes);
  }
}

TEST(Streams, AStopRequestEndsAWaitForInput) {
  // A FIFO with no writer: opening it does not wait, reading it waits until the stop.
  const std::string path = ::testing::TempDir() + "lab_fifo_" + std::to_string(getpid());
  // mkfifo fails if the path exists; the process id in the name keeps concurrent runs apart.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const auto source = OpenBinaryStream(path, 32);
  // Requested before the read, so the check ahead of the first poll() already throws and no second
  // thread is needed.
  RequestInterrupt();
  uint64_t value = 0;
  EXPECT_THROW(source->Fill(&value, 1), EInterrupted);
  // A request left standing would also end the reads of later tests in this process.
  ClearInterrupt();
  std::remove(path.c_str());
}

}  // namespace

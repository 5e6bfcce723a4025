#include "lab/streams.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

#include "lab/integer_text.h"
#include "lab/lab_errors.h"
#include "platform/error_text.h"
#include "platform/interrupt.h"

namespace {

static_assert(std::endian::native == std::endian::little, "words are read as they lie");

// How long a wait for input lasts before the stop request is looked at again.
constexpr int kPollMilliseconds = 50;

// A file or standard input read front to back through a buffer of kStreamBlockBytes. A file is
// opened without blocking (a FIFO without a writer would hold open() until Ctrl+C is too late)
// and every read waits in poll(), so that a stop request ends any wait for input at once.
class TBlockReader {
 public:
  explicit TBlockReader(const std::string& path) : path_(path), buffer_(kStreamBlockBytes) {
    if (path == "-") {
      fd_ = 0;
    } else {
      fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      if (fd_ < 0)
        throw TLabRunError("cannot open " + StreamMessageName(path) + ": " + std::strerror(errno));
    }
  }
  // A regular file read from the given byte on.
  TBlockReader(const std::string& path, uint64_t offset) : TBlockReader(path) {
    if (lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0)
      throw TLabRunError("cannot read " + StreamMessageName(path) + ": " + std::strerror(errno));
  }
  ~TBlockReader() {
    if (fd_ > 0) close(fd_);
  }
  TBlockReader(const TBlockReader&) = delete;
  TBlockReader& operator=(const TBlockReader&) = delete;

  const std::string& Path() const { return path_; }

  // Whether the input is a regular file, which may be opened again and read from any byte.
  bool Seekable() const {
    struct stat status;
    return path_ != "-" && fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
  }

  // The bytes not yet taken; empty at the end of the input.
  const uint8_t* Data() const { return buffer_.data() + begin_; }
  size_t Size() const { return end_ - begin_; }
  void Take(size_t n) { begin_ += n; }

  // Moves the bytes not taken to the front and reads until the buffer is full or the input
  // ends; Data() moves. Returns false when nothing more could be read. Throws EInterrupted
  // when a stop is requested while it waits.
  bool Refill() {
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    bool grew = false;
    while (!ended_ && end_ < buffer_.size()) {
      WaitForInput();
      const ssize_t got = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
      if (got < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        throw TLabRunError("cannot read " + StreamMessageName(path_) + ": " +
                           std::strerror(errno));
      }
      if (got == 0) ended_ = true;
      end_ += static_cast<size_t>(got);
      grew = grew || got > 0;
    }
    return grew;
  }

 private:
  void WaitForInput() const {
    pollfd wanted{fd_, POLLIN, 0};
    for (;;) {
      ThrowIfInterrupted();
      const int ready = poll(&wanted, 1, kPollMilliseconds);
      if (ready > 0) return;  // input, its end or an error: read() tells which
      if (ready < 0 && errno != EINTR)
        throw TLabRunError("cannot read " + StreamMessageName(path_) + ": " +
                           std::strerror(errno));
    }
  }

  std::string path_;
  int fd_ = -1;
  std::vector<uint8_t> buffer_;
  size_t begin_ = 0, end_ = 0;
  bool ended_ = false;
};

class TBinaryStream final : public TValueSource {
 public:
  TBinaryStream(const std::string& path, int wordBits)
      : reader_(path), wordBytes_(static_cast<size_t>(wordBits / 8)) {}
  TBinaryStream(const std::string& path, int wordBits, uint64_t offset)
      : reader_(path, offset), wordBytes_(static_cast<size_t>(wordBits / 8)) {}
  std::string Name() const override { return reader_.Path(); }
  std::optional<uint64_t> Seed() const override { return std::nullopt; }
  TValueRange Range() const override {
    return {0, wordBytes_ == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * wordBytes_)) - 1};
  }
  std::optional<TStreamFormat> StreamFormat() const override {
    return TStreamFormat{static_cast<int>(8 * wordBytes_), false, 0, 0};
  }

  size_t Fill(uint64_t* out, size_t count) override {
    size_t written = 0;
    while (written < count) {
      if (reader_.Size() < wordBytes_ && !reader_.Refill()) break;
      const size_t n = std::min(count - written, reader_.Size() / wordBytes_);
      if (n == 0) continue;
      Decode(reader_.Data(), n, out + written);
      reader_.Take(n * wordBytes_);
      written += n;
    }
    return written;
  }

  size_t NextBytes(const uint8_t*& data, size_t max) override {
    if (reader_.Size() == 0 && !reader_.Refill()) return 0;
    const size_t n = std::min(max, reader_.Size());
    data = reader_.Data();
    reader_.Take(n);
    return n;
  }

  std::unique_ptr<TValueSource> OpenAtValue(uint64_t values) const override {
    return OpenAtByte(values * wordBytes_);
  }
  std::unique_ptr<TValueSource> OpenAtByte(uint64_t bytes) const override {
    if (!reader_.Seekable()) return nullptr;
    return std::make_unique<TBinaryStream>(reader_.Path(), static_cast<int>(8 * wordBytes_),
                                           bytes);
  }

 private:
  void Decode(const uint8_t* bytes, size_t n, uint64_t* out) const {
    switch (wordBytes_) {
      case 1:
        for (size_t i = 0; i < n; ++i) out[i] = bytes[i];
        break;
      case 2:
        DecodeAs<uint16_t>(bytes, n, out);
        break;
      case 4:
        DecodeAs<uint32_t>(bytes, n, out);
        break;
      default:
        std::memcpy(out, bytes, n * 8);
        break;
    }
  }
  template <class TWord>
  static void DecodeAs(const uint8_t* bytes, size_t n, uint64_t* out) {
    for (size_t i = 0; i < n; ++i) {
      TWord word;
      std::memcpy(&word, bytes + i * sizeof(TWord), sizeof(TWord));
      out[i] = word;
    }
  }

  TBlockReader reader_;
  size_t wordBytes_;
};

class TTextStream final : public TValueSource {
 public:
  TTextStream(const std::string& path, TInt128 lo, TInt128 hi)
      : reader_(path), lo_(lo), hi_(hi) {}
  std::string Name() const override { return reader_.Path(); }
  std::optional<uint64_t> Seed() const override { return std::nullopt; }
  TValueRange Range() const override { return {lo_, static_cast<uint64_t>(hi_ - lo_)}; }
  std::optional<TStreamFormat> StreamFormat() const override {
    return TStreamFormat{0, true, lo_, hi_};
  }

  size_t Fill(uint64_t* out, size_t count) override {
    size_t written = 0;
    while (written < count) {
      std::optional<std::string_view> line = NextLine();
      if (!line) break;
      const size_t first = line->find_first_not_of(" \t\r\v\f");
      if (first == std::string_view::npos) continue;
      const std::string_view text =
          line->substr(first, line->find_last_not_of(" \t\r\v\f") - first + 1);
      const std::optional<TInt128> value = ParseInteger64(text);
      if (!value || *value < lo_ || *value > hi_) throw BadLine(text);
      out[written++] = static_cast<uint64_t>(*value - lo_);
    }
    return written;
  }

 private:
  // The next line without its newline, valid until the next call; none at the end of the
  // input. Each byte is looked at once: a line that has no newline within kMaxTextLine bytes
  // is refused there.
  std::optional<std::string_view> NextLine() {
    for (size_t scanned = 0;;) {
      const auto* data = reinterpret_cast<const char*>(reader_.Data());
      const size_t size = std::min(reader_.Size(), kMaxTextLine + 1);
      const void* newline = std::memchr(data + scanned, '\n', size - scanned);
      if (newline != nullptr) {
        const auto length = static_cast<size_t>(static_cast<const char*>(newline) - data);
        ++line_;
        reader_.Take(length + 1);
        return std::string_view(data, length);
      }
      if (size > kMaxTextLine) throw LongLine();
      scanned = size;
      if (reader_.Refill()) continue;  // the bytes scanned stay at the front of the buffer
      if (reader_.Size() == 0) return std::nullopt;
      ++line_;  // the last line, without its newline
      const std::string_view last(reinterpret_cast<const char*>(reader_.Data()), reader_.Size());
      reader_.Take(last.size());
      return last;
    }
  }

  std::string Where() const {
    return StreamMessageName(reader_.Path()) + " line " + std::to_string(line_);
  }

  TLabRunError BadLine(std::string_view text) const {
    std::string shown = EscapedText(text.substr(0, 60));
    if (text.size() > 60) shown += "...";
    return TLabRunError(Where() + ": '" + shown + "' is not an integer in " + RangeText());
  }

  TLabRunError LongLine() {
    ++line_;
    return TLabRunError(Where() + " is longer than " + std::to_string(kMaxTextLine) +
                        " bytes, so not an integer in " + RangeText());
  }

  std::string RangeText() const { return IntegerText(lo_) + ".." + IntegerText(hi_); }

  TBlockReader reader_;
  TInt128 lo_, hi_;
  uint64_t line_ = 0;
};

}  // namespace

std::string StreamMessageName(const std::string& path) {
  return path == "-" ? "standard input" : EscapedText(path);
}

std::unique_ptr<TValueSource> OpenBinaryStream(const std::string& path, int wordBits) {
  return std::make_unique<TBinaryStream>(path, wordBits);
}

std::unique_ptr<TValueSource> OpenTextStream(const std::string& path, TInt128 lo, TInt128 hi) {
  return std::make_unique<TTextStream>(path, lo, hi);
}

std::optional<std::string> ReadWholeStream(
    const std::string& path, const std::function<size_t(const std::string& soFar)>& limit) {
  TBlockReader reader(path);
  std::string text;
  while (reader.Refill() || reader.Size() > 0) {
    text.append(reinterpret_cast<const char*>(reader.Data()), reader.Size());
    reader.Take(reader.Size());
    if (text.size() > limit(text)) return std::nullopt;
  }
  return text;
}

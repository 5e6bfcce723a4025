#include "lab/streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

#include "lab/integer_text.h"
#include "lab/lab_errors.h"

namespace {

static_assert(std::endian::native == std::endian::little, "words are read as they lie");

constexpr size_t kBlockBytes = size_t{1} << 20;

std::string Describe(const std::string& path) { return path == "-" ? "standard input" : path; }

// A file or standard input read front to back in large blocks.
class TBlockReader {
 public:
  explicit TBlockReader(const std::string& path) : path_(path), buffer_(kBlockBytes) {
    if (path == "-") {
      fd_ = 0;
    } else {
      fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd_ < 0) throw TLabRunError("cannot open " + path + ": " + std::strerror(errno));
    }
  }
  ~TBlockReader() {
    if (fd_ > 0) close(fd_);
  }
  TBlockReader(const TBlockReader&) = delete;
  TBlockReader& operator=(const TBlockReader&) = delete;

  const std::string& Path() const { return path_; }

  // The bytes not yet taken; empty at the end of the input.
  const uint8_t* Data() const { return buffer_.data() + begin_; }
  size_t Size() const { return end_ - begin_; }
  void Take(size_t n) { begin_ += n; }

  // Reads more so that at least want bytes are buffered, unless the input ends first.
  // Returns false when nothing more could be read.
  bool Refill(size_t want = 1) {
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    bool grew = false;
    while (!ended_ && end_ < want) {
      if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
      const ssize_t got = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
      if (got < 0) {
        if (errno == EINTR) continue;
        throw TLabRunError("cannot read " + Describe(path_) + ": " + std::strerror(errno));
      }
      if (got == 0) ended_ = true;
      end_ += static_cast<size_t>(got);
      grew = grew || got > 0;
    }
    return grew;
  }

 private:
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
  std::string Name() const override { return reader_.Path(); }
  std::optional<uint64_t> Seed() const override { return std::nullopt; }
  TValueRange Range() const override {
    return {0, wordBytes_ == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * wordBytes_)) - 1};
  }

  size_t Fill(uint64_t* out, size_t count) override {
    size_t written = 0;
    while (written < count) {
      if (reader_.Size() < wordBytes_ && !reader_.Refill(kBlockBytes)) break;
      const size_t n = std::min(count - written, reader_.Size() / wordBytes_);
      if (n == 0) continue;
      Decode(reader_.Data(), n, out + written);
      reader_.Take(n * wordBytes_);
      written += n;
    }
    return written;
  }

  size_t NextBytes(const uint8_t*& data, size_t max) override {
    if (reader_.Size() == 0 && !reader_.Refill(kBlockBytes)) return 0;
    const size_t n = std::min(max, reader_.Size());
    data = reader_.Data();
    reader_.Take(n);
    return n;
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

  size_t Fill(uint64_t* out, size_t count) override {
    size_t written = 0;
    while (written < count) {
      const auto* data = reinterpret_cast<const char*>(reader_.Data());
      const void* newline = std::memchr(data, '\n', reader_.Size());
      size_t length = 0;
      if (newline != nullptr) {
        length = static_cast<size_t>(static_cast<const char*>(newline) - data);
      } else if (reader_.Refill(reader_.Size() + kBlockBytes)) {
        continue;
      } else if (reader_.Size() == 0) {
        break;
      } else {
        length = reader_.Size();  // the last line without its newline
      }
      ++line_;
      std::string_view text(data, length);
      reader_.Take(newline != nullptr ? length + 1 : length);
      const size_t first = text.find_first_not_of(" \t\r\v\f");
      if (first == std::string_view::npos) continue;
      text = text.substr(first, text.find_last_not_of(" \t\r\v\f") - first + 1);
      const std::optional<TInt128> value = ParseInteger64(text);
      if (!value || *value < lo_ || *value > hi_) throw BadLine(text);
      out[written++] = static_cast<uint64_t>(*value - lo_);
    }
    return written;
  }

 private:
  TLabRunError BadLine(std::string_view text) const {
    std::string shown(text.substr(0, 60));
    if (text.size() > 60) shown += "...";
    return TLabRunError(Describe(reader_.Path()) + " line " + std::to_string(line_) + ": '" +
                        shown + "' is not an integer in " + IntegerText(lo_) + ".." +
                        IntegerText(hi_));
  }

  TBlockReader reader_;
  TInt128 lo_, hi_;
  uint64_t line_ = 0;
};

}  // namespace

std::unique_ptr<TValueSource> OpenBinaryStream(const std::string& path, int wordBits) {
  return std::make_unique<TBinaryStream>(path, wordBits);
}

std::unique_ptr<TValueSource> OpenTextStream(const std::string& path, TInt128 lo, TInt128 hi) {
  return std::make_unique<TTextStream>(path, lo, hi);
}

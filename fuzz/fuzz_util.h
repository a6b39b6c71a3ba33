/* SPDX-License-Identifier: Apache-2.0 */
// Shared pieces of the fuzz targets: reading a fuzz input piece by piece,
// buffers of an exact size (so that the sanitizer sees one byte too far), a
// scratch root for the host platform, and the check that stops a run.
#ifndef KVD_FUZZ_UTIL_H
#define KVD_FUZZ_UTIL_H

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace kvdfuzz {

// A broken promise of the code under test: reported like a crash.
#define KVD_FUZZ_CHECK(cond)                                                        \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

// Takes an input apart from the front: single bytes, little numbers, lines.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), left_(size) {}

  uint8_t Byte() {
    if (left_ == 0) return 0;
    --left_;
    return *p_++;
  }
  uint16_t Word() {
    uint16_t lo = Byte();
    return static_cast<uint16_t>(lo | (Byte() << 8));
  }
  int32_t Int() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return static_cast<int32_t>(v);
  }
  // Up to (not including) the next line feed, which is consumed.
  std::string Line() {
    std::string out;
    while (left_ > 0) {
      char c = static_cast<char>(Byte());
      if (c == '\n') break;
      out += c;
    }
    return out;
  }
  // Exactly n bytes (zeros once the input has run out).
  std::vector<uint8_t> Bytes(size_t n) {
    std::vector<uint8_t> out(n, 0);
    size_t k = n < left_ ? n : left_;
    std::memcpy(out.data(), p_, k);
    p_ += k;
    left_ -= k;
    return out;
  }
  // What is left, as it stands.
  std::string Rest() {
    std::string out(reinterpret_cast<const char*>(p_), left_);
    p_ += left_;
    left_ = 0;
    return out;
  }
  size_t left() const { return left_; }

 private:
  const uint8_t* p_;
  size_t left_;
};

// A heap buffer of exactly `size` bytes (size 0 included), so that any access
// past it is seen by the address sanitizer.
class Exact {
 public:
  explicit Exact(size_t size) : size_(size), p_(static_cast<char*>(std::malloc(size))) {
    if (size) std::memset(p_, 0x5a, size);
  }
  // The text `s` and its terminator, nothing more.
  static Exact Text(const std::string& s) {
    Exact e(s.size() + 1);
    std::memcpy(e.p_, s.c_str(), s.size() + 1);
    return e;
  }
  ~Exact() { std::free(p_); }
  Exact(Exact&& o) noexcept : size_(o.size_), p_(o.p_) { o.p_ = nullptr; }
  Exact(const Exact&) = delete;
  Exact& operator=(const Exact&) = delete;

  // A zero size is a zero-sized allocation: one byte written is reported.
  char* get() const { return p_; }
  int size() const { return static_cast<int>(size_); }
  // The text is terminated inside the buffer.
  bool Terminated() const { return size_ > 0 && std::memchr(p_, 0, size_) != nullptr; }

 private:
  size_t size_;
  char* p_;
};

// The input layout of the binding targets (their seeds and kept inputs use
// it): one byte for the output buffer size (times 4), two lines of builder
// values, and the rest as an answer text. Each part is an exact buffer.
struct BindingInput {
  BindingInput(const uint8_t* data, size_t size)
      : in(data, size),
        out_size(in.Byte() * 4),
        a(Exact::Text(in.Line())),
        b(Exact::Text(in.Line())),
        text(Exact::Text(in.Rest())) {}

  Input in;  // read in member order
  const int out_size;
  const Exact a;
  const Exact b;
  const Exact text;
};

// Points the host platform at a fresh scratch root (in memory when /dev/shm
// exists) for the whole run, removed again at exit. Returns the root.
inline const std::string& ScratchRoot() {
  static const std::string root = [] {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string tmpl = base + "/kvd-fuzz-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) std::abort();
    std::string dir = buf.data();
    setenv("KIV_ROOT", (dir + "/root").c_str(), 1);
    std::filesystem::create_directories(dir + "/root");
    static std::string keep = dir;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(keep, ec);
    });
    return dir + "/root";
  }();
  return root;
}

// Empties the log folder now and then, so that a long run's log does not
// fill the scratch space.
inline void TrimLogs() {
  static unsigned calls = 0;
  if (++calls % 4096 != 0) return;
  std::error_code ec;
  std::filesystem::remove_all(ScratchRoot() + "/log", ec);
}

// A record field that holds its terminator.
template <size_t N>
void CheckTerminated(const char (&field)[N]) {
  KVD_FUZZ_CHECK(std::memchr(field, 0, N) != nullptr);
}

// The form separators ("&" and "=") of a body.
inline size_t Separators(const std::string& body) {
  return static_cast<size_t>(
      std::count_if(body.begin(), body.end(), [](char c) { return c == '&' || c == '='; }));
}

// How CheckBuilders judges a family's body builders.
struct BuilderRules {
  bool refusal_leaves_buffer = false;  // a builder giving < 0 need not terminate
  bool plain_must_fit = false;         // the harmless body always fits 4,096 bytes
};

// Runs every builder on the fuzzed `values` into a buffer of exactly `size`
// bytes: the body is terminated inside it and, when it fit, it has as many
// separators as the body of the same values made harmless (`plain`), so no
// caller value added or changed a parameter.
template <class Values, class Builder, size_t N>
void CheckBuilders(const Builder (&builders)[N], const Values& values, const Values& plain,
                   int size, BuilderRules rules = {}) {
  for (const Builder& build : builders) {
    Exact out(static_cast<size_t>(size));
    int n = build(out.get(), out.size(), values);
    if (size > 0 && (n >= 0 || !rules.refusal_leaves_buffer)) KVD_FUZZ_CHECK(out.Terminated());
    if (n < 0 || n >= size) continue;
    char reference[8192];
    int m =
        build(reference, rules.plain_must_fit ? 4096 : static_cast<int>(sizeof reference), plain);
    if (rules.plain_must_fit)
      KVD_FUZZ_CHECK(m >= 0 && m < 4096);
    else if (m < 0 || m >= static_cast<int>(sizeof reference))
      continue;
    KVD_FUZZ_CHECK(Separators(out.get()) == Separators(reference));
  }
}

}  // namespace kvdfuzz

#endif  // KVD_FUZZ_UTIL_H

// SPDX-License-Identifier: Apache-2.0
// Coders on 1,024 characters, each against a plain copy loop over the same
// input bytes (one byte read and one written per step, as a per-character
// table coder does at the least), and linearity: the cost per character at
// 1,024 characters over the cost per character at 256.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_util.h"
#include "kiv_base64_url.h"
#include "kiv_sms_coding.h"

namespace {

// Kept a byte-at-a-time loop: not turned into memcpy, not vectorised.
__attribute__((noinline, optimize("no-tree-loop-distribute-patterns", "no-tree-vectorize"))) void
CopyLoop(const unsigned char* in, unsigned char* out, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = in[i];
}

// Plain text of n characters: words, digits and a few marks.
std::string Text(size_t n) {
  // The pattern is 34 characters long, so 256 characters take eight copies (272) and 1,024 take 31
  // (1,054), and the surplus is cut off below.
  static const char kPattern[] = "Hello world, meet at 10:30 today. ";
  std::string s;
  while (s.size() < n) s += kPattern;
  s.resize(n);
  return s;
}

// Widens Text one character at a time. The pattern is plain ASCII, so each char becomes one
// wchar_t of the same value and the length stays n.
std::wstring Wide(size_t n) {
  std::string t = Text(n);
  return std::wstring(t.begin(), t.end());
}

std::string Hex(size_t digits) {
  // Ten digits are not a whole number of four-digit groups, so the repeats shift: the text reads
  // as 0048 0065 0000 4800 6500 and then starts over, zero units included.
  static const char kDigits[] = "0048006500";  // UCS-2 "He" and then some
  std::string s;
  while (s.size() < digits) s += kDigits;
  s.resize(digits);
  return s;
}

// A coder prepared for an input of n characters: run() codes it once.
struct Prepared {
  // Also what the copy loop reads, so its size sets the floor.
  std::vector<unsigned char> input;  // the bytes the coder reads
  // Holds its buffers through shared pointers captured by value, because the locals of prepare are
  // gone by the time it is called.
  std::function<void()> run;
};

// Preparing is kept apart from running so that building inputs and buffers stays out of the timed
// part, and one entry can serve several lengths.
struct Coder {
  const char* name;
  std::function<Prepared(size_t)> prepare;
};

const std::vector<Coder>& Coders() {
  // Built at the first call, which the benchmark registration below makes during static
  // initialisation. An entry's position is its benchmark argument, so inserting one in the middle
  // renumbers those after it.
  static const std::vector<Coder> coders = {
      {"base64_encode",
       [](size_t n) {
         auto in = std::make_shared<std::string>(Text(n));
         // Base64 writes 4 characters for every 3 bytes: 1,024 bytes give 1,368 and a terminator,
         // well within the 2,056 here.
         auto out = std::make_shared<std::vector<char>>(n * 2 + 8);
         return Prepared{{in->begin(), in->end()}, [=] {
                           base64_encode(out->data(), static_cast<int>(out->size()), in->c_str());
                         }};
       }},
      {"base64_decode",
       [](size_t n) {
         // Three quarters of n, so that the encoded text has n characters: 768 bytes encode to
         // 1,024. Both are whole groups, so there is no padding.
         std::string plain = Text(n / 4 * 3);
         std::vector<char> enc(n * 2 + 8);
         base64_encode(enc.data(), static_cast<int>(enc.size()), plain.c_str());
         auto in = std::make_shared<std::string>(enc.data());
         auto out = std::make_shared<std::vector<char>>(n + 8);
         return Prepared{{in->begin(), in->end()}, [=] {
                           base64_decode(out->data(), static_cast<int>(out->size()), in->c_str());
                         }};
       }},
      {"php_url_encode",
       [](size_t n) {
         auto in = std::make_shared<std::string>(Text(n));
         return Prepared{
             {in->begin(), in->end()}, [=] {
               int len = 0;
               // The encoder returns a heap block that the caller frees, so the timed cost
               // includes the allocation and its release.
               std::free(php_url_encode(in->data(), static_cast<int>(in->size()), &len));
             }};
       }},
      {"php_url_decode",
       [](size_t n) {
         std::string plain = Text(n / 2);
         int len = 0;
         char* enc = php_url_encode(plain.data(), static_cast<int>(plain.size()), &len);
         std::string encoded(enc, static_cast<size_t>(len));
         std::free(enc);
         // The encoded length depends on how many characters get escaped. This brings it to
         // exactly n, filling up with letters that decode to themselves.
         encoded.resize(n, 'a');
         auto in = std::make_shared<std::string>(encoded);
         // Shared by all runs, so its storage is reused; the copy into it still counts towards the
         // coder's time.
         auto work = std::make_shared<std::string>();
         // Decoding is in place: each run decodes a fresh copy.
         return Prepared{{in->begin(), in->end()}, [=] {
                           *work = *in;
                           php_url_decode(work->data(), static_cast<int>(work->size()));
                         }};
       }},
      {"ifUcs2IsSMS7",
       [](size_t n) {
         auto in = std::make_shared<std::wstring>(Wide(n));
         // The floor copies n single bytes, not the n wide characters the coder is given.
         std::string bytes = Text(n);
         return Prepared{{bytes.begin(), bytes.end()}, [=] {
                           benchmark::DoNotOptimize(ifUcs2IsSMS7(
                               in->c_str(), static_cast<int>(in->size()), KIV_SMS_LANG_DEFAULT));
                         }};
       }},
      {"encode_ucs2",
       [](size_t n) {
         auto in = std::make_shared<std::wstring>(Wide(n));
         // Four output characters per input character and one more: 4,097 for 1,024.
         auto out = std::make_shared<std::vector<char>>(n * 4 + 1);
         std::string bytes = Text(n);
         return Prepared{{bytes.begin(), bytes.end()}, [=] {
                           encode_ucs2(in->c_str(), static_cast<int>(in->size()), out->data(),
                                       static_cast<int>(out->size()));
                         }};
       }},
      {"ucs2_to_gsm7",
       [](size_t n) {
         auto in = std::make_shared<std::wstring>(Wide(n));
         auto out = std::make_shared<std::vector<char>>(n * 2 + 1);
         std::string bytes = Text(n);
         return Prepared{{bytes.begin(), bytes.end()}, [=] {
                           ucs2_to_gsm7(out->data(), static_cast<int>(out->size()), in->c_str(),
                                        static_cast<int>(in->size()), KIV_SMS_LANG_DEFAULT);
                         }};
       }},
      {"decode_ucs2",
       [](size_t n) {
         auto in = std::make_shared<std::string>(Hex(n));
         // Four hex digits make one unit: 1,024 digits need 256 places, plus one.
         auto out = std::make_shared<std::vector<wchar_t>>(n / 4 + 1);
         return Prepared{{in->begin(), in->end()}, [=] {
                           decode_ucs2(in->c_str(), out->data(), static_cast<int>(in->size()));
                         }};
       }},
      {"String2Bytes",
       [](size_t n) {
         auto in = std::make_shared<std::string>(Hex(n));
         auto out = std::make_shared<std::vector<unsigned char>>(n / 2 + 1);
         return Prepared{{in->begin(), in->end()}, [=] {
                           String2Bytes(in->c_str(), out->data(), static_cast<int>(in->size()));
                         }};
       }},
      {"DecodeUcs2",
       [](size_t n) {
         std::string t = Text(n);
         auto in = std::make_shared<std::vector<unsigned char>>(t.begin(), t.end());
         auto out = std::make_shared<std::vector<uint16_t>>(n / 2 + 1);
         return Prepared{
             *in, [=] { DecodeUcs2(in->data(), out->data(), static_cast<int>(in->size())); }};
       }},
  };
  return coders;
}

// Prepares the coder chosen by the argument at both lengths, pairs the long one with the copy
// loop, then times long against short for the "linear" counter.
void BM_Coder(benchmark::State& state) {
  const Coder& coder = Coders()[static_cast<size_t>(state.range(0))];
  state.SetLabel(coder.name);
  constexpr size_t kLong = 1024, kShort = 256;
  Prepared at_long = coder.prepare(kLong);
  Prepared at_short = coder.prepare(kShort);
  std::vector<unsigned char> copy(at_long.input.size());
  auto copy_loop = [&] { CopyLoop(at_long.input.data(), copy.data(), at_long.input.size()); };
  constexpr int kBatch = 16;
  kvdbench::Paired(state, at_long.run, copy_loop, 2.0, kBatch);
  // Linearity, measured after the pair: per character, long over short.
  std::vector<double> long_ns, short_ns;
  using clock = std::chrono::steady_clock;
  for (int round = 0; round < 200; ++round) {
    auto t0 = clock::now();
    for (int i = 0; i < kBatch; ++i) at_long.run();
    auto t1 = clock::now();
    // Four times as many calls on a quarter of the length, so both sides code 16,384 characters
    // per round.
    for (int i = 0; i < kBatch * 4; ++i) at_short.run();
    auto t2 = clock::now();
    long_ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / (kBatch * kLong));
    short_ns.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count() /
                       (kBatch * 4 * kShort));
  }
  // Near 1 when the cost grows in step with the length; a quadratic coder would come out near 4.
  // The medians keep a few disturbed rounds from moving it.
  state.counters["linear"] = kvdbench::median(long_ns) / kvdbench::median(short_ns);
}
// DenseRange includes its upper end, hence the minus one: ten coders give 0 to 9. Manual time is
// needed because Paired reports only the coder's share of each iteration, which would otherwise
// include the copy loop.
BENCHMARK(BM_Coder)->DenseRange(0, static_cast<int>(Coders().size()) - 1)->UseManualTime();

}  // namespace

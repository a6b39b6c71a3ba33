// SPDX-License-Identifier: Apache-2.0
// Every text coder with a fuzzed output size (buffers of exactly that size)
// over fuzzed input: Base64 both ways, URL both ways, the GSM 7-bit fit test
// and encoder, UCS-2 hex both ways, hex to bytes, byte pairs to code units,
// and the character replacement.
//
// Input: <coder byte> <size word> <count word> <language byte> <payload>
// (the payload is a text for the byte coders, 32-bit code points for the
// wide ones).
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_util.h"
#include "kiv_base64_url.h"
#include "kiv_sms_coding.h"

using kvdfuzz::Exact;

namespace {

struct Args {
  int size;
  int count;
  int lang;
  std::string payload;
};

// The payload as code points, in a heap block of exactly that many (never a
// null pointer, even for none).
struct Wide {
  explicit Wide(const std::string& p)
      : n(static_cast<int>(p.size() / sizeof(wchar_t))), w(new wchar_t[n]) {
    std::memcpy(w.get(), p.data(), n * sizeof(wchar_t));
  }
  wchar_t* data() const { return w.get(); }
  int size() const { return n; }
  int n;
  std::unique_ptr<wchar_t[]> w;
};

void Base64(const Args& a) {
  const Exact in = Exact::Text(a.payload.c_str());  // up to the first NUL
  {
    Exact out(a.size);
    int n = base64_encode(out.get(), out.size(), in.get());
    KVD_FUZZ_CHECK(n >= -1);
    if (n >= 0 && n < a.size) KVD_FUZZ_CHECK(out.get()[n] == '\0');
  }
  {
    Exact out(a.size);
    int n = base64_decode(out.get(), out.size(), in.get());
    KVD_FUZZ_CHECK(n >= -1);
  }
  // A text encoded into a large enough buffer decodes back to itself.
  size_t len = std::strlen(in.get());
  if (len > 0 && len < 4096) {
    Exact enc((len + 2) / 3 * 4 + 1);
    int n = base64_encode(enc.get(), enc.size(), in.get());
    KVD_FUZZ_CHECK(n == enc.size() - 1);
    Exact dec(3 * (n / 4) + 1);
    int m = base64_decode(dec.get(), dec.size(), enc.get());
    KVD_FUZZ_CHECK(m >= static_cast<int>(len));
    KVD_FUZZ_CHECK(std::memcmp(dec.get(), in.get(), len) == 0);
  }
}

void Url(const Args& a) {
  const int len = static_cast<int>(a.payload.size());
  int encoded = -1;
  char* e = php_url_encode(a.payload.data(), len, &encoded);
  KVD_FUZZ_CHECK(e != nullptr);
  KVD_FUZZ_CHECK(encoded >= 0 && encoded <= 3 * len && e[encoded] == '\0');
  // Decoding gives the bytes back, in place, terminated.
  int back = php_url_decode(e, encoded);
  KVD_FUZZ_CHECK(back == len && std::memcmp(e, a.payload.data(), len) == 0 && e[back] == '\0');
  std::free(e);
  // Decoding any text in a buffer of its length + 1, with a fuzzed length.
  Exact raw(a.payload.size() + 1);
  std::memcpy(raw.get(), a.payload.data(), a.payload.size());
  raw.get()[a.payload.size()] = '\0';
  int n = a.count % (len + 1);
  int d = php_url_decode(raw.get(), n);
  KVD_FUZZ_CHECK(d >= 0 && d <= n && raw.get()[d] == '\0');
}

void Gsm7(const Args& a) {
  Wide w(a.payload);
  const int len = std::min<int>(a.count, w.size());
  int fits = ifUcs2IsSMS7(w.data(), len, a.lang);
  KVD_FUZZ_CHECK(fits == 0 || fits == 1);
  Exact out(a.size);
  int n = ucs2_to_gsm7(out.get(), out.size(), w.data(), len, a.lang);
  KVD_FUZZ_CHECK(n >= -2 && n < std::max(a.size, 1));
  if (n >= 0) KVD_FUZZ_CHECK(out.get()[n] == '\0');
}

void Ucs2(const Args& a) {
  Wide w(a.payload);
  const int len = std::min<int>(a.count, w.size());
  Exact hex(a.size);
  int n = encode_ucs2(w.data(), len, hex.get(), hex.size());
  KVD_FUZZ_CHECK(n == -1 || n == 4 * std::max(len, 0));
  if (n < 0) return;
  // Decoding what was encoded: the code points' low 16 bits, zeros dropped.
  std::vector<wchar_t> back(n / 4 + 1);
  int m = decode_ucs2(hex.get(), back.data(), n);
  if (n > KIV_SMS_UCS2_MAX_DIGITS)
    KVD_FUZZ_CHECK(m == -1);
  else
    KVD_FUZZ_CHECK(m >= 0 && m <= len && back[m] == 0);
}

void HexIn(const Args& a) {
  // decode_ucs2 over any text of `count` characters (no terminator needed).
  const int count =
      std::min<int>(a.count % (KIV_SMS_UCS2_MAX_DIGITS + 8), static_cast<int>(a.payload.size()));
  Exact hex(count);
  std::memcpy(hex.get(), a.payload.data(), count);
  std::vector<wchar_t> out(count / 4 + 1);
  int m = decode_ucs2(hex.get(), out.data(), count);
  KVD_FUZZ_CHECK(m >= -1 && m <= count / 4);
  // String2Bytes over the text, with a count that may pass its end.
  const Exact text = Exact::Text(a.payload.c_str());
  const int n = a.count % 512;
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[n / 2]);
  int b = String2Bytes(text.get(), bytes.get(), n);
  KVD_FUZZ_CHECK(b >= 0 && b <= n / 2);
}

void Units(const Args& a) {
  const int count = std::min<int>(a.count, static_cast<int>(a.payload.size()));
  std::unique_ptr<unsigned char[]> in(new unsigned char[count]);
  std::memcpy(in.get(), a.payload.data(), count);
  std::unique_ptr<uint16_t[]> out(new uint16_t[(count + 1) / 2]);
  int n = DecodeUcs2(in.get(), out.get(), count);
  KVD_FUZZ_CHECK(n == -1 || n == count / 2);
}

void Replace(const Args& a) {
  if (a.payload.size() < 2) return;
  const char c = a.payload[0];
  const size_t cut = a.payload.find('\n', 1);
  const std::string replacement = a.payload.substr(1, cut == std::string::npos ? 0 : cut - 1);
  const std::string text =
      cut == std::string::npos ? a.payload.substr(1) : a.payload.substr(cut + 1);
  Exact buf(a.size);
  if (a.size > 0) {
    std::memcpy(buf.get(), text.data(), std::min<size_t>(text.size(), a.size - 1));
    buf.get()[std::min<size_t>(text.size(), a.size - 1)] = '\0';
  }
  const Exact rep = Exact::Text(replacement);
  KVD_FUZZ_CHECK(replaceCharacterWithStr(a.size > 0 ? buf.get() : nullptr, a.size, c, rep.get()) ==
                 nullptr);
  if (a.size > 0) KVD_FUZZ_CHECK(buf.Terminated());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvdfuzz::Input in(data, size);
  const int coder = in.Byte();
  Args a;
  a.size = in.Word() % 9000;
  a.count = in.Word();
  a.lang = static_cast<int8_t>(in.Byte());
  a.payload = in.Rest();
  switch (coder % 7) {
    case 0:
      Base64(a);
      break;
    case 1:
      Url(a);
      break;
    case 2:
      Gsm7(a);
      break;
    case 3:
      Ucs2(a);
      break;
    case 4:
      HexIn(a);
      break;
    case 5:
      Units(a);
      break;
    case 6:
      Replace(a);
      break;
  }
  return 0;
}

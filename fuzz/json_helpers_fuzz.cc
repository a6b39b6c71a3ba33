// SPDX-License-Identifier: Apache-2.0
// The exported JSON helpers over any answer text: every helper, a fuzzed
// output size (buffers of exactly that size), a fuzzed member name, array
// member name and element index.
//
// Input: <size byte> <index byte> <key> "\n" <array key> "\n" <answer text>
#include <json-c/json.h>

#include <cstring>

#include "fuzz_util.h"
#include "ja_json.h"

using kvdfuzz::Exact;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvdfuzz::Input in(data, size);
  const int out_size = in.Byte();
  const int index = static_cast<int8_t>(in.Byte());
  const Exact key = Exact::Text(in.Line());
  const Exact array_key = Exact::Text(in.Line());
  const Exact text = Exact::Text(in.Rest());

  {
    Exact out(out_size);
    if (ja_get_value_by_key_from_simple_string(out.get(), out.size(), text.get(), key.get()) == 1)
      KVD_FUZZ_CHECK(out.Terminated());
  }
  {
    int number = 12345;
    int found = ja_get_number_by_key_from_simple_string(&number, text.get(), key.get());
    KVD_FUZZ_CHECK(found == 0 || found == 1);
    if (!found) KVD_FUZZ_CHECK(number == 12345);
  }
  {
    Exact out(out_size);
    if (ja_get_value_by_key_from_complex_string(out.get(), out.size(), text.get(), array_key.get(),
                                                index, key.get()) == 1)
      KVD_FUZZ_CHECK(out.Terminated());
  }
  KVD_FUZZ_CHECK(ja_get_array_size_from_complex_string(text.get(), array_key.get()) >= 0);
  const int code = ja_get_return_code(text.get());
  KVD_FUZZ_CHECK(code == JA_OK || code == JA_REFUSED);
  const int json = checkJsonStr(text.get());
  KVD_FUZZ_CHECK(json == 0 || json == 1);
  if (json == 0) KVD_FUZZ_CHECK(code == JA_REFUSED);

  // The library's parse reads as json_tokener_parse: a text it takes is one
  // json-c takes, with the same member texts.
  json_object* parsed = json_tokener_parse(text.get());
  if (json == 1) KVD_FUZZ_CHECK(parsed != nullptr);
  if (json == 1 && parsed != nullptr) {
    Exact mine(out_size), theirs(out_size);
    const int found =
        ja_get_value_by_key_from_simple_string(mine.get(), mine.size(), text.get(), key.get());
    KVD_FUZZ_CHECK(
        ja_get_value_by_key_from_object(theirs.get(), theirs.size(), parsed, key.get()) == found);
    if (found == 1) KVD_FUZZ_CHECK(std::memcmp(mine.get(), theirs.get(), mine.size()) == 0);
  }

  // The helper on an already parsed value (any type, not only an object).
  if (parsed != nullptr) {
    Exact out(out_size);
    if (ja_get_value_by_key_from_object(out.get(), out.size(), parsed, key.get()) == 1)
      KVD_FUZZ_CHECK(out.Terminated());
    json_object_put(parsed);
  }

  // The word-table lookup with the key as the word.
  const char* const table[] = {"auto", "", key.get()};
  const int at = _get_mode_index(table, 3, array_key.get());
  KVD_FUZZ_CHECK(at >= 0 && at < 3);
  return 0;
}

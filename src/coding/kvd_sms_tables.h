/* SPDX-License-Identifier: Apache-2.0 */
// The character tables of the SMS text coders, shared with their tests.
#ifndef KVD_SMS_TABLES_H
#define KVD_SMS_TABLES_H

#include <array>
#include <cstdint>
#include <span>

namespace kvd::coding {

// One entry of a 7-bit table: the GSM code and the Unicode code point.
struct Gsm7Pair {
  uint8_t code;
  uint32_t code_point;
};

extern const std::array<uint8_t, 256> kGsm7DefaultTable;
extern const std::array<uint32_t, 21> kGsm7AlwaysAccepted;
extern const std::array<Gsm7Pair, 10> kGsm7ExtensionTable;
extern const std::array<Gsm7Pair, 10> kGsm7GreekTable;
extern const std::array<Gsm7Pair, 18> kGsm7SpanishTable;
extern const std::array<Gsm7Pair, 36> kGsm7PortugueseTable;
extern const std::array<Gsm7Pair, 16> kGsm7TurkishTable;

// The code of code_point in table (searched in order), or -1.
int Gsm7Find(std::span<const Gsm7Pair> table, uint32_t code_point);

// The single shift table of a language code; empty for the default alphabet.
std::span<const Gsm7Pair> Gsm7NationalTable(int lang);

}  // namespace kvd::coding

#endif  // KVD_SMS_TABLES_H

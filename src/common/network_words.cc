// SPDX-License-Identifier: Apache-2.0
#include "common/network_words.h"

#include "common/join.h"

namespace kvd {
namespace {

constexpr WordRow kRoamRows[] = {{"Home", 1}, {"Internal", 2}, {"International", 3}};
constexpr WordRow kDialModeRows[] = {{"auto_dial", 1}, {"manual_dial", 2}};
constexpr WordRow kDialStateRows[] = {
    {"ppp_connected", kDialConnected},
    {"ipv6_connected", kDialConnected},
    {"ipv4_ipv6_connected", kDialConnected},
    {"ppp_connecting", 0},
    {"ppp_disconnecting", 2},
    {"ppp_disconnected", 3},
};

// Rows both readers of the radio technology know: the technologies and the
// limited and no service words (letters in any case).
constexpr WordRow kTechnologyRows[] = {
    {"EDGE", 2},  {"GPRS", 2}, {"GSM", 2},   {"UMTS", 3},     {"HSDPA", 3},
    {"HSUPA", 3}, {"HSPA", 3}, {"HSPA+", 3}, {"DC-HSPA+", 3}, {"LTE", 4},
};
constexpr WordRow kServiceRows[] = {
    {"LIMITED_SERVICE", 8, true},
    {"LIMITED_SERVICE_GSM", 8, true},
    {"LIMITED_SERVICE_WCDMA", 8, true},
    {"LIMITED_SERVICE_LTE", 8, true},
    {"LIMITED SERVICE", 8, true},
    {"NO_SERVICE", 9, true},
    {"NO SERVICE", 9, true},
};
// Only the getters were given these.
constexpr WordRow kGetterTechnologyRows[] = {{"CDMA", 5}, {"HDR", 6}, {"CDMA_HDR", 7}};
constexpr WordRow kGetterServiceRows[] = {{"LIMITED_SERVICE_HDR", 8},
                                          {"LIMITED_SERVICE_CDMA_HDR", 8}};

// The words differ, so a text finds the same row in any order; a number's
// first word is the one it had.
// As the getters read it, letters in any case.
constexpr auto kGetterNetworkTypeRows =
    Join(kTechnologyRows, kGetterTechnologyRows, kServiceRows, kGetterServiceRows);
// The connection manager's WAN command: the limited and no service words in
// any case, the others exactly.
constexpr auto kEventNetworkTypeRows = Join(kTechnologyRows, kServiceRows);
}  // namespace

const WordTable kRoamWords{kRoamRows, 0};
const WordTable kDialModeWords{kDialModeRows, 0};
const WordTable kDialStateWords{kDialStateRows, 5};
const WordTable kGetterNetworkTypeWords{kGetterNetworkTypeRows, 0, Letters::kAnyCase};
const WordTable kEventNetworkTypeWords{kEventNetworkTypeRows, 0};

}  // namespace kvd

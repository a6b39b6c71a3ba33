// SPDX-License-Identifier: Apache-2.0
#include "common/network_words.h"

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

}  // namespace

const WordTable kRoamWords{kRoamRows, 0};
const WordTable kDialModeWords{kDialModeRows, 0};
const WordTable kDialStateWords{kDialStateRows, 5};

}  // namespace kvd

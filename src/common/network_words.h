/* SPDX-License-Identifier: Apache-2.0 */
// Word tables of the network status that the event service and the KVD_
// functions both convert: roaming, dial mode and dial (PPP) state.
//
// Contract: exact words, first row wins, the default where no row matches.
// - kRoamWords: "Home" 1, "Internal" 2, "International" 3; default 0.
// - kDialModeWords: "auto_dial" 1, "manual_dial" 2; default 0.
// - kDialStateWords: "ppp_connected", "ipv6_connected", "ipv4_ipv6_connected"
//   1 (kDialConnected), "ppp_connecting" 0, "ppp_disconnecting" 2,
//   "ppp_disconnected" 3; default 5.
#ifndef KVD_COMMON_NETWORK_WORDS_H
#define KVD_COMMON_NETWORK_WORDS_H

#include "common/words.h"

namespace kvd {

inline constexpr int kDialConnected = 1;

extern const WordTable kRoamWords;
extern const WordTable kDialModeWords;
extern const WordTable kDialStateWords;

}  // namespace kvd

#endif  // KVD_COMMON_NETWORK_WORDS_H

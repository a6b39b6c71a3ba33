// Word tables of the network status that the event service and the KVD_
// functions convert: roaming, dial mode, dial (PPP) state and the network's
// radio technology.
//
// Contract: exact words, first row wins, the default where no row matches.
// - kRoamWords: "Home" 1, "Internal" 2, "International" 3; default 0.
// - kDialModeWords: "auto_dial" 1, "manual_dial" 2; default 0.
// - kDialStateWords: "ppp_connected", "ipv6_connected", "ipv4_ipv6_connected"
//   1 (kDialConnected), "ppp_connecting" 0, "ppp_disconnecting" 2,
//   "ppp_disconnected" 3; default 5.
// - kGetterNetworkTypeWords (KVD_GetNetworkStatus, letters in any case) and
//   kEventNetworkTypeWords (the WAN command, exact but for the LIMITED and NO
//   service words): GSM family 2, UMTS family 3, "LTE" 4, limited service
//   8, no service 9; the getters also know "CDMA" 5, "HDR" 6, "CDMA_HDR" 7
//   and the HDR limited-service words; default 0. Two tables because the two
//   readers were given different words.
#ifndef KVD_COMMON_NETWORK_WORDS_H
#define KVD_COMMON_NETWORK_WORDS_H

#include "common/words.h"

namespace kvd {

inline constexpr int kDialConnected = 1;

extern const WordTable kRoamWords;
extern const WordTable kDialModeWords;
extern const WordTable kDialStateWords;
extern const WordTable kGetterNetworkTypeWords;
extern const WordTable kEventNetworkTypeWords;

}  // namespace kvd

#endif  // KVD_COMMON_NETWORK_WORDS_H

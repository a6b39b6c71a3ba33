// SPDX-License-Identifier: Apache-2.0
// The network selection family's exchanges for the parse count (see
// exchange_bench.cc).
#include <cstdlib>

#include "bench_util.h"
#include "ja_network_select.h"

namespace {

// Pairs wrapper calls with fixed arguments in a table that is handed to the harness while the
// program's statics initialize. Rows run later, when the harness calls their lambdas, and g_number
// takes the numbers that nothing here reads back.
int g_number;

const char kScanList[] =
    R"({"m_netselect_contents":"1,Operator One,26201,7;2,Operator Two,26202,2;3,Third,26203,0"})";

const kvdbench::ExchangeRow kNetworkSelectRows[] = {
    {"ja_net_rr_scan_network", [] { return ja_net_rr_scan_network(); }},
    {"ja_net_rr_get_scan_network_status",
     [] { return ja_net_rr_get_scan_network_status(&g_number); }},
    {"ja_net_rr_scan_network_result",
     [] {
       net_list_node* head = nullptr;
       int rc = ja_net_rr_scan_network_result(&head);
       while (head != nullptr) {
         // The link must be read before the node is freed; each node is its own allocation.
         net_list_node* next = head->next;
         std::free(head);
         head = next;
       }
       return rc;
     },
     "m_netselect_contents", kScanList},
    {"ja_net_rr_set_network",
     [] {
       // Matches the first scan entry, "1,Operator One,26201,7": the same 7 and 26201.
       net_register_request request = {7, "26201"};
       return ja_net_rr_set_network(&request);
     }},
    {"ja_net_rr_set_network_result", [] { return ja_net_rr_set_network_result(&g_number); }},
    {"ja_net_rr_set_network_mode", [] { return ja_net_rr_set_network_mode(0); }},
    {"ja_net_rr_get_network_mode", [] { return ja_net_rr_get_network_mode(&g_number); }},
    {"ja_net_rr_get_network_selection_mode",
     [] { return ja_net_rr_get_network_selection_mode(&g_number); }},
};
// Statics in one file initialize in order of definition, so the table must stay above this line.
const bool kNetworkSelectRegistered = kvdbench::AddExchangeRows(kNetworkSelectRows);

}  // namespace

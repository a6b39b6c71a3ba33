// SPDX-License-Identifier: Apache-2.0
// No list is longer than its request asked for, whatever the web server
// answers: the count sent, the page size a request always sends, or the
// list's stated limit where a request sends none. The rest is dropped with
// one log line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "Device_UI_SDK.h"
#include "common/lists.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_network_select.h"
#include "ja_sdcard.h"
#include "ja_wifi.h"
#include "sms_api_json.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::Json;

// `n` copies of `element`, comma-separated.
std::string Elements(const std::string& element, int n) {
  std::string s;
  s.reserve(static_cast<size_t>(n) * (element.size() + 1));
  for (int i = 0; i < n; ++i) s += (i ? "," : "") + element;
  return s;
}

template <class Node>
int Length(const Node* head) {
  int n = 0;
  for (; head != nullptr; head = head->next) ++n;
  return n;
}

// A chain fetched by `get` (which gives `success`: the SMS read exchanges
// give 1), its length, released with `release`.
template <class Node>
int ChainLength(const std::function<int(Node**)>& get, void (*release)(Node*), int success = 0) {
  Node* list = nullptr;
  if (get(&list) != success) return -1;
  int n = Length(list);
  release(list);
  return n;
}

int Messages(const std::function<int(sms_list_node**)>& get, int success = 0) {
  return ChainLength<sms_list_node>(get, sms_list_free, success);
}

template <class List>
int BlockCount(int (*get)(List**)) {
  List* list = nullptr;
  if (get(&list) != 0 || list == nullptr) return -1;
  int n = list->count;
  std::free(list);
  return n;
}

struct Row {
  const char* what;
  const char* command;  // the request the server answers
  std::string answer;
  std::function<int()> built;  // entries of the list handed out
  int kept;
  const char* dropped_line;  // the one log line, or null when nothing is dropped
};

TEST(ListBounds, NoListIsLongerThanItsRequestAsked) {
  const std::string empty = "{}";
  // 1,000 empty messages: far more than a page of 10, within the answer's
  // bound (the largest answer is refused whole: answer_bound_test.cc).
  const std::string many = R"({"messages":[)" + Elements(empty, 1000) + "]}";
  const std::string station = R"({"mac_addr":"00:11:22:33:44:55"})";
  const std::string host = R"({"HostName":"h","HostMAC":"00:11:22:33:44:55"})";
  std::string folder = R"({"result":{"totalRecord":"300","fileInfo":[)" +
                       Elements(R"({"fileName":"f"})", 130) + "]}}";
  const Row rows[] = {
      // The count the caller sent.
      {"inbox page of 10, 1,000 answered", "sms_data_total", many,
       [] { return Messages([](sms_list_node** l) { return KVD_GetSMSList(1, l, 0, 10); }); }, 10,
       "ja_sms_response_read_sms: 1000 entries answered, 10 kept, the rest dropped"},
      {"SIM inbox page of 3", "sms_data_total", R"({"messages":[)" + Elements(empty, 7) + "]}",
       [] { return Messages([](sms_list_node** l) { return KVD_GetSMSList(0, l, 2, 3); }); }, 3,
       "ja_sms_response_read_sms: 7 entries answered, 3 kept, the rest dropped"},
      {"class-0 page of 4, as many answered", "sms_data_class0",
       R"({"messages":[)" + Elements(empty, 4) + "]}",
       [] { return Messages([](sms_list_node** l) { return KVD_GetClass0SMSList(l, 0, 4); }); }, 4,
       nullptr},
      // The page size a request always sends.
      {"unread list, 500 asked", "sms_data_total", R"({"messages":[)" + Elements(empty, 600) + "]}",
       [] { return Messages([](sms_list_node** l) { return KVD_GetUreadSMSList(1, l); }); }, 500,
       "ja_sms_response_read_sms_count: 600 entries answered, 500 kept, the rest dropped"},
      {"sent box, 500 asked", "sms_data_total", R"({"messages":[)" + Elements(empty, 501) + "]}",
       [] { return Messages(ja_sms_rr_sentbox_sms_at_sim, 1); }, 500,
       "ja_sms_response_read_sms: 501 entries answered, 500 kept, the rest dropped"},
      {"status reports, 20 asked", "sms_status_rpt_data",
       R"({"messages":[)" + Elements(empty, 25) + "]}",
       [] { return Messages(ja_sms_rr_sms_report, 1); }, 20,
       "ja_sms_response_read_sms: 25 entries answered, 20 kept, the rest dropped"},
      {"cell broadcasts, 10 asked", "cb_data_total",
       R"({"cb_msg":[)" + Elements(empty, 1000) + "]}",
       [] {
         return ChainLength<cb_list_node>(ja_sms_rr_sms_get_cell_broadcast_info,
                                          broadcast_list_free, 1);
       },
       10,
       "ja_sms_response_get_cell_broadcast_info: 1000 entries answered, 10 kept, the rest "
       "dropped"},
      // The stated limit where a request sends none.
      {"stations, 128", "station_list_add_ssid",
       R"({"station_list_add_ssid":[)" + Elements(station, 300) + "]}",
       [] { return BlockCount(KVD_GetConnectedWifiStationList); }, 128,
       "ja_wifi_response_get_station_list: 300 entries answered, 128 kept, the rest dropped"},
      {"black-listed hosts, 128", "black_list_add_hostname",
       R"({"BlackList":[)" + Elements(host, 129) + "]}",
       [] { return BlockCount(KVD_GetWifiBlackListAddHostname); }, 128,
       "ja_wifi_response_get_wifi_black_list_add_hostname: 129 entries answered, 128 kept, the "
       "rest dropped"},
      {"SD card page, 100", "HTTPSHARE_ENTERFOLD", folder,
       [] {
         int total = 0;
         return ChainLength<file_list_node>(
             [&](file_list_node** l) { return ja_rr_get_shared_document_list("/", 0, &total, l); },
             file_list_free);
       },
       100, "ja_file_list_response_read_data: 130 entries answered, 100 kept, the rest dropped"},
      // Scanned networks are bounded by their 2,048-byte text: one entry per
      // ";" at most.
      {"scanned networks, 2,047", "m_netselect_contents",
       R"({"m_netselect_contents":")" + std::string(5000, ';') + "\"}",
       [] {
         return ChainLength<net_list_node>(KVD_GetScanNetworkList,
                                           [](net_list_node* l) { kvd::FreeChain(l); });
       },
       2047, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FakeWebServer server;
    server.On(row.command, Json(row.answer));
    std::remove((kvdtest::Root() + "/log/kiv_mmi.log").c_str());
    EXPECT_EQ(row.built(), row.kept);
    const std::string log = kvdtest::LogText();
    if (row.dropped_line != nullptr) {
      EXPECT_TRUE(kvdtest::LogHas(row.dropped_line)) << log.substr(0, 4000);
    } else {
      EXPECT_EQ(log.find("the rest dropped"), std::string::npos);
    }
  }
}

// A parser called on its own keeps at most the page a box request sends, and
// the network list walk at most what a scan's contents can name.
TEST(ListBounds, AParserOnItsOwnKeepsItsStatedLimit) {
  const std::string answer = R"({"messages":[)" + Elements("{}", 501) + "]}";
  sms_list_node* list = nullptr;
  ASSERT_EQ(ja_sms_response_read_sms(&list, answer.c_str()), 1);
  EXPECT_EQ(Length(list), 500);
  sms_list_free(list);
  int count = -1;
  ASSERT_EQ(ja_sms_response_read_sms_count(&list, &count, answer.c_str()), 1);
  EXPECT_EQ(count, 500) << "the count is the list's";
  EXPECT_EQ(Length(list), 500);
  sms_list_free(list);

  net_list_node* networks = nullptr;
  ASSERT_EQ(_parse_net_list(std::string(5000, ';').c_str(), &networks), 0);
  EXPECT_EQ(Length(networks), 2047);
  kvd::FreeChain(networks);
  EXPECT_TRUE(
      kvdtest::LogHas("_parse_net_list: 5000 entries answered, 2047 kept, the rest dropped"));
}

}  // namespace

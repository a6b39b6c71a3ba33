// SPDX-License-Identifier: Apache-2.0
// SMS: the inbox (key s) a page at a time, one message read and marked as
// read (key o), one message or every read one deleted (key D), the inbox
// read again on every SMS record (and shown when a message arrives), and the
// title bar's SMS picture (handed to the library from the SMS records) with
// the unread count.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "idle.h"
#include "mmi_power.h"
#include "sms_api_json.h"

namespace {

// The message text (UCS-2 code units, surrogate pairs joined) as UTF-8.
std::string Utf8(const uint16_t* units) {
  std::string out;
  // Ends at a zero unit or at SMS_CONTENT_UNITS, so a text that fills the array needs no
  // terminator.
  for (size_t i = 0; i < SMS_CONTENT_UNITS && units[i]; ++i) {
    uint32_t c = units[i];
    // A high surrogate joins the low one after it, and ++i skips that unit. D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written below as the four bytes F0 9F 98 80. The i
    // + 1 test keeps the look-ahead inside the array.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < SMS_CONTENT_UNITS && units[i + 1] >= 0xDC00 &&
        units[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    // Control characters, line feeds among them, become blanks, so a message stays one run of text
    // that Inbox and Read cut up themselves.
    if (c < 0x20) c = ' ';
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Head(const sms_list_node& m) {
  char head[96];
  std::snprintf(head, sizeof head, "#%-3d %c %-14.14s %02d.%02d. %02d:%02d  ", m.index,
                m.tag == 1 ? '*' : ' ', m.phonenumber, m.day, m.month, m.hour, m.minutes);
  return head;
}

constexpr int kPerPage = 8;
constexpr const char* kInbox = "SMS inbox";
std::atomic<int> inbox_page{0};  // the page shown, from 0

bool InboxShown() { return idle::PanelTitle().rfind(kInbox, 0) == 0; }

std::string Inbox(int page, bool follow);

void Turn(int step) {
  int page = inbox_page + step;
  idle::RunJob("KVD_GetSMSList", [page] { return Inbox(page, false); });
}

// One page of the inbox; `follow`: a re-read of the panel shown, which gives
// way to any other panel opened meanwhile.
std::string Inbox(int page, bool follow) {
  sms_capacity_record capacity{};
  int total = KVD_GetSMSCapacityInfo(&capacity) == 0 ? capacity.sms_nv_rev_total : -1;
  int pages = total > 0 ? (total + kPerPage - 1) / kPerPage : 1;
  page = page < 0 ? 0 : page >= pages ? pages - 1 : page;
  sms_list_node* list = nullptr;
  if (KVD_GetSMSList(SMS_MEM_STORE_DEVICE, &list, page, kPerPage) != 0)
    return "KVD_GetSMSList -> 1 (failed)";
  std::vector<std::string> lines;
  for (const sms_list_node* m = list; m; m = m->next) {
    std::string text = Utf8(m->content);
    if (text.size() > 48) text = text.substr(0, 45) + "...";
    lines.push_back(Head(*m) + text);
  }
  sms_list_free(list);
  int unread = -1;
  KVD_GetUreadSMSNum(SMS_MEM_STORE_DEVICE, &unread);
  int first = page * kPerPage + 1, last = page * kPerPage + static_cast<int>(lines.size());
  std::string range = pages > 1 && !lines.empty()
                          ? std::to_string(first) + "-" + std::to_string(last) + " of " +
                                std::to_string(total) + ", page " + std::to_string(page + 1) +
                                " of " + std::to_string(pages)
                          : std::to_string(lines.size()) + " messages";
  std::string title = std::string(kInbox) + " " + range + " (* unread: " + std::to_string(unread) +
                      "; o reads, D deletes)";
  if (follow && !InboxShown()) return "";
  inbox_page = page;
  idle::ShowPanel(title, lines, false, pages > 1 ? Turn : std::function<void(int)>());
  return follow ? "" : "KVD_GetSMSList -> 0, messages " + range;
}

// Every message of the inbox, a page at a time (at most 500).
template <class Each>
bool EachMessage(Each each) {
  constexpr int kBatch = 50;
  for (int page = 0; page < 10; ++page) {
    sms_list_node* list = nullptr;
    if (KVD_GetSMSList(SMS_MEM_STORE_DEVICE, &list, page, kBatch) != 0) return false;
    int n = 0;
    for (const sms_list_node* m = list; m; m = m->next, ++n) each(*m);
    sms_list_free(list);
    if (n < kBatch) break;
  }
  return true;
}

// The panel of one message, as read or unread.
void ShowMessage(const sms_list_node& m, bool unread) {
  std::vector<std::string> lines = {Head(m)};
  std::string text = Utf8(m.content);
  for (size_t at = 0; at < text.size(); at += 70) lines.push_back(text.substr(at, 70));
  idle::ShowPanel("SMS #" + std::to_string(m.index) + (unread ? " (unread)" : " (read)"), lines);
}

std::string Read(int id) {
  sms_list_node found{};
  bool have = false;
  if (!EachMessage([&](const sms_list_node& m) {
        if (m.index != id) return;
        found = m;
        found.next = nullptr;
        have = true;
      }))
    return "KVD_GetSMSList -> 1 (failed)";
  if (!have) return "no message #" + std::to_string(id) + " in the inbox";
  bool unread = found.tag == 1;
  ShowMessage(found, unread);
  if (!unread) return "SMS #" + std::to_string(id) + " shown";
  int32_t which = id;
  int rc = KVD_ModifySMSStatus(&which);
  if (rc == 0) {
    found.tag = 0;
    ShowMessage(found, false);
  }
  return std::string("KVD_ModifySMSStatus -> ") + (rc == 0 ? "0 (marked as read)" : "1 (failed)");
}

// Deletes one message, or ("r") every read one.
std::string Delete(const std::string& what) {
  std::string result;
  if (what == "r") {
    std::vector<int32_t> ids;
    if (!EachMessage([&](const sms_list_node& m) {
          if (m.tag == 0) ids.push_back(m.index);
        }))
      return "KVD_GetSMSList -> 1 (failed)";
    if (ids.empty()) return "no read message to delete";
    int rc = KVD_DeleteSMSList(ids.data(), static_cast<int>(ids.size()));
    result = "KVD_DeleteSMSList -> " +
             (rc == 0 ? "0 (" + std::to_string(ids.size()) + " read messages deleted)"
                      : std::string("1 (failed)"));
  } else {
    int id = std::atoi(what.c_str());
    int rc = KVD_DeleteSMS(id);
    result =
        "KVD_DeleteSMS -> " + (rc == 0 ? "0 (#" + what + " deleted)" : std::string("1 (failed)"));
  }
  Inbox(inbox_page, true);
  return result;
}

// A message number typed by the user ("" when it is one), else what is wrong.
std::string BadNumber(const std::string& text) {
  char* end = nullptr;
  long id = std::strtol(text.c_str(), &end, 10);
  if (text.empty()) return "no SMS number given";
  if (*end != '\0' || id < 0 || id > 9999999)
    return "\"" + text + "\" is not an SMS number (the # of the inbox)";
  return "";
}

// The unread count for the title bar; hands the SMS picture to the library
// when the device has unread messages before any SMS record said so.
std::string Count(bool at_start) {
  int unread = -1;
  // The return code decides: a failed call puts -1 back, whatever it wrote.
  if (KVD_GetUreadSMSNum(SMS_MEM_STORE_DEVICE, &unread) != 0) unread = -1;
  idle::SetUnreadSms(unread);
  // Just at start, and just over kSmsNone, so that a picture an SMS record has set, such as
  // kSmsFull, stays.
  if (at_start && unread > 0 && cap_hardware_picinfo[KIV_PICINFO_SMS] == idle::kSmsNone)
    kiv_mmi_msg_sms(idle::kSmsUnread);
  return std::string();
}

// The SMS picture each SMS record sets; the total changed keeps it.
struct Picture {
  int event;
  int picture;
};
// A picture of -1 means that the count is read again but the picture stays; arrived tests for it
// with picture >= 0.
constexpr Picture kPictures[] = {
    {UI_EVENT_SMS_NONE_UNREAD, idle::kSmsNone}, {UI_EVENT_SMS_UNREAD, idle::kSmsUnread},
    {UI_EVENT_SMS_RECEIVED, idle::kSmsUnread},  {UI_EVENT_SMS_CLASS0, idle::kSmsUnread},
    {UI_EVENT_SMS_FULL, idle::kSmsFull},        {UI_EVENT_SMS_TOTAL, -1},
};

idle::Key list('s', "SMS", [] { idle::RunJob("KVD_GetSMSList", [] { return Inbox(0, false); }); });
idle::Key open('o', "read SMS", [] {
  idle::Prompt("SMS number (#)", false, [](const std::string& text) {
    std::string bad = BadNumber(text);
    if (!bad.empty()) {
      idle::RunJob("", [bad] { return bad; });
      return;
    }
    idle::RunJob("reading SMS #" + text, [text] {
      std::string result = Read(std::atoi(text.c_str()));
      Count(false);
      return result;
    });
  });
});
idle::Key remove('D', "delete SMS", [] {
  idle::Prompt("Delete SMS number (#, or r: every read one)", false, [](const std::string& text) {
    std::string bad = text == "r" ? "" : BadNumber(text);
    if (!bad.empty()) {
      idle::RunJob("", [bad] { return bad; });
      return;
    }
    idle::RunJob(text == "r" ? "deleting the read messages" : "deleting SMS #" + text, [text] {
      std::string result = Delete(text);
      Count(false);
      return result;
    });
  });
});
idle::Startup count([] { idle::RunJob("", [] { return Count(true); }); });

std::atomic<bool> inbox_queued{false};  // one re-read of the inbox waits at most

// The SMS records: the picture, the unread count, and the inbox shown read
// again (a new message opens its first page).
idle::EventHook arrived([](int event, const std::string&) {
  for (const Picture& p : kPictures) {
    if (p.event != event) continue;
    if (p.picture >= 0) kiv_mmi_msg_sms(p.picture);
    idle::RunJob("", [] { return Count(false); });
    if (event != UI_EVENT_SMS_RECEIVED && !inbox_queued.exchange(true))
      idle::RunJob("", [] {
        inbox_queued = false;
        return Inbox(inbox_page, true);
      });
  }
  if (event == UI_EVENT_SMS_RECEIVED)
    idle::RunJob("a new SMS: KVD_GetSMSList", [] { return Inbox(0, false); });
});

}  // namespace

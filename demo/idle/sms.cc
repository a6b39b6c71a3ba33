// SPDX-License-Identifier: Apache-2.0
// SMS: the inbox (key s), one message read and marked as read (key o), the
// inbox shown again when a message arrives, and the title bar's SMS picture
// (handed to the library from the SMS records) with the unread count.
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
  for (size_t i = 0; i < SMS_CONTENT_UNITS && units[i]; ++i) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < SMS_CONTENT_UNITS && units[i + 1] >= 0xDC00 &&
        units[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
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

std::string Inbox() {
  sms_list_node* list = nullptr;
  if (KVD_GetSMSList(SMS_MEM_STORE_DEVICE, &list, 0, 8) != 0) return "KVD_GetSMSList -> 1 (failed)";
  std::vector<std::string> lines;
  for (const sms_list_node* m = list; m; m = m->next) {
    std::string text = Utf8(m->content);
    if (text.size() > 48) text = text.substr(0, 45) + "...";
    lines.push_back(Head(*m) + text);
  }
  sms_list_free(list);
  int unread = -1;
  KVD_GetUreadSMSNum(SMS_MEM_STORE_DEVICE, &unread);
  idle::ShowPanel("SMS inbox (* unread: " + std::to_string(unread) + "; o reads one)", lines);
  return "KVD_GetSMSList -> 0, " + std::to_string(lines.size()) + " messages";
}

std::string Read(int id) {
  sms_list_node* list = nullptr;
  if (KVD_GetSMSList(SMS_MEM_STORE_DEVICE, &list, 0, 50) != 0)
    return "KVD_GetSMSList -> 1 (failed)";
  std::vector<std::string> lines;
  bool unread = false;
  for (const sms_list_node* m = list; m; m = m->next) {
    if (m->index != id) continue;
    unread = m->tag == 1;
    lines.push_back(Head(*m));
    std::string text = Utf8(m->content);
    for (size_t at = 0; at < text.size(); at += 70) lines.push_back(text.substr(at, 70));
  }
  sms_list_free(list);
  if (lines.empty()) return "no message #" + std::to_string(id) + " in the inbox";
  idle::ShowPanel("SMS #" + std::to_string(id), lines);
  if (!unread) return "SMS #" + std::to_string(id) + " shown";
  int32_t which = id;
  int rc = KVD_ModifySMSStatus(&which);
  return std::string("KVD_ModifySMSStatus -> ") + (rc == 0 ? "0 (marked as read)" : "1 (failed)");
}

// The unread count for the title bar; hands the SMS picture to the library
// when the device has unread messages before any SMS record said so.
std::string Count(bool at_start) {
  int unread = -1;
  if (KVD_GetUreadSMSNum(SMS_MEM_STORE_DEVICE, &unread) != 0) unread = -1;
  idle::SetUnreadSms(unread);
  if (at_start && unread > 0 && cap_hardware_picinfo[KIV_PICINFO_SMS] == idle::kSmsNone)
    kiv_mmi_msg_sms(idle::kSmsUnread);
  return std::string();
}

// The SMS picture each SMS record sets; the total changed keeps it.
struct Picture {
  int event;
  int picture;
};
constexpr Picture kPictures[] = {
    {UI_EVENT_SMS_NONE_UNREAD, idle::kSmsNone}, {UI_EVENT_SMS_UNREAD, idle::kSmsUnread},
    {UI_EVENT_SMS_RECEIVED, idle::kSmsUnread},  {UI_EVENT_SMS_CLASS0, idle::kSmsUnread},
    {UI_EVENT_SMS_FULL, idle::kSmsFull},        {UI_EVENT_SMS_TOTAL, -1},
};

idle::Key list('s', "SMS", [] { idle::RunJob("KVD_GetSMSList", Inbox); });
idle::Key open('o', "read SMS", [] {
  idle::Prompt("SMS number (#)", false, [](const std::string& text) {
    char* end = nullptr;
    long id = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || id < 0 || id > 9999999) {
      idle::RunJob("", [text] {
        return text.empty() ? std::string("no SMS number given")
                            : "\"" + text + "\" is not an SMS number (the # of the inbox)";
      });
      return;
    }
    idle::RunJob("reading SMS #" + text, [id] {
      std::string result = Read(static_cast<int>(id));
      Count(false);
      return result;
    });
  });
});
idle::Startup count([] { idle::RunJob("", [] { return Count(true); }); });
idle::EventHook arrived([](int event, const std::string&) {
  for (const Picture& p : kPictures) {
    if (p.event != event) continue;
    if (p.picture >= 0) kiv_mmi_msg_sms(p.picture);
    idle::RunJob("", [] { return Count(false); });
  }
  if (event == UI_EVENT_SMS_RECEIVED) idle::RunJob("a new SMS: KVD_GetSMSList", Inbox);
});

}  // namespace

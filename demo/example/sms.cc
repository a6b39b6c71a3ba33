// SPDX-License-Identifier: Apache-2.0
// SMS as the touch screen uses it: counters, the inbox of both storages, the
// unread and class-0 messages, marking as read, sending, deleting.
#include <cstdio>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "example.h"
#include "sms_api_json.h"

namespace {

// A node's code units as UTF-8 (the screen's own font does the rest).
std::string Text(const sms_list_node& m) {
  std::string out;
  // Stops at a zero unit or at the end of the array, so content that fills the node completely
  // needs no terminator.
  for (int i = 0; i < SMS_CONTENT_UNITS && m.content[i] != 0; ++i) {
    unsigned c = m.content[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // Two bytes for units up to 0x7FF: the Greek letter 0x3A9 splits into 0x0E and 0x29, giving
      // CE A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  if (out.size() > 60) out = out.substr(0, 57) + "...";
  return out;
}

void Print(const char* title, const sms_list_node* list) {
  int n = 0;
  // The list carries no length, so it is walked once for the heading before it is printed. A null
  // list gives "0 messages".
  for (const sms_list_node* m = list; m != nullptr; m = m->next) ++n;
  std::printf("%s: %d message%s\n", title, n, n == 1 ? "" : "s");
  for (const sms_list_node* m = list; m != nullptr; m = m->next) {
    std::printf("  #%-3d %s %-13s %04d-%02d-%02d %02d:%02d  %s", m->index, m->tag == 1 ? "*" : " ",
                m->phonenumber, m->year, m->month, m->day, m->hour, m->minutes, Text(*m).c_str());
    // Only messages with a part count have a positive total; the pair shows how many parts have
    // arrived.
    if (m->total > 0) std::printf("  (%d/%d parts)", m->received, m->total);
    if (m->class_type == 0) std::printf("  (class 0)");
    std::printf("\n");
  }
}

void ShowCounters() {
  int dev_used = 0, dev_total = 0, sim_used = 0, sim_total = 0, dev_unread = -1, sim_unread = -1;
  KVD_GetSMSCount(&dev_used, &dev_total, &sim_used, &sim_total);
  // The first argument selects the storage, 1 for the device and 0 for the SIM, as in the
  // KVD_GetSMSList calls below.
  KVD_GetUreadSMSNum(1, &dev_unread);
  KVD_GetUreadSMSNum(0, &sim_unread);
  std::printf("device %d/%d used, %d unread; SIM %d/%d used, %d unread\n", dev_used, dev_total,
              dev_unread, sim_used, sim_total, sim_unread);
}

void Run() {
  example::SkipLogLines();
  ShowCounters();
  sms_capacity_record cap = {};
  if (KVD_GetSMSCapacityInfo(&cap) == 0)
    std::printf("capacity: device inbox %d, sent %d, drafts %d\n", cap.sms_nv_rev_total,
                cap.sms_nv_send_total, cap.sms_nv_draftbox_total);

  // Kept until the end, unlike the other lists, because the deletions below take their indexes
  // from its nodes.
  sms_list_node* inbox = nullptr;
  KVD_GetSMSList(1, &inbox, 0, 10);
  Print("device inbox, page 0", inbox);
  sms_list_node* sim_inbox = nullptr;
  KVD_GetSMSList(0, &sim_inbox, 0, 10);
  Print("SIM inbox, page 0", sim_inbox);
  _free_sms_list_memory(sim_inbox);

  sms_list_node* flash = nullptr;
  KVD_GetClass0SMSList(&flash, 0, 5);
  Print("class-0 messages", flash);
  _free_sms_list_memory(flash);

  sms_list_node* unread = nullptr;
  KVD_GetUreadSMSList(1, &unread);
  Print("unread on the device", unread);
  if (unread != nullptr) {
    // Copied out of the node because the call takes a pointer; only the first unread message is
    // marked.
    int32_t id = unread->index;
    std::printf("marking #%d as read (the web server does it in the background)...\n", id);
    std::printf("  KVD_ModifySMSStatus: %d\n", KVD_ModifySMSStatus(&id));
  }
  _free_sms_list_memory(unread);

  const wchar_t* to[] = {L"+4917012345", L"0170 999"};
  int code = ja_sms_rr_send_sms(L"Merry Christmas to you too! [Greek: \u03A9]", to,
                                "12.24.2024 09:30:00 4", 2);
  std::printf("sending to two recipients: %s\n", example::CodeName(code).c_str());
  sms_list_node* sent = nullptr;
  ja_sms_rr_sentbox_sms_at_device(&sent);
  Print("device sent box", sent);
  // This list comes from a ja_sms_rr_ call and is released with sms_list_free, while the lists
  // from KVD_ getters go to _free_sms_list_memory. Keep each list with its own function.
  sms_list_free(sent);

  // Two messages are needed, one for each way of deleting; with fewer, neither deletion runs.
  if (inbox != nullptr && inbox->next != nullptr) {
    std::printf("deleting #%d...\n", inbox->index);
    std::printf("  KVD_DeleteSMS: %d\n", KVD_DeleteSMS(inbox->index));
    // The nodes in memory outlive the first deletion, which was given only an index, so the second
    // index can still be read here.
    int32_t rest[] = {inbox->next->index};
    std::printf("deleting #%d as a list...\n", rest[0]);
    std::printf("  KVD_DeleteSMSList: %d\n", KVD_DeleteSMSList(rest, 1));
  }
  _free_sms_list_memory(inbox);
  // Repeats the opening counters so that the effect of reading, sending and deleting can be
  // compared.
  ShowCounters();
  // Covers the log since SkipLogLines at the start of Run. The filter is also a prefix of
  // KVD_DeleteSMSList, so both deletions match.
  example::PrintNewLogLines("kiv_mmi.log", "KVD_DeleteSMS");
}

example::Section section(60, "SMS", Run);

}  // namespace

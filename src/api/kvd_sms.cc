// SPDX-License-Identifier: Apache-2.0
// SMS: the inbox and class-0 pages, unread list and counters, used and total
// counts, the capacity, and deleting and marking as read with the follow-up
// of the web server's background operation.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "Device_UI_SDK.h"
#include "base/numbers.h"
#include "bindings/sms_api_json_internal.h"
#include "common/api.h"
#include "common/store_rows.h"
#include "kvd_log.h"
#include "sms_api_json.h"

extern "C" {
unsigned char isOperatingSMS = 0;
}

namespace {

constexpr const char* kModule = kvd::log::kSdk;

// Command numbers of the status query.
constexpr int kCommandDelete = 6;
constexpr int kCommandMarkRead = 7;
// Operation status: running, done, and the value that stands when no
// answer was read.
constexpr int kStatusRunning = 1;
constexpr int kStatusDone = 3;
constexpr int kStatusUnread = 2;
constexpr int kMaxQueries = 51;
constexpr auto kStep = std::chrono::microseconds(500000);
// One deadline for the whole follow-up, about the 51 queries a second apart
// with a second to spare for their own time: each status query may take only
// what is left of it (and never more than the usual 10 s).
constexpr auto kFollowUpLimit = std::chrono::seconds(52);
constexpr auto kQueryLimit = std::chrono::seconds(10);
using Clock = std::chrono::steady_clock;

// Sleeps one step, or what is left before `deadline` when that is less;
// false when nothing is left.
bool Pause(Clock::time_point deadline) {
  auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return false;
  std::this_thread::sleep_for(std::min<Clock::duration>(kStep, left));
  return Clock::now() < deadline;
}

// The flag is read and written by the callers' threads (and may be cleared
// by the user interface to end a follow-up): untorn atomic accesses.
bool Operating() { return __atomic_load_n(&isOperatingSMS, __ATOMIC_ACQUIRE) != 0; }
void SetOperating(bool on) {
  __atomic_store_n(&isOperatingSMS, static_cast<unsigned char>(on ? 1 : 0), __ATOMIC_RELEASE);
}

// The exchanges of a storage type: 1 the device, 0 and 3 the SIM card.
struct Storage {
  int type;
  bool device;
  int (*inbox)(sms_list_node** list, int page, int count);
  int (*unread)(sms_list_node** list, int* count);
};
constexpr Storage kStorages[] = {
    {1, true, ja_sms_rr_inbox_sms_at_device, ja_sms_rr_unread_sms_at_device},
    {0, false, ja_sms_rr_inbox_sms_at_sim, ja_sms_rr_unread_sms_at_sim},
    {3, false, ja_sms_rr_inbox_sms_at_sim, ja_sms_rr_unread_sms_at_sim},
};

// The storage of a type, or null for a type that asks for nothing.
const Storage* StorageOf(int type) {
  for (const Storage& s : kStorages)
    if (s.type == type) return &s;
  return nullptr;
}

// Hands a list out whole: on success the list goes to *out, otherwise what
// the exchange built (nothing, by the bindings' rules) is released and *out
// is left as the caller set it.
int HandOut(int exchanged, sms_list_node* list, sms_list_node** out) {
  if (exchanged != 1) {
    sms_list_free(list);
    return 1;
  }
  *out = list;
  return 0;
}

// One follow-up of an accepted delete or mark-as-read, finished with the
// function's success or failure line.
int FollowUp(int command, const char* success_line, const char* failed_line) {
  int status = kStatusUnread;
  _KVD_CheckSMSoperationResult(command, &status);
  if (status == kStatusDone) {
    KVD_LOG(kModule, "%s", success_line);
    return 0;
  }
  KVD_LOG(kModule, "%s", failed_line);
  return 1;
}

// Deletes the identifiers: refused while an operation is followed, then the
// command, then its follow-up.
int Delete(const char* busy_line, const int32_t* ids, int count) {
  if (Operating()) {
    KVD_LOG(kModule, "%s", busy_line);
    return 1;
  }
  if (ja_sms_rr_delete_sms(ids, count) != 0) return 1;
  return FollowUp(kCommandDelete, "KVD_DeleteSMS success\n", "KVD_DeleteSMS failed\n");
}

// The device's unread count: an empty text or one without a number is no
// count.
constexpr kvd::rows::Getter kDeviceUnread{.function = "KVD_GetUreadSMSNum",
                                          .item = "sms_nvunread_count",
                                          .enter = nullptr,
                                          .read_size = 7,
                                          .shown = "{item}={text}\n",
                                          .empty_fails = true,
                                          .no_number = kvd::rows::NoNumber::kFails};

}  // namespace

extern "C" {

void _KVD_CheckSMSoperationResult(int command, int* status) {
  SetOperating(true);
  int value = kStatusUnread;
  const Clock::time_point deadline = Clock::now() + kFollowUpLimit;
  for (int query = 1;; ++query) {
    if (!Pause(deadline)) break;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // 0: the usual limit, when the deadline leaves at least that much.
    long limit = left < kQueryLimit ? std::max<long>(1, static_cast<long>(left.count())) : 0;
    int read = kvd::sms::OperateResultWithin(command, &value, limit);
    if (read != 1 || value != kStatusRunning || query >= kMaxQueries) break;
    if (!Pause(deadline)) break;
    if (!Operating()) break;  // cleared from outside: end the follow-up
  }
  if (status != nullptr) *status = value;
  SetOperating(false);
}

int KVD_DeleteSMS(int id) {
  KVD_LOG(kModule, "KVD_DeleteSMS MessageIndex=%d\n", id);
  const int32_t ids[1] = {id};
  return Delete("KVD_DeleteSMS isOperatingSMS,return\n", ids, 1);
}

int KVD_DeleteSMSList(const int32_t* ids, int count) {
  if (ids == nullptr || count < 1) return 1;
  KVD_LOG(kModule, "KVD_DeleteSMSList num=%d\n", count);
  return Delete("KVD_DeleteSMSList isOperatingSMS,return\n", ids, count);
}

int KVD_ModifySMSStatus(const int32_t* id) {
  if (id == nullptr) return 1;
  KVD_LOG(kModule, "KVD_ModifySMSStatus *pMessageIndex=%d\n", *id);
  if (Operating()) {
    KVD_LOG(kModule, "KVD_ModifySMSStatus isOperatingSMS,return\n");
    return 1;
  }
  if (ja_sms_rr_mark_sms_as_read(id, 1) != 0) {
    KVD_LOG(kModule, "ja_sms_rr_mark_sms_as_read failed\n");
    return 1;
  }
  return FollowUp(kCommandMarkRead, "KVD_ModifySMSStatus success\n",
                  "KVD_ModifySMSStatus failed\n");
}

int KVD_GetSMSList(int storage, sms_list_node** list, int page, int count) {
  if (list == nullptr) return 1;
  KVD_LOG(kModule, "KVD_GetSMSList storageType=%d,page=%d,numperpage=%d\n", storage, page, count);
  sms_list_node* got = nullptr;
  const Storage* s = StorageOf(storage);
  int exchanged = s != nullptr ? s->inbox(&got, page, count) : 1;  // else an empty list
  return HandOut(exchanged, got, list);
}

int KVD_GetClass0SMSList(sms_list_node** list, int page, int count) {
  if (list == nullptr) return 1;
  KVD_LOG(kModule, "KVD_GetClass0SMSList page=%d,numperpage=%d\n", page, count);
  sms_list_node* got = nullptr;
  int exchanged = ja_sms_rr_class0_sms(&got, page, count);
  if (HandOut(exchanged, got, list) != 0) return 1;
  print_sms_list(got);
  return 0;
}

int KVD_GetUreadSMSList(int storage, sms_list_node** list) {
  if (list == nullptr) return 1;
  KVD_LOG(kModule, "KVD_GetUreadSMSList storageType=%d\n", storage);
  sms_list_node* got = nullptr;
  int elements = 0;  // not handed out
  const Storage* s = StorageOf(storage);
  int exchanged = s != nullptr ? s->unread(&got, &elements) : 1;  // else an empty list
  return HandOut(exchanged, got, list);
}

int KVD_GetUreadSMSNum(int storage, int* number) {
  if (number == nullptr) return 1;
  KVD_LOG(kModule, "KVD_GetUreadSMSNum storageType=%d\n", storage);
  sms_unread_record unread = {};
  if (ja_sms_rr_unread_sms_num(&unread) != 1) return 1;
  KVD_LOG(kModule, "unread_num=%d,dev_unread_num=%d,sim_unread_num=%d\n", unread.sms_unread_num,
          unread.sms_dev_unread_num, unread.sms_sim_unread_num);
  const Storage* s = StorageOf(storage);
  if (s == nullptr) {
    KVD_LOG(kModule, "KVD_GetUreadSMSNum unknown storageType\n");
    return 1;
  }
  if (!s->device) {
    *number = unread.sms_sim_unread_num;
    return 0;
  }
  // The device's number comes from the store, not from the web server.
  return kvd::rows::GetNumber(kDeviceUnread, number);
}

int KVD_GetSMSCount(int* device_used, int* device_total, int* sim_used, int* sim_total) {
  if (device_used == nullptr || device_total == nullptr || sim_used == nullptr ||
      sim_total == nullptr)
    return 1;
  if (ja_sms_rr_sms_count(device_used, device_total, sim_used, sim_total) != 1) {
    KVD_LOG(kModule, "KVD_GetSMSCount failed\n");
    return 1;
  }
  KVD_LOG(kModule, "KVD_GetSMSCount deviceUsed=%d,deviceTotal=%d,simUsed=%d,simTotal=%d\n",
          *device_used, *device_total, *sim_used, *sim_total);
  return 0;
}

int KVD_GetSMSCapacityInfo(sms_capacity_record* record) {
  if (record == nullptr) return 1;
  kvd::LogEnter("KVD_GetSMSCapacityInfo", kModule);
  sms_capacity_record got = {};
  if (ja_sms_rr_get_sms_capacity_info(&got) != 1) {
    KVD_LOG(kModule, "KVD_GetSMSCapacityInfo failed\n");
    return 1;
  }
  *record = got;
  KVD_LOG(kModule, "nv_total=%d,nv_rev_total=%d,nv_send_total=%d,nv_draftbox_total=%d\n",
          got.sms_nv_total, got.sms_nv_rev_total, got.sms_nv_send_total, got.sms_nv_draftbox_total);
  return 0;
}

void print_sms_list(const sms_list_node* list) {
  int n = 0;
  for (const sms_list_node* m = list; m != nullptr; m = m->next, ++n) {
    KVD_LOG(kModule, "print %d sms\n", n);
    KVD_LOG(kModule, "sms_list: index =%d\n", m->index);
    KVD_LOG(kModule, "sms_list: tag =%d\n", m->tag);
    // Terminated inside its field even when a caller filled it whole.
    KVD_LOG(kModule, "sms_list: phonenumber =%.*s\n", static_cast<int>(sizeof m->phonenumber - 1),
            m->phonenumber);
    KVD_LOG(kModule, "sms_list: isfull =%d\n", m->isfull);
    KVD_LOG(kModule, "sms_list: total =%d\n", m->total);
    KVD_LOG(kModule, "sms_list: received =%d\n", m->received);
    KVD_LOG(kModule, "sms_list: class type =%d\n", m->class_type);
    KVD_LOG(kModule, "sms_list: year =%d\n", m->year);
    KVD_LOG(kModule, "sms_list: month =%d\n", m->month);
    KVD_LOG(kModule, "sms_list: day =%d\n", m->day);
    KVD_LOG(kModule, "sms_list: hour =%d\n", m->hour);
    KVD_LOG(kModule, "sms_list: minutes =%d\n", m->minutes);
    KVD_LOG(kModule, "sms_list: seconds =%d\n", m->seconds);
  }
}

void _free_sms_list_memory(sms_list_node* list) { sms_list_free(list); }

}  // extern "C"

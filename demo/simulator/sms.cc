// SPDX-License-Identifier: Apache-2.0
// The simulated message store of the web server.
//
// Device and SIM boxes (inbox, sent, drafts) with unread flags, one message
// that arrived in two parts, a class-0 (flash) message, a status report and
// cell broadcast. Delete and mark-as-read run in the background: the status
// query ("sms_cmd_status_info") answers 1 for about a second and a half,
// then 3. Sent messages go to the device's sent box, saved ones to its
// drafts. A new message arrives during the scripted start-up, and the
// daemon's SMS status records announce it.
//
// The device's storage holds the profile's sms_capacity messages (inbox,
// sent and drafts together): the message that fills it raises the full
// record, a full storage refuses a new message (the device repeats the full
// record) and a send or save, and a delete makes room again. Steps:
// "sms.arrive NUMBER TEXT" puts a new unread message into the device's
// inbox and raises the received and unread records (and full, when it
// fills the storage); "sms.fill" fills the storage with old sent messages
// and raises the full record, as "status sms full" does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "mmi_message.h"
#include "sim.h"

namespace {

// Stored tags: 0 read, 1 unread, 2 sent, 4 draft. Requested "tags": 12 the
// inbox (read and unread), 1 unread, 2 sent, 11 drafts.
struct Message {
  int id;
  int mem_store;  // 1 device, 0 SIM
  int tag;
  std::string number;
  // Kept as UTF-16 code units because the web interface carries text as four hex digits per unit;
  // Hex and FromHex convert at that border.
  std::u16string text;
  std::string date;  // "yy,MM,dd,hh,mm,ss,zone"
  // Class 0 marks a flash message, which the "sms_data_class0" query picks out.
  int sms_class = 4;
  // Number of parts of a message that came in pieces, 0 for an ordinary one.
  int concat_total = 0;
};

struct Store {
  std::vector<Message> messages;
  bool full = false;
  int next_id = 1;
  // Keyed by 6 for a delete and 7 for mark-as-read; the value is 1 while the operation is pending
  // and 3 once it is done.
  std::map<int, int> status;  // sms_cmd -> status
  std::string sca = "+491710760000";
  // Index into the `times` list in Write, so 3 stands for "largest".
  int validity = 3;
  int status_report = 0;
  int save_location = 1;
  struct Broadcast {
    int id;
    int channel;
    // Already hex text, unlike Message::text, and sent out as it is.
    std::string content;
  };
  std::vector<Broadcast> broadcasts = {{1, 4370, "005700610072006E0069006E0067"}};
};

Store& TheStore() {
  static Store* s = new Store;  // used by detached threads until the end
  return *s;
}

// Writes each unit as exactly four upper-case digits, so "Hi" becomes "00480069". Five chars are
// enough for `unit`: four digits and the terminator.
std::string Hex(const std::u16string& text) {
  std::string out;
  char unit[5];
  for (char16_t c : text) {
    std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(c));
    out += unit;
  }
  return out;
}

// The reverse of Hex: "00480069" gives "Hi". A tail of fewer than four digits is dropped.
std::u16string FromHex(const std::string& hex) {
  std::u16string out;
  for (size_t i = 0; i + 4 <= hex.size(); i += 4)
    out += static_cast<char16_t>(std::stoul(hex.substr(i, 4), nullptr, 16));
  return out;
}

// Form values arrive as text and may be absent; empty, non-numeric or out-of-range text gives
// `fallback`. Digits followed by other text still count, so "12;" is 12.
int Number(const std::string& text, int fallback) {
  try {
    return std::stoi(text);
  } catch (...) {
    return fallback;
  }
}

// Ids only ever go up and are not reused after a delete. Page relies on that to show the newest
// message first, and a pending background operation to find the right one.
void Add(Store& s, int mem_store, int tag, const std::string& number, const std::u16string& text,
         const std::string& date, int sms_class = 4, int concat_total = 0) {
  s.messages.push_back({s.next_id++, mem_store, tag, number, text, date, sms_class, concat_total});
}

// Translates the "tags" of a request into stored tags; the two numberings differ, for example
// drafts are requested as 11 but stored as 4. An unknown value matches nothing, which gives an
// empty list instead of an error.
bool InBox(const Message& m, int tags) {
  switch (tags) {
    case 12:
      return m.tag == 0 || m.tag == 1;
    case 1:
      return m.tag == 1;
    case 2:
      return m.tag == 2;
    case 11:
      return m.tag == 4;
    default:
      return false;
  }
}

std::string MessageJson(const Message& m) {
  std::string j = "{\"id\":\"" + std::to_string(m.id) + "\",\"number\":\"" + m.number +
                  "\",\"content\":\"" + Hex(m.text) + "\",\"tag\":\"" + std::to_string(m.tag) +
                  "\",\"date\":\"" + m.date + "\",\"sms_class\":\"" + std::to_string(m.sms_class) +
                  "\"";
  // These fields appear only for a message in parts. Received equals total, so a two-part message
  // reports "1", "2" and "2": complete.
  if (m.concat_total > 0)
    j += ",\"received_all_concat_sms\":\"1\",\"concat_sms_total\":\"" +
         std::to_string(m.concat_total) + "\",\"concat_sms_received\":\"" +
         std::to_string(m.concat_total) + "\"";
  return j + "}";
}

// Messages matching `keep`, newest first, one page of them.
template <class Keep>
std::string Page(const Store& s, int page, int per_page, Keep keep) {
  // Pointers into s.messages, valid because the store stays locked and unchanged until the page is
  // built.
  std::vector<const Message*> hits;
  for (const Message& m : s.messages)
    if (keep(m)) hits.push_back(&m);
  std::sort(hits.begin(), hits.end(), [](auto* a, auto* b) { return a->id > b->id; });
  std::string out = "{\"messages\":[";
  // Pages count from 0: page 2 with 10 per page starts at index 20. A start past the last hit
  // leaves the list empty.
  size_t from = static_cast<size_t>(std::max(0, page)) * static_cast<size_t>(std::max(0, per_page));
  for (size_t i = from, n = 0; i < hits.size() && n < static_cast<size_t>(per_page); ++i, ++n) {
    if (n) out += ",";
    out += MessageJson(*hits[i]);
  }
  return out + "]}";
}

int Count(const Store& s, int mem_store, int tag) {
  return static_cast<int>(
      std::count_if(s.messages.begin(), s.messages.end(), [&](const Message& m) {
        // A negative tag means the whole inbox, that is read (0) and unread (1) together.
        return m.mem_store == mem_store && (tag < 0 ? m.tag <= 1 : m.tag == tag);
      }));
}

// The store item the library reads for the device's unread number.
void PublishUnread(const Store& s) {
  // Counts the device box only. With the seeded messages this is 2, although a third unread
  // message lies on the SIM. It has to run after every change to the messages, or the item goes
  // stale.
  sim::SetItem("sms_nvunread_count", std::to_string(Count(s, 1, 1)));
}

// Messages in the device's storage, every box.
int Stored(const Store& s) {
  return static_cast<int>(std::count_if(s.messages.begin(), s.messages.end(),
                                        [](const Message& m) { return m.mem_store == 1; }));
}

void SendSms(int mode) { sim::SendRecord(KIV_LCD_LIB_MSG_SMS, {mode}); }

// Follows the count: true when this change filled the storage.
bool UpdateFull(Store& s) {
  bool full = Stored(s) >= sim::Setting("sms_capacity");
  bool filled = full && !s.full;
  s.full = full;
  return filled;
}

// Every id needs its closing semicolon: "3;5;" gives 3 and 5, while "3;5" gives only 3. An entry
// that is no number becomes -1, which matches no message since ids start at 1.
std::vector<int> Ids(const std::string& list) {
  std::vector<int> ids;
  size_t start = 0;
  for (size_t semi; (semi = list.find(';', start)) != std::string::npos; start = semi + 1)
    ids.push_back(Number(list.substr(start, semi - start), -1));
  return ids;
}

// A background operation: status 1 now, the change and status 3 later.
void RunInBackground(int command, std::vector<int> ids) {
  TheStore().status[command] = 1;
  sim::After(1500, [command, ids] {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    Store& s = TheStore();
    for (int id : ids) {
      auto it =
          std::find_if(s.messages.begin(), s.messages.end(), [&](auto& m) { return m.id == id; });
      if (it == s.messages.end()) continue;
      if (command == 6)
        s.messages.erase(it);
      else if (it->tag == 1)
        it->tag = 0;
    }
    PublishUnread(s);
    UpdateFull(s);  // a delete makes room
    s.status[command] = 3;
    // The message service then reports whether unread messages are left.
    int mode = Count(s, 1, 1) == 0 ? 0 : 1;  // none unread, unread
    sim::After(0, [mode] { SendSms(mode); });
  });
}

std::string Result(bool ok) { return ok ? R"({"result":"success"})" : R"({"result":"failure"})"; }

std::string Read(Store& s, const sim::Form& f) {
  const std::string cmd = f.Param("cmd");
  int page = Number(f.Param("page"), 0);
  int per_page = Number(f.Param("data_per_page"), 10);
  if (cmd == "sms_data_total") {
    int mem = Number(f.Param("mem_store"), 1);
    int tags = Number(f.Param("tags"), 12);
    return Page(s, page, per_page,
                [&](const Message& m) { return m.mem_store == mem && InBox(m, tags); });
  }
  if (cmd == "sms_data_class0")
    return Page(s, page, per_page, [](const Message& m) { return m.sms_class == 0; });
  if (cmd == "sms_status_rpt_data")
    return R"({"messages":[{"id":"900","number":"+4915112345","content":"00440065006C0069007600650072006500640021","date":"24,12,24,9,0,0,4"}]})";
  if (cmd == "sms_unread_num") {
    int dev = Count(s, 1, 1), sim = Count(s, 0, 1);
    return "{\"sms_unread_num\":\"" + std::to_string(dev + sim) + "\",\"sms_dev_unread_num\":\"" +
           std::to_string(dev) + "\",\"sms_sim_unread_num\":\"" + std::to_string(sim) + "\"}";
  }
  if (cmd == "sms_capacity_info") {
    auto n = [](int v) { return "\"" + std::to_string(v) + "\""; };
    return "{\"sms_nv_total\":" + n(sim::Setting("sms_capacity")) + ",\"sms_sim_total\":" + n(30) +
           ",\"sms_nv_rev_total\":" + n(Count(s, 1, -1)) +
           ",\"sms_nv_send_total\":" + n(Count(s, 1, 2)) +
           ",\"sms_nv_draftbox_total\":" + n(Count(s, 1, 4)) +
           ",\"sms_sim_rev_total\":" + n(Count(s, 0, -1)) +
           ",\"sms_sim_send_total\":" + n(Count(s, 0, 2)) +
           ",\"sms_sim_draftbox_total\":" + n(Count(s, 0, 4)) + "}";
  }
  if (cmd == "sms_parameter_info")
    return "{\"sms_para_sca\":\"" + s.sca + "\",\"sms_para_validity_period\":\"" +
           std::to_string(s.validity) + "\",\"sms_para_status_report\":\"" +
           std::to_string(s.status_report) + "\",\"sms_para_mem_store\":\"" +
           std::to_string(s.save_location) + "\"}";
  if (cmd == "sms_cmd_status_info") {
    auto it = s.status.find(Number(f.Param("sms_cmd"), 0));
    return "{\"sms_cmd_status_result\":\"" + std::to_string(it == s.status.end() ? 3 : it->second) +
           "\"}";
  }
  if (cmd == "sms_current_db_id") {
    std::string ids;
    for (const Message& m : s.messages) ids += std::to_string(m.id) + ";";
    return "{\"sms_current_db_id\":\"" + ids + "\"}";
  }
  if (cmd == "cb_data_total") {
    std::string out = "{\"cb_msg\":[";
    for (size_t i = 0; i < s.broadcasts.size(); ++i)
      out += std::string(i ? "," : "") + "{\"id\":\"" + std::to_string(s.broadcasts[i].id) +
             "\",\"channel\":\"" + std::to_string(s.broadcasts[i].channel) + "\",\"content\":\"" +
             s.broadcasts[i].content + "\"}";
    return out + "]}";
  }
  return "";
}

// "sms_time" "yy;MM;dd;hh;mm;ss;zone" as the list's date.
std::string Date(const std::string& sms_time) {
  std::string d = sms_time;
  std::replace(d.begin(), d.end(), ';', ',');
  return d;
}

std::string Write(Store& s, const sim::Form& f) {
  const std::string id = f.Param("goformId");
  if (id == "DELETE_SMS" || id == "SET_MSG_READ") {
    auto ids = Ids(f.Param("msg_id"));
    if (ids.empty()) return Result(false);
    RunInBackground(id == "DELETE_SMS" ? 6 : 7, ids);
    return Result(true);
  }
  if (id == "SEND_SMS" || id == "SAVE_SMS") {
    bool send = id == "SEND_SMS";
    std::string numbers = f.Param(send ? "Number" : "SMSNumber");
    std::string body = f.Param(send ? "MessageBody" : "SMSMessage");
    if (send && numbers.empty()) return Result(false);
    if (s.full) {
      sim::Log(std::string(send ? "SEND_SMS" : "SAVE_SMS") + " refused: the SMS storage is full");
      return Result(false);
    }
    Add(s, 1, send ? 2 : 4, numbers, FromHex(body), Date(f.Param("sms_time")));
    if (UpdateFull(s)) sim::After(0, [] { SendSms(4); });
    return Result(true);
  }
  if (id == "SET_MESSAGE_CENTER") {
    static const char* const times[] = {"twelve_hours", "one_day", "one_week", "largest"};
    for (int i = 0; i < 4; ++i)
      if (f.Param("save_time") == times[i]) s.validity = i;
    s.sca = f.Param("MessageCenter");
    s.status_report = Number(f.Param("status_save"), 0);
    s.save_location = f.Param("save_location") == "native" ? 1 : 0;
    return Result(true);
  }
  if (id == "CBM_DELETE_MSG") {
    for (int cb : Ids(f.Param("cbm_msg_id")))
      s.broadcasts.erase(std::remove_if(s.broadcasts.begin(), s.broadcasts.end(),
                                        [&](auto& b) { return b.id == cb; }),
                         s.broadcasts.end());
    return Result(true);
  }
  return "";
}

bool Handle(const sim::Form& form, std::string& answer) {
  // Held for the whole request. The mutex is not recursive, so nothing called from here may lock
  // it again.
  std::lock_guard<std::mutex> lock(sim::StateMutex());
  Store& s = TheStore();
  answer = form.params.count("cmd") ? Read(s, form) : Write(s, form);
  PublishUnread(s);
  // An empty answer passes the request on to the next handler.
  return !answer.empty();
}

sim::Setup seed([] {
  std::lock_guard<std::mutex> lock(sim::StateMutex());
  Store& s = TheStore();
  Add(s, 1, 0, "+4917012345", u"Welcome to Demo Mobile!", "24,12,20,8,30,0,4");
  Add(s, 1, 1, "+4915198765", u"Lunch at 12? \u263A", "24,12,23,11,2,10,4");
  Add(s, 1, 1, "0800123", std::u16string(150, u'x').replace(0, 22, u"Your bill, in 2 parts:"),
      "24,12,23,18,45,0,4", 4, 2);
  Add(s, 1, 2, "+4917012345", u"See you then", "24,12,23,11,5,0,4");
  Add(s, 1, 4, "", u"Draft: remember the milk", "24,12,22,19,0,0,4");
  Add(s, 0, 1, "+4930111222", u"Message kept on the SIM", "24,11,2,14,0,0,4");
  Add(s, 0, 0, "+4930111222", u"Older SIM message", "24,10,1,9,0,0,4");
  PublishUnread(s);
  s.full = Stored(s) >= sim::Setting("sms_capacity");
});

// A new message and a class-0 message arrive: the daemon tells the library.
sim::ScriptStep arrival(135, [] {
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    Store& s = TheStore();
    Add(s, 1, 1, "+4916055555", u"Merry Christmas \u2744", "24,12,24,9,15,0,4");
    Add(s, 1, 1, "Operator", u"Flash: network maintenance tonight", "24,12,24,9,16,0,4", 0);
    PublishUnread(s);
  }
  for (int mode : {2, 1, 7}) {  // received, unread, class 0
    SendSms(mode);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
});

// ---- Steps ------------------------------------------------------------------------

// UTF-8 as UTF-16 (a malformed byte becomes U+FFFD).
std::u16string Utf16(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Number of continuation bytes announced by the lead byte, or -1 when the byte cannot start a
    // sequence.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    uint32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
    // A sequence cut off by the end of the text counts as malformed.
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      ok = (d & 0xC0) == 0x80;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      out += u'\uFFFD';
      // Skips only the bad lead byte, so the bytes after it get their own chance: C3 41 gives
      // U+FFFD and then "A".
      ++i;
      continue;
    }
    i += static_cast<size_t>(extra) + 1;
    if (cp >= 0x10000) {
      // Beyond U+FFFF a surrogate pair is needed. U+1F600 leaves 0xF600, whose upper bits 0x3D
      // give D83D and whose lower ten bits 0x200 give DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

// Now as the list's date ("yy,MM,dd,hh,mm,ss,zone").
std::string Now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char date[40];
  // Years count from 1900 and months from 0, hence the remainder and the + 1. Nothing is padded: 5
  // March 2025, 09:07:00 reads "25,3,5,9,7,0,0".
  std::snprintf(date, sizeof date, "%d,%d,%d,%d,%d,%d,0", tm.tm_year % 100, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return date;
}

// A message arrives in the device's inbox, unread; the records announce it.
sim::Step arrive_step(
    "sms.arrive", "sms.arrive NUMBER TEXT", "A message arrives in the inbox, unread.",
    {sim::TextArg("NUMBER", 40, "the number has 1 to 40 characters"),
     sim::TextArg("TEXT", 1000, "the text has at most 1000 bytes")},
    [](const sim::Words& a) -> std::string {
      return a[0].empty() ? "the number has 1 to 40 characters" : "";
    },
    [](const sim::Words& a) {
      std::string why = sim::PowerRefusal();
      if (!why.empty()) sim::Refuse(why);
      bool filled;
      {
        std::lock_guard<std::mutex> lock(sim::StateMutex());
        Store& s = TheStore();
        if (s.full) {
          // The device tells again that its storage is full.
          sim::After(0, [] { SendSms(4); });
          sim::Refuse("the SMS storage is full (" + std::to_string(Stored(s)) + " of " +
                      std::to_string(sim::Setting("sms_capacity")) +
                      "): the message is refused; delete messages to make room");
        }
        Add(s, 1, 1, a[0], Utf16(a[1]), Now());
        PublishUnread(s);
        filled = UpdateFull(s);
      }
      sim::After(0, [filled] {
        SendSms(2);  // received
        SendSms(1);  // unread
        if (filled) SendSms(4);
      });
    });

// The storage fills up with old sent messages (the inbox stays as it is);
// the device reports it full.
void Fill() {
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    Store& s = TheStore();
    for (int n = 1; Stored(s) < sim::Setting("sms_capacity"); ++n)
      Add(s, 1, 2, "+4917012345", Utf16("Sent message " + std::to_string(n)), "24,12,1,8,0,0,4");
    PublishUnread(s);
    s.full = true;
  }
  sim::After(0, [] { SendSms(4); });
}

sim::Step fill_step("sms.fill", "sms.fill", "The SMS storage fills up.", {}, nullptr,
                    [](const sim::Words&) { Fill(); });

sim::StateReport report(40, [] {
  std::lock_guard<std::mutex> lock(sim::StateMutex());
  const Store& s = TheStore();
  return std::vector<std::string>{
      "sms.stored " + std::to_string(Stored(s)),
      "sms.capacity " + std::to_string(sim::Setting("sms_capacity")),
      std::string("sms.full ") + (s.full ? "yes" : "no"),
      "sms.unread " + std::to_string(Count(s, 1, 1)),
  };
});

sim::WebArea area("SMS", Handle);

}  // namespace

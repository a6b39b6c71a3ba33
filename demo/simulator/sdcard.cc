// SPDX-License-Identifier: Apache-2.0
// The simulated SD card: folders and files under "/mmc2", listed ten entries
// a page (pages counted from 1), a delete command, the path check, the
// share switch, authority and folder, and the card's use mode. Steps:
// "sd.insert", "sd.remove", "sd.file FOLDER NAME SIZE|folder"; each refuses
// what the card's state does not allow (a card that is in already or out,
// a file on a card that is out, in a folder it does not have, or under a
// name it has).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sim.h"

namespace {

// Models one card as a map from folder path to entries, shared by web requests, scenario steps and
// the state report, which work on it under sim::StateMutex(). A change is made in place, copied
// while the lock is held, and the copy goes to Publish once the lock is gone, so the web members
// follow the card. Queries answer straight from the map and publish nothing. The setup fills the
// card and publishes it first; the static objects further down register the handler, steps and
// report at load time.
constexpr int kPageSize = 10;
// What the library's file record holds: a name's JSON text form in 63
// bytes with its quotes, so 61 characters without characters JSON escapes
// (a longer name would come back cut, after an opening quote); a signed
// 32-bit size (a larger size is listed as 2147483647). A file the record
// cannot show is refused.
constexpr size_t kMaxName = 61;

// Only name passes through Quoted in Listing; attribute and time go into the JSON as they are, so
// they must stay free of quotes and backslashes. Folders carry size 0.
struct Entry {
  std::string name;
  std::string attribute;  // "folder" or "document"
  long long size;
  std::string time;
};

struct Card {
  bool present = true;
  // A folder below the root is held twice: as a "folder" entry in its parent's list, which makes
  // it show in listings, and as a key here, which makes it enterable. Add both together. The root
  // "/mmc2" is a key only.
  std::map<std::string, std::vector<Entry>> folders;  // path -> entries
  bool share_on = true;
  bool read_write = false;
  std::string share_folder = "/mmc2";
  int mode = 1;  // 0 USB mass storage, 1 network share
};

// Built on the first call, so it does not depend on the order in which static objects are
// initialised. Callers hold StateMutex() for as long as they use the reference.
Card& State() {
  static Card* c = new Card;  // used by detached threads until the end
  return *c;
}

std::string Result(const std::string& word) { return R"({"result":")" + word + "\"}"; }

// Puts a backslash before quotes and backslashes, so a"b becomes "a\"b" with its outer quotes.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Listing(const std::vector<Entry>& entries, int page) {
  std::string info;
  // Page 3 of 25 entries starts at index 20 and yields the last five. A page below 1 starts at the
  // end, giving an empty list while totalRecord still tells the full count. The cast comes before
  // the multiplication so that a huge page number does not overflow int.
  size_t first = page >= 1 ? static_cast<size_t>(page - 1) * kPageSize : entries.size();
  for (size_t i = first; i < entries.size() && i < first + kPageSize; ++i) {
    const Entry& e = entries[i];
    if (!info.empty()) info += ",";
    info += "{\"fileName\":" + Quoted(e.name) + ",\"attribute\":\"" + e.attribute +
            "\",\"size\":\"" + std::to_string(e.size) + "\",\"lastUpdateTime\":\"" + e.time + "\"}";
  }
  return R"({"result":{"totalRecord":")" + std::to_string(entries.size()) + R"(","fileInfo":[)" +
         info + "]}}";
}

// A folder is found by its key; anything else is split at the last slash, so "/mmc2/notes.txt"
// looks for "notes.txt" in the entries of "/mmc2".
bool Exists(const Card& c, const std::string& path) {
  if (c.folders.count(path)) return true;
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  auto it = c.folders.find(path.substr(0, slash));
  if (it == c.folders.end()) return false;
  for (const Entry& e : it->second)
    if (e.name == path.substr(slash + 1)) return true;
  return false;
}

// Takes a card the caller has copied, so SetMember is called without StateMutex() held; a
// std::mutex cannot be locked again by the thread that holds it.
void Publish(const Card& c) {
  sim::SetMember("sdcard_mode_option", std::to_string(c.mode));
  sim::SetMember("sd_card_state", c.present ? "1" : "0");
  sim::SetMember("HTTP_SHARE_STATUS", c.share_on ? "Enabled" : "Disabled");
  sim::SetMember("HTTP_SHARE_WR_AUTH", c.read_write ? "readWrite" : "readOnly");
  sim::SetMember("HTTP_SHARE_FILE", c.share_folder);
}

bool Handle(const sim::Form& form, std::string& answer) {
  const std::string id = form.Param("goformId");
  // The rfind from position 0 is a prefix test. Other requests are left to the next handler before
  // the lock is taken.
  if (id.rfind("HTTPSHARE_", 0) != 0 && id != "GOFORM_HTTPSHARE_CHECK_FILE") return false;
  const std::string path = form.Param("path_SD_CARD");
  Card copy;
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    Card& c = State();
    if (id == "HTTPSHARE_ENTERFOLD") {
      auto it = c.folders.find(path);
      // Presence is tested first because a removed card keeps its folders in the map. A missing or
      // non-numeric indexPage becomes 0 through atoi and lists no entries.
      answer = !c.present ? Result("no_sdcad")
               : it == c.folders.end()
                   ? Result("noexist")
                   : Listing(it->second, std::atoi(form.Param("indexPage").c_str()));
      return true;
    }
    if (id == "GOFORM_HTTPSHARE_CHECK_FILE") {
      answer = Result(!c.present ? "no_sdcad" : Exists(c, path) ? "exist" : "noexist");
      return true;
    }
    bool ok = false;
    if (id == "HTTPSHARE_DEL") {
      auto it = c.folders.find(path);
      if (c.present && it != c.folders.end()) {
        auto& entries = it->second;
        for (auto e = entries.begin(); e != entries.end(); ++e) {
          // Only documents match, so naming a folder answers "failure". The loop must stop after
          // erase, which invalidates the iterator.
          if (e->name == form.Param("name_SD_CARD") && e->attribute == "document") {
            entries.erase(e);
            ok = true;
            break;
          }
        }
      }
    } else if (id == "HTTPSHARE_AUTH_SET") {
      std::string on = form.Param("HTTP_SHARE_STATUS"), rw = form.Param("HTTP_SHARE_WR_AUTH");
      std::string folder = form.Param("HTTP_SHARE_FILE");
      // All three values are checked before any is stored, so a bad one leaves the share settings
      // as they were. The folder must be a key of the map; a document's path fails.
      ok = (on == "Enabled" || on == "Disabled") && (rw == "readWrite" || rw == "readOnly") &&
           c.folders.count(folder);
      if (ok) {
        c.share_on = on == "Enabled";
        c.read_write = rw == "readWrite";
        c.share_folder = folder;
      }
    } else if (id == "HTTPSHARE_MODE_SET") {
      std::string mode = form.Param("mode_set");
      ok = mode == "usb_mode" || mode == "http_share_mode";
      if (ok) c.mode = mode == "usb_mode" ? 0 : 1;
    } else {
      return false;
    }
    answer = Result(ok ? "success" : "failure");
    // Reached after a refused change too, in which case the unchanged state is published again.
    copy = c;
  }
  Publish(copy);
  return true;
}

sim::Setup setup([] {
  Card copy;
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    Card& c = State();
    std::vector<Entry>& root = c.folders["/mmc2"];
    root.push_back({"Photos", "folder", 0, "2026-12-01 10:00"});
    root.push_back({"Music", "folder", 0, "2026-11-20 18:30"});
    root.push_back({"notes.txt", "document", 1832, "2026-12-20 09:15"});
    root.push_back({"noexist-list.txt", "document", 96, "2026-12-21 12:00"});
    std::vector<Entry>& photos = c.folders["/mmc2/Photos"];
    for (int i = 1; i <= 25; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "IMG_%04d.jpg", i);
      // The day is 1 + i % 9, from 1 to 9, so the single digit after "0" always forms a valid
      // date. The 25 files fill two pages and half of a third.
      photos.push_back({name, "document", 2000000LL + i * 1000,
                        "2026-12-0" + std::to_string(1 + i % 9) + " 08:00"});
    }
    // Indexing alone creates the empty list, without which entering Music would answer "noexist".
    c.folders["/mmc2/Music"];
    copy = c;
  }
  Publish(copy);
});

// ---- Steps ------------------------------------------------------------------------

void Change(const std::function<void(Card&)>& change) {
  // Refuse throws out of the callback: the lock is released by unwinding and Publish is skipped.
  // Callbacks must therefore refuse before they modify the card.
  Card copy;
  {
    std::lock_guard<std::mutex> lock(sim::StateMutex());
    change(State());
    copy = State();
  }
  Publish(copy);
}

sim::Step insert_step("sd.insert", "sd.insert", "Inserts the SD card.", {}, nullptr,
                      [](const sim::Words&) {
                        Change([](Card& c) {
                          if (c.present) sim::Refuse("the card is in already");
                          c.present = true;
                        });
                      });
sim::Step remove_step("sd.remove", "sd.remove", "Removes the SD card.", {}, nullptr,
                      [](const sim::Words&) {
                        Change([](Card& c) {
                          if (!c.present) sim::Refuse("there is no card to remove");
                          // Only the flag changes, so inserting the card again brings back the
                          // same files and settings.
                          c.present = false;
                        });
                      });
// A file appears in a folder of the card (a new folder when SIZE is "folder").
sim::Step file_step(
    "sd.file", "sd.file FOLDER NAME SIZE|folder",
    "A file of SIZE bytes (or a folder) appears in a folder of the card.",
    {sim::TextArg("FOLDER", 0, ""), sim::TextArg("NAME", kMaxName, "the name has at most 61 bytes"),
     sim::TextArg("SIZE", 0, "")},
    [](const sim::Words& a) -> std::string {
      // The slash in the prefix keeps out names such as "/mmc2x". Passing this test also means the
      // text is not empty, which back() below relies on.
      if (a[0] != "/mmc2" && a[0].rfind("/mmc2/", 0) != 0)
        return "the folder must be /mmc2 or below it";
      // The added slashes let one search catch a part at the end too: "/mmc2/.." becomes
      // "//mmc2/../". The "//" search uses the bare text, since the wrapped one always begins with
      // two slashes.
      if (("/" + a[0] + "/").find("/../") != std::string::npos ||
          ("/" + a[0] + "/").find("/./") != std::string::npos || a[0].back() == '/' ||
          a[0].find("//") != std::string::npos)
        return "the folder is a plain path (no \".\", \"..\" or empty parts)";
      if (a[1].empty() || a[1].find('/') != std::string::npos || a[1] == "." || a[1] == "..")
        return "the name is one path part";
      if (a[1].size() > kMaxName) return "the name has at most 61 bytes";
      if (a[1].find_first_of("\"\\") != std::string::npos)
        return "the name holds no double quote or backslash";
      if (a[2] != "folder" && !sim::IsInteger(a[2], 0, INT32_MAX))
        return "the size is a byte count from 0 to 2147483647, or \"folder\"";
      return "";
    },
    [](const sim::Words& a) {
      Change([&](Card& c) {
        if (!c.present) sim::Refuse("there is no card (sd.insert puts it in)");
        auto it = c.folders.find(a[0]);
        if (it == c.folders.end()) sim::Refuse("the card has no folder " + a[0]);
        for (const Entry& e : it->second)
          if (e.name == a[1]) sim::Refuse(a[0] + " has " + a[1] + " already");
        bool folder = a[2] == "folder";
        // stoll gets only text that passed the step's integer check, so it neither throws nor
        // exceeds 32 bits.
        c.folders[a[0]].push_back({a[1], folder ? "folder" : "document",
                                   folder ? 0 : std::stoll(a[2]), "2026-12-24 10:00"});
        if (folder) c.folders[a[0] + "/" + a[1]];
      });
    });

sim::WebArea area("SD card", Handle);

sim::StateReport report(60, [] {
  std::lock_guard<std::mutex> lock(sim::StateMutex());
  const Card& c = State();
  size_t files = 0;
  // Counts documents across all folders, whether the card is in or out; the freshly seeded card
  // gives 3 folders and 27 files.
  for (auto& [path, entries] : c.folders)
    for (const Entry& e : entries) files += e.attribute == "document";
  return std::vector<std::string>{
      std::string("sd.card ") + (c.present ? "in" : "out"),
      "sd.folders " + std::to_string(c.folders.size()),
      "sd.files " + std::to_string(files),
      std::string("sd.share ") + (c.share_on ? "on" : "off"),
  };
});

}  // namespace

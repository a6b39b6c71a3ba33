/* SPDX-License-Identifier: Apache-2.0 */
// kiv-idle: a terminal client that loads the library as the device's
// user-interface process does and draws the idle screen live.
//
// Each family of the library adds its keys and panels in its own file,
// through the registries below. Keys run on the drawing thread and must not
// block: they start a job (run off the drawing thread, one at a time, in
// order), ask for a text, or show a panel.
#ifndef KVD_DEMO_IDLE_H
#define KVD_DEMO_IDLE_H

#include <functional>
#include <string>
#include <vector>

namespace idle {

// A key of the client: its character, a short label for the help line, and
// what it does.
struct Key {
  Key(int ch, const char* label, std::function<void()> run);
};

// Runs `job` off the drawing thread; the status line shows `what` while it
// runs and then the text the job returns (an empty `what` or result leaves
// the status line as it is).
void RunJob(const std::string& what, std::function<std::string()> job);

// Called from a job: the text the job returns stays on the status line only
// while `holds` is true (the state it reports, such as a SIM lock), and is
// cleared once it is not. A result of a job that showed a panel stays only
// while that panel is shown. `holds` is called while drawing: it may read
// the library's state, not call the functions of this header.
void HoldWhile(std::function<bool()> holds);

// Queues `job` as a job without a status text at start and then every
// `seconds` (from a thread of its own; the job runs on the job thread).
void Every(int seconds, std::function<void()> job);

// Shows a panel of lines below the idle screen (replacing the one shown);
// an empty title closes it. With `refresh` it only updates the panel of
// that title when it is shown (or none is). May be called from any thread.
// A panel with pages gives `turn` (called on the drawing thread with -1 or
// +1 for the keys < and >, or PageUp and PageDown).
void ShowPanel(const std::string& title, const std::vector<std::string>& lines,
               bool refresh = false, std::function<void(int step)> turn = nullptr);
// The title of the panel shown ("" when none). May be called from any thread.
std::string PanelTitle();

// The details panel (key r): the readings of the KVD_ getters, set here,
// above the last events. Shown only while switched on.
void SetReadings(const std::vector<std::string>& lines);
void ShowDetails(bool on);
bool DetailsShown();

// The SMS picture values the client hands to the library's title bar
// (kiv_mmi_msg_sms): none unread, unread, storage full.
enum { kSmsNone = 0, kSmsUnread = 1, kSmsFull = 4 };

// The unread count the title bar shows with the SMS picture (-1: not read).
void SetUnreadSms(int count);

// Asks for a text on the drawing thread (secret: shown as stars); `done`
// gets it after Enter (nothing after Esc).
void Prompt(const std::string& label, bool secret, std::function<void(const std::string&)> done);

// Called on the library's server thread for every event, after the idle
// screen's own handling.
struct EventHook {
  explicit EventHook(std::function<void(int event, const std::string& value)> run);
};

// Runs on the drawing thread at start, after the registration job has been
// queued (so jobs it starts run once the library is registered).
struct Startup {
  explicit Startup(std::function<void()> run);
};

// The screen switched off (nothing but a note is drawn) or on again; the
// device's sleep and wake events switch it too.
void SetScreenOff(bool off);
bool ScreenOff();

// The value of the last event `event` ("" before the first one).
std::string LastEvent(int event);
// Sets what the screen shows for `event` until the first such event comes
// (a reading taken before the device reported it).
void SeedEvent(int event, const std::string& value);

// ---- Words (words.cc) ------------------------------------------------------------
// The one place that turns the device's numbers into the screen's words.

std::string SimStateWord(long long state);            // KVD_GetSimSate's states
std::string DialStateWord(long long state);           // KVD_GetDialStatus's states
std::string NetTypeWord(long long type, bool brief);  // "4G (LTE)", or "4G" for the title bar
std::string RoamingWord(long long roam);              // "home network", "roaming (national)"
std::string Bars(long long bars);                     // "1 bar", "4 bars"
std::string Bytes(long long bytes);                   // "512 bytes", "1.5 MB", "1,000 MB"
std::string BytesText(const std::string& digits);     // Bytes of a decimal text, else the text
// An event for the events list: its name, and its value in words where the
// value is a code ("PPP_STATE connected (1)", "SIGNAL_BAR 1 bar").
std::string EventText(int event, const std::string& value);

// The terminal's character set, from the locale: UTF-8 or not. Without
// UTF-8 every text is drawn in plain ASCII ("x" for the multiplication
// sign, "?" for any other character beyond ASCII).
void SetTerminalCharset();
std::string ForTerminal(const std::string& text);

}  // namespace idle

#endif  // KVD_DEMO_IDLE_H

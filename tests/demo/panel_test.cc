// SPDX-License-Identifier: Apache-2.0
// The browser panel's server, as a browser meets it: a real kiv-sim started
// with --panel=0 under this test's root, spoken to over 127.0.0.1 of this
// test's network namespace (kiv-sim's own private one is out of reach: the
// panel's socket is made before kiv-sim enters it).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <json-c/json.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives "", the same as an empty one. Start counts on this when it
// polls for a file the server has yet to write.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The standard output of a command and its exit status.
std::string Shell(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  // The count from fread sets how much is appended, so output longer than the buffer arrives in
  // pieces and zero bytes are kept.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int s = pclose(p);
  // A command ended by a signal gives -1. When popen fails the function has already returned and
  // *status is untouched, so a caller that reads it sets a failing value first.
  if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return out;
}

// Quotes and escapes text for use as a JSON value, so the newlines of a multi-line scenario travel
// as \n inside one string of the request body.
std::string JsonText(const std::string& text) {
  json_object* s = json_object_new_string_len(text.data(), static_cast<int>(text.size()));
  // The characters belong to the json object, so they are copied into out before the object is
  // released.
  std::string out = json_object_to_json_string_ext(s, JSON_C_TO_STRING_PLAIN);
  json_object_put(s);
  return out;
}

// A parsed answer, released with the test.
class Json {
 public:
  // Text that is not JSON leaves root_ null. At, Member and the destructor all accept that, so a
  // broken answer shows up as a failed comparison and not as a crash.
  explicit Json(const std::string& text) : root_(json_tokener_parse(text.c_str())) {}
  ~Json() { json_object_put(root_); }
  Json(const Json&) = delete;
  Json& operator=(const Json&) = delete;
  json_object* operator->() const { return root_; }
  json_object* get() const { return root_; }
  // The pointer is borrowed from root_ and must not be used after this Json is gone. A missing key
  // gives null.
  json_object* At(const char* key) const {
    json_object* v = nullptr;
    return root_ && json_object_object_get_ex(root_, key, &v) ? v : nullptr;
  }

 private:
  json_object* root_;
};

// Copies the member out as text, which lets callers pass a temporary Json. Strings come without
// their quotes; other values come as json-c prints them, so a boolean compares with "true" and an
// array has spaces inside its brackets.
std::string Member(json_object* o, const char* key) {
  json_object* v = nullptr;
  if (!o || !json_object_object_get_ex(o, key, &v)) return "(missing)";
  return json_object_get_type(v) == json_type_string ? json_object_get_string(v)
                                                     : json_object_to_json_string(v);
}

// The value of one reading of an api/state answer.
std::string ReadingOf(const std::string& state, const std::string& name) {
  Json j(state);
  json_object* groups = j.At("groups");
  for (size_t g = 0; groups && g < json_object_array_length(groups); ++g) {
    // Null again for each group: one without readings skips the inner loop and does not reuse the
    // list of the group before.
    json_object* readings = nullptr;
    json_object_object_get_ex(json_object_array_get_idx(groups, g), "readings", &readings);
    for (size_t r = 0; readings && r < json_object_array_length(readings); ++r) {
      json_object* reading = json_object_array_get_idx(readings, r);
      if (Member(reading, "name") == name) return Member(reading, "value");
    }
  }
  return "(no reading " + name + ")";
}

// The server-sent events of one api/stream, read on a thread of its own.
class Stream {
 public:
  Stream(int port, const std::string& path) : client_("127.0.0.1", port) {
    // Longer than the 5 s that Next waits, so a quiet stretch runs out in Next before the
    // connection itself is given up.
    client_.set_read_timeout(20, 0);
    // Started in the constructor's body and not in its initializer list: the mutex, the condition
    // variable and the text are declared after thread_ and must exist before the thread touches
    // them.
    thread_ = std::thread([this, path] {
      // Called for each piece as it arrives. A piece may end in the middle of an event, so it is
      // only appended here and Next does the splitting. Returning false makes the library abandon
      // the request.
      auto res = client_.Get(path.c_str(), [this](const char* data, size_t length) {
        std::lock_guard<std::mutex> lock(mu_);
        text_.append(data, length);
        cv_.notify_all();
        return !done_;
      });
      std::lock_guard<std::mutex> lock(mu_);
      status_ = res ? res->status : -1;
      // Set on every way out of the request, so a waiting Next returns when the stream closes
      // early and does not sit out its time.
      ended_ = true;
      cv_.notify_all();
    });
  }
  // The order matters: done_ makes the receiver refuse further data, stop() breaks a read that is
  // blocked on a silent server, and only then can join return. The thread uses the other members,
  // so it must be over before they are destroyed.
  ~Stream() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      done_ = true;
    }
    client_.stop();
    thread_.join();
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // Waits (at most 5 s) for an event of `type` whose data `fits`, after
  // the ones already taken; its data, or "" when none came.
  std::string Next(const std::string& type, const std::function<bool(const std::string&)>& fits) {
    std::unique_lock<std::mutex> lock(mu_);
    std::string found;
    cv_.wait_for(lock, std::chrono::seconds(5), [&] {
      for (;;) {
        size_t end = text_.find("\n\n", seen_);
        // No complete event is left. What follows seen_ may be half of one and stays for the next
        // wakeup; once the stream has ended, nothing more can come and the wait stops with "".
        if (end == std::string::npos) return ended_;
        std::string block = text_.substr(seen_, end - seen_);
        // Moved on before the event is judged, so a rejected one is not looked at again. For
        // "event: a\ndata: 1\n\n" the blank line is found at 16 and the next search starts at 18.
        seen_ = end + 2;
        std::string head = "event: " + type + "\ndata: ";
        // The head must match from the first character and includes the line break after the type,
        // so a type that merely begins with the wanted one does not match.
        if (block.rfind(head, 0) == 0 && fits(block.substr(head.size()))) {
          found = block.substr(head.size());
          return true;
        }
      }
    });
    return found;
  }
  int Status() {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait_for(lock, std::chrono::seconds(5), [&] { return ended_; });
    return status_;
  }

 private:
  httplib::Client client_;
  std::thread thread_;
  std::mutex mu_;
  std::condition_variable cv_;
  std::string text_;
  size_t seen_ = 0;
  bool done_ = false;
  bool ended_ = false;
  int status_ = 0;
};

// Runs one kiv-sim per test as a child process and keeps its address, taken apart, for the
// requests. The derived fixture overrides SetUp to give Start a program to run as well.
class PanelTest : public testing::Test {
 protected:
  void SetUp() override { Start({}); }

  // kiv-sim --panel=0, then `program` (none: the device alone).
  void Start(const std::vector<std::string>& program) {
    // KIV_ROOT must be set in the environment of the test. The device gets a folder of its own
    // below it, so the page's files and the captured output lie beside the device's root and not
    // in it.
    base_ = std::getenv("KIV_ROOT");
    root_ = base_ + "/device";
    www_ = base_ + "/www";
    mkdir(www_.c_str(), 0700);
    // The stream is a temporary that closes at the end of the statement, so the page is complete
    // on disk before the server starts.
    std::ofstream(www_ + "/index.html") << "<title>panel</title>\n";
    std::ofstream(www_ + "/.hidden.js") << "hidden\n";
    pid_ = fork();
    // The child changes only its own descriptors and environment. In the test process KIV_ROOT
    // remains base_, which is why the tests that run ctl set it to root_ in the command.
    if (pid_ == 0) {
      int err = open((base_ + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(err, 2);
      int out = open((base_ + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      setenv("KIV_ROOT", root_.c_str(), 1);
      setenv("HOME", base_.c_str(), 1);
      unsetenv("XDG_RUNTIME_DIR");
      setenv("KIV_PANEL_DIR", www_.c_str(), 1);
      std::vector<const char*> argv = {"kiv-sim", "--panel=0"};
      for (const std::string& word : program) argv.push_back(word.c_str());
      // execv finds the end of the arguments by this null. The words themselves stay owned by
      // `program`, which outlives the call.
      argv.push_back(nullptr);
      execv(KVD_SIM_PROGRAM, const_cast<char* const*>(argv.data()));
      // Reached only when execv fails. _exit leaves without flushing output buffers copied from
      // the parent or running its exit handlers.
      _exit(127);
    }
    ASSERT_GT(pid_, 0);
    std::string url;
    // The file appears once the panel has its port, which --panel=0 leaves to be chosen at run
    // time. Up to 1000 tries of 10 ms give the server about 10 s.
    for (int i = 0; i < 1000 && url.empty(); ++i) {
      url = ReadFile(root_ + "/sim/panel-url");
      if (url.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(url.empty()) << ReadFile(base_ + "/stderr");
    // Drops the newline that ends the file, so url_ can be compared with the printed address.
    url_ = url.substr(0, url.size() - 1);
    size_t colon = url_.rfind(':');
    port_ = std::stoi(url_.substr(colon + 1));
    prefix_ = url_.substr(url_.find('/', colon));
    token_ = prefix_.substr(1, prefix_.size() - 2);
  }

  // Also runs when SetUp failed. The check on pid_ matters then: kill with -1 would signal every
  // process this user may signal. Waiting afterwards reaps the child, so no device outlives its
  // test.
  void TearDown() override {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }

  // prefix_ ends with a slash, so paths are given without a leading one. Each call opens a
  // connection of its own, apart from the one a Stream holds. The result tests false when no
  // answer came and must be checked before it is dereferenced.
  httplib::Result Get(const std::string& path, httplib::Headers headers = {}) {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(10, 0);
    return c.Get((prefix_ + path).c_str(), headers);
  }
  httplib::Result Post(const std::string& path, const std::string& body,
                       httplib::Headers headers = {}) {
    httplib::Client c("127.0.0.1", port_);
    c.set_read_timeout(10, 0);
    return c.Post((prefix_ + path).c_str(), headers, body, "text/plain");
  }
  // The answer of a step posted.
  std::string Step(const std::string& line) {
    auto res = Post("api/step", line);
    return res ? res->body : "(no answer)";
  }
  std::string State() {
    auto res = Get("api/state");
    return res ? res->body : "";
  }

  std::string base_, root_, www_, url_, prefix_, token_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// Each case names its full path and headers, because the Get and Post of the fixture would add the
// right token. The first four and the longer token show that the first part of the path has to
// match exactly, up to its slash.
TEST_F(PanelTest, RefusesWhatLacksTheTokenTheHostOrTheOrigin) {
  std::string port = std::to_string(port_);
  std::string wrong = token_;
  // Changes one character in the middle to another hex digit, so the wrong token has the right
  // length and alphabet and differs only in value.
  wrong[10] = wrong[10] == 'a' ? 'b' : 'a';
  struct Case {
    const char* what;
    std::string method, path, body;
    httplib::Headers headers;
    int status;
  } cases[] = {
      {"the root", "GET", "/", "", {}, 403},
      {"no token", "GET", "/api/state", "", {}, 403},
      {"a wrong token", "GET", "/" + wrong + "/api/state", "", {}, 403},
      {"the token without its slash", "GET", "/" + token_, "", {}, 403},
      {"a longer token", "GET", "/" + token_ + "0/api/state", "", {}, 403},
      {"the stream without the token", "GET", "/api/stream", "", {}, 403},
      {"the stream with a wrong token", "GET", "/" + wrong + "/api/stream", "", {}, 403},
      {"a step without the token", "POST", "/api/step", "battery 5", {}, 403},
      {"another host", "GET", prefix_ + "api/state", "", {{"Host", "evil.example:" + port}}, 403},
      {"the right host on another port", "GET", prefix_, "", {{"Host", "127.0.0.1:1"}}, 403},
      {"a cross-origin step",
       "POST",
       prefix_ + "api/step",
       "battery 5",
       {{"Origin", "http://evil.example"}},
       403},
      {"an origin of another port",
       "POST",
       prefix_ + "api/record/start",
       "",
       {{"Origin", "http://127.0.0.1:1"}},
       403},
      {"a hidden file", "GET", prefix_ + ".hidden.js", "", {}, 404},
      {"a file outside the folder", "GET", prefix_ + "..%2f..%2fstderr", "", {}, 404},
      {"the page", "GET", prefix_, "", {}, 200},
      {"the page by localhost", "GET", prefix_, "", {{"Host", "localhost:" + port}}, 200},
      {"a step of the panel's own origin",
       "POST",
       prefix_ + "api/step",
       "battery 5",
       {{"Origin", "http://localhost:" + port}},
       200},
  };
  for (const Case& c : cases) {
    httplib::Client client("127.0.0.1", port_);
    auto res = c.method == "GET" ? client.Get(c.path.c_str(), c.headers)
                                 : client.Post(c.path.c_str(), c.headers, c.body, "text/plain");
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, c.status) << c.what;
    // A refusal must not give away what was missing: its body is short and does not contain the
    // token.
    if (c.status == 403) {
      EXPECT_LT(res->body.size(), 100u) << c.what;
      EXPECT_EQ(res->body.find(token_), std::string::npos) << c.what;
    }
    // Checked for refusals and missing files as well as for the page, so no answer under a secret
    // address is kept in the browser's cache.
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store") << c.what;
  }
  // The step refused by its origin did not run: the allowed one did.
  EXPECT_EQ(ReadingOf(State(), "battery.percent"), "5");
}

TEST_F(PanelTest, ListensOnLoopbackOnlyAndTellsItsAddressOnce) {
  // The listening socket, in this namespace's table: 127.0.0.1 only.
  char port_hex[8];
  // The kernel's table writes ports as four upper-case hex digits: 8080 is "1F90".
  std::snprintf(port_hex, sizeof port_hex, "%04X", port_);
  // Both tables are searched, so a listener on an IPv6 address of the same port would show as an
  // extra entry and fail the comparison.
  std::istringstream tcp(ReadFile("/proc/net/tcp") + ReadFile("/proc/net/tcp6"));
  std::vector<std::string> listening;
  for (std::string line; std::getline(tcp, line);) {
    std::istringstream words(line);
    std::string slot, local, remote, state;
    words >> slot >> local >> remote >> state;
    // 0A is the kernel's code for a listening socket. The heading line has "st" in that column and
    // drops out; the length check keeps substr within the word.
    if (state == "0A" && local.size() > 5 && local.substr(local.size() - 4) == port_hex)
      listening.push_back(local);
  }
  EXPECT_EQ(listening, std::vector<std::string>{std::string("0100007F:") + port_hex});

  EXPECT_EQ(token_.size(), 64u);
  EXPECT_EQ(token_.find_first_not_of("0123456789abcdef"), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat((root_ + "/sim/panel-url").c_str(), &st), 0);
  // The address contains the token, so only the owner may read the file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string err = ReadFile(base_ + "/stderr");
  std::string line = "kiv-sim: panel at " + url_ + "\n";
  EXPECT_NE(err.find(line), std::string::npos) << err;
  // The first and the last occurrence are at the same place. The expectation before it has shown
  // that there is one, so two failed searches cannot pass as equal.
  EXPECT_EQ(err.find(token_), err.rfind(token_)) << "the token is printed once";
  EXPECT_EQ(ReadFile(root_ + "/sim/kiv-sim.log").find(token_), std::string::npos);
}

TEST_F(PanelTest, AStepChangesTheModelAndIsPushed) {
  Stream stream(port_, prefix_ + "api/stream");
  // Taking the first state shows that the stream is connected, so the pushes caused by the steps
  // below cannot be missed.
  std::string first = stream.Next("state", [](const std::string&) { return true; });
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(ReadingOf(first, "battery.percent"), ReadingOf(State(), "battery.percent"));

  // Compared as a whole, which also fixes the order of the members and the absence of spaces.
  EXPECT_EQ(Step("battery 37"), "{\"ok\":true,\"answer\":\"ok\",\"lines\":[]}");
  EXPECT_EQ(ReadingOf(State(), "battery.percent"), "37");
  // States pushed before the step took effect are passed over by the condition. If none fits, Next
  // gives "" and ReadingOf its "no reading" text, which is not 37.
  EXPECT_EQ(ReadingOf(stream.Next("state",
                                  [](const std::string& s) {
                                    return ReadingOf(s, "battery.percent") == "37";
                                  }),
                      "battery.percent"),
            "37");
  // A step changed by `ctl` reaches the page too: one model.
  Shell("KIV_ROOT=" + root_ + " " KVD_SIM_PROGRAM " ctl battery 38");
  EXPECT_FALSE(
      stream
          .Next("state",
                [](const std::string& s) { return ReadingOf(s, "battery.percent") == "38"; })
          .empty());
  EXPECT_FALSE(
      stream
          .Next("sample",
                [](const std::string& s) { return s.find("\"battery\":38") != std::string::npos; })
          .empty());

  // The answers of a bad, a refused and a saying step, as ctl gives them.
  Json bad(Step("battery 101"));
  EXPECT_EQ(Member(bad.get(), "ok"), "false");
  EXPECT_EQ(Member(bad.get(), "answer").rfind("error: the battery charge must be 0 to 100", 0), 0u);
  Json refused(Step("battery.cool"));
  EXPECT_EQ(Member(refused.get(), "answer"), "refused: the battery is not over temperature");
  Json said(Step("state"));
  EXPECT_NE(Member(said.get(), "lines").find("battery.percent 38"), std::string::npos);
  // The temporary Json lives until the end of the full expression, long enough for Member to copy
  // the answer.
  EXPECT_EQ(Member(Json(Step("no.such")).get(), "answer").rfind("error: unknown step", 0), 0u);

  // Too long, not UTF-8, or more than one line.
  auto res = Post("api/step", "note " + std::string(8200, 'x'));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  res = Post("api/step", "note \xff\xfe");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  EXPECT_EQ(Member(Json(Step("battery 1\nbattery 2")).get(), "answer"),
            "error: one step line only");
  // Still the value set through ctl: neither line of the two-line body was run.
  EXPECT_EQ(ReadingOf(State(), "battery.percent"), "38");
}

TEST_F(PanelTest, TheStepsAreTheTableKivSimChecksWith) {
  auto res = Get("api/steps");
  ASSERT_TRUE(res);
  Json j(res->body);
  json_object* steps = j.At("steps");
  ASSERT_TRUE(steps);
  std::string usages;
  for (size_t i = 0; i < json_object_array_length(steps); ++i)
    usages += Member(json_object_array_get_idx(steps, i), "usage") + "\n";
  // Usage by usage and in the same order, so a step added, removed or reworded on one side only is
  // noticed.
  EXPECT_EQ(usages, Shell(KVD_SIM_PROGRAM " steps"));

  // Every argument the page is shown is checked as shown: a value at each
  // limit passes, one past it fails, and a word outside the list fails.
  for (size_t i = 0; i < json_object_array_length(steps); ++i) {
    json_object* step = json_object_array_get_idx(steps, i);
    std::string name = Member(step, "name");
    json_object* args = nullptr;
    json_object_object_get_ex(step, "args", &args);
    if (name == "battery") {
      EXPECT_EQ(Member(json_object_array_get_idx(args, 0), "kind"), "int");
      EXPECT_EQ(Member(json_object_array_get_idx(args, 0), "max"), "100");
    }
    if (name == "charger") {
      // The spaces are those of json-c's default printing, which Member uses for arrays, and not
      // part of the server's answer.
      EXPECT_EQ(Member(json_object_array_get_idx(args, 0), "words"),
                "[ \"ac\", \"usb\", \"none\" ]");
    }
    if (name == "wifi.join") {
      EXPECT_EQ(Member(json_object_array_get_idx(args, 0), "kind"), "mac");
      EXPECT_EQ(Member(json_object_array_get_idx(args, 2), "optional"), "true");
    }
    if (name == "node") {
      EXPECT_EQ(Member(json_object_array_get_idx(args, 0), "kind"), "path");
    }
  }
  // net.signal takes 0 to 5, so 5 passes while 6 and -1 fail. The last address has a g where a hex
  // digit belongs.
  struct Case {
    std::string line;
    bool passes;
  } cases[] = {
      {"net.signal 0", true},
      {"net.signal 5", true},
      {"net.signal 6", false},
      {"net.signal -1", false},
      {"wait 86400.5", false},
      {"dial.mode sideways", false},
      {"sms.arrive 123 " + std::string(1001, 'x'), false},
      {"wifi.leave 3c:22:fb:10:00:0g", false},
  };
  for (const Case& c : cases) {
    std::string answer = Member(Json(Step(c.line)).get(), "answer");
    // A step that passes its checks may still be refused by the device.
    bool checked = answer == "ok" || answer.rfind("refused: ", 0) == 0;
    EXPECT_EQ(checked, c.passes) << c.line << ": " << answer;
  }
}

TEST_F(PanelTest, AScenarioLoadsAndPlaysToItsEnd) {
  Stream stream(port_, prefix_ + "api/stream");
  auto res = Get("api/scenarios");
  ASSERT_TRUE(res);
  EXPECT_NE(res->body.find("\"sms\""), std::string::npos);
  EXPECT_EQ(Post("api/scenario/load", "{\"name\":\"sms\"}")->body.rfind("{\"ok\":true,", 0), 0u);

  // Two steps: the comment after the second adds no line, so the load answers 2.
  std::string text = "battery 40\n+0.05 battery 41 # the last\n";
  EXPECT_EQ(Post("api/scenario/load", "{\"text\":" + JsonText(text) + "}")->body,
            "{\"ok\":true,\"lines\":2}");
  EXPECT_EQ(Post("api/scenario/play", "")->body, "{\"ok\":true}");
  std::string ended = stream.Next("scenario", [](const std::string& s) {
    return s.find("\"state\":\"ended\"") != std::string::npos;
  });
  EXPECT_EQ(ended, "{\"state\":\"ended\",\"name\":\"own\",\"line\":2,\"lines\":2}");
  EXPECT_EQ(ReadingOf(State(), "battery.percent"), "41");
  // It has ended by itself, so there is nothing left to pause.
  EXPECT_EQ(Member(Json(Post("api/scenario/pause", "")->body).get(), "ok"), "false");

  // Stepped by hand once stopped: one line at a time.
  EXPECT_EQ(Post("api/scenario/stop", "")->body, "{\"ok\":true}");
  EXPECT_EQ(Post("api/scenario/step", "")->body, "{\"ok\":true}");
  // Back from 41 to 40: stopping returns to the start of the scenario, so the step by hand runs
  // its first line, and only that one.
  EXPECT_EQ(ReadingOf(State(), "battery.percent"), "40");
}

TEST_F(PanelTest, NothingReachesOutsideTheRoot) {
  struct Case {
    const char* body;
    const char* answer;  // the start of the refusal
  } loads[] = {
      {"{\"name\":\"../../etc/passwd\"}", "no shipped scenario"},
      {"{\"name\":\"/etc/hostname\"}", "no shipped scenario"},
      {"{\"path\":\"/etc/hostname\"}", "give either"},
      {"{\"text\":\"node /sys/../../x y\"}", "line 1: the node path must not contain"},
      {"{\"text\":\"battery 50\\nbattery 500\"}", "line 2: the battery charge"},
      {"not json", "the body is a JSON object"},
  };
  for (const Case& c : loads) {
    Json j(Post("api/scenario/load", c.body)->body);
    EXPECT_EQ(Member(j.get(), "ok"), "false") << c.body;
    EXPECT_EQ(Member(j.get(), "answer").rfind(c.answer, 0), 0u)
        << c.body << ": " << Member(j.get(), "answer");
  }
  EXPECT_EQ(
      Member(Json(Step("node ../outside y")).get(), "answer").rfind("error: the node path", 0), 0u);
  // This path starts at the root like an allowed one and climbs above it only when its parts are
  // followed: /a, back to /, then one more up.
  EXPECT_EQ(Member(Json(Step("node /a/../../outside y")).get(), "answer")
                .rfind("error: the node path", 0),
            0u);
  // An allowed node lands below the root.
  EXPECT_EQ(Member(Json(Step("node /tmp/panel-node here")).get(), "answer"), "ok");
  EXPECT_EQ(ReadFile(root_ + "/fs/tmp/panel-node"), "here");
  struct stat st;
  // The same path on the machine itself must not exist, so this needs a /tmp without that file
  // before the test.
  EXPECT_NE(stat("/tmp/panel-node", &st), 0);
}

TEST_F(PanelTest, TheRecordingReadsBackAsAScenario) {
  Stream stream(port_, prefix_ + "api/stream");
  EXPECT_EQ(Post("api/record/start", "")->body, "{\"ok\":true}");
  Step("battery 55");
  // The step holds a # inside quotes and an escaped quote. Written back carelessly, the first
  // would start a comment and the second would end the text early when the recording is read
  // again.
  Step("note \"two words # and a quote \\\"\"");
  Shell("KIV_ROOT=" + root_ + " " KVD_SIM_PROGRAM " ctl charger ac");
  Step("state");  // reads, changes nothing: not kept
  // The three are battery, note and charger, the last sent by ctl: steps are recorded whichever
  // way they come in.
  EXPECT_FALSE(
      stream
          .Next("record",
                [](const std::string& s) { return s == "{\"recording\":true,\"steps\":3}"; })
          .empty());
  EXPECT_EQ(Post("api/record/stop", "")->body, "{\"ok\":true}");
  Step("battery 60");  // after the stop: not kept

  auto res = Get("api/record");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->get_header_value("Content-Disposition"), "attachment; filename=\"recorded.scn\"");
  std::string file = base_ + "/recorded.scn";
  std::ofstream(file) << res->body;
  // Starts as a failure, so a command that could not be started does not pass for a good check.
  int status = -1;
  std::string checked = Shell(KVD_SIM_PROGRAM " --check --scenario " + file + " 2>&1", &status);
  EXPECT_EQ(status, 0) << checked << res->body;
  EXPECT_NE(checked.find(": 3 steps"), std::string::npos) << checked;
  // The space before and the newline after show that the step stands at the end of its line,
  // behind what the recording puts in front.
  EXPECT_NE(res->body.find(" battery 55\n"), std::string::npos) << res->body;
  EXPECT_NE(res->body.find(" charger ac\n"), std::string::npos) << res->body;

  // Played back, it gives the model it recorded.
  Step("charger none");
  EXPECT_EQ(Post("api/scenario/load", "{\"text\":" + JsonText(res->body) + "}")->body,
            "{\"ok\":true,\"lines\":3}");
  EXPECT_EQ(Post("api/scenario/play", "")->body, "{\"ok\":true}");
  EXPECT_FALSE(
      stream
          .Next("scenario",
                [](const std::string& s) { return s.find("\"ended\"") != std::string::npos; })
          .empty());
  EXPECT_EQ(ReadingOf(State(), "battery.percent"), "55");
  EXPECT_EQ(ReadingOf(State(), "battery.supply"), "ac");
}

// The events are the library's: raised in the user interface's process and
// read from the library's log, in words, with their time.
class PanelEventsTest : public PanelTest {
 protected:
  // Everything after "--" is the program kiv-sim runs beside the panel, here the one that
  // registers a callback and waits.
  void SetUp() override { Start({"--", KVD_PANEL_UI}); }
};

TEST_F(PanelEventsTest, TheLibrarysEventsAreShownInWords) {
  Stream stream(port_, prefix_ + "api/stream");
  // The library listens once its endpoint is bound: records sent before
  // are lost, as on the device.
  struct stat st;
  // Up to 500 tries of 10 ms, about 5 s. Running out is not a failure here; the wait for the USB
  // event below then finds nothing.
  for (int i = 0; i < 500 && stat((root_ + "/msg/KIV_PROC_LCD").c_str(), &st) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  double before =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_EQ(Member(Json(Step("charger ac")).get(), "answer"), "ok");
  std::string usb = stream.Next("event", [](const std::string& e) {
    return e.find("\"words\":\"USB: AC in\"") != std::string::npos;
  });
  ASSERT_FALSE(usb.empty());
  Json event(usb);
  double time = json_object_get_double(event.At("time"));
  // The event must carry the time it was raised, in seconds since the epoch. One second of slack
  // allows for rounding, and five above match the longest wait in Next.
  EXPECT_GT(time, before - 1);
  EXPECT_LT(time, before + 5);
  // Searched behind the USB event already taken, so this also checks that charging is reported
  // after the supply.
  EXPECT_FALSE(stream
                   .Next("event",
                         [](const std::string& e) {
                           return e.find("\"words\":\"Charging: yes\"") != std::string::npos;
                         })
                   .empty());
  auto res = Get("api/events");
  ASSERT_TRUE(res);
  // The history holds the event in exactly the text that was pushed, so a page opened later shows
  // the same.
  EXPECT_NE(res->body.find(usb), std::string::npos) << res->body;
}

}  // namespace

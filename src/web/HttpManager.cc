// SPDX-License-Identifier: Apache-2.0
// HTTP form client of the device's web server (libcurl easy interface).
#include "HttpManager.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "common/boundary.h"
#include "common/secrets.h"
#include "kvd_log.h"
#include "web/post_within.h"

namespace {

constexpr const char* kModule = kvd::log::kHttp;
// The library's own addresses: the base and its two form paths.
#define KVD_BASE_URL "http://127.0.0.1"
constexpr const char* kBaseUrl = KVD_BASE_URL;
constexpr const char* kSetUrl = KVD_BASE_URL "/goform/goform_set_cmd_process";
constexpr const char* kGetUrl = KVD_BASE_URL "/goform/goform_get_cmd_process";
#undef KVD_BASE_URL
constexpr int kDefaultTimeout = 10;
constexpr size_t kSendLineMax = 2048;       // prefix, text and terminator
constexpr size_t kReceiveLineMax = 327680;  // prefix, text and terminator
constexpr const char* kSendPrefix = "### HTTP Send::";
constexpr const char* kReceivePrefix = "### HTTP Recieve::";

std::mutex g_init_mu;
std::atomic<bool> g_initialised{false};

// Appends what libcurl hands over to the response record. An answer that
// would not fit the record (with its terminator) fails the transfer: what
// fits is kept, nothing is written beyond the record.
size_t AppendToResponse(char* data, size_t size, size_t count, void* user) {
  size_t n = size * count;
  auto* r = static_cast<HttpResponse*>(user);
  if (r == nullptr) return n;  // no record: the answer is discarded
  size_t room =
      HTTP_RESPONSE_TEXT_SIZE - 1 - std::min<size_t>(r->length, HTTP_RESPONSE_TEXT_SIZE - 1);
  size_t take = std::min(n, room);
  std::memcpy(r->text + r->length, data, take);
  r->length += static_cast<uint32_t>(take);
  r->text[r->length] = '\0';
  return take;
}

// One log line "<prefix><text>", the text masked and the whole line cut to
// `max` bytes with the terminator; the prefix and the masked text are
// handed to the log as they are, without joining them first.
class LogLine {
 public:
  LogLine(const char* prefix, const char* text, size_t max)
      : prefix_(prefix), masked_(kvd::MaskSecrets(text ? text : "")) {
    const size_t room = max - 1 - std::strlen(prefix);
    shown_ = static_cast<int>(std::min(masked_.size(), room));
    size_ = static_cast<int>(std::strlen(prefix)) + shown_;
  }
  // Logged as "%s%.*s" of the prefix, the shown length and the text.
  const char* Prefix() const { return prefix_; }
  int Shown() const { return shown_; }
  const char* Text() const { return masked_.c_str(); }
  // The line's length in bytes.
  int Size() const { return size_; }

 private:
  const char* prefix_;
  std::string masked_;
  int shown_;
  int size_;
};

// The longest limit libcurl takes (its limits are milliseconds in an int):
// 2,147,483 s, about 24.8 days; a longer one is taken as this.
constexpr long kLongestLimitSeconds = INT_MAX / 1000;

// A transfer's time limit: whole seconds, or milliseconds for the
// library's own posts under an overall deadline; 0 is no limit.
struct Limit {
  long value;
  bool in_ms;
};

bool SetLimit(CURL* curl, Limit limit) {
  if (limit.in_ms && limit.value % 1000 != 0)
    return curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limit.value) == CURLE_OK;
  long seconds = limit.in_ms ? limit.value / 1000 : limit.value;
  return curl_easy_setopt(curl, CURLOPT_TIMEOUT, std::min(seconds, kLongestLimitSeconds)) ==
         CURLE_OK;
}

// One post on the handle: every option a post needs is set again, so that
// nothing of an earlier post on the same handle stays in effect (a body,
// the method, a limit); an option libcurl refuses fails the post before
// anything is sent.
int PostLimited(void* handle, const char* url, const char* body, const char* proxy,
                HttpResponse* response, Limit limit) {
  if (url == nullptr || *url == '\0' || limit.value < 0) return 0;
  CURL* curl = static_cast<CURL*>(handle);
  if (curl == nullptr) return 0;  // the first option call would fail
  // An empty proxy text switches proxies off explicitly, so that no proxy
  // named by the process environment can carry the device's traffic.
  const char* use_proxy = (proxy != nullptr && *proxy != '\0') ? proxy : "";
  if (curl_easy_setopt(curl, CURLOPT_PROXY, use_proxy) != CURLE_OK) return 0;
  if (body != nullptr && *body != '\0') {
    if (curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body) != CURLE_OK) return 0;
  } else {
    // No body: a plain GET, also after a post on this handle (whose body
    // may be gone by now).
    if (curl_easy_setopt(curl, CURLOPT_POSTFIELDS, static_cast<const char*>(nullptr)) != CURLE_OK ||
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L) != CURLE_OK)
      return 0;
  }
  if (response != nullptr) response->length = 0;
  if (curl_easy_setopt(curl, CURLOPT_WRITEDATA, response) != CURLE_OK) return 0;
  if (!SetLimit(curl, limit)) return 0;
  if (curl_easy_setopt(curl, CURLOPT_URL, url) != CURLE_OK) return 0;
  if (curl_easy_setopt(curl, CURLOPT_REFERER, url) != CURLE_OK) return 0;
  if (curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) !=
      CURLE_OK)
    return 0;
  HttpLogSend(url);
  HttpLogSend(body != nullptr ? body : "");
  if (curl_easy_perform(curl) != CURLE_OK) return 0;
  if (response == nullptr) return 1;
  if (response->length == 0) return 0;
  HttpLogRecieve(response->text);
  return 1;
}

}  // namespace

extern "C" {

void global_init(void) {
  std::lock_guard<std::mutex> lock(g_init_mu);
  // A failed initialisation is tried again by the next post.
  if (!g_initialised.load() && curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK)
    g_initialised.store(true);
}

void global_cleanup(void) {
  std::lock_guard<std::mutex> lock(g_init_mu);
  if (g_initialised.load()) {
    curl_global_cleanup();
    g_initialised.store(false);
  }
}

void* easy_init(void) {
  CURL* curl = curl_easy_init();
  if (curl != nullptr &&
      (curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendToResponse) != CURLE_OK ||
       curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) != CURLE_OK)) {
    curl_easy_cleanup(curl);
    return nullptr;
  }
  return curl;
}

void easy_cleanup(void* handle) {
  if (handle != nullptr) curl_easy_cleanup(static_cast<CURL*>(handle));
}

int Post(void* handle, const char* url, const char* body, const char* proxy, HttpResponse* response,
         int timeout) {
  return PostLimited(handle, url, body, proxy, response, Limit{timeout, false});
}

int HttpPostEx(const char* url, const char* body, const char* proxy, HttpResponse* response,
               int timeout) {
  global_init();
  void* handle = easy_init();
  int ok = Post(handle, url, body, proxy, response, timeout);
  easy_cleanup(handle);
  return ok;
}

int HttpPost(const char* url, const char* body, const char* proxy, HttpResponse* response) {
  return HttpPostEx(url, body, proxy, response, kDefaultTimeout);
}

// The library's own posts: base address and an empty proxy, fixed.
static const char* OwnUrl(int kind) {
  return kind == HTTP_REQUEST_SET ? kSetUrl : kind == HTTP_REQUEST_GET ? kGetUrl : kBaseUrl;
}

int PostJson(const char* body, HttpResponse* response, int kind) {
  return HttpPost(OwnUrl(kind), body, "", response);
}

int PostJsonEx(const char* body, HttpResponse* response, int kind, int timeout) {
  return HttpPostEx(OwnUrl(kind), body, "", response, timeout);
}

}  // extern "C"

int kvd::PostJsonWithin(const char* body, HttpResponse* response, int kind, long timeout_ms) {
  global_init();
  void* handle = easy_init();
  int ok = PostLimited(handle, OwnUrl(kind), body, "", response,
                       Limit{timeout_ms > 0 ? timeout_ms : 1, true});
  easy_cleanup(handle);
  return ok;
}

extern "C" {

// A line that cannot be built (its allocation failed) is not written.
void HttpLogSend(const char* text) {
  kvd::Guard([&] {
    const LogLine line(kSendPrefix, text, kSendLineMax);
    KVD_LOG(kModule, "%s%.*s", line.Prefix(), line.Shown(), line.Text());
  });
}

void HttpLogRecieve(const char* text) {
  kvd::Guard([&] {
    const LogLine line(kReceivePrefix, text, kReceiveLineMax);
    KVD_LOG(kModule, "http recieve str len = %d\n", line.Size());
    KVD_LOG(kModule, "%s%.*s", line.Prefix(), line.Shown(), line.Text());
  });
}

void HttpLogFile(const char* text) {
  FILE* f = std::fopen("test.txt", "a+");
  if (f == nullptr) return;
  std::fprintf(f, "%s\n", text != nullptr ? text : "");
  std::fclose(f);
}

int IdleStart(void) { return 0; }
int IdleStop(void) { return 0; }
int IdlePause(void) { return 0; }
int IdleResume(void) { return 0; }

}  // extern "C"

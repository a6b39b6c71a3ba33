// SPDX-License-Identifier: Apache-2.0
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "harness/secrets_audit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <httplib.h>

namespace kvdtest {

// Plays the web server on a loopback port, recording requests and giving the answers a test has
// set. The HTTP handler copies a request, records it, picks an answer, waits out its delay and
// replies. An answer that closes silently replaces the HTTP library with a raw listener, which
// records what it reads and hangs up. Test and server threads share the answers, the request list
// and the stop flag under mu_.
std::string WebRequest::Param(const std::string& name) const {
  auto it = form.find(name);
  return it == form.end() ? "" : it->second;
}

// The values are positional and must follow the field order of WebAnswer.
WebAnswer Json(const std::string& body) { return WebAnswer{200, body, 0, false, true}; }

FakeWebServer::FakeWebServer(int port) : port_(port) { StartHttp(); }

FakeWebServer::~FakeWebServer() {
  {
    // The flag is set under the lock and signalled before StopHttp, so a delayed handler wakes at
    // once instead of holding up the join.
    std::lock_guard<std::mutex> lock(mu_);
    stopping_ = true;
  }
  cv_.notify_all();
  StopHttp();
  // Shutdown makes the blocked accept fail, which ends RawLoop. The descriptor is closed only
  // after the join, so the thread cannot use a reused number.
  if (raw_fd_ >= 0) shutdown(raw_fd_, SHUT_RDWR);
  if (raw_thread_.joinable()) raw_thread_.join();
  if (raw_fd_ >= 0) close(raw_fd_);
}

void FakeWebServer::StartHttp() {
  http_ = std::make_unique<httplib::Server>();
  auto handler = [this](const httplib::Request& r, httplib::Response& res) {
    WebRequest req;
    req.method = r.method;
    req.path = r.path;
    req.version = r.version;
    req.body = r.body;
    req.referer = r.get_header_value("Referer");
    req.content_type = r.get_header_value("Content-Type");
    // A repeated field name keeps the last value visited.
    for (auto& [k, v] : r.params) req.form[k] = v;
    // Recorded before the delay, so a test can see the request while its answer is still pending.
    Record(req);
    WebAnswer a = Pick(req);
    if (a.audited) NoteSecretMembers(a.body);
    Wait(a.delay_ms);
    res.status = a.status;
    res.set_content(a.body, "application/json");
  };
  http_->Post(R"(.*)", handler);
  http_->Get(R"(.*)", handler);
  http_->set_keep_alive_max_count(1);
  // Binding on the calling thread makes a taken port fail here, before a server thread exists.
  if (!http_->bind_to_port("127.0.0.1", port_)) {
    std::fprintf(stderr, "FakeWebServer: cannot bind 127.0.0.1:%d\n", port_);
    std::abort();
  }
  http_thread_ = std::thread([this] { http_->listen_after_bind(); });
  while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// May be called again after the switch to the raw listener, when http_ is already null. The join
// comes before the reset because the thread is still using the object.
void FakeWebServer::StopHttp() {
  if (!http_) return;
  http_->stop();
  if (http_thread_.joinable()) http_thread_.join();
  http_.reset();
}

void FakeWebServer::On(const std::string& command, WebAnswer answer) {
  bool silent = answer.close_silently;
  {
    std::lock_guard<std::mutex> lock(mu_);
    answers_[command] = answer;
  }
  // SetDefault takes mu_ itself, so calling it inside the block above would deadlock.
  if (silent) SetDefault(answer);
}

void FakeWebServer::OnAny(std::function<WebAnswer(const WebRequest&)> handler) {
  std::lock_guard<std::mutex> lock(mu_);
  any_ = std::move(handler);
}

void FakeWebServer::SetDefault(WebAnswer answer) {
  if (answer.close_silently && raw_fd_ < 0) {
    // A server that accepts and closes without a byte cannot be had from the
    // HTTP library: replace it with a plain listener on the same port.
    StopHttp();
    raw_fd_ = ListenOnLoopback(port_);
    if (raw_fd_ < 0) {
      std::perror("FakeWebServer raw listener");
      std::abort();
    }
    raw_thread_ = std::thread([this] { RawLoop(); });
  }
  std::lock_guard<std::mutex> lock(mu_);
  default_ = answer;
}

void FakeWebServer::RawLoop() {
  for (;;) {
    int c = accept(raw_fd_, nullptr, nullptr);
    if (c < 0) return;
    // Read what the client sends (headers and body) for a moment, then close.
    std::string got;
    char buf[4096];
    for (;;) {
      // Reading ends after 200 ms without data or when the client closes; no content length is
      // consulted.
      pollfd p{c, POLLIN, 0};
      if (poll(&p, 1, 200) != 1) break;
      ssize_t n = read(c, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    WebRequest req;
    size_t sp = got.find(' ');
    req.method = got.substr(0, sp);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so 6 - 3 - 1 = 2 characters give "/a".
    if (sp != std::string::npos) req.path = got.substr(sp + 1, got.find(' ', sp + 1) - sp - 1);
    size_t hdr_end = got.find("\r\n\r\n");
    if (hdr_end != std::string::npos) req.body = got.substr(hdr_end + 4);
    Record(req);
    close(c);
  }
}

WebAnswer FakeWebServer::Pick(const WebRequest& req) {
  std::function<WebAnswer(const WebRequest&)> any;
  {
    std::lock_guard<std::mutex> lock(mu_);
    // A match on cmd wins over one on goformId; the general handler and then the default serve
    // only requests that match neither.
    for (const char* key : {"cmd", "goformId"}) {
      auto p = req.form.find(key);
      if (p == req.form.end()) continue;
      auto it = answers_.find(p->second);
      if (it != answers_.end()) return it->second;
    }
    if (!any_) return default_;
    any = any_;
  }
  // Runs on a copy outside the lock, so the handler may call this object's locking methods.
  return any(req);
}

void FakeWebServer::Record(const WebRequest& req) {
  // The secrets audit learns every secret value that was posted.
  NoteSecretParams(req.body);
  std::lock_guard<std::mutex> lock(mu_);
  requests_.push_back(req);
}

void FakeWebServer::Wait(int ms) {
  if (ms <= 0) return;
  std::unique_lock<std::mutex> lock(mu_);
  // The wait releases mu_, so other requests can be recorded meanwhile, and it returns at once if
  // stopping_ is already set.
  cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

std::vector<WebRequest> FakeWebServer::Requests() const {
  std::lock_guard<std::mutex> lock(mu_);
  return requests_;
}

size_t FakeWebServer::RequestCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  return requests_.size();
}

WebRequest FakeWebServer::LastRequest() const {
  std::lock_guard<std::mutex> lock(mu_);
  // With nothing recorded, an empty request is returned, since back() on an empty vector is
  // undefined.
  return requests_.empty() ? WebRequest{} : requests_.back();
}

void FakeWebServer::ClearRequests() {
  std::lock_guard<std::mutex> lock(mu_);
  requests_.clear();
}

}  // namespace kvdtest

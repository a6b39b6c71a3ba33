/* SPDX-License-Identifier: Apache-2.0 */
// A fake device web server: real HTTP on 127.0.0.1:80 (inside the test's own
// network namespace) with scripted answers and a record of every request.
#ifndef KVD_TESTS_FAKE_WEB_SERVER_H
#define KVD_TESTS_FAKE_WEB_SERVER_H

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace kvdtest {

struct WebRequest {
  std::string method;
  std::string path;
  std::string version;  // "HTTP/1.1"
  std::string body;     // raw form body as sent
  std::string referer;
  std::string content_type;
  std::map<std::string, std::string> form;  // decoded form parameters
  // A decoded form parameter, or "" when absent.
  std::string Param(const std::string& name) const;
};

struct WebAnswer {
  int status = 200;
  std::string body;
  int delay_ms = 0;             // wait this long before answering
  bool close_silently = false;  // accept, read the request, close without a byte
  // The secrets audit notes the answer's secret members (it parses the
  // answer); a benchmark that counts the process's heap turns it off for an
  // answer that holds no secret.
  bool audited = true;
};

// Shorthands for the usual answers.
WebAnswer Json(const std::string& body);
inline WebAnswer Success() { return Json(R"({"result":"success"})"); }
inline WebAnswer Failure() { return Json(R"({"result":"failure"})"); }

class FakeWebServer {
 public:
  explicit FakeWebServer(int port = 80);
  ~FakeWebServer();
  FakeWebServer(const FakeWebServer&) = delete;
  FakeWebServer& operator=(const FakeWebServer&) = delete;

  // Scripted answer for a command: a get request's "cmd" value (the whole
  // list, as sent) or a set request's "goformId" value. An answer that
  // closes silently turns the whole server into a silent one.
  void On(const std::string& command, WebAnswer answer);
  // Handler consulted when no command answer matches.
  void OnAny(std::function<WebAnswer(const WebRequest&)> handler);
  // Answer when nothing else matches (initially a 404 with an empty body).
  void SetDefault(WebAnswer answer);

  std::vector<WebRequest> Requests() const;
  size_t RequestCount() const;
  WebRequest LastRequest() const;  // empty when there was none
  void ClearRequests();

  int port() const { return port_; }

 private:
  WebAnswer Pick(const WebRequest& req);
  void Record(const WebRequest& req);
  void Wait(int ms);
  void StartHttp();
  void StopHttp();
  void RawLoop();

  int port_;
  std::unique_ptr<httplib::Server> http_;
  std::thread http_thread_;
  std::thread raw_thread_;
  int raw_fd_ = -1;
  mutable std::mutex mu_;
  std::condition_variable cv_;
  bool stopping_ = false;
  std::map<std::string, WebAnswer> answers_;
  std::function<WebAnswer(const WebRequest&)> any_;
  WebAnswer default_{404, "", 0, false};
  std::vector<WebRequest> requests_;
};

}  // namespace kvdtest

#endif  // KVD_TESTS_FAKE_WEB_SERVER_H

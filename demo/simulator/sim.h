// The simulated device: a web server on 127.0.0.1:80 and the device's
// services (message daemon, power manager, ...) inside a private network
// namespace, with a seeded configuration store under KIV_ROOT.
//
// Each area of the device lives in its own file and registers itself at
// load time through the small registries below.
#ifndef KVD_DEMO_SIM_H
#define KVD_DEMO_SIM_H

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace sim {

// One request to the web server, form decoded.
struct Form {
  std::string path;
  std::string body;
  std::map<std::string, std::string> params;
  std::string Param(const std::string& name) const;
};

// The device's live state: every lock of it goes through this one mutex.
std::mutex& StateMutex();

// Members answered by read requests ("cmd=a,b,c"): a read answers every
// requested name with its member value (the empty text when unknown).
void SetMember(const std::string& name, const std::string& value);
std::string GetMember(const std::string& name);

// A handler for requests: returns true when it answered (answer holds the
// JSON text), false to let the next handler (and finally the member table
// for reads, a refusal for writes) answer.
using WebHandler = std::function<bool(const Form& form, std::string& answer)>;
struct WebArea {
  WebArea(const char* name, WebHandler handler);
};

// Runs once at start, before any service: seed store items, node files...
struct Setup {
  explicit Setup(std::function<void()> run);
};

// A device service running on its own thread for the whole demo (the
// message daemon, for example).
struct Service {
  Service(const char* name, std::function<void()> run);
};

// The scripted stream of status messages, run by the message daemon after
// the start-up handshake, steps in ascending order.
struct ScriptStep {
  ScriptStep(int order, std::function<void()> run);
};
void RunScript();

// Store helper for setups and handlers.
void SetItem(const std::string& name, const std::string& value);

// Sends one status record to the library's message server.
int SendStatus(const void* record, int length);

}  // namespace sim

#endif  // KVD_DEMO_SIM_H

/* SPDX-License-Identifier: Apache-2.0 */
// The browser panel of the simulated device (kiv-sim --panel): an HTTP
// server on 127.0.0.1 of the host's network namespace that shows the one
// model (the "state" step's readings), the events the library raised (read
// from the library's own log), charts of a few readings over time, and runs
// steps, a scenario player and a recorder. docs/panel-protocol.md is its
// protocol. Nothing of it runs unless kiv-sim is given --panel.
#ifndef KVD_DEMO_PANEL_H
#define KVD_DEMO_PANEL_H

#include <string>

namespace sim {

struct PanelOptions {
  int port = 8080;        // 0: a free port
  std::string www;        // the page's folder
  std::string scenarios;  // the shipped scenarios' folder
};

// Makes the run's token and binds the listening socket to 127.0.0.1:PORT of
// the current network namespace, before kiv-sim enters its private one (the
// socket stays in the namespace it was made in). No thread is started here:
// a process entering a user namespace must have only one. "" or what went
// wrong.
std::string PanelBind(const PanelOptions& options);
// Once the device is up: writes $KIV_ROOT/sim/panel-url (owner-only), prints
// the address line on standard error and starts serving. "" or what went
// wrong.
std::string PanelStart();
// Ends the streams, the player and the server; removes panel-url.
void PanelStop();

// The address printed and written: http://127.0.0.1:PORT/TOKEN/.
std::string PanelUrl();

}  // namespace sim

#endif  // KVD_DEMO_PANEL_H

// SPDX-License-Identifier: Apache-2.0
// Members every read can see.
#include "sim.h"

namespace {

sim::Setup setup([] {
  sim::SetMember("web_version", "WEB_DEMO_1.0");
  sim::SetMember("device_name", "Demo Hotspot");
});

}  // namespace

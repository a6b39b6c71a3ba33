// SPDX-License-Identifier: Apache-2.0
// A user interface reduced to its registration, for the panel's tests: loads
// the library, registers a callback and waits for its end, so that the
// library raises the device's events in this process as kiv-idle's would.
#include <unistd.h>

#include "Device_UI_SDK.h"

namespace {
void Drop(int, const char*) {}
}  // namespace

int main() {
  KVD_RegCallback(Drop);
  for (;;) pause();
}

/* SPDX-License-Identifier: Apache-2.0 */
// The example user-interface program: it uses the library as the device's
// touch-screen process would, one section per family, and prints what it
// reads.
#ifndef KVD_DEMO_EXAMPLE_H
#define KVD_DEMO_EXAMPLE_H

#include <string>

namespace example {

// Registers a section at load time; sections run in ascending order.
struct Section {
  Section(int order, const char* title, void (*run)());
};

// Prints the library log lines written since the last call (or the last
// SkipLogLines), only those containing `filter` when it is not empty.
void PrintNewLogLines(const char* file = "kiv_mmi.log", const char* filter = "");
// Passes over the log lines written so far.
void SkipLogLines(const char* file = "kiv_mmi.log");

// "0 (success)", "1001 (refused)", ...: a binding result code with its name.
std::string CodeName(int code);

}  // namespace example

#endif  // KVD_DEMO_EXAMPLE_H

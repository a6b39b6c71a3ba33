/* SPDX-License-Identifier: Apache-2.0 */
// A private network namespace for a test or benchmark program, so that
// 127.0.0.1:80 belongs to its own fake web server.
#ifndef KVD_TESTS_HARNESS_NETNS_H
#define KVD_TESTS_HARNESS_NETNS_H

#include <string>

namespace kvdtest {

// Enters a new network namespace (through a user namespace when not root) and
// brings its loopback up. Returns an empty text on success, else what failed.
std::string EnterNetworkNamespace();

}  // namespace kvdtest

#endif  // KVD_TESTS_HARNESS_NETNS_H

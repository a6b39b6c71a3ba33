/* SPDX-License-Identifier: Apache-2.0 */
// The library's exported names, read from the tree, for tests that keep a
// list of functions: they check their list against these, so a function
// added to the library cannot be left out unnoticed.
#ifndef KVD_TESTS_PUBLIC_NAMES_H
#define KVD_TESTS_PUBLIC_NAMES_H

#include <set>
#include <string>

namespace kvdtest {

// The names the shared library exports (cmake/Device_UI_SDK.exports, which
// the abi test holds equal to the built library's dynamic symbols).
std::set<std::string> ExportedNames();

// The functions that include/<header> declares in the family whose
// "/** @defgroup <id> <section>" line opens it, with the family's parts
// (the whole header for an empty section).
std::set<std::string> DeclaredFunctions(const std::string& header, const std::string& section = "");

}  // namespace kvdtest

#endif  // KVD_TESTS_PUBLIC_NAMES_H

/* SPDX-License-Identifier: Apache-2.0 */
// The rows of the injection loop that are known to fail, each with its
// finding. A listed row must still fail (the test says so once it passes, so
// that the entry is removed); every other row must pass. The list is empty:
// every finding of the loop is mended (docs/reliability.md keeps the record),
// and only the dependency faults below remain named.
#ifndef KVD_TESTS_RELIABILITY_INJECT_KNOWN_FAILURES_H
#define KVD_TESTS_RELIABILITY_INJECT_KNOWN_FAILURES_H

#include <array>
#include <cstring>
#include <string>

namespace kvdtest {

// Holds two tables of expected faults for a test loop that makes allocations fail, and a lookup
// over the first of them. KnownFailure pairs a row name with a description of how that row fails,
// and FindKnownFailure turns a row name into its entry or into nullptr, which is how an expected
// failure is told from a new one. KnownDependencyFault is matched on where a fault arose instead
// of on a row name, so one entry can serve many rows. Both tables are constant data made of string
// literals, so entries have static lifetime, nothing here owns or frees memory, and lookups need
// no set-up or locking.
struct KnownFailure {
  // The lookup key, compared whole and with case by FindKnownFailure. It has to be spelled exactly
  // as the loop spells the row, so KVD_GetSimSate must stay as it is here unless the row's own
  // name changes with it; otherwise the lookup gives nullptr and the row counts as one that must
  // pass. It must not be null, since comparing a std::string with a null pointer is undefined.
  // Names should also be unique: a second entry with the same name would never be returned.
  const char* row;
  const char* finding;
};

// Rows are added here as {"row", "finding"}: the kinds met and the
// innermost place in src/ of the first failed allocation of each kind
// (KVD_INJECT_TRACE_ALL=1 lists every place).
inline constexpr std::array<KnownFailure, 0> kKnownFailures{};

// Faults inside a dependency that the library's use cannot avoid: a crash
// whose innermost frame (outside the C library) lies in the object, or a
// leak or a wrong result after the failed allocation was met under the
// function. They are reported and do not fail a row.
struct KnownDependencyFault {
  // Covers crashes only, as a leak or a wrong result leaves no crashing frame to look at. Frames
  // of the C library have to be passed over first: in the json-c entry the fault strikes inside a
  // string function that was handed NULL, so the very innermost frame belongs to the C library,
  // and the next one out is the frame that lies in libjson-c.so. Without that step the crash would
  // be put down to the C library and would not match this entry.
  const char* object;    // the crash's innermost frame lies here
  // Serves the faults that end without a crash, where the call stack of the failed allocation is
  // the evidence. Being under the function means that it appears somewhere in that stack, not that
  // it made the allocation itself: json_tokener_parse() hands the work to json_tokener_parse_ex(),
  // so an allocation failing in the latter is still met under the former. Naming an outer function
  // widens what the entry excuses, so a function of the library's own put here would also hide
  // faults that belong in kKnownFailures.
  const char* function;  // or the failed allocation was met under it
  const char* finding;
};

inline constexpr KnownDependencyFault kKnownDependencyFaults[] = {
    {"libjson-c.so", "json_tokener_parse_ex",
     "json-c 0.16 (Debian 12, libjson-c5 0.16-2): json_tokener_parse_ex() uses the result of "
     "a failed allocation (a segmentation fault, inside a string function it passes NULL "
     "to) and drops a member whose json_object_object_add() failed (the value leaks, and "
     "the parse succeeds without the member; the library counts the tree against its text "
     "and refuses it, so only the leak remains) instead of giving NULL; every parse of 0.16 "
     "goes through it, json_tokener_parse() too; shown alone by "
     "tests/reliability/inject/json_tokener_oom_repro.c"},
};

// Walks the table in order and returns the first entry whose name equals the row. The result
// points into kKnownFailures and not at the argument, so it stays valid after a temporary string
// passed in has gone, and the caller must not free it. A non-null result means that the row is
// expected to fail, with the finding at hand for the message; nullptr means that it is expected to
// pass. The function is inline because it is defined in a header that several sources may include.
inline const KnownFailure* FindKnownFailure(const std::string& row) {
  // The reference matters: the address of k is returned, and a loop variable taken by value would
  // leave the caller with a pointer to a dead copy. The comparison takes the whole string, not a
  // prefix, which keeps similar names apart: KVD_GetSSIDKey has 14 characters, so it does not stop
  // at the earlier entry KVD_GetSSID with its 11, and goes on to its own. The loop takes its
  // bounds from the array, so adding or removing an entry needs no count to be updated.
  for (const KnownFailure& k : kKnownFailures)
    if (row == k.row) return &k;
  // Reached when no entry matches, which is an ordinary answer and not an error, so a caller has
  // to test the pointer before reading the finding. KVD_UnblockPin ends here, for example, and so
  // does KVD_ChangePinMode even though KVD_ChangePin is listed. An empty row name also ends here,
  // because no entry has an empty name. Removing an entry from the table sends its row down this
  // path, and from then on that row has to pass.
  return nullptr;
}

}  // namespace kvdtest

#endif  // KVD_TESTS_RELIABILITY_INJECT_KNOWN_FAILURES_H

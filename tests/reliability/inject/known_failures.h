// The rows of the injection loop that fail today, each with its finding.
// A listed row must still fail (the test says so once it passes, so that the
// entry is removed); every other row must pass.
#ifndef KVD_TESTS_RELIABILITY_INJECT_KNOWN_FAILURES_H
#define KVD_TESTS_RELIABILITY_INJECT_KNOWN_FAILURES_H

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
  // Text for the reader, which nothing in this header parses, so a source place that has since
  // moved does not change what the lookup returns. Semicolons part the kinds of failure and commas
  // part the places within one kind: the entry for KVD_GetSimSate has two places under the TLS
  // destructor abort, then one under the escaped exception. A place may come without a function
  // name, as in the entry for PostJson. The text is built from adjacent literals that the compiler
  // joins with nothing between them, so a piece that ends in mid-sentence needs its trailing
  // space.
  const char* finding;
};

// Each finding names the kinds met and the innermost place in src/ of the
// first failed allocation of each kind (KVD_INJECT_TRACE_ALL=1 lists every
// place). The mends empty this list.
inline constexpr KnownFailure kKnownFailures[] = {
    {"KVD_GetSimSate",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetPinEnableSate",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379; wrong result: kvd::MemberText src/web/json_answer.cc:48"},
    {"KVD_GetPukLeftTimes",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379; wrong result: kvd::MemberText src/web/json_answer.cc:48"},
    {"KVD_GetPinLeftTimes",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379; wrong result: kvd::MemberText src/web/json_answer.cc:48"},
    {"KVD_VerifyPin",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_ChangePin",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetNetworkStatus",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetLanguage",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetWanProvider",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetNetworkType",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetIccid",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_Connect",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetSignalStrength",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_SetLanguage",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_ScanNetwork",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetScanNetworkStatus",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetScanNetworkList",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetNetworkPreference",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_SetNetworkPreference",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_SetNetworkRegistrationMode",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetDialStatus",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetSDCardStates",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetTcardSharedEnable",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetSharedDocumentList",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379; wrong result: kvd::MemberText src/web/json_answer.cc:48"},
    {"KVD_SetWifiCoverage",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetWifiState",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetWifiCoverage",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetConnectedWifiStation",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetWifiSleepDuration",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetSSID",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetSSIDKey",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetCurrentWifiConnectNum",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetMainSSIDMaxConnectDevice",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetSMSList",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379; wrong result: kvd::MemberText src/web/json_answer.cc:48"},
    {"KVD_GetUreadSMSNum",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetUreadSMSList",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379; wrong result: kvd::MemberText src/web/json_answer.cc:48"},
    {"KVD_GetConnectedWifiStationList",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379; wrong result: kvd::MemberText src/web/json_answer.cc:48"},
    {"KVD_GetSMSCapacityInfo",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_SetWPSEnble",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetImei",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetSWversion",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetWebUILoginKey",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_RestoreFactorySettings",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetDeviceName",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetLcdBrightness",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_DeleteSMS",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_SetLcdBrightness",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_ModifySMSStatus",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetChargeStatus",
     "escaped exception: kiv_kio_open src/platform/host/kernel_io.cc:110; TLS destructor abort: "
     "kiv_syslog_append src/platform/host/syslog.cc:378"},
    {"KVD_GetChargeType",
     "escaped exception: kiv_kio_open src/platform/host/kernel_io.cc:110; TLS destructor abort: "
     "kiv_syslog_append src/platform/host/syslog.cc:378"},
    {"KVD_StartFota",
     "escaped exception: kivhost::subdir[abi:cxx11] src/platform/host/common.cc:35"},
    {"KVD_GetUsbPlugState",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetLockPinValue",
     "TLS destructor abort: kiv_nvconfig_read src/platform/host/nvconfig.cc:269; escaped "
     "exception: src/platform/host/nvconfig.cc:80"},
    {"KVD_GetDatausageUsedUnits",
     "TLS destructor abort: kiv_nvconfig_read src/platform/host/nvconfig.cc:269; escaped "
     "exception: src/platform/host/nvconfig.cc:80"},
    {"KVD_GetBatteryInf",
     "TLS destructor abort: kiv_nvconfig_read src/platform/host/nvconfig.cc:269; escaped "
     "exception: src/platform/host/nvconfig.cc:80"},
    {"KVD_GetDatausageAlertPercent",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_Log",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"ja_dev_rr_get_sim_state",
     "escaped exception: src/web/HttpManager.cc:50; TLS destructor abort: kiv_syslog_append "
     "src/platform/host/syslog.cc:378; wrong result: kvd::MemberText src/web/json_answer.cc:48"},
    {"KVD_read_nv_item",
     "TLS destructor abort: kiv_nvconfig_read src/platform/host/nvconfig.cc:269; escaped "
     "exception: src/platform/host/nvconfig.cc:80"},
    {"KVD_SetDatausageAlertPercent",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"KVD_GetMonthlyUsedBytes",
     "TLS destructor abort: kiv_syslog_append src/platform/host/syslog.cc:378, kiv_syslog_append "
     "src/platform/host/syslog.cc:48; escaped exception: kiv_syslog_append "
     "src/platform/host/syslog.cc:379"},
    {"ja_dev_rr_get_pin_puk_info",
     "escaped exception: src/web/HttpManager.cc:50; TLS destructor abort: kiv_syslog_append "
     "src/platform/host/syslog.cc:378; wrong result: kvd::MemberText src/web/json_answer.cc:48"},
    {"PostJson",
     "escaped exception: src/web/HttpManager.cc:50; TLS destructor abort: kiv_syslog_append "
     "src/platform/host/syslog.cc:378"},
    {"ja_rr_get_language",
     "escaped exception: src/web/HttpManager.cc:50; TLS destructor abort: kiv_syslog_append "
     "src/platform/host/syslog.cc:378; wrong result: kvd::MemberText src/web/json_answer.cc:48"},
};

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
  // Says how the fault shows itself and where it can be seen alone. The program named in the
  // json-c entry exits with 1 if some failing allocation killed a child process and with 0 if none
  // did, which helps to judge whether another json-c still needs the entry. It counts deaths by
  // signal and nothing else: a leaked value or a dropped member leaves its child exiting normally,
  // so an exit code of 0 speaks for the crash and not for the rest of the entry.
  const char* finding;
};

// Kept apart from kKnownFailures because the two have opposite effects: a row listed there is
// required to fail, while a fault matched here leaves the row free to pass. The json-c entry needs
// both of its keys, the object for the segmentation fault and the function for the leak and the
// short list. The short list is the least visible case: if adding the second of two members fails,
// the parse still gives a non-null object, now with one member, so a caller's check for NULL does
// not notice it. FindKnownFailure does not search this table.
inline constexpr KnownDependencyFault kKnownDependencyFaults[] = {
    {"libjson-c.so", "json_tokener_parse",
     "json-c 0.16 (Debian 12, libjson-c5 0.16-2): json_tokener_parse_ex() uses the result of "
     "a failed allocation (a segmentation fault, inside a string function it passes NULL "
     "to) and drops a member whose json_object_object_add() failed (the value leaks, and "
     "the parse succeeds without the member: a list shorter than answered) instead of giving "
     "NULL; every parse of 0.16 goes through it; shown alone by "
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

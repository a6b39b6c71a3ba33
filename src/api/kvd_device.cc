// SPDX-License-Identifier: Apache-2.0
// Device information: identity and reachability texts of the store (phone
// number, provider name, web address and login key, ICCID, IMEI, serial
// number, versions, MEID) and the alive value. The web-interface login key
// is handed to the caller whole but logged only as "*" characters.
#include "Device_UI_SDK.h"
#include "common/store_rows.h"

namespace {

using kvd::Cut;
using kvd::rows::Getter;
using kvd::rows::kShownBuf;
using kvd::rows::Set;

// Each row binds an exported function to a store key and to its own log wording; members left out
// take the defaults of Getter. The .secret member has to stay on the login key's row, because its
// .shown line includes the text and would otherwise put the key in the log. The failure member is
// set for the provider name alone.
constexpr Getter kTexts[] = {
    {.function = "KVD_GetPhoneNum", .item = "msisdn", .cut = Cut::kLessOne, .shown = kShownBuf},
    {.function = "KVD_GetSpnName",
     .item = "spn_name_data",
     .failure = "{fn}: failure\n",
     .shown = kShownBuf},
    {.function = "KVD_GetWebUrl", .item = "LocalDomain", .shown = kShownBuf},
    {.function = "KVD_GetWebUILoginKey",
     .item = "admin_Password",
     .secret = true,
     .shown = kShownBuf},
    {.function = "KVD_GetIccid",
     .item = "sim_iccid",
     .cut = Cut::kLessOne,
     .shown = "{fn}: iccid={text}\n"},
    {.function = "KVD_GetImei",
     .item = "imei",
     .cut = Cut::kLessOne,
     .shown = "{fn}: imei={text}\n"},
    {.function = "KVD_GetModemSerialNumber",
     .item = "modem_msn",
     .cut = Cut::kLessOne,
     .shown = "{fn}: msn={text}\n"},
    {.function = "KVD_GetHardwareVersion",
     .item = "hardware_version",
     .cut = Cut::kLessOne,
     .shown = "{fn}: version={text}\n"},
    {.function = "KVD_GetDeviceName",
     .item = "model_name",
     .cut = Cut::kLessOne,
     .shown = "{fn}: device_model={text}\n"},
    {.function = "KVD_GetSWversion",
     .item = "wa_inner_version",
     .enter = "{fn}...\n",
     .shown = kShownBuf},
    {.function = "KVD_GetMeid", .item = "meid", .enter = "{fn}...\n", .shown = kShownBuf},
};

// A missing item gives 0 here, so a caller cannot tell it from a stored "0" by the value.
constexpr Getter kNumbers[] = {
    {.function = "KVD_GetDeviceAliveState",
     .item = "wan_ef_gd1_value",
     .on_missing = Set(0),
     .shown = kShownBuf},
};

// Equal to the 1 that the KVD_ functions use for failure, so callers that test for a non-zero
// result need no special case.
constexpr int kUnsupported = 1;

}  // namespace

extern "C" {

// The function name on each line has to match a .function text of the table named beside it, since
// that row supplies the item to read.
KVD_TEXT_GETTER(kTexts, KVD_GetPhoneNum)
KVD_TEXT_GETTER(kTexts, KVD_GetSpnName)
KVD_TEXT_GETTER(kTexts, KVD_GetWebUrl)
KVD_TEXT_GETTER(kTexts, KVD_GetWebUILoginKey)
KVD_TEXT_GETTER(kTexts, KVD_GetIccid)
KVD_TEXT_GETTER(kTexts, KVD_GetImei)
KVD_TEXT_GETTER(kTexts, KVD_GetModemSerialNumber)
KVD_TEXT_GETTER(kTexts, KVD_GetHardwareVersion)
KVD_TEXT_GETTER(kTexts, KVD_GetDeviceName)
KVD_TEXT_GETTER(kTexts, KVD_GetSWversion)
KVD_TEXT_GETTER(kTexts, KVD_GetMeid)

KVD_NUMBER_GETTER(kNumbers, KVD_GetDeviceAliveState)

int KVD_GetMVXVersionType(int*) { return kUnsupported; }
// Like its neighbours, returns at once without looking at its arguments, so an output variable or
// buffer keeps what the caller had in it and a null pointer makes no difference.
int KVD_GetHasNewSoftWareVersion(int*) { return kUnsupported; }
int KVD_GetMainPhoneNum(char*, int) { return kUnsupported; }
int KVD_GetSubPhoneNum(char*, int) { return kUnsupported; }
int KVD_GetMdn(char*, int) { return kUnsupported; }
int KVD_GetPriVersion(char*, int) { return kUnsupported; }
int KVD_GetPrlVersion(char*, int) { return kUnsupported; }

}  // extern "C"

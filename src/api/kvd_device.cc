// Device information: identity and reachability texts of the store (phone
// number, provider name, web address and login key, ICCID, IMEI, serial
// number, versions, MEID) and the alive value. The web-interface login key
// is handed to the caller whole but logged only as "*" characters.
#include "Device_UI_SDK.h"
#include "api/kvd_store_rows.h"

namespace {

using kvd::rows::Enter;
using kvd::rows::NumberGetter;
using kvd::rows::Set;
using kvd::rows::Size;
using kvd::rows::TextGetter;

constexpr Enter kAfter = Enter::kAfterCheck;

constexpr TextGetter kTexts[] = {
    {"KVD_GetPhoneNum", "msisdn", Size::kLessOne, "KVD_GetPhoneNum enter\n", kAfter,
     "KVD_GetPhoneNum: pBuf="},
    {"KVD_GetSpnName", "spn_name_data", Size::kWhole, "KVD_GetSpnName enter\n", kAfter,
     "KVD_GetSpnName: pBuf=", "KVD_GetSpnName: failure\n"},
    {"KVD_GetWebUrl", "LocalDomain", Size::kWhole, "KVD_GetWebUrl enter\n", kAfter,
     "KVD_GetWebUrl: pBuf="},
    {"KVD_GetWebUILoginKey", "admin_Password", Size::kWhole, "KVD_GetWebUILoginKey enter\n", kAfter,
     "KVD_GetWebUILoginKey: pBuf=", nullptr, true},
    {"KVD_GetIccid", "sim_iccid", Size::kLessOne, "KVD_GetIccid enter\n", kAfter,
     "KVD_GetIccid: iccid="},
    {"KVD_GetImei", "imei", Size::kLessOne, "KVD_GetImei enter\n", kAfter, "KVD_GetImei: imei="},
    {"KVD_GetModemSerialNumber", "modem_msn", Size::kLessOne, "KVD_GetModemSerialNumber enter\n",
     kAfter, "KVD_GetModemSerialNumber: msn="},
    {"KVD_GetHardwareVersion", "hardware_version", Size::kLessOne, "KVD_GetHardwareVersion enter\n",
     kAfter, "KVD_GetHardwareVersion: version="},
    {"KVD_GetDeviceName", "model_name", Size::kLessOne, "KVD_GetDeviceName enter\n", kAfter,
     "KVD_GetDeviceName: device_model="},
    {"KVD_GetSWversion", "wa_inner_version", Size::kWhole, "KVD_GetSWversion...\n", kAfter,
     "KVD_GetSWversion: pBuf="},
    {"KVD_GetMeid", "meid", Size::kWhole, "KVD_GetMeid...\n", kAfter, "KVD_GetMeid: pBuf="},
};

constexpr NumberGetter kNumbers[] = {
    {"KVD_GetDeviceAliveState", "wan_ef_gd1_value", 128, "KVD_GetDeviceAliveState enter\n", kAfter,
     "KVD_GetDeviceAliveState: pBuf=", Set(0)},
};

constexpr int kUnsupported = 1;

}  // namespace

extern "C" {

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
int KVD_GetHasNewSoftWareVersion(int*) { return kUnsupported; }
int KVD_GetMainPhoneNum(char*, int) { return kUnsupported; }
int KVD_GetSubPhoneNum(char*, int) { return kUnsupported; }
int KVD_GetMdn(char*, int) { return kUnsupported; }
int KVD_GetPriVersion(char*, int) { return kUnsupported; }
int KVD_GetPrlVersion(char*, int) { return kUnsupported; }

}  // extern "C"

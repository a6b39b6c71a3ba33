// SPDX-License-Identifier: Apache-2.0
// Firmware update and device management: the update steps and prompt
// answers of the device-management library, the update status pair kept by
// the event service, the postponement item, the factory reset through the
// modem relay and the clock refresh. The operator-activation, prompt, query
// and limit functions are not supported and always give 1.
#include "Device_UI_SDK.h"
#include "common/api.h"
#include "common/store_rows.h"
#include "common/words.h"
#include "kiv_platform.h"
#include "kvd_log.h"
#include "mmi_message.h"

namespace {

using kvd::rows::kShownBuf;

// Turns the result codes of several lower layers into one API convention, 0 for success and
// non-zero for failure. The update steps go through RunUpdateStep and the prompt answers through
// the kPromptAnswers table, and the two read the library's return in different ways. The
// postponement status is described as a row of kWords and generated by a macro, while the reset
// and the clock refresh call their helpers directly. No state is kept here between calls, and no
// order of the update steps is enforced.
constexpr const char* kModule = kvd::log::kSdk;

// An update step: the library accepted it when the call gives 1.
int RunUpdateStep(int (*step)(void)) { return step() == 1 ? 0 : 1; }

// Prompt answers of KVD_SendInteractiveCmd: the library refused when the
// call gives 0.
struct PromptAnswer {
  // The command is matched by equality, so a new answer needs just a row in kPromptAnswers, with a
  // command that no earlier row has: the loop returns at the first match.
  int command;
  int (*call)(void);
};
// Unlike the update steps, an answer fails only on 0. A library return of 2 would be a success
// here but a failure in RunUpdateStep, so these two calls can't be moved to that helper without
// changing their results.
constexpr PromptAnswer kPromptAnswers[] = {
    {KVD_FOTA_CMD_CONFIRM, DM_ConfirmUiMode},
    {KVD_FOTA_CMD_CANCEL, DM_CancelUiMode},
};

// The item is stored as text. "1" becomes KVD_POSTPONE_DELAYED and "0" KVD_POSTPONE_NOT_DELAYED,
// with KVD_POSTPONE_UNKNOWN as the table's value for other words.
constexpr kvd::WordRow kPostponeWords[] = {{"1", KVD_POSTPONE_DELAYED},
                                           {"0", KVD_POSTPONE_NOT_DELAYED}};
constexpr kvd::rows::Getter kWords[] = {
    {.function = "KVD_GetPostponeInstallStatus",
     .item = "dm_delay_update",
     .enter = "{fn}...\n",
     .convert = kvd::rows::Convert::kWord,
     .shown = kShownBuf,
     .words = {kPostponeWords, KVD_POSTPONE_UNKNOWN}},
};

// The modem relay's request for a factory reset, and the reset's failure.
constexpr int kRestoreRequest = 3;
// The reset reports its failure with this value, not with the 1 used by the other functions here,
// so callers should test for non-zero.
constexpr int kRestoreFailed = 1001;

constexpr int kUnsupported = 1;

}  // namespace

extern "C" {

// The step is passed as a function pointer and called inside RunUpdateStep. A return of 1 becomes
// 0; anything else, such as 0 or -1, becomes 1.
int KVD_StartFota(void) { return RunUpdateStep(DM_StartUiUpate); }
int KVD_ContinueUpdateFota(void) { return RunUpdateStep(DM_ContinueUpdate); }
int KVD_InstallFota(void) { return RunUpdateStep(DM_ConfirmInstall); }
int KVD_RemindLaterFota(void) { return RunUpdateStep(DM_PostponeInstall); }

int KVD_SendInteractiveCmd(int command) {
  for (const PromptAnswer& answer : kPromptAnswers) {
    if (answer.command != command) continue;
    // The call is made once and its result kept, because both the log line and the return value
    // need it.
    int result = answer.call();
    KVD_LOG(kModule, "KVD_SendInteractiveCmd icmd:%d result:%d.", command, result);
    return result == 0 ? 1 : 0;
  }
  // A command without a row ends here. It is logged with result 0, the same value a refusal by the
  // library has, and gives 1 without calling the library.
  KVD_LOG(kModule, "KVD_SendInteractiveCmd icmd:%d result:%d.", command, 0);
  return 1;
}

int KVD_GetInfoFota(int* first, int* second) {
  // Both pointers are handed on as they came, and the function gives 0 whatever the event service
  // holds.
  kiv_mmi_get_fotainfo(first, second);
  return 0;
}

KVD_NUMBER_GETTER(kWords, KVD_GetPostponeInstallStatus)

int KVD_RestoreFactorySettings(void) {
  kvd::LogEnter("KVD_RestoreFactorySettings", kModule, " \n");
  int result = kiv_mc_relay_mdm_restore_modem_msg(kRestoreRequest);
  if (result != 0) {
    KVD_LOG(kModule, "KVD_RestoreFactorySettings failed, return value =%d\n", result);
    return kRestoreFailed;
  }
  KVD_LOG(kModule, "KVD_RestoreFactorySettings return code is OK \n");
  return 0;
}

int KVD_ResetNTPToRefreshSysTime(void) {
  kvd::LogEnter("KVD_ResetNTPToRefreshSysTime", kModule);
  restart_ntp();
  return 0;
}

int KVD_SendCIDCCmd(void) { return kUnsupported; }
int KVD_SendCIPRLCmd(void) { return kUnsupported; }
int KVD_SendCIFUMOCmd(void) { return kUnsupported; }
int KVD_SendHFACIDCCmd(void) { return kUnsupported; }
int KVD_SendHFACIPRLCmd(void) { return kUnsupported; }
int KVD_SendContinueTimeOut(void) { return kUnsupported; }
int KVD_SendOKInHfaNoFirmware(void) { return kUnsupported; }
int KVD_SendCancelHfaCiFumo(void) { return kUnsupported; }
int KVD_SendOkInNetworkErr(void) { return kUnsupported; }
int KVD_SendRetryTimeOut(void) { return kUnsupported; }
int KVD_CancelHfaRetry(void) { return kUnsupported; }
int KVD_PressOkInHfaRetryFail(void) { return kUnsupported; }
int KVD_ConfirmInstallFirmware(void) { return kUnsupported; }
int KVD_CancelInstallFirmware(void) { return kUnsupported; }
int KVD_PostponeInstallFirmware(void) { return kUnsupported; }
// The parameters of these functions are unnamed because the bodies don't touch them: the caller's
// variable or buffer keeps its old content, and the 1 is the sole sign that there is no answer.
int KVD_GetHFADownloadPercent(int*) { return kUnsupported; }
int KVD_GetHFACurrentRetryTimes(int*) { return kUnsupported; }
int KVD_GetHFARetryWaitTime(int*) { return kUnsupported; }
int KVD_GetHFADownloadDescription(char*, int) { return kUnsupported; }
int KVD_GetNetworkErrCode(int*) { return kUnsupported; }
int KVD_GetDmState(int*) { return kUnsupported; }
int KVD_QueryDmConnect(int*) { return kUnsupported; }
int KVD_GetFotaSwich(int*) { return kUnsupported; }
int KVD_GetFotaLastCheckTime(char*, int) { return kUnsupported; }
int KVD_GetFotaPKGTotalSize(char*, int) { return kUnsupported; }
int KVD_GetFotaPKGDownloadSize(char*, int) { return kUnsupported; }
int KVD_GetLimitNotice(int*) { return kUnsupported; }
int KVD_SendLimitCmd(int) { return kUnsupported; }
int KVD_SetLimitProductId(int) { return kUnsupported; }
int KVD_GetLimitProductIdNum(int*) { return kUnsupported; }
int KVD_GetLimitProductInfobyId(int, char*, int) { return kUnsupported; }
int KVD_GetLimitOrderedProductInfo(char*, int) { return kUnsupported; }
int KVD_GetLimitSyncResult(int*) { return kUnsupported; }
int KVD_GetLimitResultCode(int*) { return kUnsupported; }
int KVD_GetLimitTrafficStatus(int*) { return kUnsupported; }
int KVD_GetLimitErrorMsg(char*, int) { return kUnsupported; }
int KVD_GetLimitSynStatus(int*) { return kUnsupported; }
int KVD_SetNetworkSelect(int) { return kUnsupported; }
int KVD_GetNetworkSelect(int*) { return kUnsupported; }

}  // extern "C"

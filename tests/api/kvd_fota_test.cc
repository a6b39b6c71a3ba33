// SPDX-License-Identifier: Apache-2.0
// Firmware update and device management against the host platform's
// device-management, modem relay and time stand-ins (scripted results,
// calls.log), the store and the event service's update status pair.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Device_UI_SDK.h"
#include "api/store_util.h"
#include "harness/harness.h"
#include "mmi_message.h"

namespace {

using kvdtest::LogHas;
using kvdtest::LogMessages;
using kvdtest::PlatformCalls;
using Calls = std::vector<std::string>;

TEST(FotaApi, UpdateStepsSucceedOnlyWhenTheLibraryGivesOne) {
  struct Step {
    int (*run)(void);
    const char* call;
  } steps[] = {{KVD_StartFota, "DM_StartUiUpate"},
               {KVD_ContinueUpdateFota, "DM_ContinueUpdate"},
               {KVD_InstallFota, "DM_ConfirmInstall"},
               {KVD_RemindLaterFota, "DM_PostponeInstall"}};
  struct Outcome {
    int call_result;
    int result;
  } outcomes[] = {{1, 0}, {0, 1}, {2, 1}, {-1, 1}};
  for (const auto& step : steps) {
    for (const auto& o : outcomes) {
      apitest::Script(step.call, o.call_result);
      kvdtest::WriteFile(kvdtest::Root() + "/platform/calls.log", "");
      EXPECT_EQ(step.run(), o.result) << step.call << " gave " << o.call_result;
      EXPECT_EQ(PlatformCalls(), Calls{step.call});
    }
  }
  EXPECT_TRUE(LogMessages().empty());
}

TEST(FotaApi, PromptAnswers) {
  struct Case {
    int command;
    int call_result;  // scripted for both calls
    int result;
    Calls calls;
    std::string line;
  } cases[] = {
      {2, -1, 0, {"DM_ConfirmUiMode"}, "KVD_SendInteractiveCmd icmd:2 result:-1."},
      {2, 0, 1, {"DM_ConfirmUiMode"}, "KVD_SendInteractiveCmd icmd:2 result:0."},
      {3, 1, 0, {"DM_CancelUiMode"}, "KVD_SendInteractiveCmd icmd:3 result:1."},
      {3, 0, 1, {"DM_CancelUiMode"}, "KVD_SendInteractiveCmd icmd:3 result:0."},
      {1, 1, 1, {}, "KVD_SendInteractiveCmd icmd:1 result:0."},
      {4, 1, 1, {}, "KVD_SendInteractiveCmd icmd:4 result:0."},
  };
  for (const auto& c : cases) {
    apitest::Script("DM_ConfirmUiMode", c.call_result);
    apitest::Script("DM_CancelUiMode", c.call_result);
    kvdtest::WriteFile(kvdtest::Root() + "/platform/calls.log", "");
    EXPECT_EQ(KVD_SendInteractiveCmd(c.command), c.result) << c.line;
    EXPECT_EQ(PlatformCalls(), c.calls) << c.line;
    EXPECT_EQ(LogMessages().back(), c.line);
  }
}

TEST(FotaApi, UpdateStatusPairComesFromTheLastUpdateMessage) {
  int first = -7, second = -7;
  EXPECT_EQ(KVD_GetInfoFota(&first, &second), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);

  lcd_lib_msg msg;
  std::memset(&msg, 0, sizeof msg);
  msg.type = KIV_LCD_LIB_MSG_FOTA_TOUCHUI;
  msg.module.fota_touchui = {1, 12, -34};
  kiv_lcd_parse_msg(&msg);
  auto lines = LogMessages().size();
  EXPECT_EQ(KVD_GetInfoFota(&first, &second), 0);
  EXPECT_EQ(first, 12);
  EXPECT_EQ(second, -34);
  EXPECT_EQ(KVD_GetInfoFota(nullptr, &second), 0);
  EXPECT_EQ(LogMessages().size(), lines) << "nothing is logged";
}

TEST(FotaApi, PostponementStatus) {
  struct Case {
    const char* stored;  // null: missing
    int result;
    int status;
  } cases[] = {{"1", 0, 0}, {"0", 0, 1}, {"10", 0, 2}, {"", 0, 2}, {" 1", 0, 2}, {nullptr, 1, -7}};
  for (const auto& c : cases) {
    apitest::ClearStore();
    if (c.stored) kvdtest::SetItem("dm_delay_update", c.stored);
    int status = -7;
    EXPECT_EQ(KVD_GetPostponeInstallStatus(&status), c.result);
    EXPECT_EQ(status, c.status) << (c.stored ? c.stored : "<missing>");
  }
  EXPECT_TRUE(LogHas("KVD_GetPostponeInstallStatus..."));
  EXPECT_TRUE(LogHas("KVD_GetPostponeInstallStatus: pBuf=10"));
  EXPECT_EQ(KVD_GetPostponeInstallStatus(nullptr), 1);
}

TEST(FotaApi, FactoryResetAndClockRefresh) {
  EXPECT_EQ(KVD_RestoreFactorySettings(), 0);
  EXPECT_TRUE(LogHas("KVD_RestoreFactorySettings return code is OK "));
  apitest::Script("kiv_mc_relay_mdm_restore_modem_msg", -1);
  EXPECT_EQ(KVD_RestoreFactorySettings(), 1001);
  EXPECT_TRUE(LogHas("KVD_RestoreFactorySettings failed, return value =-1"));

  apitest::Script("restart_ntp", -1);
  EXPECT_EQ(KVD_ResetNTPToRefreshSysTime(), 0);
  EXPECT_EQ(PlatformCalls(), (Calls{"kiv_mc_relay_mdm_restore_modem_msg 3",
                                    "kiv_mc_relay_mdm_restore_modem_msg 3", "restart_ntp"}));
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{
                               "KVD_RestoreFactorySettings enter ",
                               "KVD_RestoreFactorySettings return code is OK ",
                               "KVD_RestoreFactorySettings enter ",
                               "KVD_RestoreFactorySettings failed, return value =-1",
                               "KVD_ResetNTPToRefreshSysTime enter",
                           }));
}

TEST(FotaApi, UnsupportedFunctionsFailAndTouchNothing) {
  int (*plain[])(void) = {KVD_SendCIDCCmd,
                          KVD_SendCIPRLCmd,
                          KVD_SendCIFUMOCmd,
                          KVD_SendHFACIDCCmd,
                          KVD_SendHFACIPRLCmd,
                          KVD_SendContinueTimeOut,
                          KVD_SendOKInHfaNoFirmware,
                          KVD_SendCancelHfaCiFumo,
                          KVD_SendOkInNetworkErr,
                          KVD_SendRetryTimeOut,
                          KVD_CancelHfaRetry,
                          KVD_PressOkInHfaRetryFail,
                          KVD_ConfirmInstallFirmware,
                          KVD_CancelInstallFirmware,
                          KVD_PostponeInstallFirmware};
  int (*numbers[])(int*) = {KVD_GetHFADownloadPercent,
                            KVD_GetHFACurrentRetryTimes,
                            KVD_GetHFARetryWaitTime,
                            KVD_GetNetworkErrCode,
                            KVD_GetDmState,
                            KVD_QueryDmConnect,
                            KVD_GetFotaSwich,
                            KVD_GetLimitNotice,
                            KVD_GetLimitProductIdNum,
                            KVD_GetLimitSyncResult,
                            KVD_GetLimitResultCode,
                            KVD_GetLimitTrafficStatus,
                            KVD_GetLimitSynStatus,
                            KVD_GetNetworkSelect};
  int (*texts[])(char*, int) = {KVD_GetHFADownloadDescription,  KVD_GetFotaLastCheckTime,
                                KVD_GetFotaPKGTotalSize,        KVD_GetFotaPKGDownloadSize,
                                KVD_GetLimitOrderedProductInfo, KVD_GetLimitErrorMsg};
  int (*commands[])(int) = {KVD_SendLimitCmd, KVD_SetLimitProductId, KVD_SetNetworkSelect};
  int number = -7;
  char buf[8] = "keep";
  for (auto f : plain) EXPECT_EQ(f(), 1);
  for (auto f : numbers) EXPECT_EQ(f(&number), 1);
  for (auto f : texts) EXPECT_EQ(f(buf, sizeof buf), 1);
  for (auto f : commands) EXPECT_EQ(f(2), 1);
  EXPECT_EQ(KVD_GetLimitProductInfobyId(1, buf, sizeof buf), 1);
  EXPECT_EQ(number, -7);
  EXPECT_STREQ(buf, "keep");
  EXPECT_TRUE(PlatformCalls().empty());
  EXPECT_TRUE(LogMessages().empty());
}

}  // namespace

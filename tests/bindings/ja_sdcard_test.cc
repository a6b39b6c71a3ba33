// SPDX-License-Identifier: Apache-2.0
// SD card and HTTP share bindings against the fake web server.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bindings/body_cases.h"
#include "harness/fake_web_server.h"
#include "harness/harness.h"
#include "ja_json.h"
#include "ja_sdcard.h"

namespace {

using kvdtest::FakeWebServer;
using kvdtest::Json;

using kvdtest::kGetPath;
using kvdtest::kSetPath;

// A page as "name|attribute|size|time" lines; the chain is released.
std::vector<std::string> Take(file_list_node* list) {
  // Copies the fields of each node into strings before the chain is freed, so the result never
  // points into released nodes. A null list gives an empty vector: the loop does not run, and
  // file_list_free accepts null.
  std::vector<std::string> out;
  for (file_list_node* n = list; n != nullptr; n = n->next)
    out.push_back(std::string(n->fileName) + "|" + n->attribute + "|" + std::to_string(n->size) +
                  "|" + n->lastUpdateTime);
  file_list_free(list);
  return out;
}

// Both arguments are pasted into the JSON as raw text. A size must bring its own quotes to become
// a string, as the default does, while 4294967296 without them becomes a number. A quote inside a
// name must arrive already escaped.
std::string Entry(const std::string& name, const std::string& size = "\"10\"") {
  return R"({"fileName":")" + name + R"(","attribute":"document","size":)" + size +
         R"(,"lastUpdateTime":"20240101"})";
}

TEST(JaSdcard, EveryExchangeSendsItsBodyToItsEndpoint) {
  FakeWebServer server;
  // A listing expects an object under result, while the commands expect the word success there, so
  // one fixed answer cannot serve both. The second answer also carries the five members that the
  // card information read asks for.
  server.OnAny([](const kvdtest::WebRequest& r) {
    if (r.Param("goformId") == "HTTPSHARE_ENTERFOLD")
      return Json(R"({"result":{"totalRecord":"0","fileInfo":[]}})");
    return Json(
        R"({"result":"success","sdcard_mode_option":"1","sd_card_state":"1",)"
        R"("HTTP_SHARE_STATUS":"Enabled","HTTP_SHARE_WR_AUTH":"readOnly","HTTP_SHARE_FILE":"x"})");
  });
  // The lambdas below capture these by reference, so they have to stay alive until ExpectBodies
  // has run the rows.
  int total = 0, check = 0;
  file_list_node* list = nullptr;
  sd_card_info info{};
  // The delete row shows why values are percent-encoded: a raw & in its file name would start a
  // second name_SD_CARD field, so it travels as %26 and the = as %3D. The listing goes to kSetPath
  // although it reads, because it is a goformId command; the cmd read goes to kGetPath.
  kvdtest::ExpectBodies(
      server,
      {
          {"listing",
           [&] { return ja_rr_get_shared_document_list("/mmc2/My Files", 3, &total, &list); },
           "goformId=HTTPSHARE_ENTERFOLD&path_SD_CARD=%2Fmmc2%2FMy%20Files&indexPage=3", kSetPath},
          {"delete", [] { return ja_rr_delete_document("/mmc2", "a&name_SD_CARD=b.txt"); },
           "goformId=HTTPSHARE_DEL&path_SD_CARD=%2Fmmc2&name_SD_CARD=a%26name_SD_CARD%3Db.txt",
           kSetPath},
          {"share on, read-write", [] { return ja_rr_set_http_share_status(1, 1, "/mmc2"); },
           "goformId=HTTPSHARE_AUTH_SET&HTTP_SHARE_STATUS=Enabled&HTTP_SHARE_WR_AUTH=readWrite"
           "&HTTP_SHARE_FILE=%2Fmmc2",
           kSetPath},
          {"share off, read-only", [] { return ja_rr_set_http_share_status(0, 0, ""); },
           "goformId=HTTPSHARE_AUTH_SET&HTTP_SHARE_STATUS=Disabled&HTTP_SHARE_WR_AUTH=readOnly"
           "&HTTP_SHARE_FILE=",
           kSetPath},
          {"path check", [&] { return ja_rr_set_http_share_check_file("/mmc2/a b", &check); },
           "goformId=GOFORM_HTTPSHARE_CHECK_FILE&path_SD_CARD=%2Fmmc2%2Fa%20b", kSetPath},
          {"usb mode", [] { return ja_rr_set_SD_mode(0); },
           "goformId=HTTPSHARE_MODE_SET&mode_set=usb_mode", kSetPath},
          {"share mode", [] { return ja_rr_set_SD_mode(1); },
           "goformId=HTTPSHARE_MODE_SET&mode_set=http_share_mode", kSetPath},
          {"card information", [&] { return ja_rr_get_SD_info(&info); },
           "cmd=sdcard_mode_option,sd_card_state,HTTP_SHARE_STATUS,HTTP_SHARE_WR_AUTH,HTTP_SHARE_"
           "FILE"
           "&multi_data=1",
           kGetPath},
      });
}

TEST(JaSdcard, RequestsThatCannotBeBuiltWholeAreNotSent) {
  FakeWebServer server;
  // Any request would be answered, so a call that slipped past its argument check shows up in the
  // request count below.
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Success(); });
  int total = -1, check = -1;
  file_list_node* list = nullptr;
  const std::string slashes333(333, '/');  // 999 bytes encoded
  // Each slash becomes %2F, so these take 4,200 bytes, too many for a listing request.
  const std::string slashes1400(1400, '/');
  // The rows cover switch values other than 0 and 1, null pointers, unusable file names and text
  // that grows too long when encoded. A name must be a single entry of the given folder, so
  // Photos/a.jpg and .. are refused instead of reaching elsewhere.
  const struct {
    const char* name;
    std::function<int()> run;
  } refused[] = {
      {"switch 2", [] { return ja_rr_set_http_share_status(2, 0, "/mmc2"); }},
      {"switch -1", [] { return ja_rr_set_http_share_status(-1, 0, "/mmc2"); }},
      {"authority 2", [] { return ja_rr_set_http_share_status(0, 2, "/mmc2"); }},
      {"authority INT_MIN", [] { return ja_rr_set_http_share_status(0, INT_MIN, "/mmc2"); }},
      {"null folder", [] { return ja_rr_set_http_share_status(0, 0, nullptr); }},
      {"mode 2", [] { return ja_rr_set_SD_mode(2); }},
      {"mode -1", [] { return ja_rr_set_SD_mode(-1); }},
      {"null path", [] { return ja_rr_delete_document(nullptr, "a"); }},
      {"null name", [] { return ja_rr_delete_document("/mmc2", nullptr); }},
      {"empty name", [] { return ja_rr_delete_document("/mmc2", ""); }},
      {"name with a slash", [] { return ja_rr_delete_document("/mmc2", "Photos/a.jpg"); }},
      {"name ..", [] { return ja_rr_delete_document("/mmc2/Photos", ".."); }},
      {"name .", [] { return ja_rr_delete_document("/mmc2", "."); }},
      {"long delete", [&] { return ja_rr_delete_document("/mmc2", slashes333.c_str()); }},
      {"long check", [&] { return ja_rr_set_http_share_check_file(slashes333.c_str(), &check); }},
      {"long listing",
       [&] { return ja_rr_get_shared_document_list(slashes1400.c_str(), 0, &total, &list); }},
      {"null listing path",
       [&] { return ja_rr_get_shared_document_list(nullptr, 0, &total, &list); }},
  };
  for (const auto& t : refused) {
    SCOPED_TRACE(t.name);
    EXPECT_EQ(t.run(), JA_REFUSED);
  }
  EXPECT_EQ(server.RequestCount(), 0u);
  // The listing and the path check were refused before they had an answer to store, so both
  // markers keep their -1.
  EXPECT_EQ(total, -1);
  EXPECT_EQ(check, -1);

  // The longest path that fits is sent whole.
  const std::string fits(1300, '/');
  // 1,300 slashes become 3,900 bytes and are sent, while 4,200 were refused above, so the limit
  // lies between the two. The return code is ignored because only the request matters here.
  ja_rr_get_shared_document_list(fits.c_str(), 0, &total, &list);
  ASSERT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(server.LastRequest().Param("path_SD_CARD"), fits);

  char body[32] = "stale";
  // 7 is not a known mode. The builder returns -1 and also empties the buffer, so leftover text
  // cannot be taken for a request body.
  EXPECT_EQ(ja_request_set_SD_mode(body, sizeof body, 7), -1);
  EXPECT_STREQ(body, "");
}

// Feeds answers straight to the parser, without a server. Odd numbers are bent into range instead
// of failing: a size of 4294967296 becomes 2147483647, 12kB gives 12, x gives 0, and a missing
// total gives 0. A total keeps its first nine digits, so 12345678901 becomes 123456789, which fits
// an int.
TEST(JaSdcard, ListingAnswersBecomePages) {
  const struct {
    const char* name;
    std::string answer;
    int code;
    int total;  // -1: untouched
    // The lines expected from Take. An empty element {} still makes a node, shown as "||0|".
    std::vector<std::string> page;
    // True where no_sdcad or noexist appears as a value outside a file entry: the caller's pointer
    // must then stay as it was. The other refusals, failure and a missing result, replace the
    // pointer with an empty list while total stays at -1.
    bool list_untouched = false;
  } cases[] = {
      {"two entries",
       R"({"result":{"totalRecord":"12","fileInfo":[)" + Entry("a.txt") + "," +
           Entry("b", "4294967296") + "]}}",
       JA_OK,
       12,
       {"a.txt|document|10|20240101", "b|document|2147483647|20240101"}},
      {"no fileInfo", R"({"result":{"totalRecord":"7"}})", JA_OK, 7, {}},
      {"empty page", R"({"result":{"totalRecord":"25","fileInfo":[]}})", JA_OK, 25, {}},
      {"total as number, cut to 9",
       R"({"result":{"totalRecord":12345678901,"fileInfo":[]}})",
       JA_OK,
       123456789,
       {}},
      {"no total", R"({"result":{"fileInfo":[{}]}})", JA_OK, 0, {"||0|"}},
      {"sizes",
       R"({"result":{"totalRecord":"3","fileInfo":[)" + Entry("n", "\"-5\"") + "," +
           Entry("m", "\"12kB\"") + "," + Entry("k", "\"x\"") + "]}}",
       JA_OK,
       3,
       {"n|document|-5|20240101", "m|document|12|20240101", "k|document|0|20240101"}},
      {"text form kept",
       R"({"result":{"totalRecord":"1","fileInfo":[)" + Entry("a\\\"b") + "]}}",
       JA_OK,
       1,
       {"a\\\"b|document|10|20240101"}},
      {"no card", R"({"result":"no_sdcad"})", JA_REFUSED, -1, {}, true},
      {"no folder", R"({"result":"noexist"})", JA_REFUSED, -1, {}, true},
      {"word beside the page",
       R"({"result":{"totalRecord":"0","fileInfo":[]},"msg":"noexist"})",
       JA_REFUSED,
       -1,
       {},
       true},
      {"word in a file name",
       R"({"result":{"totalRecord":"2","fileInfo":[)" + Entry("noexist.txt") + "," +
           Entry("no_sdcad") + "]}}",
       JA_OK,
       2,
       {"noexist.txt|document|10|20240101", "no_sdcad|document|10|20240101"}},
      {"word as the page",
       R"({"result":{"totalRecord":"0","fileInfo":"noexist"}})",
       JA_REFUSED,
       -1,
       {},
       true},
      {"word in an object page",
       R"({"result":{"totalRecord":"0","fileInfo":{"error":"no_sdcad"}}})",
       JA_REFUSED,
       -1,
       {},
       true},
      {"word as an element",
       R"({"result":{"totalRecord":"1","fileInfo":["no_sdcad"]}})",
       JA_REFUSED,
       -1,
       {},
       true},
      {"refused", R"({"result":"failure"})", JA_REFUSED, -1, {}},
      {"no result", R"({"totalRecord":"3"})", JA_REFUSED, -1, {}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    int total = -1;
    // A stack node whose address serves as a marker. The parser may replace the pointer but must
    // not follow or free what it held before.
    file_list_node mine{};
    file_list_node* list = &mine;
    EXPECT_EQ(ja_file_list_response_read_data(&list, &total, t.answer.c_str()), t.code);
    EXPECT_EQ(total, t.total);
    // Take frees what it is given, so the stack node must not reach it; these rows compare the
    // pointer alone.
    if (t.list_untouched) {
      EXPECT_EQ(list, &mine);
    } else {
      EXPECT_EQ(Take(list), t.page);
    }
  }
  file_list_free(nullptr);
}

TEST(JaSdcard, ListingWithoutAnAnswerLeavesOutputsAlone) {
  int total = -1;
  file_list_node mine{};
  file_list_node* list = &mine;
  // Has to run before the server below exists, so that nothing answers the request.
  EXPECT_EQ(ja_rr_get_shared_document_list("/mmc2", 0, &total, &list), JA_POST_FAILED);
  FakeWebServer server;
  server.On("HTTPSHARE_ENTERFOLD", Json("no JSON"));
  // An answer that is not JSON counts as no answer, hence JA_POST_FAILED and not JA_REFUSED.
  EXPECT_EQ(ja_rr_get_shared_document_list("/mmc2", 0, &total, &list), JA_POST_FAILED);
  EXPECT_EQ(total, -1);
  EXPECT_EQ(list, &mine);
}

TEST(JaSdcard, PathCheckWordIsAlwaysStored) {
  // exist gives 2, noexist gives 1 and other words give 0, with letter case significant. The code
  // tells only whether result was present: busy is JA_OK with 0, {} is JA_REFUSED with 0.
  const struct {
    const char* answer;
    int value;
    int code;
  } cases[] = {
      {R"({"result":"exist"})", 2, JA_OK},    {R"({"result":"noexist"})", 1, JA_OK},
      {R"({"result":"no_sdcad"})", 0, JA_OK}, {R"({"result":"busy"})", 0, JA_OK},
      {R"({"result":"Exist"})", 0, JA_OK},    {R"({})", 0, JA_REFUSED},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.answer);
    // Starts at -1 so that a stored 0 differs from a value left alone.
    int value = -1;
    EXPECT_EQ(ja_response_set_http_share_check_file(&value, t.answer), t.code);
    EXPECT_EQ(value, t.value);
  }
}

TEST(JaSdcard, CardInformation) {
  sd_card_info info{};
  ASSERT_EQ(ja_response_SD_card_info(
                &info, R"({"sdcard_mode_option":"1","sd_card_state":2,)"
                       R"("HTTP_SHARE_STATUS":"Enabled",)"
                       R"("HTTP_SHARE_WR_AUTH":"readWrite","HTTP_SHARE_FILE":"\/mmc2"})"),
            JA_OK);
  EXPECT_EQ(info.sdcard_mode_option, 1);
  EXPECT_EQ(info.sd_card_state, 2);
  EXPECT_EQ(info.http_share_status, 1);
  EXPECT_EQ(info.http_share_wr_auth, 1);
  EXPECT_STREQ(info.http_share_file, "\\/mmc2");  // the JSON text form

  // Lower-case words are not the table's; a missing member counts, and the
  // two share fields are written in every case.
  info.sdcard_mode_option = 9;
  // info still holds the first answer's values, so what survives shows which fields were written.
  // A refused answer can therefore leave a record that mixes old and new values.
  EXPECT_EQ(ja_response_SD_card_info(&info, R"({"sd_card_state":"0","HTTP_SHARE_STATUS":"enabled",)"
                                            R"("HTTP_SHARE_FILE":"x"})"),
            JA_REFUSED);
  EXPECT_EQ(info.sdcard_mode_option, 9);
  EXPECT_EQ(info.sd_card_state, 0);
  EXPECT_EQ(info.http_share_status, 0);
  // Was 1 from readWrite above. The member is missing now, and the field falls back to 0 instead
  // of keeping its value as sdcard_mode_option does.
  EXPECT_EQ(info.http_share_wr_auth, 0);
  EXPECT_STREQ(info.http_share_file, "x");
}

TEST(JaSdcard, RefusedAndUnansweredCommands) {
  int check = -1;
  sd_card_info info{};
  info.sd_card_state = 4;
  EXPECT_EQ(ja_rr_set_SD_mode(1), JA_POST_FAILED);
  EXPECT_EQ(ja_rr_set_http_share_check_file("/mmc2", &check), JA_POST_FAILED);
  EXPECT_EQ(ja_rr_get_SD_info(&info), JA_POST_FAILED);
  // The parser stores at least 0 whatever the answer says, so the surviving -1 shows that it is
  // not run when the request fails.
  EXPECT_EQ(check, -1);
  EXPECT_EQ(info.sd_card_state, 4);

  FakeWebServer server;
  server.OnAny([](const kvdtest::WebRequest&) { return kvdtest::Failure(); });
  // The same call gave JA_POST_FAILED without a server. A device that answers with a refusal gives
  // JA_REFUSED, so callers can tell the two apart.
  EXPECT_EQ(ja_rr_set_SD_mode(1), JA_REFUSED);
  EXPECT_EQ(ja_rr_delete_document("/mmc2", "a"), JA_REFUSED);
  EXPECT_EQ(ja_rr_set_http_share_status(1, 0, "/mmc2"), JA_REFUSED);
}

}  // namespace

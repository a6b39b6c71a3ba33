// SPDX-License-Identifier: Apache-2.0
// The web frame: one read and one write exchange with the device's web
// server, their result codes, and the log lines the library wrote.
#include <cstdio>
#include <cstring>

#include "HttpManager.h"
#include "example.h"
#include "ja_json.h"

namespace {

void Run() {
  static HttpResponse response;  // 327,684 bytes: not on this stack

  std::memset(&response, 0, sizeof response);
  int ok = PostJson_Check("cmd=web_version,device_name&multi_data=1", &response, HTTP_REQUEST_GET);
  char version[64] = "";
  char name[64] = "";
  ja_get_value_by_key_from_simple_string(version, sizeof version, response.text, "web_version");
  ja_get_value_by_key_from_simple_string(name, sizeof name, response.text, "device_name");
  std::printf("read  cmd=web_version,device_name: posted=%d answer=%s\n", ok, response.text);
  std::printf("      web_version=\"%s\" device_name=\"%s\"\n", version, name);

  std::memset(&response, 0, sizeof response);
  ok = PostJson_Check("goformId=NO_SUCH_COMMAND", &response, HTTP_REQUEST_SET);
  int code = ok ? ja_get_return_code(response.text) : JA_POST_FAILED;
  std::printf("write goformId=NO_SUCH_COMMAND: result code %s\n", example::CodeName(code).c_str());

  std::printf("  log lines (kiv_mmi.log):\n");
  example::PrintNewLogLines();
}

example::Section section(0, "Web frame", Run);

}  // namespace

/* SPDX-License-Identifier: Apache-2.0 */
/* An outside program built against the installed library. */
#include <Device_UI_SDK.h>
#include <HttpManager.h>
#include <ja_json.h>
#include <stdio.h>

int main(void) {
  const char* const table[] = {"auto", "4G", "3G"};
  printf("%d\n", _get_mode_index(table, 3, "3G"));
  return 0;
}

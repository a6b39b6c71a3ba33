/* SPDX-License-Identifier: Apache-2.0 */
/* One page of the shared SD-card folder. */
#include <stdio.h>

#include "Device_UI_SDK.h"

int main(void) {
  static shared_document documents[KVD_SHARED_DOCUMENT_PAGE_MAX];
  int total = 0, count = 0, i;
  if (KVD_GetSharedDocumentList("/", 1, &total, &count, documents) != 0) return 1;
  for (i = 0; i < count; ++i) printf("%s\n", documents[i].fileName);
  printf("%d of %d entries\n", count, total);
  return 0;
}

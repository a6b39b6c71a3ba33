// SPDX-License-Identifier: Apache-2.0
// The SD card and HTTP share family's exchanges for the parse count (see
// exchange_bench.cc).
#include "bench_util.h"
#include "ja_sdcard.h"

namespace {

// Supplies the calls whose JSON parses are counted, each with fixed arguments, and registers them
// during static initialization. Outputs land in file-level variables that are overwritten and not
// examined; just the return code leaves a lambda.
int g_number;
sd_card_info g_info;

// Keep totalRecord equal to the number of fileInfo entries: here 3, one folder and two files.
// Numbers are sent as strings.
const char kFolderPage[] =
    R"({"result":{"totalRecord":"3","fileInfo":[)"
    R"({"fileName":"DCIM","attribute":"folder","size":"0","lastUpdateTime":"20261224"},)"
    R"({"fileName":"notes.txt","attribute":"file","size":"1200","lastUpdateTime":"20261224"},)"
    R"({"fileName":"song.mp3","attribute":"file","size":"4000000","lastUpdateTime":"20261224"}]}})";

const kvdbench::ExchangeRow kSdCardRows[] = {
    {"ja_rr_get_shared_document_list",
     [] {
       file_list_node* list = nullptr;
       int rc = ja_rr_get_shared_document_list("/mmc2", 1, &g_number, &list);
       // The list belongs to the caller, and is released whatever the return code, so a failing
       // call reaches this with the initial null.
       file_list_free(list);
       return rc;
     },
     "HTTPSHARE_ENTERFOLD", kFolderPage},
    {"ja_rr_delete_document", [] { return ja_rr_delete_document("/mmc2", "notes.txt"); }},
    {"ja_rr_set_http_share_status", [] { return ja_rr_set_http_share_status(1, 1, "/mmc2"); }},
    {"ja_rr_set_http_share_check_file",
     [] { return ja_rr_set_http_share_check_file("/mmc2/DCIM", &g_number); }},
    {"ja_rr_set_SD_mode", [] { return ja_rr_set_SD_mode(0); }},
    {"ja_rr_get_SD_info", [] { return ja_rr_get_SD_info(&g_info); }},
};
const bool kSdCardRegistered = kvdbench::AddExchangeRows(kSdCardRows);

}  // namespace

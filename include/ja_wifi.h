/*
 * Wi-Fi bindings: every Wi-Fi exchange with the device's web server (radio,
 * coverage, sleep time, the two SSIDs and their client limits, the guest
 * network switch, WPS push-button pairing, the MAC black list, the band) and
 * the records and lists their reads fill.
 *
 * Wrappers (_rr_) run one exchange with a 1,000-byte request buffer and
 * return 0, 1001 (refused, or a wanted member missing) or 9999 (the post
 * failed or the answer is not JSON); after 9999 no output is touched.
 * Builders (_request_) write the body into (buffer, size) and return the
 * formatted-print result. Parsers (_response_) return 0 or 1001.
 *
 * Text fields take a member's JSON text form (the rules of ja_json.h):
 * a string comes without its quotes but with its escapes ("a/b" comes back
 * as a\/b), cut to the field's size - 1 characters (a cut string keeps its
 * opening quote). Fields whose member is missing keep the caller's value:
 * zero a record before the exchange.
 *
 * Caller texts (the SSIDs of the limit commands, the black list, the band)
 * are percent-encoded into the body; the WPS SSID is sent as given, since
 * the caller has URL-encoded it already (php_url_encode).
 *
 * The keys in "WPAPSK1_encode" and "m_WPAPSK1_encode" never reach the log.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef KVD_JA_WIFI_H
#define KVD_JA_WIFI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/* ---- Word table ----------------------------------------------------------- */

#define WIFI_COVERAGE_TYPE_COUNT 3
/* Coverage by number: 0 "short_mode", 1 "medium_mode", 2 "long_mode". */
extern const char *const wifi_coverage_type[WIFI_COVERAGE_TYPE_COUNT];

/* ---- Records -------------------------------------------------------------- */

/* The access point's basic settings, each field named after its member. */
typedef struct wifi_basic_info {
  int32_t m_ssid_enable;    /* guest network switch, 0 or 1 */
  char SSID1[128];          /* main SSID */
  char AuthMode[32];        /* e.g. "WPA2PSK" */
  int32_t HideSSID;         /* 1: main SSID hidden */
  char WPAPSK1_encode[128]; /* the server's encoded main key (secret) */
  int32_t MAX_Access_num;   /* client limit of the main SSID */
  char EncrypType[32];      /* e.g. "AES", "WEP" */
  char m_SSID[128];         /* guest SSID */
  char m_AuthMode[32];
  int32_t m_HideSSID;
  char m_WPAPSK1_encode[128]; /* the server's encoded guest key (secret) */
  int32_t m_MAX_Access_num;
  char m_EncrypType[32];
} wifi_basic_info;

/* Advanced radio settings. */
typedef struct wifi_advance_info {
  int32_t WirelessMode;
  char CountryCode[16];
  int32_t Channel;
  int32_t HT_MCS;
  char wifi_band[8];
  int32_t wifi_11n_cap;
} wifi_advance_info;

/* MAC filtering: the mode and the server's two list texts, unchanged. */
typedef struct wifi_mac_filter_info {
  int32_t ACL_mode;
  char wifi_mac_white_list[2048];
  char wifi_mac_black_list[2048];
} wifi_mac_filter_info;

/* ---- Lists handed to the caller ------------------------------------------- */

/* Each list is ONE block from the C library's heap: a count followed
 * directly by that many entries. The caller releases it with free(). An
 * entry field whose member is missing is empty. */

/* One connected client. */
typedef struct wifi_station {
  char ssid[128]; /* the SSID it uses (KVD_ lists: the device's name) */
  char mac_addr[64];
  char hostname[128];
  char ip_addr[64];
  char whitch_ssid[128]; /* "ssid1" (main) or "ssid2" (guest) */
} wifi_station;

typedef struct wifi_station_list {
  int32_t count;
  wifi_station entries[]; /* count entries */
} wifi_station_list;

/* One black-listed host. */
typedef struct wifi_black_list_host {
  char HostName[128];
  char HostMAC[64];
} wifi_black_list_host;

typedef struct wifi_black_list {
  int32_t count;
  wifi_black_list_host entries[]; /* count entries */
} wifi_black_list;

/* ---- Write commands (set endpoint); each answer parser is
 * ja_get_return_code (ja_json.h) under the command's own name ------------ */

/* goformId=SET_WIFI_SLEEP_INFO&sysIdleTimeToSleep=<duration> */
int ja_wifi_request_set_sleep_duration(char *buffer, int size, int duration);
int ja_wifi_response_duration(const char *text);
int ja_wifi_rr_set_sleep_duration(int duration);

/* goformId=SET_WIFI_COVERAGE&wifi_coverage=<word of wifi_coverage_type>;
 * a coverage outside 0..2 builds an empty body and sends nothing (1001). */
int ja_wifi_request_set_coverage(char *buffer, int size, int coverage);
int ja_wifi_response_coverage(const char *text);
int ja_wifi_rr_set_coverage(int coverage);

/* goformId=SET_WIFI_INFO&isTest=false&wifiEnabled=<state> */
int ja_wifi_request_set_wifi_state(char *buffer, int size, int state);
int ja_wifi_response_set_wifi_state(const char *text);
int ja_wifi_rr_set_wifi_state(int state);

/* goformId=SET_WIFI_INFO&isTest=false&m_ssid_enable=<state> */
int ja_request_set_wifi_multi_ssid_state(char *buffer, int size, int state);
int ja_wifi_response_multi_ssid_state(const char *text);
int ja_wifi_rr_set_multi_ssid_enable_state(int state);

/* goformId=SET_WIFI_SSID1_SETTINGS&ssid=<ssid>&MAX_Access_num=<limit>
 * goformId=SET_WIFI_SSID2_SETTINGS&m_SSID=<ssid>&m_MAX_Access_num=<limit>
 * The SSID is the network name itself (no JSON escapes); NULL gives 1001
 * without a request. */
int ja_wifi_request_set_SSID1_Max_Device(char *buffer, int size, const char *ssid, int limit);
int ja_wifi_request_set_SSID2_Max_Device(char *buffer, int size, const char *ssid, int limit);
int ja_wifi_response_set_ssid_max_device(const char *text);
int ja_wifi_rr_set_ssid1_max_connect_device(const char *ssid, int limit);
int ja_wifi_rr_set_ssid2_max_connect_device(const char *ssid, int limit);

/* goformId=WIFI_WPS_SET&WPS_SSID=<encoded ssid>&wps_mode=PBC&wps_pin=
 * encoded_ssid is placed as given: URL-encode it first (php_url_encode).
 * A text holding "&" (which would add a parameter) gives 1001 without a
 * request; so does NULL. */
int ja_wifi_request_set_wps_pbc_enable(char *buffer, int size, const char *encoded_ssid);
int ja_wifi_response_set_wps_pbc(const char *text);
int ja_wifi_rr_set_wps_pbc_enable(const char *encoded_ssid);

/* goformId=WIFI_MAC_FILTER&macFilteringMode=2&black_list=<list>&white_list=
 * The whole black list in the server's list format; NULL gives 1001. */
int ja_wifi_request_set_black_list(char *buffer, int size, const char *black_list);
int ja_wifi_response_set_black_list(const char *text);
int ja_wifi_rr_set_block_black_list(const char *black_list);

/* goformId=SET_WIFI_MAXACCESS_MAIN_GUEST&MAX_Access_num=<main>&m_MAX_Access_num=<guest> */
int ja_wifi_request_set_main_guest_ssid_access_device_num(char *buffer, int size, int main_limit,
                                                          int guest_limit);
int ja_wifi_response_set_main_guest_ssid_connect_device_num(const char *text);
int ja_wifi_rr_set_main_guest_ssid_connect_device_num(int main_limit, int guest_limit);

/* goformId=SET_WIFI_MAXACCESS_MAIN_GUEST&WiFi_MAX_Access_Num=<total> */
int ja_wifi_request_set_wifi_max_access_device_num(char *buffer, int size, int total_limit);
int ja_wifi_response_set_wifi_max_access_device_num(const char *text);
int ja_wifi_rr_set_max_connect_device_num(int total_limit);

/* goformId=SET_WIFI_INFO&wifi_band=<band>; NULL gives 1001. */
int ja_wifi_request_set_wifi_band(char *buffer, int size, const char *band);
int ja_wifi_response_set_wifi_band(const char *text);
int ja_wifi_rr_set_wifi_band(const char *band);

/* ---- Reads (get endpoint) --------------------------------------------------- */

/* Single-member reads: 0 when the member was found, else 1001. Numbers: a
 * JSON number or a string holding one; the empty string leaves the output. */

/* cmd=RadioOff&multi_data=1 */
int ja_wifi_request_get_wifi_state(char *buffer, int size);
int ja_wifi_response_get_wifi_state(int *state, const char *text);
int ja_wifi_rr_get_wifi_state(int *state);

/* cmd=wifi_coverage&multi_data=1; the coverage is the word's position in
 * wifi_coverage_type (0 for any other word), written also when the member
 * is missing (0, result 1001). */
int ja_wifi_request_read_coverage(char *buffer, int size);
int ja_wifi_response_read_coverage(int *coverage, const char *text);
int ja_wifi_rr_read_coverage(int *coverage);

/* cmd=sysIdleTimeToSleep&multi_data=1 */
int ja_wifi_request_read_sleep_duration(char *buffer, int size);
int ja_wifi_response_read_sleep_duration(int *duration, const char *text);
int ja_wifi_rr_read_sleep_duration(int *duration);

/* cmd=station_mac&multi_data=1: the member's text into the caller's area of
 * JA_WIFI_STATION_MAC_SIZE (1,024) bytes, at most 1,023 characters,
 * terminated. */
#define JA_WIFI_STATION_MAC_SIZE 1024
int ja_request_get_connected_wifi_station(char *buffer, int size);
int ja_response_get_connected_wifi_station(char *out, const char *text);
int ja_rr_get_connected_wifi_station(char *out);

/* cmd=<the 13 members of wifi_basic_info, in order, comma-joined>&multi_data=1
 * 0 when every member was found; else 1001 with the found ones filled. */
int ja_request_get_wifi_basic_params(char *buffer, int size);
int ja_response_get_wifi_basic_info(wifi_basic_info *info, const char *text);
int ja_rr_get_wifi_basic_info(wifi_basic_info *info);

/* cmd=WscModeOption&multi_data=1 */
int ja_request_get_wifi_wps_state(char *buffer, int size);
int ja_wifi_response_wifi_wps_state(int *state, const char *text);
int ja_wifi_rr_get_wps_enable_state(int *state);

/* cmd=ACL_mode,wifi_mac_white_list,wifi_mac_black_list&multi_data=1 */
int ja_request_get_wifi_black_list(char *buffer, int size);
int ja_wifi_response_get_wifi_black_list(wifi_mac_filter_info *info, const char *text);
int ja_wifi_rr_get_block_black_list(wifi_mac_filter_info *info);

/* cmd=black_list_add_hostname: builds a wifi_black_list from the array
 * member "BlackList". No such member (or JSON null): 0 and *list untouched.
 * A member that is not an array, an answer that does not parse, or no
 * memory: 1001 and *list untouched. */
int ja_request_get_wifi_black_list_add_hostname(char *buffer, int size);
int ja_wifi_response_get_wifi_black_list_add_hostname(wifi_black_list **list, const char *text);
int ja_wifi_rr_get_black_list_add_hostname(wifi_black_list **list);

/* cmd=station_list_add_ssid: builds a wifi_station_list from the answer's
 * FIRST member when its name is "station_list_add_ssid" or "station_list"
 * (any other first name: 1001). Missing, not an array, no memory: as for
 * the black list above. */
int ja_request_get_wifi_station_list(char *buffer, int size);
int ja_wifi_response_get_station_list(wifi_station_list **list, const char *text);
int ja_wifi_rr_get_station_list(wifi_station_list **list);

/* cmd=WiFi_MAX_Access_Num&multi_data=1 */
int ja_request_get_wifi_total_access_dev_num(char *buffer, int size);
int ja_wifi_response_get_wifi_total_access_dev_num(int *limit, const char *text);
int ja_wifi_rr_get_total_access_device_num(int *limit);

/* cmd=WirelessMode,CountryCode,Channel,HT_MCS,wifi_band,wifi_11n_cap&multi_data=1 */
int ja_request_get_wifi_advance_info(char *buffer, int size);
int ja_response_get_wifi_advance_info(wifi_advance_info *info, const char *text);
int ja_rr_get_wifi_advance_info(wifi_advance_info *info);

/* ---- Helpers ---------------------------------------------------------------- */

/* 0 when the first double-quoted name in text equals name exactly, else -1
 * (also for NULL texts, no quote, or no closing quote). */
int check_json_array_name_equal(const char *text, const char *name);

/* Exactly _get_mode_index (ja_json.h). */
int _get_wifi_mode_index(const char *const *table, int count, const char *text);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_JA_WIFI_H */

/* SPDX-License-Identifier: Apache-2.0 */
/** @file
 * Wi-Fi bindings: every Wi-Fi exchange with the device's web server (radio,
 * coverage, sleep time, the two SSIDs and their client limits, the guest
 * network switch, WPS push-button pairing, the MAC black list, the band) and
 * the records and lists their reads fill.
 *
 * Wrappers (_rr_) run one exchange with a 1,000-byte request buffer on the
 * calling thread (any thread), at most 10 seconds, and return 0, 1001 (refused, or a wanted member
 * missing) or 9999 (the post failed or the answer is not JSON); after 9999 no output is touched.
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
 * The keys in "WPAPSK1_encode" and "m_WPAPSK1_encode", and the key items of
 * the configuration store ("WPAPSK1", "m_WPAPSK1", "Key1Str1" to "Key4Str1"
 * and "m_Key1Str1" to "m_Key4Str1"), never reach the log: the HTTP client
 * masks their values in every line.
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

#define WIFI_COVERAGE_TYPE_COUNT 3 /**< entries of wifi_coverage_type */
/** Coverage words by number: 0 "short_mode", 1 "medium_mode", 2 "long_mode".
 * Constant; read from any thread. */
extern const char *const wifi_coverage_type[WIFI_COVERAGE_TYPE_COUNT];

/* ---- Records -------------------------------------------------------------- */

/** The access point's basic settings, filled by
 * ja_response_get_wifi_basic_info(); each field is named after its member.
 * The caller provides it zeroed. Texts hold at most size - 1 characters. */
typedef struct wifi_basic_info {
  int32_t m_ssid_enable;      /**< guest network switch, 0 or 1 */
  char SSID1[128];            /**< main SSID */
  char AuthMode[32];          /**< main authentication mode, e.g. "WPA2PSK" */
  int32_t HideSSID;           /**< 1: main SSID hidden */
  char WPAPSK1_encode[128];   /**< the server's encoded main key (secret; never logged) */
  int32_t MAX_Access_num;     /**< client limit of the main SSID */
  char EncrypType[32];        /**< main encryption, e.g. "AES", "WEP" */
  char m_SSID[128];           /**< guest SSID */
  char m_AuthMode[32];        /**< guest authentication mode */
  int32_t m_HideSSID;         /**< 1: guest SSID hidden */
  char m_WPAPSK1_encode[128]; /**< the server's encoded guest key (secret; never logged) */
  int32_t m_MAX_Access_num;   /**< client limit of the guest SSID */
  char m_EncrypType[32];      /**< guest encryption */
} wifi_basic_info;

/** Advanced radio settings, filled by ja_response_get_wifi_advance_info();
 * the numbers are the web server's, passed on unchanged. */
typedef struct wifi_advance_info {
  int32_t WirelessMode; /**< the server's wireless mode number */
  char CountryCode[16]; /**< country code text */
  int32_t Channel;      /**< radio channel (the server's number) */
  int32_t HT_MCS;       /**< the server's HT MCS number */
  char wifi_band[8];    /**< band text */
  int32_t wifi_11n_cap; /**< the server's 802.11n capability number */
} wifi_advance_info;

/** MAC filtering, filled by ja_wifi_response_get_wifi_black_list(): the mode
 * and the server's two list texts, unchanged. */
typedef struct wifi_mac_filter_info {
  int32_t ACL_mode;               /**< the MAC filtering mode */
  char wifi_mac_white_list[2048]; /**< the server's white list text (whole up to 2,045) */
  char wifi_mac_black_list[2048]; /**< the server's black list text (whole up to 2,045) */
} wifi_mac_filter_info;

/* ---- Lists handed to the caller -------------------------------------------
 * Each list is ONE block from the C library's heap: a count followed
 * directly by that many entries. The caller releases it with free(). An
 * entry field whose member is missing is empty. */

/** One connected client, an entry of wifi_station_list. */
typedef struct wifi_station {
  char ssid[128];        /**< the SSID it uses (KVD_ lists: the device's name) */
  char mac_addr[64];     /**< the client's MAC address */
  char hostname[128];    /**< the client's host name */
  char ip_addr[64];      /**< the client's IP address */
  char whitch_ssid[128]; /**< "ssid1" (main) or "ssid2" (guest) */
} wifi_station;

/** The connected clients, one heap block built by
 * ja_wifi_response_get_station_list(); the caller releases it with free(). */
typedef struct wifi_station_list {
  int32_t count;          /**< number of entries (0 for an empty array) */
  wifi_station entries[]; /**< count entries, in the answer's order */
} wifi_station_list;

/** One black-listed host, an entry of wifi_black_list. */
typedef struct wifi_black_list_host {
  char HostName[128]; /**< the host's name */
  char HostMAC[64];   /**< the host's MAC address */
} wifi_black_list_host;

/** The black-listed hosts, one heap block built by
 * ja_wifi_response_get_wifi_black_list_add_hostname(); the caller releases
 * it with free(). */
typedef struct wifi_black_list {
  int32_t count;                  /**< number of entries */
  wifi_black_list_host entries[]; /**< count entries, in the answer's order */
} wifi_black_list;

/* ---- Write commands (set endpoint); each answer parser is
 * ja_get_return_code (ja_json.h) under the command's own name ------------ */

/** Builds "goformId=SET_WIFI_SLEEP_INFO&sysIdleTimeToSleep=" + @p duration.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param duration the sleep time, the web server's number, in decimal.
 * @return the whole body's length (the formatted-print result). */
int ja_wifi_request_set_sleep_duration(char *buffer, int size, int duration);
/** The outcome of the sleep-time command's answer: ja_get_return_code() under
 * this command's name (the same function).
 * @param text the answer, NUL-terminated (NULL gives 1001).
 * @return 0 when "result" begins with "success", else 1001. */
int ja_wifi_response_duration(const char *text);
/** Sets the Wi-Fi sleep time: one exchange, at most 10 seconds.
 * @param duration the web server's number.
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_wifi_rr_set_sleep_duration(int duration);

/** Builds "goformId=SET_WIFI_COVERAGE&wifi_coverage=" + the coverage word.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param coverage 0 to 2, the position in wifi_coverage_type; others are
 *        refused.
 * @return the whole body's length; -1 when refused (the buffer left empty). */
int ja_wifi_request_set_coverage(char *buffer, int size, int coverage);
/** The outcome of the coverage command's answer: ja_get_return_code() under
 * this command's name (the same function).
 * @param text the answer, NUL-terminated (NULL gives 1001).
 * @return 0 when "result" begins with "success", else 1001. */
int ja_wifi_response_coverage(const char *text);
/** Sets the radio's coverage: one exchange, at most 10 seconds.
 * @param coverage 0 short, 1 medium, 2 long.
 * @return 0 accepted; 1001 refused, or a coverage outside 0 to 2 (nothing
 *         sent); 9999 post failed or not JSON. */
int ja_wifi_rr_set_coverage(int coverage);

/** Builds "goformId=SET_WIFI_INFO&isTest=false&wifiEnabled=" + @p state.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param state the radio switch, in decimal (1 on, 0 off).
 * @return the whole body's length. */
int ja_wifi_request_set_wifi_state(char *buffer, int size, int state);
/** The outcome of the radio switch's answer: ja_get_return_code() under
 * this command's name (the same function).
 * @param text the answer, NUL-terminated (NULL gives 1001).
 * @return 0 when "result" begins with "success", else 1001. */
int ja_wifi_response_set_wifi_state(const char *text);
/** Switches the Wi-Fi radio: one exchange, at most 10 seconds.
 * @param state 1 on, 0 off (sent as given).
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_wifi_rr_set_wifi_state(int state);

/** Builds "goformId=SET_WIFI_INFO&isTest=false&m_ssid_enable=" + @p state.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param state the guest network switch, in decimal (1 on, 0 off).
 * @return the whole body's length. */
int ja_request_set_wifi_multi_ssid_state(char *buffer, int size, int state);
/** The outcome of the guest switch's answer: ja_get_return_code() under
 * this command's name (the same function).
 * @param text the answer, NUL-terminated (NULL gives 1001).
 * @return 0 when "result" begins with "success", else 1001. */
int ja_wifi_response_multi_ssid_state(const char *text);
/** Switches the guest network (multi-SSID): one exchange, at most 10
 * seconds.
 * @param state 1 on, 0 off (sent as given).
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_wifi_rr_set_multi_ssid_enable_state(int state);

/** Builds "goformId=SET_WIFI_SSID1_SETTINGS&ssid=" + @p ssid
 * (percent-encoded) + "&MAX_Access_num=" + @p limit.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param ssid the main SSID itself (no JSON escapes); NULL sends it empty.
 * @param limit the main SSID's client limit.
 * @return the whole body's length. */
int ja_wifi_request_set_SSID1_Max_Device(char *buffer, int size, const char *ssid, int limit);
/** Builds "goformId=SET_WIFI_SSID2_SETTINGS&m_SSID=" + @p ssid
 * (percent-encoded) + "&m_MAX_Access_num=" + @p limit.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param ssid the guest SSID itself (no JSON escapes); NULL sends it empty.
 * @param limit the guest SSID's client limit.
 * @return the whole body's length. */
int ja_wifi_request_set_SSID2_Max_Device(char *buffer, int size, const char *ssid, int limit);
/** The outcome of either SSID limit command's answer: ja_get_return_code() under
 * this command's name (the same function).
 * @param text the answer, NUL-terminated (NULL gives 1001).
 * @return 0 when "result" begins with "success", else 1001. */
int ja_wifi_response_set_ssid_max_device(const char *text);
/** Sets the main SSID's client limit (resending its SSID): one exchange, at
 * most 10 seconds.
 * @param ssid the main SSID, NUL-terminated (NULL: 1001, nothing sent).
 * @param limit the client limit.
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_wifi_rr_set_ssid1_max_connect_device(const char *ssid, int limit);
/** Sets the guest SSID's client limit (resending its SSID): one exchange, at
 * most 10 seconds.
 * @param ssid the guest SSID, NUL-terminated (NULL: 1001, nothing sent).
 * @param limit the client limit.
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_wifi_rr_set_ssid2_max_connect_device(const char *ssid, int limit);

/** Builds "goformId=WIFI_WPS_SET&WPS_SSID=" + @p encoded_ssid +
 * "&wps_mode=PBC&wps_pin=".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param encoded_ssid the SSID, URL-encoded by the caller (php_url_encode()),
 *        placed as given. NULL, or a text that is not validly encoded (any
 *        byte but letters, digits, "-", "_", ".", "+" and "%" with two
 *        hexadecimal digits), is refused.
 * @return the whole body's length; -1 when refused (the buffer left empty). */
int ja_wifi_request_set_wps_pbc_enable(char *buffer, int size, const char *encoded_ssid);
/** The outcome of the WPS command's answer: ja_get_return_code() under
 * this command's name (the same function).
 * @param text the answer, NUL-terminated (NULL gives 1001).
 * @return 0 when "result" begins with "success", else 1001. */
int ja_wifi_response_set_wps_pbc(const char *text);
/** Starts WPS push-button pairing on an SSID: one exchange, at most 10
 * seconds.
 * @param encoded_ssid the SSID, already URL-encoded (php_url_encode()).
 * @return 0 accepted; 1001 refused, or NULL or a text not validly encoded
 *         (nothing sent); 9999 post failed or not JSON. */
int ja_wifi_rr_set_wps_pbc_enable(const char *encoded_ssid);

/** Builds "goformId=WIFI_MAC_FILTER&macFilteringMode=2&black_list=" +
 * @p black_list (percent-encoded) + "&white_list=" (always empty).
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param black_list the whole black list in the server's list format; NULL
 *        sends it empty.
 * @return the whole body's length. */
int ja_wifi_request_set_black_list(char *buffer, int size, const char *black_list);
/** The outcome of the black-list command's answer: ja_get_return_code() under
 * this command's name (the same function).
 * @param text the answer, NUL-terminated (NULL gives 1001).
 * @return 0 when "result" begins with "success", else 1001. */
int ja_wifi_response_set_black_list(const char *text);
/** Replaces the MAC black list (filtering mode 2, empty white list): one
 * exchange, at most 10 seconds.
 * @param black_list the whole list in the server's format (NULL: 1001,
 *        nothing sent).
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_wifi_rr_set_block_black_list(const char *black_list);

/** Builds "goformId=SET_WIFI_MAXACCESS_MAIN_GUEST&MAX_Access_num=" +
 * @p main_limit + "&m_MAX_Access_num=" + @p guest_limit.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param main_limit the main SSID's client limit.
 * @param guest_limit the guest SSID's client limit.
 * @return the whole body's length. */
int ja_wifi_request_set_main_guest_ssid_access_device_num(char *buffer, int size, int main_limit,
                                                          int guest_limit);
/** The outcome of the two-limit command's answer: ja_get_return_code() under
 * this command's name (the same function).
 * @param text the answer, NUL-terminated (NULL gives 1001).
 * @return 0 when "result" begins with "success", else 1001. */
int ja_wifi_response_set_main_guest_ssid_connect_device_num(const char *text);
/** Sets the client limits of both SSIDs: one exchange, at most 10 seconds.
 * @param main_limit the main SSID's client limit.
 * @param guest_limit the guest SSID's client limit.
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_wifi_rr_set_main_guest_ssid_connect_device_num(int main_limit, int guest_limit);

/** Builds "goformId=SET_WIFI_MAXACCESS_MAIN_GUEST&WiFi_MAX_Access_Num=" +
 * @p total_limit.
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param total_limit the access point's total client limit.
 * @return the whole body's length. */
int ja_wifi_request_set_wifi_max_access_device_num(char *buffer, int size, int total_limit);
/** The outcome of the total-limit command's answer: ja_get_return_code() under
 * this command's name (the same function).
 * @param text the answer, NUL-terminated (NULL gives 1001).
 * @return 0 when "result" begins with "success", else 1001. */
int ja_wifi_response_set_wifi_max_access_device_num(const char *text);
/** Sets the access point's total client limit: one exchange, at most 10
 * seconds.
 * @param total_limit the total client limit.
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_wifi_rr_set_max_connect_device_num(int total_limit);

/** Builds "goformId=SET_WIFI_INFO&wifi_band=" + @p band (percent-encoded).
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @param band the band text (a single letter); NULL sends it empty.
 * @return the whole body's length. */
int ja_wifi_request_set_wifi_band(char *buffer, int size, const char *band);
/** The outcome of the band command's answer: ja_get_return_code() under
 * this command's name (the same function).
 * @param text the answer, NUL-terminated (NULL gives 1001).
 * @return 0 when "result" begins with "success", else 1001. */
int ja_wifi_response_set_wifi_band(const char *text);
/** Sets the radio band: one exchange, at most 10 seconds.
 * @param band the band text (NULL: 1001, nothing sent).
 * @return 0 accepted, 1001 refused, 9999 post failed or not JSON. */
int ja_wifi_rr_set_wifi_band(const char *band);

/* ---- Reads (get endpoint) --------------------------------------------------
 * Single-member reads: 0 when the member was found, else 1001. Numbers: a
 * JSON number or a string holding one; the empty string leaves the output. */

/** Builds "cmd=RadioOff&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_wifi_request_get_wifi_state(char *buffer, int size);
/** Reads member "RadioOff" as a number.
 * @param state receives the server's radio state (untouched when missing or
 *        empty); NULL gives 1001.
 * @param text the answer, NUL-terminated.
 * @return 0 found, else 1001. */
int ja_wifi_response_get_wifi_state(int *state, const char *text);
/** Reads the radio state from the web server: one exchange, at most 10
 * seconds. Not used inside the library (the KVD_ getters read the store).
 * @param state receives the server's number.
 * @return 0, 1001 (member missing) or 9999; state untouched after a
 *         failure. */
int ja_wifi_rr_get_wifi_state(int *state);

/** Builds "cmd=wifi_coverage&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_wifi_request_read_coverage(char *buffer, int size);
/** Reads member "wifi_coverage" (at most 49 characters) and stores its
 * position in wifi_coverage_type.
 * @param coverage always receives 0, 1 or 2: 0 for any other word and for a
 *        missing member; NULL gives 1001.
 * @param text the answer, NUL-terminated.
 * @return 0 found, else 1001. */
int ja_wifi_response_read_coverage(int *coverage, const char *text);
/** Reads the radio's coverage: one exchange, at most 10 seconds. Not used
 * inside the library.
 * @param coverage receives 0 short, 1 medium, 2 long (0 also for an unknown
 *        word).
 * @return 0; 1001 (member missing, coverage 0); 9999 (coverage
 *         untouched). */
int ja_wifi_rr_read_coverage(int *coverage);

/** Builds "cmd=sysIdleTimeToSleep&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_wifi_request_read_sleep_duration(char *buffer, int size);
/** Reads member "sysIdleTimeToSleep" as a number.
 * @param duration receives the server's sleep time (untouched when missing
 *        or empty); NULL gives 1001.
 * @param text the answer, NUL-terminated.
 * @return 0 found, else 1001. */
int ja_wifi_response_read_sleep_duration(int *duration, const char *text);
/** Reads the Wi-Fi sleep time: one exchange, at most 10 seconds. Not used
 * inside the library.
 * @param duration receives the server's number.
 * @return 0, 1001 or 9999; duration untouched after a failure. */
int ja_wifi_rr_read_sleep_duration(int *duration);

/** Size in bytes of the area of ja_rr_get_connected_wifi_station(). */
#define JA_WIFI_STATION_MAC_SIZE 1024
/** Builds "cmd=station_mac&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_request_get_connected_wifi_station(char *buffer, int size);
/** Copies member "station_mac" into the caller's area.
 * @param out the caller's area of JA_WIFI_STATION_MAC_SIZE (1,024) bytes: at
 *        most 1,023 characters, terminated; untouched when the member is
 *        missing. NULL gives 1001.
 * @param text the answer, NUL-terminated.
 * @return 0 found, else 1001. */
int ja_response_get_connected_wifi_station(char *out, const char *text);
/** Reads the MAC addresses of the connected clients as the server's text:
 * one exchange, at most 10 seconds.
 * @param out the caller's area of JA_WIFI_STATION_MAC_SIZE (1,024) bytes.
 * @return 0, 1001 or 9999; out untouched after a failure. */
int ja_rr_get_connected_wifi_station(char *out);

/** Builds "cmd=" + the 13 members of wifi_basic_info, in field order, joined
 * by "," + "&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_request_get_wifi_basic_params(char *buffer, int size);
/** Fills @p info from a basic-settings answer, reading every member.
 * @param info the caller's zeroed record (NULL gives 1001).
 * @param text the answer, NUL-terminated.
 * @return 0 when all 13 members were found; else 1001 with the found ones
 *         filled (also for a text that is not JSON, nothing filled). */
int ja_response_get_wifi_basic_info(wifi_basic_info *info, const char *text);
/** Reads the access point's basic settings (both SSIDs, their security,
 * visibility and client limits, the guest switch): one exchange, at most 10
 * seconds. The encoded keys are masked in the log.
 * @param info the caller's zeroed record.
 * @return 0; 1001 (a member missing, the found ones filled); 9999 (record
 *         untouched). */
int ja_rr_get_wifi_basic_info(wifi_basic_info *info);

/** Builds "cmd=WscModeOption&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_request_get_wifi_wps_state(char *buffer, int size);
/** Reads member "WscModeOption" as a number.
 * @param state receives the server's WPS state (untouched when missing or
 *        empty); NULL gives 1001.
 * @param text the answer, NUL-terminated.
 * @return 0 found, else 1001. */
int ja_wifi_response_wifi_wps_state(int *state, const char *text);
/** Reads the WPS state: one exchange, at most 10 seconds. Not used inside
 * the library.
 * @param state receives the server's number.
 * @return 0, 1001 or 9999; state untouched after a failure. */
int ja_wifi_rr_get_wps_enable_state(int *state);

/** Builds "cmd=ACL_mode,wifi_mac_white_list,wifi_mac_black_list&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_request_get_wifi_black_list(char *buffer, int size);
/** Fills @p info from a MAC-filter answer, reading all three members.
 * @param info the caller's zeroed record (NULL gives 1001).
 * @param text the answer, NUL-terminated.
 * @return 0 when all three were found, else 1001 (the found ones filled). */
int ja_wifi_response_get_wifi_black_list(wifi_mac_filter_info *info, const char *text);
/** Reads the MAC filtering mode and the server's white and black list texts:
 * one exchange, at most 10 seconds.
 * @param info the caller's zeroed record.
 * @return 0; 1001 (a member missing, the found ones filled); 9999 (record
 *         untouched). */
int ja_wifi_rr_get_block_black_list(wifi_mac_filter_info *info);

/** Builds "cmd=black_list_add_hostname" (no multi_data).
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_request_get_wifi_black_list_add_hostname(char *buffer, int size);
/** Builds a wifi_black_list from the answer's array member "BlackList", one
 * entry per element in order ("HostName" at most 127, "HostMAC" at most 63
 * characters).
 * @param list receives the new block (released by the caller with free());
 *        untouched on failure and when the member is missing. NULL gives
 *        1001.
 * @param text the answer, NUL-terminated.
 * @return 0 with a block (count 0 for an empty array); 0 without one when
 *         "BlackList" is missing or JSON null; 1001 when it is not an array,
 *         the answer does not parse, or memory could not be had. */
int ja_wifi_response_get_wifi_black_list_add_hostname(wifi_black_list **list, const char *text);
/** Fetches the black-listed hosts with their names: one exchange, at most 10
 * seconds. Set *list to NULL first: it stays so when the server gives no
 * list.
 * @param list receives the block, released by the caller with free().
 * @return 0 (with a block, or none when the member is missing); 1001 (not an
 *         array, no memory); 9999 (post failed or not JSON). *list is
 *         untouched without a block. */
int ja_wifi_rr_get_black_list_add_hostname(wifi_black_list **list);

/** Builds "cmd=station_list_add_ssid" (no multi_data).
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_request_get_wifi_station_list(char *buffer, int size);
/** Builds a wifi_station_list from the answer's FIRST member when its name
 * is "station_list_add_ssid" or "station_list" (any other first name gives
 * 1001), one entry per element in order ("ssid", "hostname" and
 * "whitch_ssid" at most 127, "mac_addr" and "ip_addr" at most 63
 * characters).
 * @param list receives the new block (released by the caller with free());
 *        untouched on failure. NULL gives 1001.
 * @param text the answer, NUL-terminated.
 * @return 0 with a block (count 0 for an empty array); 0 without one when the
 *         member is JSON null; 1001 for another first name, a member that is
 *         not an array, a text that does not parse, or no memory. */
int ja_wifi_response_get_station_list(wifi_station_list **list, const char *text);
/** Fetches the connected clients: one exchange, at most 10 seconds. Set
 * *list to NULL first.
 * @param list receives the block, released by the caller with free();
 *        untouched without a block.
 * @return 0, 1001 or 9999 (as ja_wifi_response_get_station_list(); 9999 for
 *         a failed post or an answer that is not JSON). */
int ja_wifi_rr_get_station_list(wifi_station_list **list);

/** Builds "cmd=WiFi_MAX_Access_Num&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_request_get_wifi_total_access_dev_num(char *buffer, int size);
/** Reads member "WiFi_MAX_Access_Num" as a number.
 * @param limit receives the total client limit (untouched when missing or
 *        empty); NULL gives 1001.
 * @param text the answer, NUL-terminated.
 * @return 0 found, else 1001. */
int ja_wifi_response_get_wifi_total_access_dev_num(int *limit, const char *text);
/** Reads the access point's total client limit: one exchange, at most 10
 * seconds. Not used inside the library.
 * @param limit receives the limit.
 * @return 0, 1001 or 9999; limit untouched after a failure. */
int ja_wifi_rr_get_total_access_device_num(int *limit);

/** Builds the read body
 * "cmd=WirelessMode,CountryCode,Channel,HT_MCS,wifi_band,wifi_11n_cap&multi_data=1".
 * @param buffer the caller's buffer of @p size bytes (cut at @p size - 1
 *        characters, always terminated).
 * @param size the buffer's size in bytes.
 * @return the whole body's length. */
int ja_request_get_wifi_advance_info(char *buffer, int size);
/** Fills @p info from an advanced-settings answer, reading all six members.
 * @param info the caller's zeroed record (NULL gives 1001).
 * @param text the answer, NUL-terminated.
 * @return 0 when all six were found, else 1001 (the found ones filled). */
int ja_response_get_wifi_advance_info(wifi_advance_info *info, const char *text);
/** Reads the advanced radio settings: one exchange, at most 10 seconds. Not
 * used inside the library.
 * @param info the caller's zeroed record.
 * @return 0; 1001 (a member missing, the found ones filled); 9999 (record
 *         untouched). */
int ja_rr_get_wifi_advance_info(wifi_advance_info *info);

/* ---- Helpers ---------------------------------------------------------------- */

/** Whether the first double-quoted name in @p text is @p name (exact,
 * case-sensitive).
 * @param text the text, NUL-terminated.
 * @param name the name to compare with.
 * @return 0 when equal; -1 otherwise, also for NULL texts, no quote or no
 *         closing quote. */
int check_json_array_name_equal(const char *text, const char *name);

/** Exactly _get_mode_index() (ja_json.h).
 * @param table @p count texts (NULL gives 0).
 * @param count the number of entries (below 1 gives 0).
 * @param text the word to look up.
 * @return the position of the first equal entry, 0 when none is equal. */
int _get_wifi_mode_index(const char *const *table, int count, const char *text);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* KVD_JA_WIFI_H */

/* SPDX-License-Identifier: Apache-2.0 */
/** @file
 * Device UI SDK: the user-interface process's boundary to the device.
 *
 * Every KVD_ function returns 0 for success and 1 for failure (the few
 * exceptions say so) and writes its outputs into caller storage. An output
 * text always comes with its size in bytes and is always terminated inside
 * the buffer: at most size - 1 characters are written, or size - 2 by the
 * getters whose entries say that they never use the buffer's last byte.
 *
 * Events reach the user interface through one registered callback, called on
 * the library's own thread with an event number and a value text that is
 * valid only during the call.
 *
 * Stack: a call that asks the device's web server keeps its request and the
 * whole answer record (327,684 bytes, HttpManager.h) on the calling thread's
 * stack: 344 KB at the deepest measured (docs/platform.md). A thread that
 * makes KVD_ calls needs a stack of at least KVD_CALLER_STACK_SIZE (512 KB;
 * the calls that read only the store or the device's files need about
 * 20 KB). The library's event thread, which runs the callback, is created
 * with KVD_EVENT_THREAD_STACK_SIZE (1 MB), whatever the process's default
 * for new threads: any call, and 512 KB for the callback's own use.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef DEVICE_UI_SDK_H
#define DEVICE_UI_SDK_H

/* The library's version (the build takes its project version from here). */
#define KVD_VERSION_MAJOR 0      /**< major version number */
#define KVD_VERSION_MINOR 1      /**< minor version number */
#define KVD_VERSION_PATCH 0      /**< patch version number */
#define KVD_VERSION_TEXT "0.1.0" /**< the version as "major.minor.patch" */

#include <stdint.h>

#include "sms_records.h"

/** The stack, in bytes, a thread needs to make any KVD_ call (see above). */
#define KVD_CALLER_STACK_SIZE (512 * 1024)
/** The stack, in bytes, of the library's event thread (see above). */
#define KVD_EVENT_THREAD_STACK_SIZE (1024 * 1024)

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/** @defgroup kvd_start Callback, start-up and logging
 * Registering the event callback starts the event service; the log functions
 * write the library log; the store read reads one configuration item.
 *
 * @par Example
 * @include events.c
 * @{ */

/** The user interface's event callback: event number and value text. It runs
 * on the library's message-server thread, one event at a time and in message
 * order; the value text is valid only during the call. The callback may call
 * KVD_ functions (and the event-service entry points) itself.
 * @param event the event number (UI_EVENT_).
 * @param value the value text, never NULL ("" for events without a value);
 *        copy it to keep it. */
typedef void (*KVD_Callback)(int event, const char *value);

/** The registered callback (NULL until the first registration), written by
 * KVD_RegCallback on the caller's thread. Read it with an atomic load when
 * another thread may register at the same time. */
extern KVD_Callback gCallback;

/** Registers the event callback (every call replaces the previous one, null
 * included).
 * The first call also starts the event service: it blocks until the device's
 * message daemon has answered the start-up handshake and the message server
 * thread has been created (no time limit: it waits as long as the daemon
 * does not answer, retrying every second). Later calls only replace the
 * callback. Any thread.
 *
 * The first call also prints three lines on standard output (a line of 72
 * "*", "kiv_topsw_lcd start..." and "app_main_entry!"), and writes them to
 * the library log. When the message server thread cannot be created it
 * prints and logs "error: Create the socket thread fail" and still returns
 * 0: no event is ever delivered then, and a later call does not try again.
 * @param callback the function events are passed to, on the message-server
 *        thread; NULL stops the delivery of events (they are dropped).
 * @return 0 always, also when the message server thread could not be
 *         created. */
int KVD_RegCallback(KVD_Callback callback);

/** Writes the text (its first 1,000 characters) as one line of the library
 * log, literally.
 * @param text the line; NULL writes nothing.
 * @return 0 always. */
int KVD_Log(const char *text);

/** Writes "KVD_OutputUIlog: <text>" to the library log.
 * @param text the text; NULL writes nothing. */
void KVD_OutputUIlog(const char *text);

/** Does nothing.
 * @return 0 always. */
int KVD_cfg_get(void);

/** Reads configuration item `key` from the store into the caller's buffer
 * (no network wait). The arguments are passed to the store unchanged.
 * @param key the item's name.
 * @param buffer receives the item's text, terminated inside the buffer.
 * @param size the buffer's size in bytes.
 * @return 0 when the item was read, 1 otherwise (buffer as the store left
 *         it, normally untouched). */
int KVD_read_nv_item(const char *key, char *buffer, int size);

/** @} */

/** @defgroup kvd_event_numbers Event numbers
 * The numbers passed to the callback with their value texts.
 * @{ */

/** Events passed to the callback: (number, value text). Values are decimal
 * "%d" texts unless stated. Orders to rely on: a connected report gives
 * NET_TRAFFIC, then PPP_STATE "1"; USB removal gives CHARGING "0" before
 * USB; LAN sub-type 1 gives WIFI_WAN_CONN before the Wi-Fi flag changes. */
enum {
  UI_EVENT_CHARGING = 2,      /**< charging: "1", "0" (or "" for an unknown charging report) */
  UI_EVENT_BATTERY_LEVEL = 3, /**< battery level, "%d" ("-1" when the charger cannot be read) */
  UI_EVENT_SIM_STATE = 6,     /**< SIM state, "0" to "9" (never "2"), as KVD_GetSimSate */
  UI_EVENT_SMS_UNREAD = 9,    /**< unread SMS present, "" */
  UI_EVENT_SMS_RECEIVED = 10, /**< a new SMS arrived, "" */
  UI_EVENT_SMS_TOTAL = 13,    /**< SMS total changed, "" */
  UI_EVENT_SIGNAL_BAR = 14,   /**< signal bars, the text as reported */
  UI_EVENT_ROAM = 15,         /**< roaming: 1 home, 2 internal, 3 international, 0 other */
  UI_EVENT_PROVIDER = 16,     /**< network provider name, as reported */
  UI_EVENT_NETWORK_TYPE = 17, /**< 2 (2G), 3 (3G), 4 (LTE), 8 limited, 9 no service, 0 other */
  UI_EVENT_PPP_STATE = 21,    /**< data connection: 0 connecting, 1 connected, 2 disconnecting, 3
                                 disconnected, 5 other */
  UI_EVENT_SLEEP = 22,        /**< device enters sleep, "" */
  UI_EVENT_USB =
      23, /**< USB: 1 computer in, 2 AC in, 3 computer out, 4 AC out, 0 unknown, "" unreadable */
  UI_EVENT_KEY_POWER = 24,     /**< power key, "%d" of the key value */
  UI_EVENT_KEY_INFO = 25,      /**< info key */
  UI_EVENT_KEY_WPS = 26,       /**< WPS key */
  UI_EVENT_KEY_RESET = 27,     /**< reset key */
  UI_EVENT_KEY_DOWN = 28,      /**< down key */
  UI_EVENT_KEY_UP = 29,        /**< up key */
  UI_EVENT_KEY_ENTER = 30,     /**< enter key */
  UI_EVENT_KEY_RETURN = 31,    /**< return key */
  UI_EVENT_LAN_SUBTYPE_3 = 33, /**< LAN status sub-type 3, "0" to "255" */
  UI_EVENT_WIFI_WAN_CONN =
      39, /**< Wi-Fi WAN connection, "%d" as reported: 2 connected, 1 disconnected */
  UI_EVENT_FOTA_TOUCHUI = 42,    /**< firmware-update code (state + 300; 64 -> 316, 65 -> 317) */
  UI_EVENT_SSID_KEY = 43,        /**< SSID and key display request, the request type */
  UI_EVENT_BATTERY_PERCENT = 44, /**< battery percentage, "0" to "255" */
  UI_EVENT_LOW_BATTERY = 45,     /**< low battery, "Low_Battery" */
  UI_EVENT_SPN = 46,             /**< service provider name display state, as reported */
  UI_EVENT_WAKE = 47,            /**< device leaves sleep, "" */
  UI_EVENT_BACKLIGHT = 48,       /**< backlight request, "1" or "2" */
  UI_EVENT_DATAUSAGE = 49,       /**< data-usage notice, the notice type */
  UI_EVENT_DATALIMIT = 50,       /**< data-limit notice, the notice type */
  UI_EVENT_POWER_STATE = 51,     /**< power state, as reported */
  UI_EVENT_NET_TRAFFIC =
      53, /**< traffic text as reported (when connected: the stored transmit-byte count) */
  UI_EVENT_WAN_ITEM_9 = 54,        /**< WAN status item 9, as reported */
  UI_EVENT_WIFI_WAN_SIGNAL = 55,   /**< Wi-Fi WAN signal level, "1" to "5" */
  UI_EVENT_LAN_SUBTYPE_4 = 56,     /**< LAN status sub-type 4 */
  UI_EVENT_LAN_SUBTYPE_5 = 57,     /**< LAN status sub-type 5 */
  UI_EVENT_DIAL_MODE = 58,         /**< dial mode: 1 automatic, 2 manual, 0 other */
  UI_EVENT_WAN_ITEM_7 = 59,        /**< WAN status item 7, as reported */
  UI_EVENT_SMS_FULL = 60,          /**< SMS storage full, "" */
  UI_EVENT_SMS_NONE_UNREAD = 61,   /**< no unread SMS, "" */
  UI_EVENT_LAN_SUBTYPE_6 = 62,     /**< LAN status sub-type 6 */
  UI_EVENT_SMS_CLASS0 = 63,        /**< class-0 (flash) SMS received, "" */
  UI_EVENT_MANUAL_NETWORK = 64,    /**< manual network selection state, the type reported */
  UI_EVENT_UNLOCK_NETWORK = 65,    /**< network unlock state, as reported */
  UI_EVENT_PLMN_MODE = 66,         /**< network selection mode changed, the state reported */
  UI_EVENT_CS_REJECT_CODE = 67,    /**< circuit-switched registration reject code, "%d" */
  UI_EVENT_PS_REJECT_CODE = 68,    /**< packet-switched registration reject code, "%d" */
  UI_EVENT_USB_RNDIS = 69,         /**< USB network-interface state, as reported */
  UI_EVENT_OVER_TEMP = 70,         /**< battery over temperature, "" */
  UI_EVENT_WIFI_DRIVER_STATUS = 71 /**< Wi-Fi driver status, as reported */
};

/** @} */

/** @defgroup kvd_display_state Exported display state
 * What the idle screen shows, kept by the event service and read directly by
 * the user interface without a lock. The library's message-server thread
 * writes these variables while it handles device messages (the few a KVD_
 * call writes say so); the user interface only reads them. Every 32-bit word
 * and pointer is written in one untorn store: read them with
 * __atomic_load_n(&name, __ATOMIC_ACQUIRE) (plain loads suffice on the
 * device). Texts are NUL-terminated inside their areas; a text read while
 * the message server rewrites it may mix the old and the new text.
 * @{ */

/** Main state: one of KIV_MAIN_NETWORK_NAME (0), KIV_MAIN_SIM_STATE (1),
 * KIV_MAIN_NO_SERVICE (3), KIV_MAIN_PPP_CONNECTING (5), KIV_MAIN_WPS_STATE (7)
 * (see mmi_main.h); 0 before the first message. */
extern int32_t main_state;
/** The main state that main_state last replaced (0 before any change). */
extern int32_t pre_main_state;
/** 1 when a SIM is present (also when locked), else 0. */
extern unsigned char sim_card_valid;

/** Title-bar picture values, indexed by KIV_PICINFO_. */
enum {
  KIV_PICINFO_SIGNAL = 0,       /**< signal bars */
  KIV_PICINFO_NET_TYPE = 1,     /**< network type */
  KIV_PICINFO_ROAM = 2,         /**< roaming */
  KIV_PICINFO_SMS = 3,          /**< SMS */
  KIV_PICINFO_WIFI_CLIENTS = 4, /**< Wi-Fi clients */
  KIV_PICINFO_BATTERY = 5,      /**< battery */
  KIV_PICINFO_WIFI_SIGNAL = 6,  /**< Wi-Fi signal */
  KIV_PICINFO_FOTA_READY = 7,   /**< firmware update ready */
  KIV_PICINFO_COUNT = 8         /**< number of entries */
};
/** The title bar's picture values, one per KIV_PICINFO_ entry (signal bars,
 * network type, roaming, SMS, Wi-Fi clients, battery, Wi-Fi signal, update
 * ready); all 0 at start. */
extern int32_t cap_hardware_picinfo[KIV_PICINFO_COUNT];
/** Signal bars last reported; copied into cap_hardware_picinfo entry
 * KIV_PICINFO_SIGNAL for the normal display. */
extern int32_t cur_signal;
/** Network type last reported (as UI_EVENT_NETWORK_TYPE); copied into entry
 * KIV_PICINFO_NET_TYPE for the normal display. */
extern int32_t cur_net_type;
/** Roaming type last reported (as UI_EVENT_ROAM); copied into entry
 * KIV_PICINFO_ROAM for the normal display. */
extern int32_t cur_roam;

/** Idle-screen texts (128-byte areas). */
extern char pin_str[128];           /**< SIM text: "Insert SIM", "PIN Lock", ... */
extern char wps_string[128];        /**< "WPS Active Waiting", "WPS Active", ... */
extern char conntcting_string[128]; /**< "Connecting..." */
extern char ppp_state_str[128];     /**< "Disconnected", "Connected" or " " */
extern char power_off_str[128];     /**< "Power Off..." */
extern char no_service_string[128]; /**< no-service text; " " until set */
extern char null_string[128];       /**< the blank text " " */

/** Display records initialised by the library and left to the user
 * interface. */
typedef struct kiv_app_static_info {
  int32_t type;      /**< 2 */
  char name[40];     /**< "IDLE" (NUL-terminated) */
  int32_t mode;      /**< 2 */
  char reserved[16]; /**< all zero */
} kiv_app_static_info;
/** The idle application's record (type 2, "IDLE", mode 2); the library
 * never changes it after start-up. */
extern kiv_app_static_info app_static_info;
/** Picture values left to the user interface (all 0; the library never
 * writes them). */
extern int32_t current_real_picinfo[8];
/** Text-area number of the connecting text, left to the user interface
 * (0; never written by the library). */
extern int32_t connecting_strinfo_array;
/** Text-area number of the no-service text, left to the user interface (0). */
extern int32_t no_service_strinfo_array;
/** Text-area number of the SIM text, left to the user interface (0). */
extern int32_t pin_strinfo_array;
/** Text-area number of the power-off text, left to the user interface (0). */
extern int32_t poweroff_strinfo_array;
/** Text-area number of the data-connection text, left to the user interface
 * (0). */
extern int32_t ppp_strinfo_array;
/** Text-area number of the WPS text, left to the user interface (0). */
extern int32_t wps_strinfo_array;
/** Backlight level, left to the user interface (0; never written by the
 * library). */
extern int32_t lcd_level;

/** Mobile network and data connection. */
extern int32_t current_nettype;   /**< 0, 2, 3, 4, 8 or 9 (as UI_EVENT_NETWORK_TYPE) */
extern int32_t ppp_connect_state; /**< 0 disconnected, 1 connecting, 2 connected */
/** @name Connect time and traffic
 * The blank texts while not connected, the live ones while connected. Entry
 * 1 of hardware_strinfo_array points at the connect-time text to show, entry
 * 2 at the traffic text (entry 0 unused).
 * @{ */
/** Connect-time text shown while not connected (blank). */
extern char Hardware_Net_Time[128];
/** Traffic text shown while not connected (blank). */
extern char Hardware_Net_Traffic[128];
/** Live connect-time text, as last reported while connected. */
extern char cur_Hardware_Net_Time[128];
/** Live traffic text, as last reported while connected. */
extern char cur_Hardware_Net_Traffic[128];
/** The texts to show: entry 1 points at Hardware_Net_Time or
 * cur_Hardware_Net_Time, entry 2 at Hardware_Net_Traffic or
 * cur_Hardware_Net_Traffic; entry 0 is unused (NULL). NULL until the first
 * report. Load the pointer atomically, then copy the text. */
extern char *hardware_strinfo_array[3];
extern char Hardware_Operator[128]; /**< operator name last set */

/** @} */

/** @name Device status kept by the message server
 * What the message server knows of the device's sleep, Wi-Fi WAN and
 * firmware-update state.
 * @{ */
/** 1 while the device sleeps, else 0 (also written by KVD_SetLCDSleep on
 * the caller's thread). */
extern int32_t kiv_lcd_modem_sleep_flag;
extern int32_t net_wifi_flag; /**< Wi-Fi WAN: 1 connected, 2 not; 1 at start */
/** First value of the last firmware-update status pair (0 before any;
 * KVD_GetInfoFota reads the pair). */
extern int32_t fota_info_first;
/** Second value of the last firmware-update status pair (0 before any). */
extern int32_t fota_info_second;

/** @} */

/** @name Credential and version pages
 * The pages shown on an SSID and key display request. The texts hold the
 * Wi-Fi key in the clear for the screen; the library never logs them.
 * @{ */
extern int32_t ssid_state;    /**< 0 none, 1 main SSID, 2 second SSID, 3 web address */
extern int32_t version_state; /**< 1 while the version page is shown */
extern int32_t mssid_enable;  /**< multi-SSID switch as last read */
/** SSID line of the page: "<caption>:<SSID>", or "WEB UI URL"; empty while
 * no page is shown. */
extern char ssid_string[256];
/** Key line of the page: "KEY:<key>" (the key in the clear, or "No
 * Encryption Key"), or "http://<address>"; empty while no page is shown. */
extern char key_string[256];
/** Security line of the page; empty while no page is shown. */
extern char sec_string[256];
/** Version page caption: "VERSION" while shown, else empty. */
extern char version_0_string[128];
/** Version page text: the software version while shown, else empty. */
extern char version_1_string[128];
/** SSID text area, left to the user interface (" "). */
extern char Hardware_Wifi_Ssid[128];
/** Key text area, left to the user interface (" "). */
extern char Hardware_Wifi_Key[128];

/** @} */

/** @name Screen mode and battery pictures
 * Kept by the power and key handling.
 * @{ */
extern int32_t IdleInit; /**< 0 none, 1 power-on screen, 3 power-off charging */
/** The last power state reported (4 after a power-key power-off). */
extern int32_t poweroff_battery_picinfo;
/** 1 while the power-on screen shows the charging animation, else 0. */
extern int32_t on_battery_charging;
extern int32_t off_battery_charging;  /**< power-off charging screen flag */
extern int32_t idle_hardware_picinfo; /**< dial-mode or firmware-update picture */

/** @} */
/** @} */

/** @defgroup kvd_sim SIM and PIN
 * Each function here is one exchange with the web server (at most 10
 * seconds; KVD_VerifyPin at most 20). A NULL output gives 1 and sends
 * nothing. PINs and PUKs never reach the log.
 *
 * @par Example
 * @include sim_pin.c
 * @{ */

/** Reads the SIM state from the web server. The raw number
 * ("devui_get_sim_info") is converted by _convert_ja_to_kiv_sdk_sim_state:
 * raw 0..8 give 1 0 3 4 5 6 7 7 8, any other raw value 9. The states, with
 * the texts the idle screen shows for them (pin_str): 0 no SIM card
 * ("Insert SIM"), 1 ready, 3 "SIM Busy", 4 "SIM Lock", 5 "PIN Lock" (the PIN
 * is asked for), 6 "PUK Lock" (the PUK is asked for), 7 "Invalid SIM",
 * 8 "PUK Locked", 9 any other raw number. State 2 is never
 * reported. An answer whose member is empty gives state 0 (result 0); an
 * answer without the member gives 1 with the state untouched.
 * @param state receives the SIM state (as UI_EVENT_SIM_STATE).
 * @return 0 success; 1 failure: a NULL state (nothing sent), no answer, or
 *         an answer without "devui_get_sim_info" (state untouched). */
int KVD_GetSimSate(int *state);
/** Converts the web server's raw SIM number to the SIM state: raw 0..8 give
 * 1 0 3 4 5 6 7 7 8, any other raw value (negative ones too) 9.
 * @param raw the raw number.
 * @return the SIM state, 0 to 9 (9 for a raw value outside 0..8). */
int _convert_ja_to_kiv_sdk_sim_state(int raw);

/** @name PIN state and attempt counters
 * The three come from the same PIN and PUK information. After a failed
 * exchange the output is still written: 0, or the value read before the
 * failure.
 * @{ */

/** PIN state (the web server's "pin_status", unchanged).
 * @param state receives the PIN state.
 * @return 0 success, 1 failure (state then 0 or partly read). */
int KVD_GetPinEnableSate(int *state);
/** PIN attempts left.
 * @param count receives the number of attempts.
 * @return 0 success, 1 failure (count then 0 or partly read). */
int KVD_GetPinLeftTimes(int *count);
/** PUK attempts left.
 * @param count receives the number of attempts.
 * @return 0 success, 1 failure (count then 0 or partly read). */
int KVD_GetPukLeftTimes(int *count);

/** @} */

/** @name PIN dialogues
 * NULL or empty texts give 1 before anything is sent. A wrong PIN and an
 * unreachable server both give 1; read the attempt counters again to tell.
 * @{ */

/** Enters the PIN; waits up to 20 seconds for the answer.
 * @param pin the PIN (never logged).
 * @return 0 accepted, 1 refused, no answer, or a NULL or empty PIN. */
int KVD_VerifyPin(const char *pin);
/** Unblocks the SIM with the PUK and sets a new PIN.
 * @param puk the PUK (never logged).
 * @param new_pin the new PIN (never logged).
 * @return 0 accepted, 1 refused, no answer, or a NULL or empty text. */
int KVD_UnblockPin(const char *puk, const char *new_pin);
/** Changes the PIN.
 * @param old_pin the current PIN (never logged).
 * @param new_pin the new PIN (never logged).
 * @return 0 accepted, 1 refused, no answer, or a NULL or empty text. */
int KVD_ChangePin(const char *old_pin, const char *new_pin);
/** Switches the PIN request on or off.
 * @param mode 1 switches the PIN request on, any other mode off.
 * @param pin the current PIN (never logged).
 * @return 0 accepted, 1 refused, no answer, or a NULL or empty PIN. */
int KVD_ChangePinMode(int mode, const char *pin);
/** Has no effect.
 * @return 0 always. */
int KVD_GetPinProc(void);

/** @} */
/** @} */

/** @defgroup kvd_network Network status and connection
 * The word converters are pure functions (no exchange); they log the word.
 * The getters of the web server's network information are one exchange each
 * (at most 10 seconds); a NULL output gives 1 and sends nothing, and a
 * failure leaves every output untouched. Text outputs take at most size - 1
 * characters and are always terminated; size 0 writes nothing. A text read
 * from the web server comes in its JSON text form, without its quotes: a
 * "/", a double quote or a backslash in it comes with a backslash before it
 * (a provider T/Mob "1" reads T\/Mob \\\"1\\\").
 *
 * @par Example
 * @include network.c
 * @{ */

/** Network type of a web-server word: 2 2G (EDGE, GPRS, GSM), 3 3G (UMTS,
 * HSDPA, HSUPA, HSPA, HSPA+, DC-HSPA+), 4 LTE, 5 CDMA, 6 HDR, 7 CDMA_HDR,
 * 8 limited service, 9 no service, 0 anything else (letter case ignored).
 * @param text the word; NULL gives 0.
 * @return the network type. */
int _Get_NetworkType(const char *text);
/** Roaming type of a word: 1 "Home", 2 "Internal", 3 "International",
 * 0 anything else (letter case matters).
 * @param text the word; NULL gives 0.
 * @return the roaming type. */
int _Get_RoamType(const char *text);
/** Domain type of a word: 0 "CS_PS", 1 "CS_ONLY", 2 "PS_ONLY", 3 anything
 * else.
 * @param text the word; NULL gives 3.
 * @return the domain type. */
int _Get_Domain_Type(const char *text);

/** The mobile network's type, registration domain and roaming type.
 * @param type receives the network type (as _Get_NetworkType).
 * @param domain receives the domain type (as _Get_Domain_Type).
 * @param roam receives the roaming type (as _Get_RoamType).
 * @return 0 success; 1 failure: no answer, or an answer without one of the
 *         six basic-information members (ja_get_network_basic_info(),
 *         outputs untouched). */
int KVD_GetNetworkStatus(int *type, int *domain, int *roam);
/** The network type word as the web server gives it, e.g. "LTE".
 * @param buffer receives the word (its JSON text form).
 * @param size the buffer's size in bytes.
 * @return 0 success, 1 failure (buffer untouched). */
int KVD_GetNetworkType(char *buffer, int size);
/** The network type word and the roaming type.
 * @param buffer receives the network type word (its JSON text form).
 * @param size the buffer's size in bytes.
 * @param roam receives the roaming type (as _Get_RoamType).
 * @return 0 success, 1 failure (outputs untouched). */
int KVD_GetNetworkOriginalStatus(char *buffer, int size, int *roam);
/** The network provider's name.
 * @param buffer receives the name in its JSON text form (T/Mob "1" reads
 *        T\/Mob \\\"1\\\").
 * @param size the buffer's size in bytes.
 * @return 0 success, 1 failure (buffer untouched). */
int KVD_GetWanProvider(char *buffer, int size);
/** The signal bars.
 * @param bars receives the number of bars ("signalbar"; an empty member
 *        gives 0).
 * @return 0 success; 1 failure: no answer, or an answer without one of the
 *         six basic-information members (ja_get_network_basic_info(), bars
 *         untouched). */
int KVD_GetWanSignal(int *bars);
/** The signal strength: the rssi, or the LTE rssi on LTE.
 * @param rssi receives the strength the web server displays.
 * @return 0 success, 1 failure (rssi untouched). */
int KVD_GetSignalStrength(int *rssi);

/** Sets the web interface's language code (one exchange).
 * @param language the code, sent unchanged; NULL gives 1, nothing sent.
 * @return 0 success, 1 failure. */
int KVD_SetLanguage(const char *language);
/** The web interface's language code (one exchange), copied straight from
 * the answer into the buffer: its JSON text form, quotes and all, cut to
 * size - 1 characters, then the enclosing quotes removed. A code of at most
 * size - 3 characters comes back whole; a longer one keeps its opening
 * quote ("pt-BR" with size 7 reads "pt-BR with the quote; with size 2 the
 * buffer is emptied).
 * @param buffer receives the code (NULL gives 1, nothing sent).
 * @param size the buffer's size in bytes: at least the code's length + 3.
 * @return 0 success, 1 failure (the buffer then holds no reliable text). */
int KVD_GetLanguage(char *buffer, int size);

/** Switches international roaming; the command carries the current dial
 * mode read from the store (sent without one when it cannot be read). One
 * exchange.
 * @param state non-zero switches it on, 0 off.
 * @return 0 success, 1 failure. */
int KVD_SetInternationalRoamEnable(int state);
/** The international roaming switch from the store ("roam_setting_option";
 * no network wait).
 * @param state receives 1 for "on", 0 for "off"; any other word leaves it as
 *        it was. NULL gives 1.
 * @return 0 when the item was read, 1 otherwise (state untouched). */
int KVD_GetInternationalRoamEnable(int *state);

/** The dial state from the store ("ppp_status"; no network wait).
 * @param state receives 1 connected (IPv4, IPv6 or both), 0 connecting,
 *        2 disconnecting, 3 disconnected, 5 unknown. NULL gives 1.
 * @return 0 when the item was read, 1 otherwise (state untouched). */
int KVD_GetDialStatus(int *state);
/** The dial mode from the store ("dial_mode"; no network wait).
 * @param mode receives 1 automatic, 2 manual, 0 unknown. NULL gives 1.
 * @return 0 when the item was read, 1 otherwise (mode untouched). */
int KVD_GetDialMode(int *mode);

/** Connects the data call. Returns once the web server has accepted or
 * refused the command (one exchange); progress shows in the dial state.
 * @return 0 accepted, 1 refused or no answer. */
int KVD_Connect(void);
/** Disconnects the data call (one exchange); progress shows in the dial
 * state.
 * @return 0 accepted, 1 refused or no answer. */
int KVD_Disconnect(void);

/** Not supported.
 * @param state not written.
 * @return 1 always. */
int KVD_GetModemMainState(int *state);

/** @} */

/** @defgroup kvd_network_select Network selection and registration
 * A scan runs in the web server: start it with KVD_ScanNetwork, poll
 * KVD_GetScanNetworkStatus until it leaves KVD_SCAN_SELECTING (one exchange
 * per call, no waiting inside the library), then fetch the list. The
 * registration likewise proceeds in the web server; read its outcome with
 * KVD_GetNetworkRegistrationResult. Each call blocks for one exchange (at
 * most 10 seconds).
 *
 * @par Example
 * @include network_select.c
 * @{ */

/** A network found by a scan (fields in ja_network_select.h). */
struct net_list_node;

/** Scan status (positions in net_select_status; an unknown word gives 0). */
enum {
  KVD_SCAN_SELECTING = 0, /**< the scan is running */
  KVD_SCAN_SELECTED = 1,  /**< the scan is done: fetch the list */
  KVD_SCAN_FAILED = 2     /**< the scan failed */
};
/** Registration result (positions in net_select_result). */
enum {
  KVD_REGISTRATION_PENDING = 0, /**< the registration is running */
  KVD_REGISTRATION_SUCCESS = 1, /**< registered */
  KVD_REGISTRATION_FAILED = 2   /**< the registration failed */
};
/** Registration modes of KVD_SetNetworkRegistrationMode. */
enum {
  KVD_REGISTRATION_AUTOMATIC = 0, /**< automatic network selection */
  KVD_REGISTRATION_MANUAL = 1     /**< register on a given network */
};

/** Starts a network scan in the web server.
 * @return 0 started, 1 refused or no answer. */
int KVD_ScanNetwork(void);
/** The scan's status.
 * @param status receives a KVD_SCAN_ value; stored even when the answer
 *        lacks the member (0, and the result is 1). NULL gives 1, nothing
 *        sent.
 * @return 0 success, 1 failure. */
int KVD_GetScanNetworkStatus(int *status);
/** The networks found by the last scan. The list is also written to the log
 * (print_network_list).
 * @param head receives the chain of networks (net_list_node, see
 *        ja_network_select.h); the caller releases every node with free().
 *        NULL gives 1, nothing sent.
 * @return 0 success; 1 for an empty or missing list or a failed exchange
 *         (*head as it was). */
int KVD_GetScanNetworkList(struct net_list_node **head);
/** Chooses automatic selection or registers on one network.
 * @param mode KVD_REGISTRATION_AUTOMATIC sends the preference
 *        "NETWORK_auto" (code and act unused); KVD_REGISTRATION_MANUAL
 *        registers on network `code`. Any other mode gives 1, nothing sent.
 * @param code the network's code (MCC and MNC digits, at most 15
 *        characters); NULL or a longer code gives 1, nothing sent (also in
 *        automatic mode, for NULL).
 * @param status only logged.
 * @param act the radio technology to register with (manual mode).
 * @return 0 accepted, 1 failure. */
int KVD_SetNetworkRegistrationMode(int mode, const char *code, int status, int act);
/** The outcome of the last registration.
 * @param result receives a KVD_REGISTRATION_ value. NULL gives 1, nothing
 *        sent.
 * @return 0 success, 1 failure. */
int KVD_GetNetworkRegistrationResult(int *result);
/** Sets the radio technology preference.
 * @param preference position in network_mode, 0 to 9 (5 to 8 send an empty
 *        word); any other value gives 1 and sends nothing.
 * @return 0 accepted, 1 failure. */
int KVD_SetNetworkPreference(int preference);
/** The radio technology preference.
 * @param preference receives the position in network_mode: an unknown word
 *        gives 0, an empty one 5; stored even when the answer lacks the
 *        member (0, and the result is 1). NULL gives 1, nothing sent.
 * @return 0 success, 1 failure. */
int KVD_GetNetworkPreference(int *preference);
/** The network selection mode.
 * @param mode receives 0 automatic, 5 manual; any other word leaves it as
 *        it was. NULL gives 1, nothing sent.
 * @return 0 success, 1 failure. */
int KVD_GetNetworkSelectionMode(int *mode);

/** @name Store reads
 * Reads of the configuration store (no network wait): a NULL output gives
 * 1; a missing item gives 1 with the output untouched.
 * @{ */

/** The circuit-switched registration reject code ("reject_code").
 * @param code receives 0 for an empty item, otherwise the item's leading
 *        decimal number (a text without one leaves it alone).
 * @return 0 when the item was read, 1 otherwise. */
int KVD_GetNetworkRejectCode(int *code);
/** The packet-switched registration reject code ("ps_reject_code").
 * @param code receives 0 for an empty item, otherwise the item's leading
 *        decimal number (a text without one leaves it alone).
 * @return 0 when the item was read, 1 otherwise. */
int KVD_GetNetworkPSRejectCode(int *code);
/** The current network's country and network codes ("rmcc", "rmnc").
 * @param mcc receives the country code (NULL gives 1).
 * @param mcc_size mcc's size in bytes, at least 1.
 * @param mnc receives the network code (NULL gives 1).
 * @param mnc_size mnc's size in bytes, at least 1.
 * @return 0 when both were read; 1 otherwise (a buffer whose read failed is
 *         as it was; mcc may already be written when mnc fails). */
int KVD_GetRmccRmncCode(char *mcc, int mcc_size, char *mnc, int mnc_size);
/** The network unlock attempts left ("unlock_nck_time").
 * @param count receives the item's leading decimal number; an empty item or
 *        one without a number leaves it alone.
 * @return 0 when the item was read, 1 otherwise. */
int KVD_GetNetworkUnlockLeftTimes(int *count);
/** The PLMN mode bit of the SIM ("csp_plmn_mode_bit").
 * @param bit receives the item's leading decimal number; an empty item or
 *        one without a number leaves it alone.
 * @return 0 when the item was read, 1 otherwise. */
int KVD_GetPLMNModeBit(int *bit);

/** Writes the list to the log, six lines per network.
 * @param head the first node; NULL logs nothing. */
void print_network_list(const struct net_list_node *head);

/** @} */
/** @} */

/** @defgroup kvd_sdcard SD card and HTTP share
 * The card is either a USB mass-storage device or a network share offered by
 * the device's web server (switch, authority, folder). Every function is one
 * exchange (KVD_SetTcardSharedEnable two), nothing is kept between calls,
 * and every failure gives 1 with the outputs as the caller set them (unless
 * the entry says otherwise). Texts of the listing are the web server's JSON
 * text form: a "/" or a double quote in a name comes with a backslash before
 * it. Pages count from 1.
 *
 * @par Example
 * @include sdcard.c
 * @{ */

/** One entry of a listed page (the fields of file_list_node, ja_sdcard.h). */
typedef struct shared_document {
  char fileName[64];       /**< the entry's name in its JSON text form: at most 61
                              characters come back whole; a longer name is cut to 62
                              characters after an opening double quote */
  char attribute[64];      /**< the web server's kind word for the entry */
  int32_t size;            /**< the entry's size, as the web server gives it */
  char lastUpdateTime[64]; /**< time of the last change, as the web server gives it */
} shared_document;

/** The largest page KVD_GetSharedDocumentList writes: the caller's array
 * must hold this many entries. Entries of a page past this number are not
 * written (the count says how many were). */
#define KVD_SHARED_DOCUMENT_PAGE_MAX 100

/** Share switch values. */
enum {
  KVD_SHARE_DISABLED = 0, /**< the share is off */
  KVD_SHARE_ENABLED = 1   /**< the share is on */
};
/** Share authority values. */
enum {
  KVD_SHARE_READ_ONLY = 0, /**< the share can only be read */
  KVD_SHARE_READ_WRITE = 1 /**< the share can be read and written */
};
/** Card use modes. */
enum {
  KVD_TCARD_USB_MODE = 0,       /**< USB mass-storage device */
  KVD_TCARD_HTTP_SHARE_MODE = 1 /**< network share of the web server */
};
/** Path check results (KVD_CheckHttpShareExist). */
enum {
  KVD_SHARE_PATH_NO_CARD = 0, /**< no card (or an unknown answer word) */
  KVD_SHARE_PATH_MISSING = 1, /**< the card has no such folder */
  KVD_SHARE_PATH_EXISTS = 2   /**< the folder exists */
};

/** One page of a folder of the card, in the answer's order.
 * @param path the folder (NULL gives 1, nothing sent).
 * @param page the page number, the first page is 1 (the web server
 *        answers page 0 with an empty page).
 * @param total receives the number of entries of the whole folder (NULL
 *        gives 1).
 * @param count receives the number of entries written to documents, at most
 *        KVD_SHARED_DOCUMENT_PAGE_MAX (NULL gives 1).
 * @param documents the caller's array of KVD_SHARED_DOCUMENT_PAGE_MAX
 *        entries (NULL gives 1).
 * @return 0 success (an empty page: count 0); 1 for no card, no such
 *         folder, a refused or malformed answer or no answer (total and
 *         count 0, documents untouched). */
int KVD_GetSharedDocumentList(const char *path, int page, int *total, int *count,
                              shared_document *documents);
/** Deletes one entry of a folder of the card.
 * @param path the folder (NULL gives 1, nothing sent).
 * @param name the entry; NULL, empty, one holding "/", "." or ".." gives 1
 *        and sends nothing.
 * @return 0 deleted, 1 failure. */
int KVD_DeleteDocument(const char *path, const char *name);
/** Sets the share switch, authority and folder in one command.
 * @param share_switch KVD_SHARE_DISABLED or KVD_SHARE_ENABLED.
 * @param authority KVD_SHARE_READ_ONLY or KVD_SHARE_READ_WRITE.
 * @param folder the shared folder (NULL gives 1).
 * @return 0 accepted; 1 failure (other values or NULL: nothing sent). */
int KVD_SetHttpShareAuth(int share_switch, int authority, const char *folder);
/** Checks whether a folder exists on the card.
 * @param path the folder (NULL gives 1, nothing sent).
 * @param result receives a KVD_SHARE_PATH_ value (any other answer word
 *        gives 0); written whenever the web server answered in JSON (NULL
 *        gives 1).
 * @return 0 success, 1 failure. */
int KVD_CheckHttpShareExist(const char *path, int *result);
/** The card information's share switch.
 * @param share_switch receives KVD_SHARE_DISABLED or KVD_SHARE_ENABLED.
 * @return 0 success, 1 failure or NULL (output untouched). */
int KVD_GetTcardSharedEnable(int *share_switch);
/** The card information's share authority.
 * @param authority receives KVD_SHARE_READ_ONLY or KVD_SHARE_READ_WRITE.
 * @return 0 success, 1 failure or NULL (output untouched). */
int KVD_GetTcardSharedAuthority(int *authority);
/** The card's use mode (the web server's "sdcard_mode_option").
 * @param mode receives KVD_TCARD_USB_MODE or KVD_TCARD_HTTP_SHARE_MODE.
 * @return 0 success, 1 failure or NULL (output untouched). */
int KVD_GetTcardUsedMode(int *mode);
/** The card state (the web server's "sd_card_state", unchanged).
 * @param state receives the state.
 * @return 0 success, 1 failure or NULL (output untouched). */
int KVD_GetSDCardStates(int *state);
/** Switches sharing and sends back the current authority and folder (the
 * folder as the web server holds it, JSON escapes resolved). Two exchanges
 * (at most 20 seconds).
 * @param share_switch KVD_SHARE_DISABLED or KVD_SHARE_ENABLED; other values
 *        give 1, nothing sent.
 * @return 0 accepted; 1 failure (a folder that could not be read whole:
 *         nothing sent). */
int KVD_SetTcardSharedEnable(int share_switch);
/** Sets the card's use mode.
 * @param mode KVD_TCARD_USB_MODE or KVD_TCARD_HTTP_SHARE_MODE; other values
 *        give 1, nothing sent.
 * @return 0 accepted, 1 failure. */
int KVD_SetTcardUsedMode(int mode);

/** A node of the web server's file list (ja_sdcard.h). */
struct file_list_node;
/** Copies a chain into consecutive records, at most
 * KVD_SHARED_DOCUMENT_PAGE_MAX of them (no exchange).
 * @param list the first node; NULL copies nothing.
 * @param count receives how many records were copied (0 for a NULL list);
 *        NULL is skipped.
 * @param documents the records; NULL does nothing at all (count untouched). */
void _KVD_ParseFileList(const struct file_list_node *list, int *count, shared_document *documents);

/** @} */

/** @defgroup kvd_wifi Wi-Fi
 * Records and lists (wifi_station_list, wifi_black_list, ...) are declared
 * in ja_wifi.h. Getters read the configuration store (no network wait); a
 * NULL output gives 1, and a missing item gives 1 with the output untouched
 * unless stated. Setters send one command to the web server (one exchange,
 * at most 10 seconds) and never write the store themselves (the display
 * flags excepted: they are store items). SSIDs and keys are handed to the
 * screen as the store holds them and never reach the log.
 *
 * @par Example
 * @include wifi.c
 * @{ */

/** The list of connected clients (ja_wifi.h). */
struct wifi_station_list;
/** The list of black-listed hosts (ja_wifi.h). */
struct wifi_black_list;

/** @defgroup kvd_wifi_radio Wi-Fi radio
 * @ingroup kvd_wifi
 * The radio's switch, coverage, sleep time, band and driver state, the
 * client limit and the device identifier.
 * @{ */

/** Wi-Fi driver load state: positions in wifi_driver_load_flag. */
enum {
  WIFI_DRIVER_LOADING = 0,   /**< "loading" */
  WIFI_DRIVER_ENABLED = 1,   /**< "enabled" */
  WIFI_DRIVER_UNLOADING = 2, /**< "unloading" */
  WIFI_DRIVER_DISABLED = 3   /**< "disabled" */
};
#define WIFI_DRIVER_LOAD_FLAG_COUNT 4 /**< entries of wifi_driver_load_flag */
/** The driver state words of the store by WIFI_DRIVER_ value: "loading",
 * "enabled", "unloading", "disabled" (constant). */
extern const char *const wifi_driver_load_flag[WIFI_DRIVER_LOAD_FLAG_COUNT];

/** Sets the Wi-Fi coverage.
 * @param coverage 0 short, 1 medium, 2 long range; other numbers give 1
 *        before anything is sent.
 * @return 0 accepted, 1 failure. */
int KVD_SetWifiCoverage(int coverage);
/** The Wi-Fi coverage ("wifi_coverage").
 * @param coverage receives 0 short, 1 medium, 2 long range (a stored word
 *        of no row reads as 2).
 * @return 0 when the item was read, 1 otherwise. */
int KVD_GetWifiCoverage(int *coverage);
/** Sets the idle time after which Wi-Fi sleeps.
 * @param duration the time, in the web server's unit, sent unchecked.
 * @return 0 accepted, 1 failure. */
int KVD_SetWifiSleepDuration(int duration);
/** The idle time after which Wi-Fi sleeps ("sysIdleTimeToSleep").
 * @param duration receives the item's leading number (a text without one
 *        leaves it alone).
 * @return 0 when the item was read, 1 otherwise. */
int KVD_GetWifiSleepDuration(int *duration);
/** Switches Wi-Fi on or off.
 * @param state 1 on, 0 off; other values give 1, nothing sent.
 * @return 0 accepted, 1 failure. */
int KVD_SetWifiState(int state);
/** The store's "RadioOff" number, unchanged.
 * @param state receives the number (a text without one gives 0).
 * @return 0 when read; 1 for a missing item (state untouched) or an empty
 *         one (state 0). */
int KVD_GetWifiState(int *state);
/** The same reading as KVD_GetWifiState, with fewer log lines.
 * @param state receives the "RadioOff" number.
 * @return 0 when read; 1 for a missing item (state untouched) or an empty
 *         one (state 0). */
int _get_wifi_state(int *state);
/** The driver state ("wifi_driver_reload_flag").
 * @param state receives a WIFI_DRIVER_ value.
 * @return 0 when read; 1 for a missing item or a word not in
 *         wifi_driver_load_flag (state untouched). */
int KVD_GetWifiDriverState(int *state);
/** The driver state with the defaults used before WPS: an unknown word reads
 * as WIFI_DRIVER_ENABLED.
 * @param state receives a WIFI_DRIVER_ value.
 * @return 0 when read, 1 for a missing item (state untouched). */
int _get_wifi_driver_states(int *state);
/** Sets the Wi-Fi band.
 * @param band 0 "b", 1 "a"; other values give 1, nothing sent.
 * @return 0 accepted, 1 failure. */
int KVD_SetWifiBand(int band);
/** The Wi-Fi band ("wifi_band").
 * @param band receives 0 "b", 1 "a", -1 for any other stored text.
 * @return 0 when the item was read, 1 otherwise. */
int KVD_GetWifiBand(int *band);
/** The device-wide client limit ("WiFi_MAX_Access_Num"; set with
 * KVD_SetWifiMaxConnectDeviceNum).
 * @param limit receives the limit (a text without a number gives 0).
 * @return 0 when read; 1 for a missing item (limit untouched) or an empty
 *         one (limit 0). */
int KVD_GetMaxConnectNum(int *limit);
/** The device identifier ("DeviceId").
 * @param buffer receives the identifier, at most size - 1 characters (NULL
 *        gives 1).
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 when the item was read, 1 otherwise (buffer untouched). */
int KVD_GetDeviceId(char *buffer, int size);

/** @name Not supported (radio)
 * The following always return 1 and read no argument.
 * @{ */

/** Not supported.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetWifiMAC(char *buffer, int size);
/** Not supported.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetWifiCountryCode(char *buffer, int size);
/** Not supported.
 * @param band not written.
 * @param mode not written.
 * @return 1 always. */
int KVD_GetWifiBandAndWireMode(int *band, int *mode);
/** Not supported.
 * @param code unused.
 * @return 1 always. */
int KVD_SetWifiCountryCode(const char *code);
/** Not supported.
 * @param mode unused.
 * @return 1 always. */
int KVD_SetWifiWirelessMode(int mode);
/** Not supported.
 * @param state not written.
 * @return 1 always. */
int KVD_GetWifiStaConnectionState(int *state);
/** Not supported.
 * @param state unused.
 * @return 1 always. */
int KVD_SetWifiStaConnectionState(int state);
/** Not supported.
 * @param state not written.
 * @return 1 always. */
int KVD_GetWifiMvxspotState(int *state);
/** Not supported.
 * @param state unused.
 * @return 1 always. */
int KVD_SetWifiMvxspotState(int state);
/** Not supported.
 * @param ssid unused.
 * @param key unused.
 * @return 1 always. */
int KVD_SetWifiStaCon(const char *ssid, const char *key);
/** Not supported.
 * @param rssi not written.
 * @return 1 always. */
int KVD_GetWifiRssi(int *rssi);
/** Not supported.
 * @param count not written.
 * @return 1 always. */
int KVD_GetWifiProfileNumber(int *count);
/** Not supported.
 * @param list not written.
 * @return 1 always. */
int KVD_GetWifiSpotList(void **list);
/** Not supported.
 * @param profile unused.
 * @return 1 always. */
int KVD_AddWlanSpotProfile(const void *profile);
/** Not supported.
 * @param state not written.
 * @return 1 always. */
int KVD_GetWifiScanNetStatus(int *state);
/** Not supported.
 * @param list not written.
 * @return 1 always. */
int KVD_GetWifiAvailableNetList(void **list);
/** Not supported.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetMacList(char *buffer, int size);
/** Not supported.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetLastClearTimeRecord(char *buffer, int size);

/** @} */
/** @} */

/** @defgroup kvd_wifi_ssid Wi-Fi SSIDs and keys
 * @ingroup kvd_wifi
 * The two network names, the key each one's security settings call for, the
 * guest network switch and the display flags.
 * @{ */

#define WIFI_WEP_KEY_COUNT 4 /**< WEP keys per SSID (key index 0..3) */
/** The main SSID's WEP key item names by key index, "Key1Str1" to
 * "Key4Str1" (constant). */
extern const char *const key_str[WIFI_WEP_KEY_COUNT];
/** The guest SSID's WEP key item names by key index, "m_Key1Str1" to
 * "m_Key4Str1" (constant). */
extern const char *const m_key_str[WIFI_WEP_KEY_COUNT];

/** The main SSID ("SSID1"), read with one byte less than the buffer: the
 * buffer's last byte is never written.
 * @param buffer receives the SSID, at most size - 2 characters (NULL gives
 *        1).
 * @param size the buffer's size in bytes, at least 2 (1 gives 1).
 * @return 0 when read, 1 otherwise (buffer untouched). */
int KVD_GetSSID(char *buffer, int size);
/** The guest SSID ("m_SSID"), handed out also while the guest network is
 * off.
 * @param buffer receives the SSID, at most size - 1 characters (NULL gives
 *        1).
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 when read, 1 otherwise (buffer untouched). */
int KVD_GetGuestSSID(char *buffer, int size);
/** The main SSID's key, the one its security settings call for: the default
 * WEP key for shared authentication or WEP encryption, "" for OPEN, the
 * pre-shared key for WPAPSK / WPA2PSK / WPAPSKWPA2PSK (letter case
 * ignored). The key is read with one byte less than the buffer, so the
 * buffer's last byte is never written. The key is never logged.
 * @param buffer receives the key, at most size - 2 characters; emptied
 *        before the key is read (NULL gives 1).
 * @param size the buffer's size in bytes, at least 2: with 1 only OPEN
 *        security's empty key gives 0, a key to read gives 1.
 * @return 0 success; 1 for an unreadable security setting, another mode or
 *         a WEP key index outside 0..3 (buffer untouched), or an unreadable
 *         key (buffer emptied). */
int KVD_GetSSIDKey(char *buffer, int size);
/** The guest SSID's key, chosen as for KVD_GetSSIDKey from the guest items
 * ("m_EncrypType", "m_AuthMode", "m_DefaultKeyID", "m_WPAPSK1",
 * "m_Key1Str1".."m_Key4Str1"); the guest switch item must be readable. The
 * key is read with one byte less than the buffer, so the buffer's last byte
 * is never written. The key is never logged.
 * @param buffer receives the key, at most size - 2 characters; emptied
 *        before the key is read (NULL gives 1).
 * @param size the buffer's size in bytes, at least 2: with 1 only OPEN
 *        security's empty key gives 0, a key to read gives 1.
 * @return 0 success, 1 failure (as KVD_GetSSIDKey). */
int KVD_GetGuestSSIDKey(char *buffer, int size);
/** The guest network switch ("m_ssid_enable").
 * @param state receives 0 off, 1 on (an empty item reads as on).
 * @return 0 when the item was read, 1 otherwise. */
int KVD_GetGuestSSIDEnableState(int *state);
/** Switches the guest network.
 * @param state 0 off, 1 on; other values give 1, nothing sent.
 * @return 0 accepted, 1 failure. */
int KVD_SetGuestSSIDEnableState(int state);

/** @name Display flags
 * Whether the screen may show the main SSID, the guest SSID, the key: the
 * text "0" or "1" of a store item (an empty item reads as "1"). Setters take
 * exactly "0" or "1" and write and save the store item.
 * @{ */

/** Whether the screen may show the main SSID ("display_ssid_on_touchUI").
 * @param buffer receives "0" or "1" (NULL gives 1).
 * @param size the buffer's size in bytes, at least 2.
 * @return 0 when read, 1 otherwise (buffer untouched). */
int KVD_IfDisplaySSID(char *buffer, int size);
/** Whether the screen may show the guest SSID ("display_ssid2_on_touchUI").
 * @param buffer receives "0" or "1" (NULL gives 1).
 * @param size the buffer's size in bytes, at least 2.
 * @return 0 when read, 1 otherwise (buffer untouched). */
int KVD_IfDisplayGuestSSID(char *buffer, int size);
/** Whether the screen may show the key ("display_wifi_pwd_on_touchUI").
 * @param buffer receives "0" or "1" (NULL gives 1).
 * @param size the buffer's size in bytes, at least 2.
 * @return 0 when read, 1 otherwise (buffer untouched). */
int KVD_IfDisplaySSIDKey(char *buffer, int size);
/** Sets whether the screen may show the main SSID.
 * @param flag "0" or "1"; anything else or NULL gives 1.
 * @return 0 written, 1 failure. */
int KVD_SetDisplaySSID(const char *flag);
/** Sets whether the screen may show the guest SSID.
 * @param flag "0" or "1"; anything else or NULL gives 1.
 * @return 0 written, 1 failure. */
int KVD_SetDisplayGuestSSID(const char *flag);
/** Sets whether the screen may show the key.
 * @param flag "0" or "1"; anything else or NULL gives 1.
 * @return 0 written, 1 failure. */
int KVD_SetDisplaySSIDKey(const char *flag);
/** Whether the web interface shows the key ("wifikey_display_enable").
 * @param state receives the item's number (a text without one leaves it
 *        alone); -1 for a missing item.
 * @return 0 when read, 1 otherwise. */
int KVD_GetSSIDWebKeyShownState(int *state);

/** @} */

/** @name Not supported (SSIDs and keys)
 * SSIDs and keys change only through the web interface: these always give
 * 1 and read no argument.
 * @{ */

/** Not supported.
 * @param ssid unused.
 * @return 1 always. */
int KVD_SetSSID(const char *ssid);
/** Not supported.
 * @param key unused.
 * @return 1 always. */
int KVD_SetSSIDKey(const char *key);
/** Not supported.
 * @param type not written.
 * @return 1 always. */
int KVD_GetSSIDType(int *type);
/** Not supported.
 * @param state not written.
 * @return 1 always. */
int KVD_GetSSIDDisplayState(int *state);

/** @} */
/** @} */

/** @defgroup kvd_wifi_clients Wi-Fi clients, limits, black list and WPS
 * @ingroup kvd_wifi
 * The connected clients, the client limits, the MAC black list and WPS
 * pairing. The clients' and hosts' texts (SSID, host name, addresses) are the
 * web server's JSON text form without their quotes: a "/" or a double quote
 * comes with a backslash before it, and a text longer than its field keeps
 * its opening quote (a host name of at most 125 characters comes back
 * whole).
 * @{ */

/** The MAC text of the connected clients as the web server gives it (one
 * exchange).
 * @param buffer receives the text, at most size - 1 characters; written
 *        also after a failed exchange (then normally empty). NULL gives 1,
 *        nothing sent.
 * @param size the buffer's size in bytes; 0 writes nothing.
 * @return 0 success, 1 failure. */
int KVD_GetConnectedWifiStation(char *buffer, int size);
/** The connected clients (one exchange); each entry's ssid is the device's
 * own name of the SSID it uses (corrected from the store). The list is also
 * logged (names and addresses, no keys).
 * @param list receives one heap block the caller releases with free(); set
 *        only on success (NULL when the server listed no array): set it to
 *        NULL first. NULL gives 1, nothing sent.
 * @return 0 success, 1 failure (*list untouched). */
int KVD_GetConnectedWifiStationList(struct wifi_station_list **list);
/** The number of connected clients (one exchange).
 * @param count receives the number (0 when the server listed no array);
 *        written only on success. NULL gives 1, nothing sent.
 * @return 0 success, 1 failure. */
int KVD_GetCurrentWifiConnectNum(int *count);
/** Replaces each entry's ssid by the store's name of the SSID it uses
 * ("ssid1": main, "ssid2": guest); a store that cannot be read leaves the
 * list as it was. A step of KVD_GetConnectedWifiStationList.
 * @param list the list; NULL is ignored. */
void correct_wifi_station_list_ssid(struct wifi_station_list *list);
/** Writes the list to the log, five lines per client.
 * @param list the list; NULL is ignored. */
void print_wifi_station_list(const struct wifi_station_list *list);

/** The main SSID's client limit ("MAX_Access_num").
 * @param limit receives the item's number (a text without one leaves it
 *        alone).
 * @return 0 when read, 1 otherwise. */
int KVD_GetMainSSIDMaxConnectDevice(int *limit);
/** The guest SSID's client limit ("m_MAX_Access_num").
 * @param limit receives the item's number (a text without one leaves it
 *        alone).
 * @return 0 when read, 1 otherwise. */
int KVD_GetGuestSSIDMaxConnectDevice(int *limit);
/** Sets the main SSID's client limit; the command names the SSID, read from
 * the web server first (two exchanges, at most 20 seconds).
 * @param limit the number of clients, sent unchecked.
 * @return 0 accepted; 1 failure (an SSID not read whole: nothing sent). */
int KVD_SetMainSSIDMaxConnectDevice(int limit);
/** Sets the guest SSID's client limit, as KVD_SetMainSSIDMaxConnectDevice
 * (two exchanges).
 * @param limit the number of clients, sent unchecked.
 * @return 0 accepted; 1 failure (an SSID not read whole: nothing sent). */
int KVD_SetGuestSSIDMaxConnectDevice(int limit);
/** Sets both SSIDs' client limits in one command.
 * @param main_limit the main SSID's limit, sent unchecked.
 * @param guest_limit the guest SSID's limit, sent unchecked.
 * @return 0 accepted, 1 failure. */
int KVD_SetMainGuestSSIDConnectDeviceNum(int main_limit, int guest_limit);
/** Sets the device-wide client limit.
 * @param total_limit the number of clients, sent unchecked.
 * @return 0 accepted, 1 failure. */
int KVD_SetWifiMaxConnectDeviceNum(int total_limit);

/** Replaces the whole MAC black list (filtering mode 2, empty white list).
 * The list is one text, the web server's list format: the MAC addresses
 * separated by ";" without spaces ("11:22:33:44:55:66;aa:bb:cc:dd:ee:ff"),
 * the empty text for an empty list; it is sent unchanged in form (value
 * encoded) as the whole black list.
 * @param black_list the list text; NULL gives 1, nothing sent.
 * @return 0 accepted, 1 failure. */
int KVD_SetWifiBlackList(const char *black_list);
/** The MAC black list as one text (one exchange), the form
 * KVD_SetWifiBlackList takes: the MAC addresses separated by ";", the
 * empty text for an empty list. A list of at most 2,045 characters (113
 * addresses) comes back whole; a longer one comes back cut to 2,047
 * characters with its opening double quote kept (the JSON text rule,
 * ja_json.h).
 * @param black_list receives a heap copy the caller releases with free();
 *        set only on success (an empty list: a one-byte empty text). NULL
 *        gives 1, nothing sent.
 * @return 0 success, 1 failure or no memory (*black_list untouched). */
int KVD_GetWifiBlackList(char **black_list);
/** The black-listed hosts with their names (one exchange); the list is also
 * logged.
 * @param list receives one heap block the caller releases with free(); set
 *        only on success (NULL when the server listed no array). NULL gives
 *        1, nothing sent.
 * @return 0 success, 1 failure (*list untouched). */
int KVD_GetWifiBlackListAddHostname(struct wifi_black_list **list);
/** Writes the list to the log, three lines per host.
 * @param list the list; NULL is ignored. */
void print_wifi_black_list(const struct wifi_black_list *list);

/** @name WPS pairing
 * WPS push-button pairing on the main or the guest SSID. The driver state is
 * read from the store (an unreadable item counts as enabled), then the
 * Wi-Fi settings from the web server, then the SSID from the store ("SSID1"
 * or "m_SSID"), which is sent URL-encoded. Refused (1, no start command
 * sent) when the driver is not enabled, the settings cannot be read, the
 * security is WEP-based (shared authentication or WEP encryption), the SSID
 * is hidden, for the guest SSID when the guest network is off, or when the
 * SSID item cannot be read. 0 means the web server accepted the start; the
 * progress is the WPS state. Two exchanges and two store items: at most 30
 * seconds.
 * @{ */

/** Starts WPS pairing on the main SSID: refused (no start command sent)
 * unless the driver is enabled (or its item unreadable), the Wi-Fi settings
 * can be read, the main SSID's security is not WEP-based, the SSID is
 * visible and "SSID1" can be read.
 * @return 0 accepted, 1 refused or failed. */
int KVD_SetWPSEnble(void);
/** Starts WPS pairing on the guest SSID: refused (no start command sent)
 * unless the driver is enabled (or its item unreadable), the Wi-Fi settings
 * can be read, the guest security is not WEP-based, the guest SSID is
 * visible, the guest network is on and "m_SSID" can be read.
 * @return 0 accepted, 1 refused or failed. */
int KVD_SetGuestSSIDWPSEnble(void);
/** The WPS state, the web server's number ("WscModeOption").
 * @param state receives the number (a text without one gives 0).
 * @return 0 when read, 1 otherwise. */
int KVD_GetWPSState(int *state);
/** The guest SSID's WPS state: the same item as KVD_GetWPSState.
 * @param state receives the number (a text without one gives 0).
 * @return 0 when read, 1 otherwise. */
int KVD_GetGuestSSIDWPSState(int *state);
/** Not supported.
 * @return 1 always. */
int KVD_WPSPairSSID(void);

/** @} */
/** @} */
/** @} */

/** @defgroup kvd_sms SMS
 * Messages of the device's store and the SIM card through the web server;
 * the records and lists are those of sms_records.h. A NULL output gives 1
 * and sends nothing. A read is one exchange (at most 10 seconds).
 *
 * Storage type: 1 the device's own store; 0 and 3 the SIM card; any other
 * value asks for nothing. Pages count from 0; page and count per page go to
 * the web server unchanged, a count above 500 is refused (1, nothing sent).
 *
 * Lists are chains of sms_list_node handed out through *list only on success
 * (a failed exchange leaves *list as the caller set it); the caller releases
 * them with sms_list_free (declared in sms_api_json.h: include it as well)
 * or _free_sms_list_memory (declared here). Identifiers are the nodes'
 * index values. A node's phone number is the web server's JSON text form (a
 * "/" comes as "\/"). Message texts never reach the log.
 *
 * Deleting and marking as read are carried out by the web server in the
 * background: the function posts the command, then follows the operation
 * (one status query a second, at most 51) and blocks until it is done, about
 * 51 seconds at most beyond the command's own exchange: the follow-up has
 * one deadline of 52 s, and each status query may take only what is left of
 * it.
 *
 * @par Example
 * @include sms.c
 * @{ */

/** 1 while a delete or mark-as-read is followed, else 0. Written by the
 * thread that runs the follow-up. While it is 1 a further delete or
 * mark-as-read gives 1 at once and sends nothing; the flag is not a lock, so
 * callers on several threads must not rely on it to exclude each other.
 * Read it with __atomic_load_n; storing 0 into it (with __atomic_store_n)
 * ends a running follow-up, which then counts as failed. */
extern unsigned char isOperatingSMS;

/** One page of the storage's inbox, newest first. The nodes are
 * sms_list_node records (sms_records.h, included here); the caller releases
 * the chain with sms_list_free() (declared in sms_api_json.h: include it as
 * well) or _free_sms_list_memory() (declared here).
 * @param storage 1 the device's own store; 0 or 3 the SIM card; any other
 *        value gives 0 and a NULL list without a request.
 * @param list receives the chain (NULL when the page is empty); the caller
 *        releases it with sms_list_free(). NULL gives 1, nothing sent.
 * @param page the page, from 0.
 * @param count messages per page: the list holds at most this many,
 *        whatever the answer holds (0 or less: an empty list). At most 500
 *        (SMS_LIST_MAX): a larger count gives 1 and sends nothing.
 * @return 0 success, 1 failure (*list untouched). */
int KVD_GetSMSList(int storage, sms_list_node **list, int page, int count);
/** One page of class-0 (flash) messages; the list's numbers are also logged.
 * @param list receives the chain (NULL when the page is empty); the caller
 *        releases it with sms_list_free. NULL gives 1, nothing sent.
 * @param page the page, from 0.
 * @param count messages per page: the list holds at most this many (0 or
 *        less: an empty list). At most 500 (SMS_LIST_MAX): a larger count
 *        gives 1 and sends nothing.
 * @return 0 success, 1 failure (*list untouched). */
int KVD_GetClass0SMSList(sms_list_node **list, int page, int count);
/** The unread messages of the storage (at most 500).
 * @param storage the storage type; another type gives 0 and a NULL list
 *        without a request.
 * @param list receives the chain (NULL when there is none); the caller
 *        releases it with sms_list_free. NULL gives 1, nothing sent.
 * @return 0 success, 1 failure (*list untouched). */
int KVD_GetUreadSMSList(int storage, sms_list_node **list);
/** The number of unread messages. One exchange (the web server's counts),
 * then for the device the store item "sms_nvunread_count".
 * @param storage the storage type.
 * @param number receives the count: for the device the store item, for the
 *        SIM the web server's count.
 * @return 0 success; 1 for a failed exchange, another storage type (after
 *         the exchange), or a device item that is missing, empty or not a
 *         number (number untouched). */
int KVD_GetUreadSMSNum(int storage, int *number);
/** Used (received + sent + drafts) and total message counts of the device's
 * store and the SIM card; any NULL output gives 1 without a request.
 * @param device_used receives the device store's used count.
 * @param device_total receives the device store's capacity.
 * @param sim_used receives the SIM card's used count.
 * @param sim_total receives the SIM card's capacity.
 * @return 0 success, 1 failure (outputs untouched). */
int KVD_GetSMSCount(int *device_used, int *device_total, int *sim_used, int *sim_total);
/** The eight capacity counters.
 * @param record receives the counters.
 * @return 0 success, 1 failure (record untouched). */
int KVD_GetSMSCapacityInfo(sms_capacity_record *record);
/** Deletes one message and waits for the outcome (up to about 51 seconds
 * after the command).
 * @param id the message's index.
 * @return 0 only when the web server reports it done; 1 when refused, busy
 *         (isOperatingSMS), not done in time or ended. */
int KVD_DeleteSMS(int id);
/** Deletes several messages in one command and waits for the outcome (up to
 * about 51 seconds after the command).
 * @param ids the messages' indexes (NULL gives 1, nothing sent).
 * @param count the number of indexes, at least 1 (else 1, nothing sent).
 * @return 0 only when the web server reports it done; 1 otherwise. */
int KVD_DeleteSMSList(const int32_t *ids, int count);
/** Marks one message as read and waits for the outcome (up to about 51
 * seconds after the command).
 * @param id the message's index (NULL gives 1, nothing sent).
 * @return 0 only when the web server reports it done; 1 otherwise. */
int KVD_ModifySMSStatus(const int32_t *id);

/** The follow-up: sets isOperatingSMS, queries the status of `command`
 * every second up to 51 times while it answers 1 (running) and
 * isOperatingSMS stays 1, within one deadline of 52 s, then clears the
 * flag. Blocks about 51 seconds at most.
 * @param command 6 delete, 7 mark as read.
 * @param status receives the last status read (2 when none was read, 3
 *        done); NULL is skipped. */
void _KVD_CheckSMSoperationResult(int command, int *status);
/** Writes each node's numbers and phone number to the library log (not the
 * message text).
 * @param list the first node; NULL writes nothing. */
void print_sms_list(const sms_list_node *list);
/** Releases a list, as sms_list_free.
 * @param list the first node; NULL does nothing. */
void _free_sms_list_memory(sms_list_node *list);

/** @} */

/** @defgroup kvd_device Device information
 * Identity texts read from the configuration store into the caller's buffer
 * (no network wait). 0 when the item was read; 1 for a NULL buffer, a size
 * below 1, or a missing item (the buffer is then as the store left it,
 * normally untouched). The phone number, ICCID, IMEI, serial number,
 * hardware version and model name never use the buffer's last byte (their
 * size must be at least 2): a 15-digit IMEI needs a 17-byte buffer.
 *
 * @par Example
 * @include device.c
 * @{ */

/** The phone number ("msisdn").
 * @param buffer receives the text, at most size - 2 characters; the last
 *        byte is never written.
 * @param size the buffer's size in bytes, at least 2.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetPhoneNum(char *buffer, int size);
/** The service provider name ("spn_name_data").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetSpnName(char *buffer, int size);
/** The web interface's address ("LocalDomain").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetWebUrl(char *buffer, int size);
/** The web interface's login key ("admin_Password"), whole; the log shows it
 * only as "*" characters.
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetWebUILoginKey(char *buffer, int size);
/** The SIM card's ICCID ("sim_iccid").
 * @param buffer receives the text, at most size - 2 characters; the last
 *        byte is never written.
 * @param size the buffer's size in bytes, at least 2.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetIccid(char *buffer, int size);
/** The IMEI ("imei").
 * @param buffer receives the text, at most size - 2 characters; the last
 *        byte is never written.
 * @param size the buffer's size in bytes, at least 2.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetImei(char *buffer, int size);
/** The modem's serial number ("modem_msn").
 * @param buffer receives the text, at most size - 2 characters; the last
 *        byte is never written.
 * @param size the buffer's size in bytes, at least 2.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetModemSerialNumber(char *buffer, int size);
/** The hardware version ("hardware_version").
 * @param buffer receives the text, at most size - 2 characters; the last
 *        byte is never written.
 * @param size the buffer's size in bytes, at least 2.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetHardwareVersion(char *buffer, int size);
/** The device's model name ("model_name").
 * @param buffer receives the text, at most size - 2 characters; the last
 *        byte is never written.
 * @param size the buffer's size in bytes, at least 2.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetDeviceName(char *buffer, int size);
/** The software version ("wa_inner_version").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetSWversion(char *buffer, int size);
/** The MEID ("meid").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetMeid(char *buffer, int size);

/** The device's alive value ("wan_ef_gd1_value") as a number (store read).
 * @param value receives the item's leading number; a text without a number
 *        leaves it as it was; a missing item sets it to 0. NULL gives 1.
 * @return 0 read, 1 missing item or NULL. */
int KVD_GetDeviceAliveState(int *value);

/** @name Not supported (device information)
 * These always give 1 and leave their outputs untouched.
 * @{ */

/** Not supported.
 * @param type not written.
 * @return 1 always. */
int KVD_GetMVXVersionType(int *type);
/** Not supported.
 * @param state not written.
 * @return 1 always. */
int KVD_GetHasNewSoftWareVersion(int *state);
/** Not supported.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetMainPhoneNum(char *buffer, int size);
/** Not supported.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetSubPhoneNum(char *buffer, int size);
/** Not supported.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetMdn(char *buffer, int size);
/** Not supported.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetPriVersion(char *buffer, int size);
/** Not supported.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetPrlVersion(char *buffer, int size);

/** @} */
/** @} */

/** @defgroup kvd_display Display, lock and login
 * Store reads and writes, and calls into the key library: no network wait.
 * Setters that write the store also save it. A NULL output gives 1.
 *
 * @par Example
 * @include display.c
 * @{ */

/** Sets the screen-off delay: applied through the key library (the value
 * unchanged, also when the store write then fails) and remembered in
 * "lcd_display_time".
 * @param seconds the delay in seconds, unchecked.
 * @return 0 written, 1 store write failed. */
int KVD_SetLcdSleepTime(int seconds);
/** The remembered screen-off delay ("lcd_display_time").
 * @param seconds receives the delay (a text without a number leaves it
 *        alone).
 * @return 0 read; 1 for a missing item (untouched) or an empty one (0). */
int KVD_GetLcdSleepTime(int *seconds);
/** Sets the brightness: applied through the key library (the value
 * unchanged, also when the store write then fails) and remembered in
 * "lcd_brightness" (the text cut to 7 characters).
 * @param level the brightness level, unchecked.
 * @return 0 written, 1 store write failed. */
int KVD_SetLcdBrightness(int level);
/** The remembered brightness ("lcd_brightness").
 * @param level receives the level (a text without a number leaves it
 *        alone).
 * @return 0 read; 1 for a missing item (untouched) or an empty one (3). */
int KVD_GetLcdBrightness(int *level);

/** Switches the screen on or off through the key library.
 * @param value the screen state, passed to the key library unchanged.
 * @return 0 always. */
int KVD_SetLcdOpenOrClose(int value);
/** Reports a touch to the key library (which restarts its screen-off
 * timer).
 * @param value only logged.
 * @return 0 always. */
int KVD_SetLcdTouchStatus(int value);
/** Sets kiv_lcd_modem_sleep_flag (on the caller's thread).
 * @param value 1 results when its low eight bits are not all zero (so 256
 *        gives 0), else 0.
 * @return 0 always. */
int KVD_SetLCDSleep(int value);
/** Not supported.
 * @return 1 always. */
int KVD_SendReadytoSleep(void);

/** Sets the lock-screen PIN switch ("Lock_Screen_PIN_Enable_State", written
 * as "%d").
 * @param value the switch, unchecked.
 * @return 0 written, 1 store write failed. */
int KVD_SetLcdLockStatus(int value);
/** The lock-screen PIN switch ("Lock_Screen_PIN_Enable_State").
 * @param value receives the number (a stored text without one reads as 0).
 * @return 0 read, 1 missing item (value untouched). */
int KVD_GetLcdLockStatus(int *value);

/** Stores the lock-screen PIN ("Lock_Screen_PIN_Value") whole; the user
 * interface checks it. It never reaches the log.
 * @param pin the PIN; NULL gives 1.
 * @return 0 written, 1 failure. */
int KVD_SetLockPinValue(const char *pin);
/** The lock-screen PIN ("Lock_Screen_PIN_Value"), whole; the log shows it
 * only as "*" characters.
 * @param buffer receives the PIN, at most size - 1 characters (NULL gives
 *        1).
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetLockPinValue(char *buffer, int size);

/** Lock types of KVD_GetLockEnableState and their store items. */
enum {
  KVD_LOCK_SCREEN_PIN = 1,          /**< "Lock_Screen_PIN_Lock_State" */
  KVD_LOCK_APN = 2,                 /**< "APN_Lock_State" */
  KVD_LOCK_MULTI_SSID = 3,          /**< "MultiSSID_Lock_State" */
  KVD_LOCK_INTERNET_WIFI = 4,       /**< "Internet_WIFI_Lock_State" */
  KVD_LOCK_INTERNET_WIFI_PARAM = 5, /**< "Internet_WIFI_Param_Lock_State" */
  KVD_LOCK_MORVANTA_WIFI = 6        /**< "Morvanta_WIFI_Lock_State" */
};
/** The state of one operator lock: its item's number.
 * @param type a KVD_LOCK_ value, 1 to 6.
 * @param state receives the number (at most four characters are read; empty
 *        or without a number reads as 0).
 * @return 0 read; 1 for a type outside 1..6, a missing item or NULL (state
 *         untouched). */
int KVD_GetLockEnableState(int type, int *state);

/** Whether a user is logged in to the web interface ("loginfo" is "ok").
 * @param state receives 1 logged in, else 0.
 * @return 0 read, 1 only when the item is missing (state untouched). */
int KVD_GetWebUILoginState(int *state);
/** Records the touch interface's login in "lcd_loginfo" (not saved).
 * @param state 1 writes "ok", any other state the empty text.
 * @return 0 written, 1 store write failed. */
int KVD_SetTouchUILoginState(int state);

/** @} */

/** @defgroup kvd_power Battery, charger, USB and power
 * Kernel attribute files, the charger node and the store: no network wait. A
 * NULL output gives 1 (except GetBatteryChargeStatus).
 *
 * @par Example
 * @include power.c
 * @{ */

/** Charger status (KVD_GetChargeStatus, GetBatteryChargeStatus). */
enum {
  KVD_CHARGE_NO_BATTERY = 0,       /**< "no battery" */
  KVD_CHARGE_NO_CHARGER = 1,       /**< "no charger" */
  KVD_CHARGE_OVER_TEMPERATURE = 2, /**< "over temperature" */
  KVD_CHARGE_OVER_TIME = 3,        /**< "over time" */
  KVD_CHARGE_CHARGING = 4          /**< charging, discharging, or an unknown word */
};

/** Supply type (KVD_GetChargeType). */
enum {
  KVD_SUPPLY_NONE = 0,     /**< no supply plugged in */
  KVD_SUPPLY_COMPUTER = 1, /**< a computer's USB port */
  KVD_SUPPLY_AC = 2        /**< an AC adaptor */
};

/** USB plug state (KVD_GetUsbPlugState). */
enum {
  KVD_USB_UNPLUGGED = 1, /**< no USB supply */
  KVD_USB_PLUGGED = 2    /**< a computer or an AC adaptor is plugged in */
};

/** USB network function state (KVD_GetUsbRndisState, _get_usb_rndis_state). */
enum {
  KVD_USB_RNDIS_DOWN = 0,   /**< the USB network function is down */
  KVD_USB_RNDIS_UP = 1,     /**< the USB network function is up */
  KVD_USB_RNDIS_UNKNOWN = 2 /**< the state cannot be read */
};

/** USB gadget mode (KVD_GetDownloadModeState). */
enum {
  KVD_DOWNLOAD_MODE = 0, /**< firmware download mode ("DOWNLOAD") */
  KVD_NORMAL_MODE = 1    /**< normal mode ("NORMAL") */
};

/** Whether the charger chip reports the boot marker.
 * @param state receives 1 when it does, else 0.
 * @return 0 read, 1 when the attribute cannot be read (state untouched). */
int KVD_GetBatteryStatus(int *state);
/** The charger status.
 * @param status receives a KVD_CHARGE_ value (KVD_CHARGE_CHARGING for an
 *        unknown word).
 * @return 0 read, 1 when the charger attribute cannot be read (status
 *         untouched). */
int KVD_GetChargeStatus(int *status);
/** The reader behind KVD_GetChargeStatus: the first line of the charger
 * attribute, the first known word found in it decides.
 * @param status receives a KVD_CHARGE_ value, set only for a known word.
 * @return 0 after a read, -1 when the charger attribute cannot be read or
 *         status is NULL. */
int GetBatteryChargeStatus(int *status);
/** The supply type, from the charger node.
 * @param type receives a KVD_SUPPLY_ value.
 * @return 0 read, 1 failure (type untouched). */
int KVD_GetChargeType(int *type);
/** The USB plug state, from the charger node (its lines go to
 * "kiv_sdk.log").
 * @param state receives a KVD_USB_ plug value.
 * @return 0 read, 1 failure (state untouched). */
int KVD_GetUsbPlugState(int *state);
/** The USB network function state.
 * @param state receives a KVD_USB_RNDIS_ value, written in every case.
 * @return 1 exactly when it is KVD_USB_RNDIS_UNKNOWN, else 0. */
int KVD_GetUsbRndisState(int *state);
/** The USB network function state, as returned value.
 * @return KVD_USB_RNDIS_UP when the attribute begins with "1",
 *         KVD_USB_RNDIS_DOWN otherwise, KVD_USB_RNDIS_UNKNOWN when it
 *         cannot be read. */
int _get_usb_rndis_state(void);
/** The USB gadget mode.
 * @param state receives KVD_DOWNLOAD_MODE or KVD_NORMAL_MODE.
 * @return 0 read; 1 when the attribute cannot be read or holds neither
 *         word (state untouched). */
int KVD_GetDownloadModeState(int *state);
/** The reader behind KVD_GetDownloadModeState.
 * @param state receives the mode, set only for a recognised word.
 * @return 0 after a recognised word, -1 otherwise (a NULL state too). */
int _get_download_mode_state(int *state);
/** The battery figures of the store ("battery_value", "battery_pers",
 * "battery_charging"), each the item's leading decimal number (a text
 * without one leaves its output alone).
 * @param value receives the battery level.
 * @param percent receives the percentage.
 * @param charging receives the charging flag.
 * @return 0 read; 1 when an item is missing or empty (outputs untouched). */
int KVD_GetBatteryInf(int *value, int *percent, int *charging);
/** Passes the state to the key library's touch-UI power-off.
 * @param state the power-off state, unchanged.
 * @return 0 always. */
int KVD_SetPoweroffState(int state);

/** @} */

/** @defgroup kvd_fota Firmware update and device management
 * Calls into the device-management library, the modem relay and the time
 * service: no network wait in this library (the steps run in the device-
 * management service; progress arrives as UI_EVENT_FOTA_TOUCHUI).
 *
 * @par Example
 * @include fota.c
 * @{ */

/** Starts the update: calls DM_StartUiUpate of the device-management
 * library.
 * @return 0 when the library accepted the step (its call gave 1), else 1. */
int KVD_StartFota(void);
/** Continues an interrupted update: calls DM_ContinueUpdate.
 * @return 0 when the library accepted the step (its call gave 1), else 1. */
int KVD_ContinueUpdateFota(void);
/** Installs the downloaded update: calls DM_ConfirmInstall.
 * @return 0 when the library accepted the step (its call gave 1), else 1. */
int KVD_InstallFota(void);
/** Postpones the installation ("remind me later"): calls
 * DM_PostponeInstall.
 * @return 0 when the library accepted the step (its call gave 1), else 1. */
int KVD_RemindLaterFota(void);

/** Answers of KVD_SendInteractiveCmd to the device-management prompt. */
enum {
  KVD_FOTA_CMD_CONFIRM = 2, /**< confirm */
  KVD_FOTA_CMD_CANCEL = 3   /**< cancel */
};
/** Answers the device-management prompt: DM_ConfirmUiMode for
 * KVD_FOTA_CMD_CONFIRM, DM_CancelUiMode for KVD_FOTA_CMD_CANCEL.
 * @param command KVD_FOTA_CMD_CONFIRM or KVD_FOTA_CMD_CANCEL.
 * @return 0 when the library's call gave anything but 0 (-1 included); 1
 *         when it gave 0, and for any other command (no call made). */
int KVD_SendInteractiveCmd(int command);

/** The firmware-update status pair of the last update message
 * (fota_info_first, fota_info_second; 0 and 0 before any).
 * @param first receives the first value; NULL is skipped.
 * @param second receives the second value; NULL is skipped.
 * @return 0 always. */
int KVD_GetInfoFota(int *first, int *second);

/** Postponement status (KVD_GetPostponeInstallStatus), from
 * "dm_delay_update". */
enum {
  KVD_POSTPONE_DELAYED = 0,     /**< "1": the installation is postponed */
  KVD_POSTPONE_NOT_DELAYED = 1, /**< "0": not postponed */
  KVD_POSTPONE_UNKNOWN = 2      /**< any other text */
};
/** The postponement status (store read).
 * @param status receives a KVD_POSTPONE_ value (NULL gives 1).
 * @return 0 read, 1 when the item is missing (status untouched). */
int KVD_GetPostponeInstallStatus(int *status);

/** Asks the modem relay for a factory reset
 * (kiv_mc_relay_mdm_restore_modem_msg with request 3).
 * @return 0 when the relay accepted it (gave 0), else 1001 (not 1). */
int KVD_RestoreFactorySettings(void);
/** Makes the time service refresh the clock from the network: calls
 * restart_ntp, whose result is not looked at.
 * @return 0 always. */
int KVD_ResetNTPToRefreshSysTime(void);

/** @name Not supported (device management)
 * These always give 1, ignore their arguments and leave their outputs
 * untouched.
 * @{ */

/** Not supported.
 * @return 1 always. */
int KVD_SendCIDCCmd(void);
/** Not supported.
 * @return 1 always. */
int KVD_SendCIPRLCmd(void);
/** Not supported.
 * @return 1 always. */
int KVD_SendCIFUMOCmd(void);
/** Not supported.
 * @return 1 always. */
int KVD_SendHFACIDCCmd(void);
/** Not supported.
 * @return 1 always. */
int KVD_SendHFACIPRLCmd(void);
/** Not supported.
 * @return 1 always. */
int KVD_SendContinueTimeOut(void);
/** Not supported.
 * @return 1 always. */
int KVD_SendOKInHfaNoFirmware(void);
/** Not supported.
 * @return 1 always. */
int KVD_SendCancelHfaCiFumo(void);
/** Not supported.
 * @return 1 always. */
int KVD_SendOkInNetworkErr(void);
/** Not supported.
 * @return 1 always. */
int KVD_SendRetryTimeOut(void);
/** Not supported.
 * @return 1 always. */
int KVD_CancelHfaRetry(void);
/** Not supported.
 * @return 1 always. */
int KVD_PressOkInHfaRetryFail(void);
/** Not supported.
 * @return 1 always. */
int KVD_ConfirmInstallFirmware(void);
/** Not supported.
 * @return 1 always. */
int KVD_CancelInstallFirmware(void);
/** Not supported.
 * @return 1 always. */
int KVD_PostponeInstallFirmware(void);
/** Not supported.
 * @param percent not written.
 * @return 1 always. */
int KVD_GetHFADownloadPercent(int *percent);
/** Not supported.
 * @param times not written.
 * @return 1 always. */
int KVD_GetHFACurrentRetryTimes(int *times);
/** Not supported.
 * @param seconds not written.
 * @return 1 always. */
int KVD_GetHFARetryWaitTime(int *seconds);
/** Not supported.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetHFADownloadDescription(char *buffer, int size);
/** Not supported.
 * @param code not written.
 * @return 1 always. */
int KVD_GetNetworkErrCode(int *code);
/** Not supported.
 * @param state not written.
 * @return 1 always. */
int KVD_GetDmState(int *state);
/** Not supported.
 * @param state not written.
 * @return 1 always. */
int KVD_QueryDmConnect(int *state);
/** Not supported.
 * @param state not written.
 * @return 1 always. */
int KVD_GetFotaSwich(int *state);
/** Not supported.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetFotaLastCheckTime(char *buffer, int size);
/** Not supported.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetFotaPKGTotalSize(char *buffer, int size);
/** Not supported.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetFotaPKGDownloadSize(char *buffer, int size);
/** Not supported.
 * @param notice not written.
 * @return 1 always. */
int KVD_GetLimitNotice(int *notice);
/** Not supported.
 * @param command unused.
 * @return 1 always. */
int KVD_SendLimitCmd(int command);
/** Not supported.
 * @param id unused.
 * @return 1 always. */
int KVD_SetLimitProductId(int id);
/** Not supported.
 * @param count not written.
 * @return 1 always. */
int KVD_GetLimitProductIdNum(int *count);
/** Not supported.
 * @param id unused.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetLimitProductInfobyId(int id, char *buffer, int size);
/** Not supported.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetLimitOrderedProductInfo(char *buffer, int size);
/** Not supported.
 * @param result not written.
 * @return 1 always. */
int KVD_GetLimitSyncResult(int *result);
/** Not supported.
 * @param code not written.
 * @return 1 always. */
int KVD_GetLimitResultCode(int *code);
/** Not supported.
 * @param status not written.
 * @return 1 always. */
int KVD_GetLimitTrafficStatus(int *status);
/** Not supported.
 * @param buffer not written.
 * @param size unused.
 * @return 1 always. */
int KVD_GetLimitErrorMsg(char *buffer, int size);
/** Not supported.
 * @param status not written.
 * @return 1 always. */
int KVD_GetLimitSynStatus(int *status);
/** Not supported.
 * @param mode unused.
 * @return 1 always. */
int KVD_SetNetworkSelect(int mode);
/** Not supported.
 * @param mode not written.
 * @return 1 always. */
int KVD_GetNetworkSelect(int *mode);

/** @} */
/** @} */

/** @defgroup kvd_data_usage Data usage
 * Traffic and data-plan figures that the device's traffic and data-plan
 * services keep in the store: every function here reads or writes the store
 * (no network wait). A NULL output gives 1.
 *
 * Text getters read into the caller's buffer (size bytes): 0 when read; 1
 * for a NULL buffer, a size below 1 or a missing item (buffer then
 * untouched). Byte counters are unsigned 64-bit decimal texts.
 *
 * @par Example
 * @include data_usage.c
 * @{ */

/** The bytes received this month ("monthly_rx_bytes").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetMonthlyRxBytes(char *buffer, int size);
/** The bytes sent this month ("monthly_tx_bytes").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetMonthlyTxBytes(char *buffer, int size);
/** The bytes received in the current connection ("realtime_rx_bytes").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetRealTimeRxBytes(char *buffer, int size);
/** The bytes sent in the current connection ("realtime_tx_bytes").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetRealTimeTxBytes(char *buffer, int size);
/** The current receive throughput ("realtime_rx_thrpt").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetRealTimeRxSpeed(char *buffer, int size);
/** The current send throughput ("realtime_tx_thrpt").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetRealTimeTxSpeed(char *buffer, int size);
/** The current connection's duration ("realtime_time").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetRealTimeConnectTime(char *buffer, int size);
/** The data plan's alert threshold ("datausage_alertthreshold").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetDatausageAlertUnits(char *buffer, int size);
/** The data plan's allotted units ("datausage_allotedUnits").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetDatausageAllotedUnits(char *buffer, int size);
/** The data plan's used units ("datausage_usedUnits").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetDatausageUsedUnits(char *buffer, int size);
/** The shared plan's used units ("datausage_sharedUsedUnits").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetDatausageSharedUsedUnits(char *buffer, int size);
/** The units other members of a shared plan used ("datausage_sharedOtherUsedUnits").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetDatausageSharedOtherUsedUnits(char *buffer, int size);
/** The units used while roaming ("datausage_RoamingUsedUnits").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetDatausageRoamingUsedUnits(char *buffer, int size);
/** The plan cycle's start date ("datausage_startDate").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetDatausageStartDate(char *buffer, int size);
/** The plan cycle's end date ("datausage_endDate").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetDatausageEndDate(char *buffer, int size);
/** The date the plan figures are valid through ("datausage_eventThroughDate").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetDatausageEventThroughDate(char *buffer, int size);
/** The days since the plan figures' last update ("datausage_DaysSinceLastUpdate").
 * @param buffer receives the text, at most size - 1 characters.
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetDatausageDaysFromLastUpdate(char *buffer, int size);
/** The data plan's alert time ("datausage_alertTime"); never uses the
 * buffer's last byte.
 * @param buffer receives the text, at most size - 2 characters.
 * @param size the buffer's size in bytes, at least 2.
 * @return 0 read, 1 failure (buffer untouched). */
int KVD_GetDataUsageAlertTime(char *buffer, int size);

/** @name Traffic sums
 * Sums of the transmit and receive counters, as decimal text cut to size - 1
 * characters (64-bit sum, modulo 2^64; a missing or non-numeric counter
 * counts as 0).
 * @{ */

/** Bytes sent and received this month, summed.
 * @param buffer receives the decimal text (NULL gives 1).
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 for any stored texts; 1 for NULL or a size below 1. */
int KVD_GetMonthlyUsedBytes(char *buffer, int size);
/** Bytes sent and received in the current connection, summed.
 * @param buffer receives the decimal text (NULL gives 1).
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 for any stored texts; 1 for NULL or a size below 1. */
int KVD_GetRealTimeTotalBytes(char *buffer, int size);

/** @} */

/** @name Data-plan numbers
 * The item's leading decimal number. A text without a number leaves the
 * output as it was. On a missing item the result is 1 and the output is set
 * to the value stated (untouched where none is given).
 * @{ */

/** The alert level in percent ("datausage_alertpercent").
 * @param percent receives the number (80 when the item is missing).
 * @return 0 read, 1 missing item or NULL. */
int KVD_GetDatausageAlertPercent(int *percent);
/** The days left in the plan cycle ("datausage_remaindays").
 * @param days receives the number (0 when the item is missing).
 * @return 0 read, 1 missing item or NULL. */
int KVD_GetDatausageRemaindays(int *days);
/** The plan cycle's length in days ("datausage_cycleTotalDays").
 * @param days receives the number (untouched when the item is missing).
 * @return 0 read, 1 missing item or NULL. */
int KVD_GetDatausageCycleTotaldays(int *days);
/** The days used of the plan cycle ("datausage_usedDays").
 * @param days receives the number (untouched when the item is missing).
 * @return 0 read, 1 missing item or NULL. */
int KVD_GetDatausageUseddays(int *days);
/** The exceed alert ("datausage_exceedalert").
 * @param value receives the number (0 when the item is missing).
 * @return 0 read, 1 missing item or NULL. */
int KVD_GetDatausageExceedAlert(int *value);
/** The exceed alert switch ("datausage_switch").
 * @param value receives the number (0 when the item is missing).
 * @return 0 read, 1 missing item or NULL. */
int KVD_GetDatausageExceedAlertSwitch(int *value);
/** The stacked-plan flag ("datausage_stacked").
 * @param value receives the number (0 when the item is missing).
 * @return 0 read, 1 missing item or NULL. */
int KVD_GetDatausageStacked(int *value);
/** The roaming alert of the screen ("datausage_roamAlertLCD").
 * @param value receives the number (0 when the item is missing).
 * @return 0 read, 1 missing item or NULL. */
int KVD_GetDatausageRoamAlertLCD(int *value);
/** The mobile-data switch ("allow_mobile_data_switch").
 * @param status receives the number (untouched when the item is missing).
 * @return 0 read, 1 missing item or NULL. */
int KVD_GetAllowMobileDataStatus(int *status);

/** Plan type (KVD_GetDatausageSimtype), from the stored word. */
enum {
  KVD_SIMTYPE_OTHER = 0,      /**< any other word */
  KVD_SIMTYPE_VELFONE = 1,    /**< "velfone" */
  KVD_SIMTYPE_PREPAID = 2,    /**< "prepaid" */
  KVD_SIMTYPE_POSTPAID = 3,   /**< "postpaid" */
  KVD_SIMTYPE_UNLIMITED = 4,  /**< "unlimited" */
  KVD_SIMTYPE_SHARECIRCLE = 5 /**< "sharecircle" */
};
/** Account type (KVD_GetDatausageAccountType), from the stored word. */
enum {
  KVD_ACCOUNT_OTHER = 0,    /**< any other word */
  KVD_ACCOUNT_CONSUMER = 1, /**< "consumer" */
  KVD_ACCOUNT_BUSINESS = 2, /**< "bussiness" (the stored spelling) */
  KVD_ACCOUNT_PREPAID = 3   /**< "prepaid" */
};

/** @} */

/** @name Word getters
 * Words compared exactly; a word of no row gives the OTHER value with result
 * 0. On a missing item the result is 1 and the output is set to the OTHER
 * value.
 * @{ */

/** The plan type ("datausage_simtype").
 * @param type receives a KVD_SIMTYPE_ value (KVD_SIMTYPE_OTHER when the item
 *        is missing).
 * @return 0 read, 1 missing item or NULL. */
int KVD_GetDatausageSimtype(int *type);
/** The account type ("datausage_accounttype").
 * @param type receives a KVD_ACCOUNT_ value (KVD_ACCOUNT_OTHER when the item
 *        is missing).
 * @return 0 read, 1 missing item or NULL. */
int KVD_GetDatausageAccountType(int *type);
/** The promotion mode ("datausage_promoMode").
 * @param mode receives 0 for "0", 1 for "1", 2 for anything else (also when
 *        the item is missing).
 * @return 0 read, 1 missing item or NULL. */
int KVD_GetDatausagePromoMode(int *mode);
/** The shared-plan type ("datausage_sharedType").
 * @param type receives 1 for "1", 0 for anything else (also when the item
 *        is missing).
 * @return 0 read, 1 missing item or NULL. */
int KVD_GetDatausageSharedType(int *type);

/** @} */

/** @name Data-plan settings
 * Data-plan settings written to the store (and saved). Numbers are stored as "%d" without range
 * checks.
 * @{ */

/** Sets the alert level ("datausage_alertpercent").
 * @param percent the level in percent, unchecked.
 * @return 0 written, 1 store write failed. */
int KVD_SetDatausageAlertPercent(int percent);
/** Sets the alert threshold text ("datausage_alertthreshold").
 * @param units the text, stored unchanged; NULL gives 1.
 * @return 0 written, 1 failure. */
int KVD_SetDatausageAlertUnits(const char *units);
/** Sets the exceed alert ("datausage_exceedalert", cut to 7 characters).
 * @param value the value, unchecked.
 * @return 0 written, 1 store write failed. */
int KVD_SetDatausageExceedAlert(int value);
/** Sets the screen's roaming alert ("datausage_roamAlertLCD", cut to 7
 * characters).
 * @param value the value, unchecked.
 * @return 0 written, 1 store write failed. */
int KVD_SetDatausageRoamAlertLCD(int value);
/** Sets the mobile-data switch ("allow_mobile_data_switch").
 * @param status 0 or 1; other values give 1, nothing written.
 * @return 0 written, 1 failure. */
int KVD_SetAllowMobileDataStatus(int status);

/** @} */

/** @name The monthly volume limit
 * The limit is set when the store holds "data_volume_limit_switch" "1", "data_volume_limit_unit"
 * "data", "data_volume_limit_size" "<amount>_<unit>" with amount x unit in megabytes (the switch is
 * read as its first character and the unit as its first four).
 * @{ */

/** The monthly volume limit in bytes, as decimal text (64-bit product,
 * modulo 2^64).
 * @param buffer receives the text, cut to size - 1 characters (NULL gives
 *        1).
 * @param size the buffer's size in bytes, at least 1.
 * @return 0 read; 1 when no volume limit is set (buffer emptied) or the size
 *         has no "_" (buffer untouched). */
int KVD_GetMaxTraffPerMonth(char *buffer, int size);
/** The monthly volume limit's two numbers.
 * @param amount receives the amount (NULL gives 1).
 * @param unit receives the unit in megabytes (NULL gives 1).
 * @return 0 read; 1 when no volume limit is set or the size has no "_"
 *         (outputs untouched). */
int KVD_GetMaxLimitTraffPerMonth(uint32_t *amount, uint32_t *unit);
/** The volume limit's alert level ("data_volume_alert_percent").
 * @param percent receives the level in percent (0 for a missing item or a
 *        text without a number).
 * @return 0, or 1 when percent is NULL. */
int KVD_GetMaxLimitTraffPercent(uint32_t *percent);

/** @} */

/** @name Not supported (data usage)
 * These always give 1 and ignore their arguments.
 * @{ */

/** Not supported.
 * @param limit unused.
 * @return 1 always. */
int KVD_SetMaxTraffPerMonth(const char *limit);
/** Not supported.
 * @param day unused.
 * @return 1 always. */
int KVD_SetTraffClearDate(int day);
/** Not supported.
 * @param day not written.
 * @return 1 always. */
int KVD_GetTraffClearDate(int *day);
/** Not supported.
 * @return 1 always. */
int KVD_TraffClearProc(void);

/** @} */
/** @} */

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* DEVICE_UI_SDK_H */

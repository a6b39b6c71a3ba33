/*
 * Device UI SDK: the user-interface process's boundary to the device.
 *
 * Every KVD_ function returns 0 for success and 1 for failure (the few
 * exceptions say so) and writes its outputs into caller storage. An output
 * text always comes with its size in bytes: at most size - 1 characters are
 * written and the text is always terminated inside the buffer.
 *
 * Events reach the user interface through one registered callback, called on
 * the library's own thread with an event number and a value text that is
 * valid only during the call.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef DEVICE_UI_SDK_H
#define DEVICE_UI_SDK_H

/* The library's version (the build takes its project version from here). */
#define KVD_VERSION_MAJOR 0
#define KVD_VERSION_MINOR 1
#define KVD_VERSION_PATCH 0
#define KVD_VERSION_TEXT "0.1.0"

#include <stdint.h>

#include "sms_records.h"

#ifdef __cplusplus
extern "C" {
#endif
/* Everything declared here is exported (docs/abi.md). */
#pragma GCC visibility push(default)

/* ==== Callback, start-up and logging ===================================== */

/* The user interface's event callback: event number and value text. It runs
 * on the library's message-server thread, one event at a time and in message
 * order; the value text is valid only during the call. The callback may call
 * KVD_ functions (and the event-service entry points) itself. */
typedef void (*KVD_Callback)(int event, const char *value);

/* The registered callback (null until the first registration). Read it with
 * an atomic load when another thread may register at the same time. */
extern KVD_Callback gCallback;

/* Stores the callback (every call replaces the previous one, null included).
 * The first call also starts the event service: it blocks until the device's
 * message daemon has answered the start-up handshake and the message server
 * thread has been created. Always returns 0. */
int KVD_RegCallback(KVD_Callback callback);

/* Writes the text (its first 1,000 characters) as one line of the library
 * log, literally. Always returns 0. */
int KVD_Log(const char *text);

/* Writes "KVD_OutputUIlog: <text>" to the library log. */
void KVD_OutputUIlog(const char *text);

/* Does nothing; returns 0. */
int KVD_cfg_get(void);

/* Reads configuration item `key` into buffer (size bytes): 0 when the item
 * was read, 1 otherwise. */
int KVD_read_nv_item(const char *key, char *buffer, int size);

/* ==== Event numbers ======================================================= */

/* Events passed to the callback: (number, value text). Values are decimal
 * "%d" texts unless stated. Orders to rely on: a connected report gives
 * NET_TRAFFIC, then PPP_STATE "1"; USB removal gives CHARGING "0" before
 * USB; LAN sub-type 1 gives WIFI_WAN_CONN before the Wi-Fi flag changes. */
enum {
  UI_EVENT_CHARGING = 2,      /* charging: "1", "0" (or "" for an unknown charging report) */
  UI_EVENT_BATTERY_LEVEL = 3, /* battery level, "%d" ("-1" when the charger cannot be read) */
  UI_EVENT_SIM_STATE = 6,     /* SIM state, "0" to "9" (never "2") */
  UI_EVENT_SMS_UNREAD = 9,    /* unread SMS present, "" */
  UI_EVENT_SMS_RECEIVED = 10, /* a new SMS arrived, "" */
  UI_EVENT_SMS_TOTAL = 13,    /* SMS total changed, "" */
  UI_EVENT_SIGNAL_BAR = 14,   /* signal bars, the text as reported */
  UI_EVENT_ROAM = 15,         /* roaming: 1 home, 2 internal, 3 international, 0 other */
  UI_EVENT_PROVIDER = 16,     /* network provider name, as reported */
  UI_EVENT_NETWORK_TYPE = 17, /* 2 (2G), 3 (3G), 4 (LTE), 8 limited, 9 no service, 0 other */
  UI_EVENT_PPP_STATE =
      21, /* data connection: 0 connecting, 1 connected, 2 disconnecting, 3 disconnected, 5 other */
  UI_EVENT_SLEEP = 22, /* device enters sleep, "" */
  UI_EVENT_USB =
      23, /* USB: 1 computer in, 2 AC in, 3 computer out, 4 AC out, 0 unknown, "" unreadable */
  UI_EVENT_KEY_POWER = 24,         /* power key, "%d" of the key value */
  UI_EVENT_KEY_INFO = 25,          /* info key */
  UI_EVENT_KEY_WPS = 26,           /* WPS key */
  UI_EVENT_KEY_RESET = 27,         /* reset key */
  UI_EVENT_KEY_DOWN = 28,          /* down key */
  UI_EVENT_KEY_UP = 29,            /* up key */
  UI_EVENT_KEY_ENTER = 30,         /* enter key */
  UI_EVENT_KEY_RETURN = 31,        /* return key */
  UI_EVENT_LAN_SUBTYPE_3 = 33,     /* LAN status sub-type 3, "0" to "255" */
  UI_EVENT_WIFI_WAN_CONN = 39,     /* Wi-Fi WAN connection state */
  UI_EVENT_FOTA_TOUCHUI = 42,      /* firmware-update code (state + 300; 64 -> 316, 65 -> 317) */
  UI_EVENT_SSID_KEY = 43,          /* SSID and key display request */
  UI_EVENT_BATTERY_PERCENT = 44,   /* battery percentage, "0" to "255" */
  UI_EVENT_LOW_BATTERY = 45,       /* low battery, "Low_Battery" */
  UI_EVENT_SPN = 46,               /* service provider name display state */
  UI_EVENT_WAKE = 47,              /* device leaves sleep, "" */
  UI_EVENT_BACKLIGHT = 48,         /* backlight request, "1" or "2" */
  UI_EVENT_DATAUSAGE = 49,         /* data-usage notice */
  UI_EVENT_DATALIMIT = 50,         /* data-limit notice */
  UI_EVENT_POWER_STATE = 51,       /* power state */
  UI_EVENT_NET_TRAFFIC = 53,       /* data traffic text */
  UI_EVENT_WAN_ITEM_9 = 54,        /* WAN status item 9, as reported */
  UI_EVENT_WIFI_WAN_SIGNAL = 55,   /* Wi-Fi WAN signal level, "1" to "5" */
  UI_EVENT_LAN_SUBTYPE_4 = 56,     /* LAN status sub-type 4 */
  UI_EVENT_LAN_SUBTYPE_5 = 57,     /* LAN status sub-type 5 */
  UI_EVENT_DIAL_MODE = 58,         /* dial mode: 1 automatic, 2 manual, 0 other */
  UI_EVENT_WAN_ITEM_7 = 59,        /* WAN status item 7, as reported */
  UI_EVENT_SMS_FULL = 60,          /* SMS storage full, "" */
  UI_EVENT_SMS_NONE_UNREAD = 61,   /* no unread SMS, "" */
  UI_EVENT_LAN_SUBTYPE_6 = 62,     /* LAN status sub-type 6 */
  UI_EVENT_SMS_CLASS0 = 63,        /* class-0 (flash) SMS received, "" */
  UI_EVENT_MANUAL_NETWORK = 64,    /* manual network selection state */
  UI_EVENT_UNLOCK_NETWORK = 65,    /* network unlock state */
  UI_EVENT_PLMN_MODE = 66,         /* network selection mode changed */
  UI_EVENT_CS_REJECT_CODE = 67,    /* circuit-switched registration reject code */
  UI_EVENT_PS_REJECT_CODE = 68,    /* packet-switched registration reject code */
  UI_EVENT_USB_RNDIS = 69,         /* USB network-interface state */
  UI_EVENT_OVER_TEMP = 70,         /* battery over temperature, "" */
  UI_EVENT_WIFI_DRIVER_STATUS = 71 /* Wi-Fi driver status */
};

/* ==== Exported display state ============================================== */

/* What the idle screen shows, kept by the event service and read directly by
 * the user interface without a lock. Every 32-bit word and pointer is written
 * in one untorn store (read them with __atomic_load_n, or as plain loads on
 * the device). Texts are NUL-terminated inside their areas. */

/* Main state: one of KIV_MAIN_NETWORK_NAME (0), KIV_MAIN_SIM_STATE (1),
 * KIV_MAIN_NO_SERVICE (3), KIV_MAIN_PPP_CONNECTING (5), KIV_MAIN_WPS_STATE (7)
 * (see mmi_main.h), and the state it replaced. */
extern int32_t main_state;
extern int32_t pre_main_state;
/* 1 when a SIM is present (also when locked). */
extern unsigned char sim_card_valid;

/* Title-bar picture values, indexed by KIV_PICINFO_. */
enum {
  KIV_PICINFO_SIGNAL = 0,
  KIV_PICINFO_NET_TYPE = 1,
  KIV_PICINFO_ROAM = 2,
  KIV_PICINFO_SMS = 3,
  KIV_PICINFO_WIFI_CLIENTS = 4,
  KIV_PICINFO_BATTERY = 5,
  KIV_PICINFO_WIFI_SIGNAL = 6,
  KIV_PICINFO_FOTA_READY = 7,
  KIV_PICINFO_COUNT = 8
};
extern int32_t cap_hardware_picinfo[KIV_PICINFO_COUNT];
/* Values copied into entries 0-2 for the normal display. */
extern int32_t cur_signal;
extern int32_t cur_net_type;
extern int32_t cur_roam;

/* Idle-screen texts (128-byte areas). */
extern char pin_str[128];           /* SIM text: "Insert SIM", "PIN Lock", ... */
extern char wps_string[128];        /* "WPS Active Waiting", "WPS Active", ... */
extern char conntcting_string[128]; /* "Connecting..." */
extern char ppp_state_str[128];     /* "Disconnected", "Connected" or " " */
extern char power_off_str[128];     /* "Power Off..." */
extern char no_service_string[128];
extern char null_string[128]; /* the blank text " " */

/* Display records initialised by the library and left to the user
 * interface. */
typedef struct kiv_app_static_info {
  int32_t type;  /* 2 */
  char name[40]; /* "IDLE" */
  int32_t mode;  /* 2 */
  char reserved[16];
} kiv_app_static_info;
extern kiv_app_static_info app_static_info;
extern int32_t current_real_picinfo[8];
extern int32_t connecting_strinfo_array;
extern int32_t no_service_strinfo_array;
extern int32_t pin_strinfo_array;
extern int32_t poweroff_strinfo_array;
extern int32_t ppp_strinfo_array;
extern int32_t wps_strinfo_array;
extern int32_t lcd_level;

/* Mobile network and data connection. */
extern int32_t current_nettype;   /* 0, 2, 3, 4, 8 or 9 (as UI_EVENT_NETWORK_TYPE) */
extern int32_t ppp_connect_state; /* 0 disconnected, 1 connecting, 2 connected */
/* Connect time and traffic: the blank texts while not connected, the live
 * ones while connected. Entry 1 of hardware_strinfo_array points at the
 * connect-time text to show, entry 2 at the traffic text (entry 0 unused). */
extern char Hardware_Net_Time[128];
extern char Hardware_Net_Traffic[128];
extern char cur_Hardware_Net_Time[128];
extern char cur_Hardware_Net_Traffic[128];
extern char *hardware_strinfo_array[3];
extern char Hardware_Operator[128]; /* operator name last set */

/* Device status kept by the message server. */
extern int32_t kiv_lcd_modem_sleep_flag; /* 1 while the device sleeps */
extern int32_t net_wifi_flag;            /* Wi-Fi WAN: 1 connected, 2 not */
extern int32_t fota_info_first;          /* last firmware-update status pair */
extern int32_t fota_info_second;

/* Credential and version pages. */
extern int32_t ssid_state;    /* 0 none, 1 main SSID, 2 second SSID, 3 web address */
extern int32_t version_state; /* 1 while the version page is shown */
extern int32_t mssid_enable;  /* multi-SSID switch as last read */
extern char ssid_string[256];
extern char key_string[256];
extern char sec_string[256];
extern char version_0_string[128];
extern char version_1_string[128];
extern char Hardware_Wifi_Ssid[128];
extern char Hardware_Wifi_Key[128];

/* Screen mode and battery pictures (power and key handling). */
extern int32_t IdleInit; /* 0 none, 1 power-on screen, 3 power-off charging */
extern int32_t poweroff_battery_picinfo;
extern int32_t on_battery_charging;
extern int32_t off_battery_charging;  /* power-off charging screen flag */
extern int32_t idle_hardware_picinfo; /* dial-mode or firmware-update picture */

/* ==== SIM and PIN ========================================================= */

/* SIM state, converted from the web server's raw number by
 * _convert_ja_to_kiv_sdk_sim_state: raw 0..8 give 1 0 3 4 5 6 7 7 8, any
 * other raw value 9 (state 2 is never reported). */
int KVD_GetSimSate(int *state);
int _convert_ja_to_kiv_sdk_sim_state(int raw);

/* PIN state (the web server's "pin_status", unchanged) and the attempts
 * left. After a failed read the output is 0 or the partly read value. */
int KVD_GetPinEnableSate(int *state);
int KVD_GetPinLeftTimes(int *count);
int KVD_GetPukLeftTimes(int *count);

/* PIN dialogues. NULL or empty texts give 1 before anything is sent. A
 * wrong PIN and an unreachable server both give 1; read the attempt
 * counters again to tell. KVD_VerifyPin waits up to 20 seconds. PINs and
 * PUKs never reach the log. */
int KVD_VerifyPin(const char *pin);
int KVD_UnblockPin(const char *puk, const char *new_pin);
int KVD_ChangePin(const char *old_pin, const char *new_pin);
/* mode 1 switches the PIN request on, any other mode off. */
int KVD_ChangePinMode(int mode, const char *pin);
/* Has no effect; returns 0. */
int KVD_GetPinProc(void);

/* ==== Network status and connection ======================================= */

/* Network type: 2 2G (EDGE, GPRS, GSM), 3 3G (UMTS, HSDPA, HSUPA, HSPA,
 * HSPA+, DC-HSPA+), 4 LTE, 5 CDMA, 6 HDR, 7 CDMA_HDR, 8 limited service,
 * 9 no service, 0 anything else (letter case ignored). */
int _Get_NetworkType(const char *text);
/* Roaming type: 1 "Home", 2 "Internal", 3 "International", 0 anything else
 * (letter case matters). */
int _Get_RoamType(const char *text);
/* Domain type: 0 "CS_PS", 1 "CS_ONLY", 2 "PS_ONLY", 3 anything else. */
int _Get_Domain_Type(const char *text);

/* The mobile network as the web server reports it. Text outputs take at
 * most size - 1 characters and are always terminated; size 0 writes
 * nothing. */
int KVD_GetNetworkStatus(int *type, int *domain, int *roam);
int KVD_GetNetworkType(char *buffer, int size); /* the word, e.g. "LTE" */
int KVD_GetNetworkOriginalStatus(char *buffer, int size, int *roam);
int KVD_GetWanProvider(char *buffer, int size);
int KVD_GetWanSignal(int *bars);
/* rssi, or the LTE rssi on LTE. */
int KVD_GetSignalStrength(int *rssi);

/* The web interface's language code. */
int KVD_SetLanguage(const char *language);
int KVD_GetLanguage(char *buffer, int size);

/* International roaming: state non-zero switches it on. The command carries
 * the current dial mode; the switch is read back from the store (1 "on",
 * 0 "off"; any other word leaves the output as it was). */
int KVD_SetInternationalRoamEnable(int state);
int KVD_GetInternationalRoamEnable(int *state);

/* Dial state: 1 connected (IPv4, IPv6 or both), 0 connecting,
 * 2 disconnecting, 3 disconnected, 5 unknown. */
int KVD_GetDialStatus(int *state);
/* Dial mode: 1 automatic, 2 manual, 0 unknown. */
int KVD_GetDialMode(int *mode);

/* Connect or disconnect the data call; they return once the web server has
 * accepted or refused the command (progress shows in the dial state). */
int KVD_Connect(void);
int KVD_Disconnect(void);

/* Not supported: always returns 1 and leaves the output alone. */
int KVD_GetModemMainState(int *state);

/* ==== Network selection and registration ================================== */

/* A scan runs in the web server: start it with KVD_ScanNetwork, poll
 * KVD_GetScanNetworkStatus until it leaves KVD_SCAN_SELECTING (one exchange
 * per call, no waiting inside the library), then fetch the list. The
 * registration likewise proceeds in the web server; read its outcome with
 * KVD_GetNetworkRegistrationResult. Each call blocks for one exchange (at
 * most 10 seconds). */

/* A network found by a scan (fields in ja_network_select.h). */
struct net_list_node;

/* Scan status (positions in net_select_status; an unknown word gives 0). */
enum { KVD_SCAN_SELECTING = 0, KVD_SCAN_SELECTED = 1, KVD_SCAN_FAILED = 2 };
/* Registration result (positions in net_select_result). */
enum { KVD_REGISTRATION_PENDING = 0, KVD_REGISTRATION_SUCCESS = 1, KVD_REGISTRATION_FAILED = 2 };
/* Registration modes of KVD_SetNetworkRegistrationMode. */
enum { KVD_REGISTRATION_AUTOMATIC = 0, KVD_REGISTRATION_MANUAL = 1 };

int KVD_ScanNetwork(void);
/* status: as above; stored even when the member is missing (0), then the
 * result is 1. */
int KVD_GetScanNetworkStatus(int *status);
/* *head receives the chain of networks found (net_list_node, see
 * ja_network_select.h): the caller releases every node with free(). An
 * empty or missing list gives 1 and leaves *head as it was. The list is
 * also written to the log (print_network_list). */
int KVD_GetScanNetworkList(struct net_list_node **head);
/* Mode 0 (automatic) sends the preference "NETWORK_auto" (code and AcT
 * unused); mode 1 (manual) registers on network `code` (at most 15
 * characters) with radio technology `act`. A NULL code, a longer code or any
 * other mode gives 1 and sends nothing. `status` is only logged. */
int KVD_SetNetworkRegistrationMode(int mode, const char *code, int status, int act);
int KVD_GetNetworkRegistrationResult(int *result);
/* Technology preference: position in network_mode, 0 to 9 (5 to 8 send an
 * empty word; any other value gives 1 and sends nothing). */
int KVD_SetNetworkPreference(int preference);
/* An unknown word gives 0, an empty one 5; stored even when the member is
 * missing (0, result 1). */
int KVD_GetNetworkPreference(int *preference);
/* Selection mode: 0 automatic, 5 manual; any other word leaves *mode as it
 * was. */
int KVD_GetNetworkSelectionMode(int *mode);

/* From the store. Reject codes: an empty item stores 0, otherwise the
 * item's leading decimal number (a text without one leaves the output
 * alone). */
int KVD_GetNetworkRejectCode(int *code);
int KVD_GetNetworkPSRejectCode(int *code);
/* The current network's country and network codes into the two buffers
 * (each at least 1 byte). */
int KVD_GetRmccRmncCode(char *mcc, int mcc_size, char *mnc, int mnc_size);
/* The item's leading decimal number; an empty item or one without a number
 * leaves the output alone. */
int KVD_GetNetworkUnlockLeftTimes(int *count);
int KVD_GetPLMNModeBit(int *bit);

/* Writes the list to the log, six lines per network. NULL logs nothing. */
void print_network_list(const struct net_list_node *head);

/* ==== SD card and HTTP share ============================================== */

/* The card is either a USB mass-storage device or a network share offered
 * by the device's web server (switch, authority, folder). Every function is
 * one exchange (KVD_SetTcardSharedEnable two), nothing is kept between
 * calls, and every failure gives 1 with the outputs as the caller set them
 * (stated otherwise below). */

/* One entry of a listed page (the fields of file_list_node, ja_sdcard.h). */
typedef struct shared_document {
  char fileName[64];
  char attribute[64]; /* the web server's kind word for the entry */
  int32_t size;
  char lastUpdateTime[64];
} shared_document;

/* The largest page KVD_GetSharedDocumentList writes: the caller's array
 * must hold this many entries. Entries of a page past this number are not
 * written (the count says how many were). */
#define KVD_SHARED_DOCUMENT_PAGE_MAX 100

/* Share switch, share authority, card use mode and path check values. */
enum { KVD_SHARE_DISABLED = 0, KVD_SHARE_ENABLED = 1 };
enum { KVD_SHARE_READ_ONLY = 0, KVD_SHARE_READ_WRITE = 1 };
enum { KVD_TCARD_USB_MODE = 0, KVD_TCARD_HTTP_SHARE_MODE = 1 };
enum { KVD_SHARE_PATH_NO_CARD = 0, KVD_SHARE_PATH_MISSING = 1, KVD_SHARE_PATH_EXISTS = 2 };

/* One page (`page`, as the web server counts pages) of folder `path`:
 * *total receives the number of entries of the whole folder, *count the
 * number written to documents (at most KVD_SHARED_DOCUMENT_PAGE_MAX), in
 * the answer's order. An empty page gives 0 with count 0. No card, no such
 * folder, a refused or malformed answer or no answer give 1 with total and
 * count 0 and documents untouched. NULL arguments give 1 and send nothing. */
int KVD_GetSharedDocumentList(const char *path, int page, int *total, int *count,
                              shared_document *documents);
/* Deletes entry `name` of folder `path`. A name that is empty, holds "/"
 * or is "." or ".." gives 1 and sends nothing. */
int KVD_DeleteDocument(const char *path, const char *name);
/* Share switch (0/1), authority (0/1) and folder in one command; other
 * values or a NULL folder give 1 and send nothing. */
int KVD_SetHttpShareAuth(int share_switch, int authority, const char *folder);
/* *result: KVD_SHARE_PATH_ as above (any other answer word gives 0); it is
 * written whenever the web server answered in JSON. */
int KVD_CheckHttpShareExist(const char *path, int *result);
/* The card information's share switch, authority, use mode (the web
 * server's "sdcard_mode_option") and card state ("sd_card_state"). */
int KVD_GetTcardSharedEnable(int *share_switch);
int KVD_GetTcardSharedAuthority(int *authority);
int KVD_GetTcardUsedMode(int *mode);
int KVD_GetSDCardStates(int *state);
/* Switches sharing (0/1) and sends back the current authority and folder
 * (the folder as the web server holds it, JSON escapes resolved). A folder
 * that could not be read whole gives 1 and sends nothing. */
int KVD_SetTcardSharedEnable(int share_switch);
/* KVD_TCARD_USB_MODE or KVD_TCARD_HTTP_SHARE_MODE; other values give 1. */
int KVD_SetTcardUsedMode(int mode);

/* Copies a chain into consecutive records, at most
 * KVD_SHARED_DOCUMENT_PAGE_MAX of them, and stores how many it copied in
 * *count (0 for a NULL list). A NULL documents array does nothing at all. */
struct file_list_node;
void _KVD_ParseFileList(const struct file_list_node *list, int *count, shared_document *documents);

/* ==== Wi-Fi =============================================================== */

/* Records and lists (wifi_station_list, wifi_black_list, ...) are declared
 * in ja_wifi.h. Getters read the configuration store; setters send one
 * command to the web server and never write the store themselves. SSIDs and
 * keys are handed to the screen as the store holds them and never reach the
 * log. */
struct wifi_station_list;
struct wifi_black_list;

/* -- Radio -- */

/* Wi-Fi driver load state: positions in wifi_driver_load_flag. */
enum {
  WIFI_DRIVER_LOADING = 0,
  WIFI_DRIVER_ENABLED = 1,
  WIFI_DRIVER_UNLOADING = 2,
  WIFI_DRIVER_DISABLED = 3
};
#define WIFI_DRIVER_LOAD_FLAG_COUNT 4
/* "loading", "enabled", "unloading", "disabled" */
extern const char *const wifi_driver_load_flag[WIFI_DRIVER_LOAD_FLAG_COUNT];

/* Coverage 0 short, 1 medium, 2 long range (a stored word of no row reads
 * as 2); other numbers give 1 before anything is sent. */
int KVD_SetWifiCoverage(int coverage);
int KVD_GetWifiCoverage(int *coverage);
/* Idle time after which Wi-Fi sleeps, in the web server's unit. */
int KVD_SetWifiSleepDuration(int duration);
int KVD_GetWifiSleepDuration(int *duration);
/* state 1 switches Wi-Fi on, 0 off (other values give 1). The getter hands
 * out the store's "RadioOff" number unchanged; an empty item gives 0 and 1. */
int KVD_SetWifiState(int state);
int KVD_GetWifiState(int *state);
int _get_wifi_state(int *state);
/* Driver state as above; a word not in the table gives 1, output untouched. */
int KVD_GetWifiDriverState(int *state);
/* The same reading with defaults for WPS: an unknown word is "enabled". */
int _get_wifi_driver_states(int *state);
/* Band 0 "b", 1 "a"; the getter gives -1 for any other stored text. */
int KVD_SetWifiBand(int band);
int KVD_GetWifiBand(int *band);
/* The device-wide client limit (set with KVD_SetWifiMaxConnectDeviceNum);
 * an empty item gives 0 and 1. */
int KVD_GetMaxConnectNum(int *limit);
/* The device identifier, at most size - 1 characters. */
int KVD_GetDeviceId(char *buffer, int size);

/* Not supported: always 1, arguments unread. */
int KVD_GetWifiMAC(char *buffer, int size);
int KVD_GetWifiCountryCode(char *buffer, int size);
int KVD_GetWifiBandAndWireMode(int *band, int *mode);
int KVD_SetWifiCountryCode(const char *code);
int KVD_SetWifiWirelessMode(int mode);
int KVD_GetWifiStaConnectionState(int *state);
int KVD_SetWifiStaConnectionState(int state);
int KVD_GetWifiMvxspotState(int *state);
int KVD_SetWifiMvxspotState(int state);
int KVD_SetWifiStaCon(const char *ssid, const char *key);
int KVD_GetWifiRssi(int *rssi);
int KVD_GetWifiProfileNumber(int *count);
int KVD_GetWifiSpotList(void **list);
int KVD_AddWlanSpotProfile(const void *profile);
int KVD_GetWifiScanNetStatus(int *state);
int KVD_GetWifiAvailableNetList(void **list);
int KVD_GetMacList(char *buffer, int size);
int KVD_GetLastClearTimeRecord(char *buffer, int size);

/* -- SSIDs and keys -- */

/* WEP key item names by key index 0..3, main and guest SSID. */
#define WIFI_WEP_KEY_COUNT 4
extern const char *const key_str[WIFI_WEP_KEY_COUNT];   /* "Key1Str1" .. "Key4Str1" */
extern const char *const m_key_str[WIFI_WEP_KEY_COUNT]; /* "m_Key1Str1" .. "m_Key4Str1" */

/* The main and the guest SSID (at most size - 1 characters; KVD_GetSSID
 * needs size >= 2). The guest SSID is handed out also while the guest
 * network is off. */
int KVD_GetSSID(char *buffer, int size);
int KVD_GetGuestSSID(char *buffer, int size);
/* The key the security settings call for: the default WEP key for shared
 * authentication or WEP encryption, "" for OPEN, the pre-shared key for
 * WPAPSK / WPA2PSK / WPAPSKWPA2PSK (letter case ignored); any other mode
 * gives 1. At most size - 1 characters. */
int KVD_GetSSIDKey(char *buffer, int size);
int KVD_GetGuestSSIDKey(char *buffer, int size);
/* Guest network switch: 0 off, 1 on (an empty item reads as on). */
int KVD_GetGuestSSIDEnableState(int *state);
int KVD_SetGuestSSIDEnableState(int state);
/* Whether the screen may show the main SSID, the guest SSID, the key: the
 * text "0" or "1" (an empty item reads as "1"). Setters take exactly "0" or
 * "1" and write the store. */
int KVD_IfDisplaySSID(char *buffer, int size);
int KVD_IfDisplayGuestSSID(char *buffer, int size);
int KVD_IfDisplaySSIDKey(char *buffer, int size);
int KVD_SetDisplaySSID(const char *flag);
int KVD_SetDisplayGuestSSID(const char *flag);
int KVD_SetDisplaySSIDKey(const char *flag);
/* Whether the web interface shows the key ("wifikey_display_enable"); -1
 * and 1 when unreadable. */
int KVD_GetSSIDWebKeyShownState(int *state);
/* Not supported (SSIDs and keys change only through the web interface):
 * always 1, arguments unread. */
int KVD_SetSSID(const char *ssid);
int KVD_SetSSIDKey(const char *key);
int KVD_GetSSIDType(int *type);
int KVD_GetSSIDDisplayState(int *state);

/* -- Clients, limits, black list, WPS -- */

/* MAC text of the connected clients as the web server gives it. */
int KVD_GetConnectedWifiStation(char *buffer, int size);
/* The connected clients, one heap block the caller releases with free();
 * each entry's ssid is the device's own name of the SSID it uses. *list is
 * set only on success (NULL when the server listed no array); set it to
 * NULL first. */
int KVD_GetConnectedWifiStationList(struct wifi_station_list **list);
int KVD_GetCurrentWifiConnectNum(int *count);
/* Steps of the list function, exported: the SSID correction from the store
 * and the log listing. NULL lists are ignored. */
void correct_wifi_station_list_ssid(struct wifi_station_list *list);
void print_wifi_station_list(const struct wifi_station_list *list);

/* Client limits of the main and the guest SSID (the setters name the SSID,
 * read from the web server first), both at once, and the device-wide limit. */
int KVD_GetMainSSIDMaxConnectDevice(int *limit);
int KVD_GetGuestSSIDMaxConnectDevice(int *limit);
int KVD_SetMainSSIDMaxConnectDevice(int limit);
int KVD_SetGuestSSIDMaxConnectDevice(int limit);
int KVD_SetMainGuestSSIDConnectDeviceNum(int main_limit, int guest_limit);
int KVD_SetWifiMaxConnectDeviceNum(int total_limit);

/* The MAC black list as one text in the web server's list format: the
 * setter replaces the whole list (filtering mode 2, empty white list); the
 * getter hands out a heap copy the caller releases with free(). */
int KVD_SetWifiBlackList(const char *black_list);
int KVD_GetWifiBlackList(char **black_list);
/* The black-listed hosts with their names, one heap block (free()); *list
 * is set only on success (NULL when the server listed no array). */
int KVD_GetWifiBlackListAddHostname(struct wifi_black_list **list);
void print_wifi_black_list(const struct wifi_black_list *list);

/* WPS push-button pairing on the main or the guest SSID. Refused (1, nothing
 * sent) unless the driver is enabled, the security is not WEP-based, the
 * SSID is visible and, for the guest SSID, the guest network is on. 0 means
 * the web server accepted the start; the progress is the WPS state. */
int KVD_SetWPSEnble(void);
int KVD_SetGuestSSIDWPSEnble(void);
/* WPS state, the web server's number ("WscModeOption"); both read the same
 * item. */
int KVD_GetWPSState(int *state);
int KVD_GetGuestSSIDWPSState(int *state);
/* Not supported: always 1. */
int KVD_WPSPairSSID(void);

/* ==== SMS ================================================================= */

/* Messages of the device's store and the SIM card through the web server;
 * the records and lists are those of sms_records.h.
 *
 * Storage type: 1 the device's own store; 0 and 3 the SIM card; any other
 * value asks for nothing. Pages count from 0; page and count per page go to
 * the web server unchanged.
 *
 * Lists are chains of sms_list_node handed out through *list only on
 * success (a failed exchange leaves *list as the caller set it); the caller
 * releases them with sms_list_free or _free_sms_list_memory. Identifiers are
 * the nodes' index values.
 *
 * Deleting and marking as read are carried out by the web server in the
 * background: the function posts the command, then follows the operation
 * (one status query a second, at most 51) and blocks until it is done,
 * about 51 seconds at most. While one is followed, isOperatingSMS is 1 and
 * a further delete or mark-as-read gives 1 at once and sends nothing; the
 * flag is not a lock, so callers on several threads must not rely on it to
 * exclude each other. Read it with an atomic load; storing 0 into it (with
 * an atomic store) ends a running follow-up, which then counts as failed. */
extern unsigned char isOperatingSMS;

/* One page of the inbox of the storage; another storage type gives 0 and a
 * null list without a request. */
int KVD_GetSMSList(int storage, sms_list_node **list, int page, int count);
/* One page of class-0 (flash) messages; the list is also logged. */
int KVD_GetClass0SMSList(sms_list_node **list, int page, int count);
/* The unread messages of the storage (at most 500). */
int KVD_GetUreadSMSList(int storage, sms_list_node **list);
/* The number of unread messages: for the device the store item
 * "sms_nvunread_count" (1 when it is missing, empty or not a number), for
 * the SIM the web server's count; another storage type gives 1. */
int KVD_GetUreadSMSNum(int storage, int *number);
/* Used (received + sent + drafts) and total counts; outputs written only on
 * success; any null output gives 1 without a request. */
int KVD_GetSMSCount(int *device_used, int *device_total, int *sim_used, int *sim_total);
/* The eight capacity counters; the record is untouched on failure. */
int KVD_GetSMSCapacityInfo(sms_capacity_record *record);
/* Deletes one or several messages (count >= 1), or marks one as read, and
 * waits for the outcome: 0 only when the web server reports it done. */
int KVD_DeleteSMS(int id);
int KVD_DeleteSMSList(const int32_t *ids, int count);
int KVD_ModifySMSStatus(const int32_t *id);

/* The follow-up: sets isOperatingSMS, queries the status of `command`
 * (6 delete, 7 mark as read) every second up to 51 times while it answers 1
 * (running), stores the last status (2 when none was read, 3 done) into
 * *status and clears the flag. */
void _KVD_CheckSMSoperationResult(int command, int *status);
/* Writes each node's numbers and phone number to the library log (not the
 * message text); a null list writes nothing. */
void print_sms_list(const sms_list_node *list);
/* The same as sms_list_free. */
void _free_sms_list_memory(sms_list_node *list);

/* ==== Device information ================================================== */

/* Identity texts read from the configuration store into the caller's buffer
 * (size bytes). 0 when the item was read; 1 for a null buffer, a size below
 * 1, or a missing item (the buffer is then as the store left it, normally
 * untouched). The functions marked "size - 1" never use the buffer's last
 * byte: a 15-digit IMEI needs a 17-byte buffer. KVD_GetWebUILoginKey hands
 * the whole key to the caller; the log shows it only as "*" characters. */
int KVD_GetPhoneNum(char *buffer, int size);          /* "msisdn", size - 1 */
int KVD_GetSpnName(char *buffer, int size);           /* "spn_name_data" */
int KVD_GetWebUrl(char *buffer, int size);            /* "LocalDomain" */
int KVD_GetWebUILoginKey(char *buffer, int size);     /* "admin_Password" */
int KVD_GetIccid(char *buffer, int size);             /* "sim_iccid", size - 1 */
int KVD_GetImei(char *buffer, int size);              /* "imei", size - 1 */
int KVD_GetModemSerialNumber(char *buffer, int size); /* "modem_msn", size - 1 */
int KVD_GetHardwareVersion(char *buffer, int size);   /* "hardware_version", size - 1 */
int KVD_GetDeviceName(char *buffer, int size);        /* "model_name", size - 1 */
int KVD_GetSWversion(char *buffer, int size);         /* "wa_inner_version" */
int KVD_GetMeid(char *buffer, int size);              /* "meid" */

/* The device's alive value ("wan_ef_gd1_value") as a number. A text
 * without a number leaves value as it was; a missing item sets it to 0 and
 * gives 1. */
int KVD_GetDeviceAliveState(int *value);

/* Not supported: always 1, outputs untouched. */
int KVD_GetMVXVersionType(int *type);
int KVD_GetHasNewSoftWareVersion(int *state);
int KVD_GetMainPhoneNum(char *buffer, int size);
int KVD_GetSubPhoneNum(char *buffer, int size);
int KVD_GetMdn(char *buffer, int size);
int KVD_GetPriVersion(char *buffer, int size);
int KVD_GetPrlVersion(char *buffer, int size);

/* ==== Display, lock and login ============================================= */

/* The screen-off delay and the brightness are applied through the key
 * library (the caller's value unchanged, also when the store write then
 * fails) and remembered in the store ("lcd_display_time", "lcd_brightness";
 * the brightness text is cut to 7 characters). The getters give 1 for a
 * missing item (output untouched) and for an empty one (output 0 for the
 * delay, 3 for the brightness). */
int KVD_SetLcdSleepTime(int seconds);
int KVD_GetLcdSleepTime(int *seconds);
int KVD_SetLcdBrightness(int level);
int KVD_GetLcdBrightness(int *level);

/* Screen on or off (value passed to the key library) and a touch report;
 * both always 0. */
int KVD_SetLcdOpenOrClose(int value);
int KVD_SetLcdTouchStatus(int value);
/* Sets kiv_lcd_modem_sleep_flag: 1 when the low eight bits of value are
 * not all zero (so 256 gives 0), else 0. Always 0. */
int KVD_SetLCDSleep(int value);
/* Not supported: always 1. */
int KVD_SendReadytoSleep(void);

/* The lock-screen PIN switch ("Lock_Screen_PIN_Enable_State"); a stored
 * text without a number reads as 0. */
int KVD_SetLcdLockStatus(int value);
int KVD_GetLcdLockStatus(int *value);

/* The lock-screen PIN ("Lock_Screen_PIN_Value"): stored and handed back
 * whole; the user interface checks it. It never reaches the log in the
 * clear. 1 for a null text or buffer, a size below 1, or a missing item. */
int KVD_SetLockPinValue(const char *pin);
int KVD_GetLockPinValue(char *buffer, int size);

/* Lock types of KVD_GetLockEnableState and their store items. */
enum {
  KVD_LOCK_SCREEN_PIN = 1,          /* "Lock_Screen_PIN_Lock_State" */
  KVD_LOCK_APN = 2,                 /* "APN_Lock_State" */
  KVD_LOCK_MULTI_SSID = 3,          /* "MultiSSID_Lock_State" */
  KVD_LOCK_INTERNET_WIFI = 4,       /* "Internet_WIFI_Lock_State" */
  KVD_LOCK_INTERNET_WIFI_PARAM = 5, /* "Internet_WIFI_Param_Lock_State" */
  KVD_LOCK_MORVANTA_WIFI = 6        /* "Morvanta_WIFI_Lock_State" */
};
/* The lock item's number (at most four characters are read; empty reads as
 * 0). 1 for a type outside 1..6 or a missing item. */
int KVD_GetLockEnableState(int type, int *state);

/* 1 while a user is logged in to the web interface ("loginfo" is "ok"),
 * else 0. 1 only when the item is missing. */
int KVD_GetWebUILoginState(int *state);
/* Records the touch interface's login: "ok" in "lcd_loginfo" for state 1,
 * the empty text for any other state (not saved). */
int KVD_SetTouchUILoginState(int state);

/* ==== Battery, charger, USB and power ===================================== */

/* Charger status (KVD_GetChargeStatus, GetBatteryChargeStatus). */
enum {
  KVD_CHARGE_NO_BATTERY = 0,
  KVD_CHARGE_NO_CHARGER = 1,
  KVD_CHARGE_OVER_TEMPERATURE = 2,
  KVD_CHARGE_OVER_TIME = 3,
  KVD_CHARGE_CHARGING = 4 /* charging, discharging, or an unknown word */
};

/* Supply type (KVD_GetChargeType). */
enum { KVD_SUPPLY_NONE = 0, KVD_SUPPLY_COMPUTER = 1, KVD_SUPPLY_AC = 2 };

/* USB plug state (KVD_GetUsbPlugState). */
enum { KVD_USB_UNPLUGGED = 1, KVD_USB_PLUGGED = 2 };

/* USB network function state (KVD_GetUsbRndisState, _get_usb_rndis_state). */
enum { KVD_USB_RNDIS_DOWN = 0, KVD_USB_RNDIS_UP = 1, KVD_USB_RNDIS_UNKNOWN = 2 };

/* USB gadget mode (KVD_GetDownloadModeState). */
enum { KVD_DOWNLOAD_MODE = 0, KVD_NORMAL_MODE = 1 };

/* state: 1 when the charger chip reports the boot marker, else 0. */
int KVD_GetBatteryStatus(int *state);
/* status: charger status as above. */
int KVD_GetChargeStatus(int *status);
/* The reader behind KVD_GetChargeStatus: 0 after a read (status set only
 * for a known word), -1 when the charger attribute cannot be read. */
int GetBatteryChargeStatus(int *status);
/* type: supply type as above. */
int KVD_GetChargeType(int *type);
/* state: USB plug state as above (lines go to "kiv_sdk.log"). */
int KVD_GetUsbPlugState(int *state);
/* state: USB network state, written in every case; 1 exactly when it is
 * KVD_USB_RNDIS_UNKNOWN. */
int KVD_GetUsbRndisState(int *state);
int _get_usb_rndis_state(void);
/* state: USB gadget mode; 1 when the attribute cannot be read or holds
 * neither word. */
int KVD_GetDownloadModeState(int *state);
/* 0 after a recognised word (state set), -1 otherwise. */
int _get_download_mode_state(int *state);
/* The battery figures of the store: level, percentage, charging flag. */
int KVD_GetBatteryInf(int *value, int *percent, int *charging);
/* Passes the state to the key library's touch-UI power-off; always 0. */
int KVD_SetPoweroffState(int state);

/* ==== Firmware update and device management =============================== */

/* Update steps of the device-management library: 0 when it accepted the
 * step, else 1. */
int KVD_StartFota(void);
int KVD_ContinueUpdateFota(void);
int KVD_InstallFota(void);
int KVD_RemindLaterFota(void);

/* Answers of KVD_SendInteractiveCmd to the device-management prompt. */
enum { KVD_FOTA_CMD_CONFIRM = 2, KVD_FOTA_CMD_CANCEL = 3 };
/* 1 for any other command, or when the library refused the answer. */
int KVD_SendInteractiveCmd(int command);

/* The firmware-update status pair of the last update message (0 and 0
 * before any); null outputs are skipped. Always 0. */
int KVD_GetInfoFota(int *first, int *second);

/* Postponement status (KVD_GetPostponeInstallStatus), from
 * "dm_delay_update": "1" gives 0, "0" gives 1, anything else 2. */
enum { KVD_POSTPONE_DELAYED = 0, KVD_POSTPONE_NOT_DELAYED = 1, KVD_POSTPONE_UNKNOWN = 2 };
/* 1 when the item is missing (status untouched). */
int KVD_GetPostponeInstallStatus(int *status);

/* Asks the modem relay for a factory reset: 0 when accepted, else 1001. */
int KVD_RestoreFactorySettings(void);
/* Makes the time service refresh the clock from the network. Always 0. */
int KVD_ResetNTPToRefreshSysTime(void);

/* Not supported: always 1, arguments ignored, outputs untouched. */
int KVD_SendCIDCCmd(void);
int KVD_SendCIPRLCmd(void);
int KVD_SendCIFUMOCmd(void);
int KVD_SendHFACIDCCmd(void);
int KVD_SendHFACIPRLCmd(void);
int KVD_SendContinueTimeOut(void);
int KVD_SendOKInHfaNoFirmware(void);
int KVD_SendCancelHfaCiFumo(void);
int KVD_SendOkInNetworkErr(void);
int KVD_SendRetryTimeOut(void);
int KVD_CancelHfaRetry(void);
int KVD_PressOkInHfaRetryFail(void);
int KVD_ConfirmInstallFirmware(void);
int KVD_CancelInstallFirmware(void);
int KVD_PostponeInstallFirmware(void);
int KVD_GetHFADownloadPercent(int *percent);
int KVD_GetHFACurrentRetryTimes(int *times);
int KVD_GetHFARetryWaitTime(int *seconds);
int KVD_GetHFADownloadDescription(char *buffer, int size);
int KVD_GetNetworkErrCode(int *code);
int KVD_GetDmState(int *state);
int KVD_QueryDmConnect(int *state);
int KVD_GetFotaSwich(int *state);
int KVD_GetFotaLastCheckTime(char *buffer, int size);
int KVD_GetFotaPKGTotalSize(char *buffer, int size);
int KVD_GetFotaPKGDownloadSize(char *buffer, int size);
int KVD_GetLimitNotice(int *notice);
int KVD_SendLimitCmd(int command);
int KVD_SetLimitProductId(int id);
int KVD_GetLimitProductIdNum(int *count);
int KVD_GetLimitProductInfobyId(int id, char *buffer, int size);
int KVD_GetLimitOrderedProductInfo(char *buffer, int size);
int KVD_GetLimitSyncResult(int *result);
int KVD_GetLimitResultCode(int *code);
int KVD_GetLimitTrafficStatus(int *status);
int KVD_GetLimitErrorMsg(char *buffer, int size);
int KVD_GetLimitSynStatus(int *status);
int KVD_SetNetworkSelect(int mode);
int KVD_GetNetworkSelect(int *mode);

/* ==== Data usage ========================================================== */

/* Traffic and data-plan texts read from the store into the caller's buffer
 * (size bytes): 0 when read; 1 for a null buffer, a size below 1 or a
 * missing item (buffer then untouched). Byte counters are unsigned 64-bit
 * decimal texts. */
int KVD_GetMonthlyRxBytes(char *buffer, int size);        /* "monthly_rx_bytes" */
int KVD_GetMonthlyTxBytes(char *buffer, int size);        /* "monthly_tx_bytes" */
int KVD_GetRealTimeRxBytes(char *buffer, int size);       /* "realtime_rx_bytes" */
int KVD_GetRealTimeTxBytes(char *buffer, int size);       /* "realtime_tx_bytes" */
int KVD_GetRealTimeRxSpeed(char *buffer, int size);       /* "realtime_rx_thrpt" */
int KVD_GetRealTimeTxSpeed(char *buffer, int size);       /* "realtime_tx_thrpt" */
int KVD_GetRealTimeConnectTime(char *buffer, int size);   /* "realtime_time" */
int KVD_GetDatausageAlertUnits(char *buffer, int size);   /* "datausage_alertthreshold" */
int KVD_GetDatausageAllotedUnits(char *buffer, int size); /* "datausage_allotedUnits" */
int KVD_GetDatausageUsedUnits(char *buffer, int size);    /* "datausage_usedUnits" */
int KVD_GetDatausageSharedUsedUnits(char *buffer, int size);
int KVD_GetDatausageSharedOtherUsedUnits(char *buffer, int size);
int KVD_GetDatausageRoamingUsedUnits(char *buffer, int size);
int KVD_GetDatausageStartDate(char *buffer, int size);
int KVD_GetDatausageEndDate(char *buffer, int size);
int KVD_GetDatausageEventThroughDate(char *buffer, int size);
int KVD_GetDatausageDaysFromLastUpdate(char *buffer, int size);
/* "datausage_alertTime"; never uses the buffer's last byte. */
int KVD_GetDataUsageAlertTime(char *buffer, int size);

/* Sums of the transmit and receive counters, as decimal text cut to
 * size - 1 characters (64-bit sum, modulo 2^64; a missing or non-numeric
 * counter counts as 0). 0 for any stored texts. */
int KVD_GetMonthlyUsedBytes(char *buffer, int size);
int KVD_GetRealTimeTotalBytes(char *buffer, int size);

/* Data-plan numbers. A text without a number leaves the output as it was.
 * On a missing item the result is 1 and the output is set to the value in
 * brackets (untouched where none is given). */
int KVD_GetDatausageAlertPercent(int *percent); /* [80] */
int KVD_GetDatausageRemaindays(int *days);      /* [0] */
int KVD_GetDatausageCycleTotaldays(int *days);
int KVD_GetDatausageUseddays(int *days);
int KVD_GetDatausageExceedAlert(int *value);       /* [0] */
int KVD_GetDatausageExceedAlertSwitch(int *value); /* [0] */
int KVD_GetDatausageStacked(int *value);           /* [0] */
int KVD_GetDatausageRoamAlertLCD(int *value);      /* [0] */
int KVD_GetAllowMobileDataStatus(int *status);

/* Plan type (KVD_GetDatausageSimtype). */
enum {
  KVD_SIMTYPE_OTHER = 0,
  KVD_SIMTYPE_VELFONE = 1,
  KVD_SIMTYPE_PREPAID = 2,
  KVD_SIMTYPE_POSTPAID = 3,
  KVD_SIMTYPE_UNLIMITED = 4,
  KVD_SIMTYPE_SHARECIRCLE = 5
};
/* Account type (KVD_GetDatausageAccountType). */
enum {
  KVD_ACCOUNT_OTHER = 0,
  KVD_ACCOUNT_CONSUMER = 1,
  KVD_ACCOUNT_BUSINESS = 2,
  KVD_ACCOUNT_PREPAID = 3
};
/* Words compared exactly; a word of no row gives the OTHER value with
 * result 0. On a missing item the result is 1 and the output is set to the
 * OTHER value (promotion mode: 2). */
int KVD_GetDatausageSimtype(int *type);
int KVD_GetDatausageAccountType(int *type);
/* 0 for "0", 1 for "1", 2 for anything else. */
int KVD_GetDatausagePromoMode(int *mode);
/* 1 for "1", 0 for anything else. */
int KVD_GetDatausageSharedType(int *type);

/* Data-plan settings written to the store (and saved). Numbers are stored
 * as "%d" without range checks; the exceed and roaming alerts are cut to 7
 * characters. The mobile-data switch takes only 0 or 1. */
int KVD_SetDatausageAlertPercent(int percent);
int KVD_SetDatausageAlertUnits(const char *units);
int KVD_SetDatausageExceedAlert(int value);
int KVD_SetDatausageRoamAlertLCD(int value);
int KVD_SetAllowMobileDataStatus(int status);

/* The monthly volume limit ("data_volume_limit_switch" "1",
 * "data_volume_limit_unit" "data", "data_volume_limit_size" "<amount>_<unit>"
 * with amount x unit in megabytes; the switch is read as its first
 * character and the unit as its first four). 1 when no volume limit is set or the
 * size has no "_". KVD_GetMaxTraffPerMonth writes the limit in bytes
 * (64-bit product, modulo 2^64) and empties the buffer when no volume limit
 * is set; KVD_GetMaxLimitTraffPerMonth leaves its outputs untouched then. */
int KVD_GetMaxTraffPerMonth(char *buffer, int size);
int KVD_GetMaxLimitTraffPerMonth(uint32_t *amount, uint32_t *unit);
/* The alert level in percent ("data_volume_alert_percent"); a missing item
 * reads as 0. 0 unless percent is null. */
int KVD_GetMaxLimitTraffPercent(uint32_t *percent);

/* Not supported: always 1, arguments ignored. */
int KVD_SetMaxTraffPerMonth(const char *limit);
int KVD_SetTraffClearDate(int day);
int KVD_GetTraffClearDate(int *day);
int KVD_TraffClearProc(void);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* DEVICE_UI_SDK_H */

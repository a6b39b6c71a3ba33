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

#ifdef __cplusplus
extern "C" {
#endif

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
  UI_EVENT_CHARGING = 2, /* charging: "1", "0" (or "" for an unknown charging report) */
  UI_EVENT_BATTERY_LEVEL = 3, /* battery level, "%d" ("-1" when the charger cannot be read) */
  UI_EVENT_SIM_STATE = 6, /* SIM state, "0" to "9" (never "2") */
  UI_EVENT_SMS_UNREAD = 9, /* unread SMS present, "" */
  UI_EVENT_SMS_RECEIVED = 10, /* a new SMS arrived, "" */
  UI_EVENT_SMS_TOTAL = 13, /* SMS total changed, "" */
  UI_EVENT_SIGNAL_BAR = 14, /* signal bars, the text as reported */
  UI_EVENT_ROAM = 15, /* roaming: 1 home, 2 internal, 3 international, 0 other */
  UI_EVENT_PROVIDER = 16, /* network provider name, as reported */
  UI_EVENT_NETWORK_TYPE = 17, /* 2 (2G), 3 (3G), 4 (LTE), 8 limited, 9 no service, 0 other */
  UI_EVENT_PPP_STATE = 21, /* data connection: 0 connecting, 1 connected, 2 disconnecting, 3 disconnected, 5 other */
  UI_EVENT_SLEEP = 22, /* device enters sleep, "" */
  UI_EVENT_USB = 23, /* USB: 1 computer in, 2 AC in, 3 computer out, 4 AC out, 0 unknown, "" unreadable */
  UI_EVENT_KEY_POWER = 24, /* power key, "%d" of the key value */
  UI_EVENT_KEY_INFO = 25, /* info key */
  UI_EVENT_KEY_WPS = 26, /* WPS key */
  UI_EVENT_KEY_RESET = 27, /* reset key */
  UI_EVENT_KEY_DOWN = 28, /* down key */
  UI_EVENT_KEY_UP = 29, /* up key */
  UI_EVENT_KEY_ENTER = 30, /* enter key */
  UI_EVENT_KEY_RETURN = 31, /* return key */
  UI_EVENT_LAN_SUBTYPE_3 = 33, /* LAN status sub-type 3, "0" to "255" */
  UI_EVENT_WIFI_WAN_CONN = 39, /* Wi-Fi WAN connection state */
  UI_EVENT_FOTA_TOUCHUI = 42, /* firmware-update code (state + 300; 64 -> 316, 65 -> 317) */
  UI_EVENT_SSID_KEY = 43, /* SSID and key display request */
  UI_EVENT_BATTERY_PERCENT = 44, /* battery percentage, "0" to "255" */
  UI_EVENT_LOW_BATTERY = 45, /* low battery, "Low_Battery" */
  UI_EVENT_SPN = 46, /* service provider name display state */
  UI_EVENT_WAKE = 47, /* device leaves sleep, "" */
  UI_EVENT_BACKLIGHT = 48, /* backlight request, "1" or "2" */
  UI_EVENT_DATAUSAGE = 49, /* data-usage notice */
  UI_EVENT_DATALIMIT = 50, /* data-limit notice */
  UI_EVENT_POWER_STATE = 51, /* power state */
  UI_EVENT_NET_TRAFFIC = 53, /* data traffic text */
  UI_EVENT_WAN_ITEM_9 = 54, /* WAN status item 9, as reported */
  UI_EVENT_WIFI_WAN_SIGNAL = 55, /* Wi-Fi WAN signal level, "1" to "5" */
  UI_EVENT_LAN_SUBTYPE_4 = 56, /* LAN status sub-type 4 */
  UI_EVENT_LAN_SUBTYPE_5 = 57, /* LAN status sub-type 5 */
  UI_EVENT_DIAL_MODE = 58, /* dial mode: 1 automatic, 2 manual, 0 other */
  UI_EVENT_WAN_ITEM_7 = 59, /* WAN status item 7, as reported */
  UI_EVENT_SMS_FULL = 60, /* SMS storage full, "" */
  UI_EVENT_SMS_NONE_UNREAD = 61, /* no unread SMS, "" */
  UI_EVENT_LAN_SUBTYPE_6 = 62, /* LAN status sub-type 6 */
  UI_EVENT_SMS_CLASS0 = 63, /* class-0 (flash) SMS received, "" */
  UI_EVENT_MANUAL_NETWORK = 64, /* manual network selection state */
  UI_EVENT_UNLOCK_NETWORK = 65, /* network unlock state */
  UI_EVENT_PLMN_MODE = 66, /* network selection mode changed */
  UI_EVENT_CS_REJECT_CODE = 67, /* circuit-switched registration reject code */
  UI_EVENT_PS_REJECT_CODE = 68, /* packet-switched registration reject code */
  UI_EVENT_USB_RNDIS = 69, /* USB network-interface state */
  UI_EVENT_OVER_TEMP = 70, /* battery over temperature, "" */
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
extern char null_string[128];       /* the blank text " " */

/* Display records initialised by the library and left to the user
 * interface. */
typedef struct kiv_app_static_info {
  int32_t type;    /* 2 */
  char name[40];   /* "IDLE" */
  int32_t mode;    /* 2 */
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
extern int32_t off_battery_charging; /* power-off charging screen flag */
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

/* ==== SD card and HTTP share ============================================== */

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

/* ==== Device information ================================================== */

/* ==== Display, lock and login ============================================= */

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

/* ==== Data usage ========================================================== */

#ifdef __cplusplus
}
#endif

#endif /* DEVICE_UI_SDK_H */

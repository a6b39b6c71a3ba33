// TEMPORARY: what the power and key handlers use from the event core.
#ifndef KVD_EVENTS_MMI_LINK_H
#define KVD_EVENTS_MMI_LINK_H
extern "C" {
// Gives handlers the event entry point, shared state words and the event and state numbers they
// use with them.
void UICallback(int event, const char* value);
// Eight words, so a picture index must lie within 0 to 7.
extern int cap_hardware_picinfo[8];
extern int main_state;
extern int pre_main_state;
}
enum {
  UI_EVENT_CHARGING = 2, UI_EVENT_BATTERY_LEVEL = 3, UI_EVENT_USB = 23,
  UI_EVENT_KEY_POWER = 24, UI_EVENT_KEY_INFO = 25, UI_EVENT_KEY_WPS = 26, UI_EVENT_KEY_RESET = 27,
  UI_EVENT_KEY_DOWN = 28, UI_EVENT_KEY_UP = 29, UI_EVENT_KEY_ENTER = 30, UI_EVENT_KEY_RETURN = 31,
  UI_EVENT_BATTERY_PERCENT = 44, UI_EVENT_LOW_BATTERY = 45, UI_EVENT_OVER_TEMP = 70,
};
enum { KIV_MAIN_SIM_STATE = 1, KIV_MAIN_NO_SERVICE = 3 };
#endif

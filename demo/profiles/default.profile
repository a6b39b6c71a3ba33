# The simulated device's profile: what its configuration store and web
# server hold when it starts (see docs/simulator.md).
[store]
# Identity
imei = 356938035643809
hardware_version = HW-DEMO-B
wa_inner_version = KIV_DEMO_V1.0.3
model_name = KIV Demo Hotspot
msisdn = +4915112345678
sim_iccid = 8949000000000000001
# Wi-Fi: main and guest SSID, web address
SSID1 = KIV-Demo-5C21
AuthMode = WPAPSKWPA2PSK
EncrypType = CCMP
WPAPSK1 = demo-wifi-key
m_ssid_enable = 0
m_SSID = KIV-Guest
m_AuthMode = WPA2PSK
m_EncrypType = CCMP
m_WPAPSK1 = guest-wifi-key
lan_ipaddr = 192.168.0.1
# Data plan
datausage_switch = 1
data_volume_limit_switch = 1
data_volume_limit_size = 10
data_volume_limit_unit = GB
data_volume_alert_percent = 80
monthly_tx_bytes = 104857600
monthly_rx_bytes = 943718400
# Display
lcd_brightness = 80
lcd_display_time = 30

[web]
web_version = WEB_DEMO_1.0
device_name = KIV Demo Hotspot

[model]
# The model's thresholds (docs/simulator.md): LOW at or below this charge
# without a charger, the device's SMS storage, the WPS walk time.
battery_low_percent = 15
sms_capacity = 100
wps_walk_seconds = 120

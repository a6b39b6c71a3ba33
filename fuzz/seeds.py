#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/) from
the documented examples of each interface: answers of the web server, WAN
commands, status records, coder inputs, kernel files and platform names.
Run it again after adding rows; existing seeds are rewritten."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, seeds):
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    for name, data in seeds.items():
        if isinstance(data, str):
            data = data.encode()
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)


# ---- answers of the web server ---------------------------------------------
ANSWERS = {
    "success": '{"result":"success"}',
    "failure": '{"result":"failure"}',
    "successful": '{"result":"successful"}',
    "empty_object": "{}",
    "not_json": "OK",
    "empty_provider": '{"network_provider":""}',
    "long_string": '{"network_provider":"' + "P" * 60 + '"}',
    "signalbar_text": '{"signalbar":"4"}',
    "signalbar_number": '{"signalbar":4}',
    "slash_date": '{"date":"2014/01/01"}',
    "modem_waitpin_more": '{"modem_main_state":"modem_waitpin_x"}',
    "modem_other": '{"modem_main_state":"something"}',
    "pin_puk_no_status": '{"pinnumber":"3","puknumber":"10"}',
    "pin_puk": '{"pinnumber":"3","pin_status":"1","puknumber":"10"}',
    "sim_info": '{"devui_get_sim_info":"5"}',
    "language": '{"Language":"en"}',
    "roam_option": '{"roam_setting_option":"on"}',
    "poll": '{"signalbar":"4","wan_csq":"20","network_type":"LTE","network_provider":"Carrier",'
            '"ppp_status":"ppp_connected","modem_main_state":"modem_init_complete","rmcc":"262",'
            '"rmnc":"01","domain_stat":"CS_PS","cell_id":"1A2B","lac_code":"00FF","rssi":"-70",'
            '"rscp":"-50","lte_rssi":"-90","lte_rsrq":"-10","lte_rsrp":"-100","lte_snr":"12",'
            '"ecio":"-5","sms_received_flag":"0","sts_received_flag":"0",'
            '"simcard_roam":"International","cbm_received_flag":"0"}',
    "poll_ipv4v6": '{"ppp_status":"ipv4_ipv6_connected","simcard_roam":"home"}',
    "basic_long_provider": '{"signalbar":3,"wan_csq":"","network_type":"UMTS","network_provider":"'
                           + "N" * 45 + '","domain_stat":"PS_ONLY","simcard_roam":"Home"}',
    "rssi_lte": '{"signalbar":"5","wan_csq":"1","network_type":"LTE","rssi":"-70","rscp":"-3",'
                '"ecio":"-4","lte_rssi":"-90","lte_rsrq":"-8","lte_rsrp":"-95","lte_snr":"20"}',
    "rssi_lower_lte": '{"network_type":"lte","rssi":"-70","lte_rssi":"-90"}',
    "nested": '{"list":[{"a":"1"},{"a":[1,2,{"b":null}]},"x",true,1.5e300],"result":"success"}',
    "escapes": '{"k":"a\\"b\\\\c\\u0000d\\u00fc\\/"}',
    "big_number": '{"signalbar":"99999999999999999999","rscp":-2147483648}',
}


def json_seeds():
    seeds = {}
    keys = ["result", "network_provider", "signalbar", "date", "list", "a", "k", ""]
    for i, (name, text) in enumerate(ANSWERS.items()):
        key = keys[i % len(keys)]
        size = [40, 1, 0, 20, 50, 128, 255, 3][i % 8]
        seeds[name] = bytes([size, i % 3]) + key.encode() + b"\nlist\n" + text.encode()
    return seeds


def binding_seeds():
    seeds = {}
    values = [("1234", "5678"), ("12&34", "a=b"), ("", ""), ("%00", "\xff"), ("1", "on")]
    for i, (name, text) in enumerate(ANSWERS.items()):
        a, b = values[i % len(values)]
        size = [250, 0, 1, 10, 80][i % 5]
        seeds[name] = bytes([size]) + a.encode() + b"\n" + b.encode() + b"\n" + text.encode()
    return seeds


# ---- coders ------------------------------------------------------------------
def coder(which, size, count, lang, payload):
    if isinstance(payload, str):
        payload = payload.encode()
    return bytes([which]) + struct.pack("<HHB", size, count, lang & 0xFF) + payload


def wide(text):
    return b"".join(struct.pack("<i", ord(c)) for c in text)


def coder_seeds():
    return {
        "b64_abc_5": coder(0, 5, 0, 3, "abc"),
        "b64_abc_4": coder(0, 4, 0, 3, "abc"),
        "b64_decode_pad": coder(0, 8, 0, 3, "YQ=="),
        "b64_decode_crlf": coder(0, 8, 0, 3, "YWJj\r\n"),
        "b64_decode_spaces": coder(0, 8, 0, 3, "  YWJj"),
        "b64_decode_bad": coder(0, 8, 0, 3, "YW J"),
        "b64_decode_8_into_5": coder(0, 5, 0, 3, "YWJjZGVm"),
        "url_amp": coder(1, 0, 7, 3, "a b&c"),
        "url_utf8": coder(1, 0, 2, 3, "\u00fc"),
        "url_percent": coder(1, 0, 4, 3, "100%"),
        "url_hex_lower": coder(1, 0, 3, 3, "%4a"),
        "gsm7_hello": coder(2, 64, 10, 3, wide("hellohello")),
        "gsm7_bracket": coder(2, 64, 1, 3, wide("[")),
        "gsm7_euro": coder(2, 64, 2, 3, wide("\u00a4\u20ac")),
        "gsm7_cedilla_es": coder(2, 64, 1, 2, wide("\u00e7")),
        "gsm7_psi": coder(2, 64, 2, 3, wide("\u03a8\u03c8")),
        "gsm7_tr": coder(2, 64, 3, 4, wide("\u011e\u015f\u0131")),
        "gsm7_zero_len": coder(2, 64, 0, 3, wide("A")),
        "ucs2_hi_9": coder(3, 9, 2, 3, wide("Hi")),
        "ucs2_hi_8": coder(3, 8, 2, 3, wide("Hi")),
        "ucs2_astral": coder(3, 64, 2, 3, wide("\U0001f600\x00")),
        "hex_decode_a": coder(4, 0, 8, 3, "00000041"),
        "hex_decode_odd": coder(4, 0, 7, 3, "0048006"),
        "hex_bytes": coder(4, 0, 2, 3, "4a"),
        "units": coder(5, 0, 5, 3, b"\x00\x48\x00\x69\x01"),
        "replace_plus": coder(6, 64, 0, 3, "+%2B\n+49+1"),
        "replace_cut": coder(6, 8, 0, 3, "+%2B%2B\n++++++++++"),
    }


# ---- status records ------------------------------------------------------------
def wan(t, value, length=None):
    v = value.encode()
    return struct.pack("<ii", t, len(v) if length is None else length) + v.ljust(64, b"\0")[:64]


def record(t, payload=b""):
    return struct.pack("<ii", t, 0) + payload.ljust(304, b"\0")[:304]


WAN = {
    "signal": wan(1, "4"),
    "nettype_lte": wan(2, "LTE"),
    "nettype_lower": wan(2, "lte"),
    "nettype_limited": wan(2, "limited service"),
    "nettype_gsm1": wan(2, "GSM1"),
    "roam": wan(3, "International"),
    "provider": wan(4, "Carrier"),
    "dial": wan(5, "manual_dial"),
    "ppp_connected": wan(6, "ppp_connected"),
    "ppp_connecting": wan(6, "ppp_connecting"),
    "ppp_unknown": wan(6, "ppp_sideways"),
    "item7": wan(7, "x"),
    "traffic": wan(8, "1536"),
    "item9": wan(9, "y"),
    "length_65": wan(4, "abc", 65),
    "length_minus": wan(4, "abc", -1),
    "full_field": wan(4, "Z" * 64, 64),
}


def i32(*words):
    return struct.pack("<" + "i" * len(words), *words)


def dispatch_seeds():
    seeds = {"wan_" + k: record(6, v) for k, v in WAN.items()}
    seeds.update({
        "power_on": record(1, i32(1)),
        "usb_computer": record(2, i32(1)),
        "usb_ac_then_out": record(2, i32(2)) + record(2, i32(4)),
        "sim_mode_2": record(3, i32(2)),
        "sim_mode_12": record(3, i32(12)),
        "sleep_3": record(4, i32(3)),
        "backlight_3": record(5, i32(3)),
        "lan_3_300": record(7, i32(3, 300)),
        "lan_2_6": record(7, i32(2, 6)),
        "battery_low": record(8, i32(5, 0)),
        "battery_pct_300": record(8, i32(2, 300)),
        "battery_charging_twice": record(8, i32(4, 1)) + record(8, i32(4, 1)),
        "sms_8": record(9, i32(8)),
        "fota_64": record(11, i32(64)),
        "fota_minus": record(11, i32(-300)),
        "key": record(14, i32(1, 2)),
        "ssid_key": record(16, i32(1)),
        "test": record(17, i32(1)),
        "key_test": record(21, i32(3)),
        "datausage": record(24, i32(5)),
        "fota_touchui": record(27, i32(1, 2, 3)),
        "reject_ps": record(32, i32(15)),
        "unknown_types": record(10) + record(36) + record(0) + record(-1),
    })
    return seeds


# ---- kernel files and platform names -----------------------------------------------
def kernel_seeds():
    return {
        "boot_bb": b"\x00" + b"0xbb\n",
        "charger_overtemp": b"\x01" + b"over temperature, charging\n",
        "charger_two_lines": b"\x01" + b"no charger\ncharging\n",
        "charger_folder": b"\x81",
        "download": b"\x02" + b"DOWNLOAD",
        "normal": b"\x02" + b"NORMAL\n",
        "rndis_up": b"\x03" + b"1\n",
        "rndis_long": b"\x03" + b"1" * 200,
        "node_answers": b"\x04" + b"charge_type=16\nbattery_level=80\n",
        "node_fail": b"\x04" + b"charge_type=7\nfail=0xEE06\n",
        "node_bad_number": b"\x04" + b"charge_type=99999999999\n",
    }


def platform_seeds():
    return {
        "item": b"\x00" + b"battery_value\n" + b"80",
        "item_quote": b"\x00" + b"x'); DROP TABLE nvconfig;--\n" + b"v",
        "log_plain": b"\x01" + b"kiv_mmi.log\n" + b"hello %s %n",
        "log_up": b"\x01" + b"../escape.log\n" + b"x",
        "log_dot": b"\x01" + b"..\n" + b"x",
        "endpoint": b"\x02" + b"KIV_PROC_LCD\n" + b"\x06\x00\x00\x00",
        "endpoint_up": b"\x02" + b"../x\n" + b"y",
        "endpoint_long": b"\x02" + b"E" * 120 + b"\n",
        "kio_read": b"\x03" + b"/sys/class/mp2617/mp2617/charger\n",
        "kio_up": b"\x03" + b"/../nvconfig.db\n",
        "kio_create": b"\x04" + b"/dev/new_node\n",
        "kio_relative": b"\x03" + b"dev/fb0\n",
    }


def web_seeds():
    seeds = {}
    for i, (name, text) in enumerate(ANSWERS.items()):
        seeds[name] = bytes([i, [40, 1, 0, 16, 200][i % 5], 1 if i % 7 == 0 else 0]) + text.encode()
    seeds["raw_chunked"] = bytes([0, 32, 0x80]) + (
        b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
        b"10\r\n{\"devui_get_sim_i\r\n9\r\nnfo\":\"5\"}\r\n0\r\n\r\n")
    seeds["raw_short_body"] = bytes([11, 16, 0x80]) + (
        b"HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n{\"network_provider\":\"x\"}")
    seeds["raw_no_headers"] = bytes([2, 16, 0x80]) + b"{\"pinnumber\":\"3\"}"
    return seeds


# ---- the families' list answers ------------------------------------------------------
WIFI = {
    "coverage_medium": '{"wifi_coverage":"medium_mode"}',
    "coverage_auto": '{"wifi_coverage":"auto"}',
    "stations_two": '{"station_list":[{"ssid":"Home","mac_addr":"00:11:22:33:44:55","hostname":"a",'
                    '"ip_addr":"192.168.0.2","whitch_ssid":"ssid1"},{"ssid":"Guest","mac_addr":"66:77",'
                    '"ip_addr":"192.168.0.3","whitch_ssid":"ssid2"}]}',
    "stations_misnamed": '{"stations":[{"ssid":"x"}]}',
    "stations_empty": '{"station_list_add_ssid":[]}',
    "station_long_ssid": '{"station_list_add_ssid":[{"ssid":"' + "S" * 200 + '"}]}',
    "black_list": '{"BlackList":[{"HostName":"pc","HostMAC":"00:11:22:33:44:55"},{"HostName":3}]}',
    "black_list_absent": '{"other":1}',
    "basic_no_guest_encryption": '{"m_ssid_enable":"1","SSID1":"My Net","AuthMode":"WPA2PSK",'
                                 '"HideSSID":"0","WPAPSK1_encode":"c2VjcmV0","MAX_Access_num":"10",'
                                 '"EncrypType":"AES","m_SSID":"Guest","m_AuthMode":"OPEN",'
                                 '"m_HideSSID":"0","m_WPAPSK1_encode":"","m_MAX_Access_num":"5"}',
    "advance": '{"WirelessMode":"4","CountryCode":"DE","Channel":"6","HT_MCS":"1","wifi_band":"b",'
               '"wifi_11n_cap":"1"}',
    "mac_filter": '{"ACL_mode":"2","wifi_mac_white_list":"","wifi_mac_black_list":"00:11:22:33:44:55;"}',
}
SMS = {
    "messages_empty": '{"messages":[]}',
    "messages_absent": '{"other":[]}',
    "message": '{"messages":[{"id":"12","tag":"1","content":"004100420043","number":"+4912345",'
               '"received_all_concat_sms":"1","concat_sms_total":"0","concat_sms_received":"0",'
               '"date":"21,3,9,14,5,0,32"},{"id":"99999999","content":"D83DDE00"}]}',
    "cell_broadcast": '{"cb_msg":[{"content":"Alert","id":"1","channel":"4370"}]}',
    "db_ids": '{"sms_current_db_id":"12;15;"}',
    "db_ids_unended": '{"sms_current_db_id":"12;15"}',
    "capacity_short": '{"sms_nv_total":"100","sms_sim_total":"20","sms_nv_rev_total":"1",'
                      '"sms_nv_send_total":"2","sms_nv_draftbox_total":"3","sms_sim_rev_total":"4",'
                      '"sms_sim_send_total":"5"}',
    "unread": '{"sms_unread_num":"3","sms_dev_unread_num":"2","sms_sim_unread_num":"1"}',
    "parameters": '{"sms_para_sca":"+491710760000","sms_para_validity_period":"2",'
                  '"sms_para_status_report":"0","sms_para_mem_store":"1"}',
    "operate_status": '{"sms_cmd_status_result":"3"}',
}
NETSD = {
    "scan_two": '{"m_netselect_contents":"2,NetA,123,7;1,NetB,456,2;"}',
    "scan_empty_name": '{"m_netselect_contents":"1,,123,7"}',
    "scan_double_semicolon": '{"m_netselect_contents":"3,X,1,2;;4,Y,5,6"}',
    "scan_long_name": '{"m_netselect_contents":"1,' + "N" * 80 + ',123,7"}',
    "preference_empty": '{"net_select":""}',
    "status_unknown": '{"m_netselect_status":"sideways"}',
    "selection_other": '{"net_select_mode":"half_select"}',
    "files_two": '{"result":{"totalRecord":"12","fileInfo":[{"fileName":"a.txt","attribute":"document",'
                 '"size":"12","lastUpdateTime":"20210309"},{"fileName":"b","attribute":"folder",'
                 '"size":"4294967296","lastUpdateTime":"x"}]}}',
    "files_no_info": '{"result":{"totalRecord":"3"}}',
    "files_noexist": '{"result":"noexist"}',
    "check_exist": '{"result":"exist"}',
    "sd_info": '{"sdcard_mode_option":"1","sd_card_state":"1","HTTP_SHARE_STATUS":"enabled",'
               '"HTTP_SHARE_WR_AUTH":"readWrite","HTTP_SHARE_FILE":"/mmc2"}',
}


def family_seeds(answers, values):
    seeds = {}
    for i, (name, text) in enumerate(answers.items()):
        a, b = values[i % len(values)]
        seeds[name] = bytes([[250, 0, 1, 10, 80][i % 5]]) + a + b"\n" + b + b"\n" + text.encode()
    return seeds


def sms_seeds():
    seeds = {}
    for i, (name, text) in enumerate(SMS.items()):
        ids = [5, 1234, 7][: i % 4]
        seeds[name] = bytes([[250, 0, 1, 10, 80][i % 5], len(ids)]) + struct.pack(
            "<" + "i" * len(ids), *ids) + text.encode()
    return seeds


VALUES = [(b"My Net", b"b"), (b"a&b=c", b"../x"), (b"", b""), (b"00:11:22:33:44:55", b".."),
          (b"/mmc2/dir", b"file name.txt")]
write("wifi_fuzz", family_seeds(WIFI, VALUES))
write("sms_fuzz", sms_seeds())
write("netsd_fuzz", family_seeds(NETSD, VALUES))
write("json_helpers_fuzz", json_seeds())
write("web_answers_fuzz", web_seeds())
write("bindings_fuzz", binding_seeds())
write("coders_fuzz", coder_seeds())
write("wan_fuzz", WAN)
write("dispatch_fuzz", dispatch_seeds())
write("kernel_files_fuzz", kernel_seeds())
write("platform_names_fuzz", platform_seeds())

/* SPDX-License-Identifier: Apache-2.0 */
/** @file
 * The SMS records that both the KVD_ API and the SMS web bindings hand out:
 * one message of a list (a node of a singly linked chain) and the storage
 * capacity counters.
 *
 * Plain C; compiles as C99 and as C++.
 */
#ifndef KVD_SMS_RECORDS_H
#define KVD_SMS_RECORDS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SMS_CONTENT_UNITS 4096     /**< code units of sms_list_node.content */
#define SMS_CONTENT_MAX_UNITS 2047 /**< most units filled from an answer */
#define SMS_PHONENUMBER_SIZE 41    /**< bytes of sms_list_node.phonenumber, with the terminator */

/** One message of a list, a separate zeroed heap node filled from one
 * element of the answer's "messages" array. Numbers whose member is absent
 * stay 0 (class_type 4). Release the chain with sms_list_free()
 * (sms_api_json.h) or _free_sms_list_memory() (Device_UI_SDK.h). */
typedef struct sms_list_node {
  int32_t index;     /**< "id" (at most 7 digits): the message's identifier */
  int32_t reserved1; /**< never filled: 0 */
  int32_t reserved2; /**< never filled: 0 */
  int32_t tag;       /**< "tag": the box or read state, the server's number */
  /** "content": hexadecimal UCS-2 as host-order code units, at most
   * SMS_CONTENT_MAX_UNITS of them; always zero-terminated. */
  uint16_t content[SMS_CONTENT_UNITS];
  char phonenumber[SMS_PHONENUMBER_SIZE]; /**< "number": the sender or recipient (at most 40) */
  int32_t isfull;                         /**< "received_all_concat_sms" (at most 4 digits) */
  int32_t total;                          /**< "concat_sms_total": parts of a long message */
  int32_t received;                       /**< "concat_sms_received": parts received */
  int32_t class_type;                     /**< "sms_class"; 4 when absent */
  /** "date" scanned as "%d,%d,%d,%d,%d,%d,%d"; year has 2000 added. Values
   * the scan does not reach stay 0. */
  int32_t year;
  int32_t month;              /**< second value of "date" */
  int32_t day;                /**< third value of "date" */
  int32_t hour;               /**< fourth value of "date" */
  int32_t minutes;            /**< fifth value of "date" */
  int32_t seconds;            /**< sixth value of "date" */
  int32_t timezone;           /**< seventh value of "date", the server's zone number */
  struct sms_list_node *next; /**< null in the last node */
} sms_list_node;

/** The storage capacity ("nv": the device's store, "sim": the SIM card),
 * each field the member of its name. */
typedef struct sms_capacity_record {
  int32_t sms_nv_total;           /**< messages the device's store holds */
  int32_t sms_sim_total;          /**< messages the SIM card holds */
  int32_t sms_nv_rev_total;       /**< received messages in the device's store */
  int32_t sms_nv_send_total;      /**< sent messages in the device's store */
  int32_t sms_nv_draftbox_total;  /**< drafts in the device's store */
  int32_t sms_sim_rev_total;      /**< received messages on the SIM card */
  int32_t sms_sim_send_total;     /**< sent messages on the SIM card */
  int32_t sms_sim_draftbox_total; /**< drafts on the SIM card */
} sms_capacity_record;

#ifdef __cplusplus
}
#endif

#endif /**< KVD_SMS_RECORDS_H */

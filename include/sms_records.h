/*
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

#define SMS_CONTENT_UNITS 4096     /* code units of sms_list_node.content */
#define SMS_CONTENT_MAX_UNITS 2047 /* most units filled from an answer */
#define SMS_PHONENUMBER_SIZE 41

/* One message of a list, filled from one element of the answer's
 * "messages" array. Numbers whose member is absent stay 0 (class_type 4). */
typedef struct sms_list_node {
  int32_t index;     /* "id" (at most 7 digits) */
  int32_t reserved1; /* never filled: 0 */
  int32_t reserved2; /* never filled: 0 */
  int32_t tag;       /* "tag" */
  /* "content": hexadecimal UCS-2 as host-order code units, at most
   * SMS_CONTENT_MAX_UNITS of them; always zero-terminated. */
  uint16_t content[SMS_CONTENT_UNITS];
  char phonenumber[SMS_PHONENUMBER_SIZE]; /* "number" */
  int32_t isfull;                         /* "received_all_concat_sms" */
  int32_t total;                          /* "concat_sms_total" */
  int32_t received;                       /* "concat_sms_received" */
  int32_t class_type;                     /* "sms_class"; 4 when absent */
  /* "date" scanned as "%d,%d,%d,%d,%d,%d,%d"; year has 2000 added. Values
   * the scan does not reach stay 0. */
  int32_t year;
  int32_t month;
  int32_t day;
  int32_t hour;
  int32_t minutes;
  int32_t seconds;
  int32_t timezone;
  struct sms_list_node *next; /* null in the last node */
} sms_list_node;

/* The storage capacity ("nv": the device's store, "sim": the SIM card). */
typedef struct sms_capacity_record {
  int32_t sms_nv_total;
  int32_t sms_sim_total;
  int32_t sms_nv_rev_total;
  int32_t sms_nv_send_total;
  int32_t sms_nv_draftbox_total;
  int32_t sms_sim_rev_total;
  int32_t sms_sim_send_total;
  int32_t sms_sim_draftbox_total;
} sms_capacity_record;

#ifdef __cplusplus
}
#endif

#endif /* KVD_SMS_RECORDS_H */

/* SPDX-License-Identifier: Apache-2.0 */
/* The resident memory of a user-interface process that has the library
 * loaded and its event service running.
 *
 * A child plays the message daemon (it answers the registration and ends);
 * the process registers its callback, sends one status record to the
 * library's endpoint and waits until the callback has received its event, so
 * the server thread is up and has dispatched once. It prints, in KB, from
 * /proc/self/status and /proc/self/smaps, before registering (libraries
 * loaded, nothing called) and after:
 *   rss_kb rss_before rss_after hwm_after sdk_rss private_dirty_after
 * where sdk_rss is what the SDK library's own mappings have resident. Uses a
 * fresh KIV_ROOT of its own, removed at the end. */
#define _GNU_SOURCE
#include <Device_UI_SDK.h>
#include <ftw.h>
#include <kiv_platform.h>
#include <mmi_main.h>
#include <mmi_message.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static volatile int spn_seen = 0;

static void OnEvent(int event, const char* value) {
  if (event == UI_EVENT_SPN && strcmp(value, "7") == 0)
    __atomic_store_n(&spn_seen, 1, __ATOMIC_RELEASE);
}

/* The value of a "Name: N kB" line of /proc/self/status. */
static long StatusKb(const char* name) {
  FILE* f = fopen("/proc/self/status", "r");
  char line[256];
  long kb = -1;
  size_t n = strlen(name);
  while (f && fgets(line, sizeof line, f))
    if (strncmp(line, name, n) == 0 && line[n] == ':') kb = atol(line + n + 1);
  if (f) fclose(f);
  return kb;
}

/* Sums one field of /proc/self/smaps, over the mappings whose line names
 * `path_part` (every mapping when it is NULL). */
static long SmapsKb(const char* field, const char* path_part) {
  FILE* f = fopen("/proc/self/smaps", "r");
  char line[512];
  long kb = 0;
  int counted = path_part == NULL;
  size_t n = strlen(field);
  while (f && fgets(line, sizeof line, f)) {
    unsigned long from, to;
    if (sscanf(line, "%lx-%lx ", &from, &to) == 2)
      counted = path_part == NULL || strstr(line, path_part) != NULL;
    else if (counted && strncmp(line, field, n) == 0 && line[n] == ':')
      kb += atol(line + n + 1);
  }
  if (f) fclose(f);
  return kb;
}

static void Sleep10ms(void) {
  struct timespec ts = {0, 10 * 1000 * 1000};
  nanosleep(&ts, NULL);
}

static int RemoveOne(const char* path, const struct stat* st, int kind, struct FTW* ftw) {
  (void)st, (void)kind, (void)ftw;
  return remove(path);
}

/* The message daemon: answers one registration with the start record. */
static int Daemon(int ready_fd) {
  int handle = -1;
  if (kiv_init_msg("MSG_ID_DAEMON", &handle) != 0) return 1;
  if (write(ready_fd, "r", 1) != 1) return 1;
  unsigned char buffer[sizeof(kiv_daemon_msg)];
  if (kiv_recv_msg(handle, buffer, sizeof buffer) < 0) return 1;
  kiv_daemon_msg start;
  memset(&start, 0, sizeof start);
  start.type = KIV_DAEMON_MSG_START;
  return kiv_send_msg("kiv_proc_mmi", &start, sizeof start, KIV_DAEMON_MSG_ID) == 0 ? 0 : 1;
}

static int Measure(void);

int main(void) {
  char root[] = "/tmp/kvd-rss-XXXXXX";
  if (!mkdtemp(root)) return 1;
  setenv("KIV_ROOT", root, 1);
  int result = Measure();
  nftw(root, RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
  return result;
}

static int Measure(void) {
  long before = StatusKb("VmRSS");

  int ready[2];
  if (pipe(ready) != 0) return 1;
  pid_t daemon = fork();
  if (daemon < 0) return 1;
  if (daemon == 0) _exit(Daemon(ready[1]));
  char c;
  if (read(ready[0], &c, 1) != 1) return 1;

  KVD_RegCallback(OnEvent);
  int status = 0;
  waitpid(daemon, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;

  lcd_lib_msg record;
  memset(&record, 0, sizeof record);
  record.type = KIV_LCD_LIB_SPN;
  record.module.spn = 7;
  /* The server binds its endpoint on its own thread: retry until it takes
   * the record, then wait for the event (5 s at most). */
  for (int i = 0; i < 500 && kiv_send_msg("KIV_PROC_LCD", &record, sizeof record, 0) != 0; i++)
    Sleep10ms();
  for (int i = 0; i < 500 && !__atomic_load_n(&spn_seen, __ATOMIC_ACQUIRE); i++) Sleep10ms();
  if (!spn_seen) {
    fprintf(stderr, "rss_probe: no event from the server thread\n");
    return 1;
  }
  printf("rss_kb %ld %ld %ld %ld %ld\n", before, StatusKb("VmRSS"), StatusKb("VmHWM"),
         SmapsKb("Rss", "libDevice_UI_SDK"), SmapsKb("Private_Dirty", NULL));
  return 0;
}

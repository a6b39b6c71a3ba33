/* SPDX-License-Identifier: Apache-2.0 */
/* The smallest program that shows json-c's tokener crashing when an
 * allocation fails: json_tokener_parse_ex() of a two-member object on a
 * tokener built beforehand (as the library keeps one), with the N-th
 * allocation of the parse failing, for every N the parse reaches, each in a
 * child process. With the Debian 12 json-c (0.16) some N end in
 * a segmentation fault instead of a NULL result, and some give a tree
 * without one of the members (a success short of its text); with neither
 * the program exits 0. Built with the tests, not run by them:
 *   build/tests/json_tokener_oom_repro
 */
#include <errno.h>
#include <json-c/json.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);

static int armed, counted, fail_at;

static int fails(void) { return armed && ++counted == fail_at; }

void* malloc(size_t size) {
  if (fails()) {
    errno = ENOMEM;
    return NULL;
  }
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  if (fails()) {
    errno = ENOMEM;
    return NULL;
  }
  return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
  if (fails()) {
    errno = ENOMEM;
    return NULL;
  }
  return __libc_realloc(block, size);
}

static const char kText[] = "{\"result\":\"success\",\"devui_get_sim_info\":\"1\"}";

int main(void) {
  int crashes = 0, dropped = 0;
  for (int n = 1;; ++n) {
    int report[2];
    if (pipe(report) != 0) return 2;
    pid_t pid = fork();
    if (pid == 0) {
      close(report[0]);
      json_tokener* tokener = json_tokener_new();
      if (tokener == NULL) _exit(2);
      fail_at = n;
      counted = 0;
      armed = 1;
      json_object* root = json_tokener_parse_ex(tokener, kText, (int)sizeof kText);
      armed = 0;
      if (json_tokener_get_error(tokener) != json_tokener_success) {
        json_object_put(root);
        root = NULL;
      }
      json_tokener_free(tokener);
      int met[2] = {counted >= n, root != NULL && json_object_object_length(root) != 2};
      json_object_put(root);
      (void)!write(report[1], met, sizeof met);
      _exit(0);
    }
    close(report[1]);
    int met[2] = {1, 0};
    ssize_t got = read(report[0], met, sizeof met);
    close(report[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
      printf("allocation %d failing: %s\n", n, strsignal(WTERMSIG(status)));
      ++crashes;
      continue;
    }
    if (got == (ssize_t)sizeof met && met[1]) {
      printf("allocation %d failing: a tree short of a member\n", n);
      ++dropped;
    }
    if (got == (ssize_t)sizeof met && !met[0]) break;
  }
  printf("%s: %d crash(es), %d short tree(s) in json_tokener_parse_ex\n", json_c_version(), crashes,
         dropped);
  return crashes || dropped ? 1 : 0;
}

/* SPDX-License-Identifier: Apache-2.0 */
/* Loads the installed library by its path alone, the way a user-interface
 * process does: no LD_LIBRARY_PATH, so the library must find the platform
 * library through its own RUNPATH. Prints the same figure as outside.c. */
#include <dlfcn.h>
#include <stdio.h>

typedef int (*mode_index_fn)(const char* const*, int, const char*);

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  mode_index_fn fn = (mode_index_fn)dlsym(lib, "_get_mode_index");
  if (!fn) return 1;
  const char* const table[] = {"auto", "4G", "3G"};
  printf("%d\n", fn(table, 3, "3G"));
  return 0;
}

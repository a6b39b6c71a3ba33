// SPDX-License-Identifier: Apache-2.0
// The benchmark program's main(): a private network namespace (so the fake
// web server owns 127.0.0.1:80), a fresh KIV_ROOT for the whole run, removed
// at the end, then Google Benchmark's own command line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_util.h"
#include "harness/netns.h"

namespace {
bool g_failed = false;
}  // namespace

void kvdbench::Fail(const std::string& why) {
  std::fprintf(stderr, "GOAL MISSED: %s\n", why.c_str());
  g_failed = true;
}

bool kvdbench::Failed() { return g_failed; }

int main(int argc, char** argv) {
  std::string err = kvdtest::EnterNetworkNamespace();
  if (!err.empty()) {
    std::fprintf(stderr, "FATAL: the benchmarks need a private network namespace: %s\n",
                 err.c_str());
    return 1;
  }
  char tmpl[] = "/tmp/kvd-bench-XXXXXX";
  const char* root = mkdtemp(tmpl);
  if (root == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  setenv("KIV_ROOT", root, 1);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  if (!std::getenv("KVD_KEEP_ROOT")) {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  return kvdbench::Failed() ? 1 : 0;
}

/* SPDX-License-Identifier: Apache-2.0 */
// A thread's flag, in memory the kernel shares with it, that is raised
// whenever an inotify descriptor receives an event: reading it costs a load
// where asking the descriptor costs a system call.
//
// It is an io_uring of the thread's own with one multishot poll of the
// descriptor, set up to defer its completion work to the thread and to say
// so in its submission ring's flags. The kernel raises that flag inside the
// system call that queued the event (a rename, a removal, in any process),
// before the call returns, so a thread that finds the flag down knows that
// no event arrived since it last lowered it. Nothing runs on the thread's
// behalf otherwise: no signal, no interrupted system call.
//
// Where the kernel refuses such a ring (too old, io_uring disabled, an
// emulator), Up() is always true and the caller asks the descriptor itself.
#ifndef KIV_HOST_WATCH_FLAG_H
#define KIV_HOST_WATCH_FLAG_H

#include <cstddef>
#include <cstdint>

namespace kivhost {

class WatchFlag {
 public:
  WatchFlag() = default;
  ~WatchFlag();
  WatchFlag(const WatchFlag&) = delete;
  WatchFlag& operator=(const WatchFlag&) = delete;

  // True when an event may have arrived since the last Lower(), or when
  // there is no flag (not yet made, refused, given up, or made in the
  // parent of a forked child). The descriptor a flag watches changes only
  // in a forked child, so the flag holds for the descriptor of the last
  // Lower() that returned true until the next fork.
  bool Up() const {
    if (sq_flags_ == nullptr || epoch_ != ForkEpoch()) return true;
    return (__atomic_load_n(sq_flags_, __ATOMIC_ACQUIRE) & kRaised) != 0;
  }

  // Lowers the flag (making it first for fd, or again after a fork or for
  // another descriptor). Events that arrive afterwards raise it again; the
  // caller then looks at what changed. False when there is no flag.
  bool Lower(int fd);

  // Moves on in every thread of a forked child: a flag made before the fork
  // belongs to the parent's thread.
  static void Forked();

  // The ring's flag bit that says deferred work waits.
  static constexpr unsigned kRaised = 1u << 2;

 private:
  static uint64_t ForkEpoch() { return __atomic_load_n(&fork_epoch_, __ATOMIC_RELAXED); }

  bool Make(int fd);
  bool Arm();
  void Release();

  int ring_fd_ = -1;
  int watched_ = -1;
  uint64_t epoch_ = 0;
  bool refused_ = false;
  void* rings_ = nullptr;  // the submission and completion rings, one mapping
  size_t rings_size_ = 0;
  void* sqes_ = nullptr;
  size_t sqes_size_ = 0;
  unsigned* sq_flags_ = nullptr;
  unsigned* sq_tail_ = nullptr;
  unsigned* sq_array_ = nullptr;
  unsigned sq_mask_ = 0;
  unsigned* cq_head_ = nullptr;
  unsigned* cq_tail_ = nullptr;
  unsigned cq_mask_ = 0;
  void* cqes_ = nullptr;

  static inline uint64_t fork_epoch_ = 0;
};

}  // namespace kivhost

#endif  // KIV_HOST_WATCH_FLAG_H

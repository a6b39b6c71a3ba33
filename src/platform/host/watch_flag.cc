// SPDX-License-Identifier: Apache-2.0
#include "watch_flag.h"

#include <linux/io_uring.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace kivhost {

static_assert(WatchFlag::kRaised == IORING_SQ_TASKRUN);

namespace {

int Setup(unsigned entries, io_uring_params* p) {
  return static_cast<int>(syscall(__NR_io_uring_setup, entries, p));
}

int Enter(int fd, unsigned to_submit, unsigned flags) {
  return static_cast<int>(syscall(__NR_io_uring_enter, fd, to_submit, 0, flags, nullptr, 0));
}

template <typename T>
T* At(void* base, uint32_t offset) {
  return reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}

}  // namespace

WatchFlag::~WatchFlag() { Release(); }

void WatchFlag::Forked() { __atomic_add_fetch(&fork_epoch_, 1, __ATOMIC_RELAXED); }

bool WatchFlag::Lower(int fd) {
  if (ring_fd_ >= 0 && (epoch_ != ForkEpoch() || watched_ != fd)) Release();
  if (ring_fd_ < 0) {
    if (refused_ || fd < 0) return false;
    if (!Make(fd)) {
      refused_ = true;  // asking again would cost a system call every record
      return false;
    }
    return true;  // armed just now, after anything that came before
  }
  // Runs the deferred completion work, which lowers the flag, then takes
  // the completions; a poll that ended (no more to come) is armed again.
  if (Enter(ring_fd_, 0, IORING_ENTER_GETEVENTS) < 0) {
    Release();
    return false;
  }
  bool ended = false;
  unsigned head = *cq_head_;
  const unsigned tail = __atomic_load_n(cq_tail_, __ATOMIC_ACQUIRE);
  for (; head != tail; ++head) {
    const auto& cqe = static_cast<const io_uring_cqe*>(cqes_)[head & cq_mask_];
    if ((cqe.flags & IORING_CQE_F_MORE) == 0) ended = true;
  }
  __atomic_store_n(cq_head_, head, __ATOMIC_RELEASE);
  if (ended && !Arm()) {
    Release();
    return false;
  }
  return true;
}

bool WatchFlag::Make(int fd) {
  io_uring_params p;
  std::memset(&p, 0, sizeof p);
  p.flags = IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_DEFER_TASKRUN | IORING_SETUP_TASKRUN_FLAG;
  ring_fd_ = Setup(2, &p);
  if (ring_fd_ < 0) return false;
  epoch_ = ForkEpoch();
  watched_ = fd;
  if ((p.features & IORING_FEAT_SINGLE_MMAP) == 0) {
    Release();
    return false;
  }
  const size_t sq_size = p.sq_off.array + p.sq_entries * sizeof(unsigned);
  const size_t cq_size = p.cq_off.cqes + p.cq_entries * sizeof(io_uring_cqe);
  rings_size_ = sq_size > cq_size ? sq_size : cq_size;
  void* rings = mmap(nullptr, rings_size_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE,
                     ring_fd_, IORING_OFF_SQ_RING);
  if (rings == MAP_FAILED) {
    Release();
    return false;
  }
  rings_ = rings;
  sqes_size_ = p.sq_entries * sizeof(io_uring_sqe);
  void* sqes = mmap(nullptr, sqes_size_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE,
                    ring_fd_, IORING_OFF_SQES);
  if (sqes == MAP_FAILED) {
    Release();
    return false;
  }
  sqes_ = sqes;
  sq_flags_ = At<unsigned>(rings_, p.sq_off.flags);
  sq_tail_ = At<unsigned>(rings_, p.sq_off.tail);
  sq_array_ = At<unsigned>(rings_, p.sq_off.array);
  sq_mask_ = *At<unsigned>(rings_, p.sq_off.ring_mask);
  cq_head_ = At<unsigned>(rings_, p.cq_off.head);
  cq_tail_ = At<unsigned>(rings_, p.cq_off.tail);
  cq_mask_ = *At<unsigned>(rings_, p.cq_off.ring_mask);
  cqes_ = At<void>(rings_, p.cq_off.cqes);
  if (!Arm()) {
    Release();
    return false;
  }
  return true;
}

// One multishot poll of the watched descriptor. It is in place when the
// submission returns: an event queued from then on raises the flag.
bool WatchFlag::Arm() {
  const unsigned tail = *sq_tail_;
  const unsigned index = tail & sq_mask_;
  auto& sqe = static_cast<io_uring_sqe*>(sqes_)[index];
  std::memset(&sqe, 0, sizeof sqe);
  sqe.opcode = IORING_OP_POLL_ADD;
  sqe.fd = watched_;
  sqe.poll32_events = POLLIN;
  sqe.len = IORING_POLL_ADD_MULTI;
  sq_array_[index] = index;
  __atomic_store_n(sq_tail_, tail + 1, __ATOMIC_RELEASE);
  return Enter(ring_fd_, 1, 0) == 1;
}

// In a forked child the ring is the parent thread's: only this process's
// mapping and descriptor go.
void WatchFlag::Release() {
  if (sqes_) munmap(sqes_, sqes_size_);
  if (rings_) munmap(rings_, rings_size_);
  if (ring_fd_ >= 0) close(ring_fd_);
  ring_fd_ = -1;
  watched_ = -1;
  rings_ = sqes_ = nullptr;
  sq_flags_ = sq_tail_ = sq_array_ = cq_head_ = cq_tail_ = nullptr;
}

}  // namespace kivhost

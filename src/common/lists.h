/* SPDX-License-Identifier: Apache-2.0 */
// Lists the library allocates from the C library's heap and hands to the
// caller, who releases them.
//
// Contract:
// - One-block lists: a record { int32_t count; Entry entries[]; } in one
//   zeroed block, released by the caller with free. NewBlockList<List>(n)
//   allocates it for n entries (n >= 0) and stores n; null when n is
//   negative, too large, or the allocation fails. ReadBlockList fills one
//   entry per element of a JSON array with a field table (entries in array
//   order); null only when the allocation fails (a member that cannot be
//   read for want of memory throws, the list released). A null array gives an empty
//   list (count 0): where a missing member must leave the caller's pointer
//   alone, check kvd::Array first.
// - Node chains: heap nodes, each zeroed, with a `next` link, built in the
//   order of the answer. A NodeChain owns the nodes it has appended until
//   Take() hands the head out; if it is destroyed first (any failure part
//   way) it releases the whole chain with its release function, so nothing
//   leaks and no half-built chain escapes. FreeChain walks a chain from its
//   head, freeing each node after taking its next; null is accepted.
// - Bounds: a list parser builds at most `limit` entries (the count its
//   request asked for, or the list's stated limit; 0 when negative),
//   whatever the answer holds, so an answer can never cost more heap than
//   the request allows. BoundedLength gives min(elements, limit); when the
//   array holds more it logs the one line
//   "<parser>: <n> entries answered, <limit> kept, the rest dropped\n"
//   under `module` and the entries past the limit are not read. Bounded
//   does the same for a count of entries of any other answer.
//   ReadBlockList and AppendElements take the bound the same way.
#ifndef KVD_COMMON_LISTS_H
#define KVD_COMMON_LISTS_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "common/fields.h"

namespace kvd {

// The zeroed block of `header` bytes followed by `count` entries of
// `entry` bytes; the count is stored in the block's first 32-bit word.
void* NewBlock(size_t header, size_t entry, int count);

template <class List>
List* NewBlockList(int count) {
  static_assert(offsetof(List, count) == 0, "a one-block list starts with its count");
  return static_cast<List*>(NewBlock(offsetof(List, entries), sizeof(List::entries[0]), count));
}

// Where a bounded list parser logs its line.
struct ListBound {
  int limit;
  const char* module;
  const char* parser;
};

int BoundedLength(json_object* array, const ListBound& bound);
// The same for a list of `n` entries of another kind of answer.
int Bounded(int n, const ListBound& bound);

template <class List>
List* ReadBlockList(json_object* array, std::span<const Field> fields, const ListBound& bound) {
  int n = BoundedLength(array, bound);
  List* list = NewBlockList<List>(n);
  if (list == nullptr) return nullptr;
  try {
    for (int i = 0; i < n; ++i) ReadFields(ArrayElement(array, i), &list->entries[i], fields);
  } catch (...) {
    std::free(list);  // a member that could not be read: no list
    throw;
  }
  return list;
}

template <class Node>
void FreeChain(Node* head) {
  while (head != nullptr) {
    Node* next = head->next;
    std::free(head);
    head = next;
  }
}

template <class Node>
class NodeChain {
 public:
  explicit NodeChain(void (*release)(Node*) = FreeChain<Node>) : release_(release) {}
  ~NodeChain() {
    if (head_ != nullptr) release_(head_);
  }
  NodeChain(const NodeChain&) = delete;
  NodeChain& operator=(const NodeChain&) = delete;

  // A zeroed node linked at the end, or null when it cannot be allocated.
  Node* Append() {
    Node* node = static_cast<Node*>(std::calloc(1, sizeof(Node)));
    if (node == nullptr) return nullptr;
    (tail_ != nullptr ? tail_->next : head_) = node;
    tail_ = node;
    ++size_;
    return node;
  }

  // The chain's head (null when empty), now the caller's.
  Node* Take() {
    Node* head = head_;
    head_ = tail_ = nullptr;
    size_ = 0;
    return head;
  }

  Node* head() const { return head_; }
  int size() const { return size_; }

 private:
  void (*release_)(Node*);
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int size_ = 0;
};

// Appends one node per element of a JSON array (up to the bound), in order,
// each filled by fill(element, node); false (the chain keeps what it built,
// to be released whole) when a node cannot be allocated or fill gives false.
template <class Node, class Fill>
bool AppendElements(NodeChain<Node>& chain, json_object* array, const ListBound& bound, Fill fill) {
  int n = BoundedLength(array, bound);
  for (int i = 0; i < n; ++i) {
    Node* node = chain.Append();
    if (node == nullptr || !fill(ArrayElement(array, i), node)) return false;
  }
  return true;
}

}  // namespace kvd

#endif  // KVD_COMMON_LISTS_H

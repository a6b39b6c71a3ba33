// Process-wide 32-bit words that one thread writes while others read them
// without a lock (the display state, the USB type): every access is one
// untorn load or store.
#ifndef KVD_SHARED_WORD_H
#define KVD_SHARED_WORD_H

namespace kvd {

inline int LoadWord(const int* word) { return __atomic_load_n(word, __ATOMIC_RELAXED); }
inline void StoreWord(int* word, int value) { __atomic_store_n(word, value, __ATOMIC_RELAXED); }

}  // namespace kvd

#endif  // KVD_SHARED_WORD_H

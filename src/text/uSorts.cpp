/*
 * Puts an array of 32-bit indexes in order, either by a parallel key array that is moved along
 * with it, by a comparison callback, or by the locale's collation of the strings the indexes point
 * to. The key sorts meet in SortKeys, which picks the algorithm from stability, count and key
 * type. String sorting builds on the callback sort and on one collator shared by the whole
 * process, made at first use or replaced by SetSortLocale. Scratch buffers are kept per thread
 * between calls. Reversal is a last step over the ascending result, so equal elements come out in
 * reversed order too.
 */
#include "text/uSorts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

namespace {

// ---- Key-array sorts ----

template <typename TKey> void InsertionSort(std::int32_t* index, TKey* keys, std::int32_t count) {
  for (std::int32_t i = 1; i < count; ++i) {
    const TKey key = keys[i];
    const std::int32_t value = index[i];
    std::int32_t j = i;
    // The strict comparison stops at an equal key, which keeps equal elements in their incoming
    // order.
    for (; j > 0 && key < keys[j - 1]; --j) {
      keys[j] = keys[j - 1];
      index[j] = index[j - 1];
    }
    keys[j] = key;
    index[j] = value;
  }
}

// Top-down merge sort of [a, b); the left element wins ties. Small ranges go to insertion sort,
// which is stable as well, so the order is the same as a pure merge sort's.
template <typename TKey>
void MergeSort(std::int32_t* index, TKey* keys, std::int32_t a, std::int32_t b, std::int32_t* tempIndex,
               TKey* tempKeys) {
  if (b - a <= 24) {
    InsertionSort(index + a, keys + a, b - a);
    return;
  }
  const std::int32_t m = a + (b - a) / 2;
  MergeSort(index, keys, a, m, tempIndex, tempKeys);
  MergeSort(index, keys, m, b, tempIndex, tempKeys);
  // Both halves are sorted here, so if the first key on the right is not below the last on the
  // left, nothing has to move.
  if (!(keys[m] < keys[m - 1])) return; // already in order
  std::int32_t i = a;
  std::int32_t j = m;
  std::int32_t k = a;
  while (i < m && j < b) {
    if (keys[j] < keys[i]) {
      tempKeys[k] = keys[j];
      tempIndex[k++] = index[j++];
    } else {
      tempKeys[k] = keys[i];
      tempIndex[k++] = index[i++];
    }
  }
  while (i < m) {
    tempKeys[k] = keys[i];
    tempIndex[k++] = index[i++];
  }
  // The rest of the right half is already in place.
  std::copy(tempKeys + a, tempKeys + k, keys + a);
  // Only [a, k) is copied back. When the left half runs out first, k equals j, so the elements
  // from j on already stand where they belong.
  std::copy(tempIndex + a, tempIndex + k, index + a);
}

// Allocates the scratch arrays once at full length. Every recursion level uses the same absolute
// positions in them as in the data, so sibling ranges never overlap.
template <typename TKey> void StableMergeSort(std::int32_t* index, TKey* keys, std::int32_t count) {
  std::vector<std::int32_t> tempIndex(static_cast<std::size_t>(count));
  std::vector<TKey> tempKeys(static_cast<std::size_t>(count));
  MergeSort(index, keys, 0, count, tempIndex.data(), tempKeys.data());
}

struct TRadixItem {
  std::uint32_t Key;
  std::int32_t Index;
};

// Scratch space of the radix sort, kept between calls up to this many elements: fresh pages for
// every sort of a large table cost more than the sort itself.
constexpr std::size_t KeepScratchUpTo = 262'144;
// Grows on demand and is not shrunk. With 8-byte items and two halves it holds at most 4 MiB per
// thread.
thread_local std::vector<TRadixItem> RadixScratch;

// Least significant digit first radix sort of 32-bit keys (made unsigned by toUnsigned, a map that
// is its own inverse): three counting passes of 11 bits, each stable, so the whole sort is stable.
template <typename TKey, typename TToUnsigned>
void RadixSort(std::int32_t* index, TKey* keys, std::int32_t count, TToUnsigned toUnsigned) {
  constexpr int Bits = 11;
  constexpr std::uint32_t Buckets = 1u << Bits;
  const auto n = static_cast<std::size_t>(count);
  std::vector<TRadixItem> local;
  std::vector<TRadixItem>& scratch = n <= KeepScratchUpTo ? RadixScratch : local;
  // The scratch is two halves of n items, which the passes use in turn as source and target.
  if (scratch.size() < 2 * n) scratch.resize(2 * n);
  TRadixItem* from = scratch.data();
  TRadixItem* to = scratch.data() + n;
  std::uint32_t histogram[3][Buckets] = {};
  // One read of the keys fills all three histograms. This works because the number of keys per
  // digit does not depend on their order. Key 5000, for example, counts as digit 904 in the first,
  // 2 in the second and 0 in the third.
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t u = toUnsigned(keys[i]);
    from[i] = {u, index[i]};
    ++histogram[0][u & (Buckets - 1)];
    ++histogram[1][(u >> Bits) & (Buckets - 1)];
    ++histogram[2][u >> (2 * Bits)];
  }
  for (int pass = 0; pass < 3; ++pass) {
    std::uint32_t* counts = histogram[pass];
    const int shift = pass * Bits;
    // The skip also leaves out the swap, so from still points to the latest result. Small keys
    // profit: when all are below 2048 after toUnsigned, only the first pass can move anything.
    if (counts[(from[0].Key >> shift) & (Buckets - 1)] == n) continue; // one bucket: nothing moves
    // Turns the counts into the start position of each bucket: counts 3, 0, 2 become 0, 3, 3.
    std::uint32_t sum = 0;
    for (std::uint32_t d = 0; d < Buckets; ++d) {
      const std::uint32_t c = counts[d];
      counts[d] = sum;
      sum += c;
    }
    // Reading forward and raising the bucket position after each write keeps items with the same
    // digit in order. The later passes rely on that to preserve the order made by the earlier
    // ones.
    for (std::size_t i = 0; i < n; ++i) to[counts[(from[i].Key >> shift) & (Buckets - 1)]++] = from[i];
    std::swap(from, to);
  }
  for (std::size_t i = 0; i < n; ++i) {
    index[i] = from[i].Index;
    // Applying the map a second time restores the original key.
    keys[i] = static_cast<TKey>(toUnsigned(static_cast<TKey>(from[i].Key)));
  }
}

// Sorts the inclusive range s to e, without keeping the order of equal keys.
template <typename TKey> void QuickSort(std::int32_t* index, TKey* keys, std::int32_t s, std::int32_t e) {
  const auto exchange = [&](std::int32_t x, std::int32_t y) {
    std::swap(keys[x], keys[y]);
    std::swap(index[x], index[y]);
  };
  // The larger part is sorted by the loop, the smaller by recursion, so the depth stays logarithmic.
  while (s < e) {
    if (e - s == 1) {
      if (keys[e] < keys[s]) exchange(s, e);
      return;
    }
    // Three elements need at most two exchanges: the first step orders the outer pair, then the
    // middle one is swapped with whichever neighbour it is on the wrong side of.
    if (e - s == 2) {
      if (keys[e] < keys[s]) exchange(s, e);
      if (keys[s + 1] < keys[s])
        exchange(s, s + 1);
      else if (keys[e] < keys[s + 1])
        exchange(s + 1, e);
      return;
    }
    // A copy, since the exchanges below may move the pivot element itself. Keys 4 2 3 1 give pivot
    // 2. Exchanging 4 and 1 makes 1 2 3 4, then both scans meet on the 2, leaving i = 2 and j = 0.
    // The 2 belongs to neither part and is final.
    const TKey pivot = keys[s + (e - s) / 2];
    std::int32_t i = s;
    std::int32_t j = e;
    for (;;) {
      while (keys[i] < pivot) ++i;
      while (pivot < keys[j]) --j;
      if (j < i) break;
      if (keys[j] < keys[i]) exchange(i, j);
      // Both ends advance even without an exchange, otherwise two keys equal to the pivot would
      // stop the scans at the same places forever.
      ++i;
      --j;
      if (j < i) break;
    }
    if (j - s < e - i) {
      if (s < j) QuickSort(index, keys, s, j);
      s = i;
    } else {
      if (i < e) QuickSort(index, keys, i, e);
      e = j;
    }
  }
}

template <typename TKey> void ReverseBoth(std::int32_t* index, TKey* keys, std::int32_t count) {
  std::reverse(index, index + count);
  std::reverse(keys, keys + count);
}

// Cuts count to the shorter of the two spans and turns a negative count into 0, so the sorts never
// index past either span.
std::int32_t LimitCount(std::size_t indexSize, std::size_t keysSize, std::int32_t count) {
  const std::size_t limit = std::min(indexSize, keysSize);
  if (count <= 0) return 0;
  return static_cast<std::size_t>(count) > limit ? static_cast<std::int32_t>(limit) : count;
}

// Below this the histograms of the radix sort cost more than merging.
constexpr std::int32_t RadixThreshold = 512;

// toUnsigned maps a key to an unsigned integer of the same order. Passing nullptr removes the
// radix branch at compile time, as double keys need. A stable sort uses insertion up to 71
// elements, merging up to 511 and radix from 512 on where a map exists.
template <typename TKey, typename TToUnsigned>
void SortKeys(bool stable, bool reverse, std::span<std::int32_t> indexSpan, std::span<TKey> keySpan,
              std::int32_t count, TToUnsigned toUnsigned) {
  count = LimitCount(indexSpan.size(), keySpan.size(), count);
  if (count == 0) return;
  std::int32_t* index = indexSpan.data();
  TKey* keys = keySpan.data();
  if (count > 1) {
    if (!stable)
      QuickSort(index, keys, 0, count - 1);
    else if (count <= 71)
      InsertionSort(index, keys, count);
    else if constexpr (!std::is_same_v<TToUnsigned, std::nullptr_t>) {
      if (count >= RadixThreshold)
        RadixSort(index, keys, count, toUnsigned);
      else
        StableMergeSort(index, keys, count);
    } else {
      StableMergeSort(index, keys, count);
    }
  }
  if (reverse) ReverseBoth(index, keys, count);
}

// Flipping the sign bit makes unsigned order match signed order: -1 becomes 0x7FFFFFFF and 0
// becomes 0x80000000. Doing it twice gives the key back, as RadixSort requires.
std::uint32_t SignedToUnsigned(std::int32_t key) {
  return static_cast<std::uint32_t>(key) ^ 0x80000000u;
}

// ---- Comparison sort ----

// The working buffer, kept between calls; a nested call (a comparison that sorts) gets its own.
thread_local std::vector<std::int32_t> CompareBuffer;
thread_local bool CompareBufferBusy = false;
constexpr std::size_t KeepBufferUpTo = 262'144;

// Stable merge sort of [a, b), where compare receives the index values, not their positions. Index
// is written only after a merge is complete, so it still holds every element if compare throws.
void MergeByCompare(std::int32_t* index, std::int32_t a, std::int32_t b, std::int32_t* buffer,
                    const TSortCompare& compare) {
  if (b - a < 2) return;
  const std::int32_t m = a + (b - a) / 2;
  MergeByCompare(index, a, m, buffer, compare);
  MergeByCompare(index, m, b, buffer, compare);
  if (compare(index[m - 1], index[m]) <= 0) return; // already in order
  std::int32_t i = a;
  std::int32_t j = m;
  std::int32_t k = a;
  while (i < m && j < b) buffer[k++] = compare(index[i], index[j]) > 0 ? index[j++] : index[i++];
  while (i < m) buffer[k++] = index[i++];
  std::copy(buffer + a, buffer + k, index + a);
}

// ---- Locale collation ----

std::string CollationLocaleName(std::string_view name) {
  std::string result;
  if (name.empty()) {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
      const char* value = std::getenv(variable);
      if (value != nullptr && *value != '\0') {
        result = value;
        break;
      }
    }
  } else {
    result = std::string(name);
  }
  // Drops the encoding and modifier, so "de_DE.UTF-8" becomes "de_DE".
  result = result.substr(0, result.find_first_of(".@"));
  if (result == "C" || result == "POSIX") result.clear(); // the root collation, alphabetical
  return result;
}

// Made is kept apart from the pointer because the collator may be null after a failed attempt.
// Without it, every comparison would try to create one again.
struct TCollation {
  std::unique_ptr<icu::Collator> Collator;
  bool Made = false;
};

TCollation& Collation() {
  static TCollation collation;
  return collation;
}

void MakeCollator(std::string_view localeName) {
  TCollation& c = Collation();
  c.Made = true;
  UErrorCode status = U_ZERO_ERROR;
  const std::string name = CollationLocaleName(localeName);
  c.Collator.reset(icu::Collator::createInstance(icu::Locale(name.c_str()), status));
  if (U_FAILURE(status)) {
    // ICU functions return at once when the status passed in already holds a failure, so it must
    // be cleared before trying the root locale.
    status = U_ZERO_ERROR;
    c.Collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) c.Collator.reset();
  }
}

// TCollation keeps ownership. The pointer is valid only until the next MakeCollator and may be
// null, in which case callers compare bytes.
icu::Collator* CurrentCollator() {
  if (!Collation().Made) MakeCollator({});
  return Collation().Collator.get();
}

int Sign(int x) {
  return x < 0 ? -1 : x > 0 ? 1 : 0;
}

int BytewiseCompare(std::string_view a, std::string_view b) {
  return Sign(a.compare(b));
}

} // namespace

void SortSigned(bool stable, bool reverse, std::span<std::int32_t> index, std::span<std::int32_t> keys,
                std::int32_t count) {
  SortKeys(stable, reverse, index, keys, count, [](std::int32_t k) { return SignedToUnsigned(k); });
}

void SortUnsigned(bool stable, bool reverse, std::span<std::int32_t> index, std::span<std::uint32_t> keys,
                  std::int32_t count) {
  SortKeys(stable, reverse, index, keys, count, [](std::uint32_t k) { return k; });
}

void SortFloat(bool stable, bool reverse, std::span<std::int32_t> index, std::span<double> keys,
               std::int32_t count) {
  SortKeys(stable, reverse, index, keys, count, nullptr);
}

void SortSigned(bool stable, bool reverse, std::span<std::int32_t> index, std::span<std::int32_t> keys) {
  SortSigned(stable, reverse, index, keys, static_cast<std::int32_t>(std::min(index.size(), keys.size())));
}

void SortUnsigned(bool stable, bool reverse, std::span<std::int32_t> index, std::span<std::uint32_t> keys) {
  SortUnsigned(stable, reverse, index, keys, static_cast<std::int32_t>(std::min(index.size(), keys.size())));
}

void SortFloat(bool stable, bool reverse, std::span<std::int32_t> index, std::span<double> keys) {
  SortFloat(stable, reverse, index, keys, static_cast<std::int32_t>(std::min(index.size(), keys.size())));
}

void SortByCompare(std::span<std::int32_t> index, std::int32_t count, const TSortCompare& compare,
                   bool reverse) {
  count = LimitCount(index.size(), index.size(), count);
  // Returning here also skips the reversal, so without a comparison the index stays as it was.
  if (count < 2 || !compare) return;
  const auto n = static_cast<std::size_t>(count);
  // The outer sort still holds a pointer into CompareBuffer, so a nested call must neither
  // overwrite nor resize it.
  if (CompareBufferBusy) {
    std::vector<std::int32_t> own(n);
    MergeByCompare(index.data(), 0, count, own.data(), compare);
  } else {
    CompareBufferBusy = true;
    // The destructor clears the flag even when compare or the resize throws. Otherwise all later
    // sorts on this thread would allocate their own buffer.
    struct TRelease {
      std::size_t Count;
      ~TRelease() {
        CompareBufferBusy = false;
        // Swapping with an empty vector releases the memory, which clear() would not do.
        if (Count > KeepBufferUpTo) std::vector<std::int32_t>().swap(CompareBuffer);
      }
    } release{n};
    if (CompareBuffer.size() < n) CompareBuffer.resize(n);
    MergeByCompare(index.data(), 0, count, CompareBuffer.data(), compare);
  }
  if (reverse) std::reverse(index.data(), index.data() + count);
}

int CompareStringsLocale(std::string_view a, std::string_view b) {
  icu::Collator* collator = CurrentCollator();
  if (collator == nullptr) return BytewiseCompare(a, b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result =
      collator->compareUTF8(icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
                            icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())), status);
  if (U_FAILURE(status)) return BytewiseCompare(a, b);
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

void SetSortLocale(std::string_view localeName) {
  MakeCollator(localeName);
}

void SortStrings(std::span<std::int32_t> index, std::span<const std::string> strings, std::int32_t count,
                 bool reverse) {
  count = LimitCount(index.size(), index.size(), count);
  if (count < 2) return;
  // An index value outside strings counts as an empty string instead of being an error.
  const auto text = [&](std::int32_t i) -> std::string_view {
    return i >= 0 && static_cast<std::size_t>(i) < strings.size()
               ? std::string_view(strings[static_cast<std::size_t>(i)])
               : std::string_view();
  };
  icu::Collator* collator = CurrentCollator();
  if (collator == nullptr || count < 32) {
    SortByCompare(
        index, count, [&](std::int32_t a, std::int32_t b) { return CompareStringsLocale(text(a), text(b)); },
        reverse);
    return;
  }
  // Larger sorts compare binary sort keys, made once per element: the collator's key order is its
  // comparison order, and this avoids collating each string again at every comparison.
  std::vector<std::string> sortKeys(static_cast<std::size_t>(count));
  // Sort keys are stored by position in index, not by index value, so duplicate or out-of-range
  // values need no special care.
  std::vector<std::int32_t> positions(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text(index[i]).data(), static_cast<std::int32_t>(text(index[i]).size())));
    std::string& key = sortKeys[static_cast<std::size_t>(i)];
    key.resize(64);
    std::int32_t length = collator->getSortKey(u, reinterpret_cast<std::uint8_t*>(key.data()), 64);
    // getSortKey returns the full length needed even when the buffer is too small, so only keys
    // longer than 64 bytes take a second call.
    if (length > 64) {
      key.resize(static_cast<std::size_t>(length));
      length = collator->getSortKey(u, reinterpret_cast<std::uint8_t*>(key.data()), length);
    }
    key.resize(static_cast<std::size_t>(std::max(length, 0)));
    positions[static_cast<std::size_t>(i)] = i;
  }
  SortByCompare(
      positions, count,
      [&](std::int32_t a, std::int32_t b) {
        return Sign(sortKeys[static_cast<std::size_t>(a)].compare(sortKeys[static_cast<std::size_t>(b)]));
      },
      false);
  std::vector<std::int32_t> sorted(static_cast<std::size_t>(count));
  // Index is read through the sorted positions, so the result needs its own array: index 7 4 9
  // with positions 2 0 1 gives 9 7 4.
  for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i] = index[static_cast<std::size_t>(positions[i])];
  std::copy(sorted.begin(), sorted.end(), index.begin());
  if (reverse) std::reverse(index.data(), index.data() + count);
}

#include "text/uSorts.h"

#include <algorithm>

void SortSigned(bool, bool, std::span<std::int32_t>, std::span<std::int32_t>, std::int32_t) {}
void SortUnsigned(bool, bool, std::span<std::int32_t>, std::span<std::uint32_t>, std::int32_t) {}
void SortFloat(bool, bool, std::span<std::int32_t>, std::span<double>, std::int32_t) {}
void SortSigned(bool stable, bool reverse, std::span<std::int32_t> index, std::span<std::int32_t> keys) {
  SortSigned(stable, reverse, index, keys, static_cast<std::int32_t>(std::min(index.size(), keys.size())));
}
void SortUnsigned(bool stable, bool reverse, std::span<std::int32_t> index, std::span<std::uint32_t> keys) {
  SortUnsigned(stable, reverse, index, keys, static_cast<std::int32_t>(std::min(index.size(), keys.size())));
}
void SortFloat(bool stable, bool reverse, std::span<std::int32_t> index, std::span<double> keys) {
  SortFloat(stable, reverse, index, keys, static_cast<std::int32_t>(std::min(index.size(), keys.size())));
}
void SortByCompare(std::span<std::int32_t>, std::int32_t, const TSortCompare&, bool) {}
void SortStrings(std::span<std::int32_t>, std::span<const std::string>, std::int32_t, bool) {}
int CompareStringsLocale(std::string_view a, std::string_view b) { return a < b ? -1 : a == b ? 0 : 1; }
void SetSortLocale(std::string_view) {}

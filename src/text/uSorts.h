#pragma once
// Sorting of index arrays: callers keep their records in place and reorder an array of int32
// positions (and, for the key variants, a parallel key array moved along element for element).
// The stable variants are a contract: the standings build multi-key orders by sorting once per
// key, least significant first. With reverse set the sorted arrays are reversed at the end, so
// equal keys then appear in the reverse of their stable order.
//
// Not re-entrant across threads: every caller runs on the user-interface thread.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A negative number, 0 or a positive number for two index values.
using TSortCompare = std::function<int(std::int32_t, std::int32_t)>;

// Sort index[0..count) together with keys[0..count) by the keys, ascending. A count larger than
// either array is limited to the shorter one; count <= 0 does nothing.
void SortSigned(bool stable, bool reverse, std::span<std::int32_t> index, std::span<std::int32_t> keys,
                std::int32_t count);
void SortUnsigned(bool stable, bool reverse, std::span<std::int32_t> index, std::span<std::uint32_t> keys,
                  std::int32_t count);
void SortFloat(bool stable, bool reverse, std::span<std::int32_t> index, std::span<double> keys,
               std::int32_t count);
// The same over the whole arrays (count = the shorter length).
void SortSigned(bool stable, bool reverse, std::span<std::int32_t> index, std::span<std::int32_t> keys);
void SortUnsigned(bool stable, bool reverse, std::span<std::int32_t> index, std::span<std::uint32_t> keys);
void SortFloat(bool stable, bool reverse, std::span<std::int32_t> index, std::span<double> keys);

// Stable sort of index[0..count) by compare, ascending.
void SortByCompare(std::span<std::int32_t> index, std::int32_t count, const TSortCompare& compare,
                   bool reverse);
// SortByCompare with the user's locale collation of strings[index value] (an index value outside
// strings compares as the empty text). Embedded NUL bytes are compared like any other character.
void SortStrings(std::span<std::int32_t> index, std::span<const std::string> strings, std::int32_t count,
                 bool reverse);

// The collation used by SortStrings: -1, 0 or 1.
int CompareStringsLocale(std::string_view a, std::string_view b);
// Chooses the collation locale by ICU/POSIX name ("de_DE", "cs_CZ.UTF-8"); empty means the user's
// locale from LC_ALL, LC_COLLATE or LANG.
void SetSortLocale(std::string_view localeName);

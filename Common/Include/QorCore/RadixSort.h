#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace QorSystem {

// Sorts `entries` by `key(entry)`, an unsigned 64-bit number, keeping the order of entries with
// equal keys: one counting pass for each byte in which the keys differ, so the cost is linear
// in the entries (no more than eight passes) and each pass reads and writes them in order.
template <typename Entry, typename Key>
void radixSortBy(std::vector<Entry>& entries, Key const& key)
{
    if (entries.size() < 2)
        return;
    std::uint64_t const first = key(entries.front());
    std::uint64_t differing = 0;
    for (Entry const& entry : entries)
        differing |= key(entry) ^ first;
    std::vector<Entry> moved(entries.size());
    for (int shift = 0; shift < 64; shift += 8) {
        if (((differing >> shift) & 0xffu) == 0)
            continue;
        std::size_t starts[257] = {};
        for (Entry const& entry : entries)
            ++starts[((key(entry) >> shift) & 0xffu) + 1];
        for (int digit = 0; digit < 256; ++digit)
            starts[digit + 1] += starts[digit];
        for (Entry& entry : entries)
            moved[starts[(key(entry) >> shift) & 0xffu]++] = std::move(entry);
        entries.swap(moved);
    }
}

// The key that orders pointers by address.
template <typename T>
std::uint64_t addressKey(T const* pointer)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

} // namespace QorSystem

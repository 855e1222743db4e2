// Sorting by a 64-bit key in counting passes: the order std::stable_sort gives.
#include <QorCore/RadixSort.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

using namespace QorSystem;

namespace {

typedef std::pair<std::uint64_t, int> Keyed; // the key, the place it was given at

std::vector<Keyed> sortedAsStable(std::vector<Keyed> entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](Keyed const& a, Keyed const& b) { return a.first < b.first; });
    return entries;
}

std::vector<Keyed> radixSorted(std::vector<Keyed> entries)
{
    radixSortBy(entries, [](Keyed const& entry) { return entry.first; });
    return entries;
}

// Keys that differ in a few low bits, in a few high bytes only (addresses of separate blocks),
// in every byte, and not at all; repeated keys keep the order they came in.
TEST(RadixSort, GivesTheStableOrderOfTheKeys)
{
    std::mt19937_64 random(7);
    std::vector<std::vector<Keyed>> cases(4);
    for (int i = 0; i < 3000; ++i) {
        cases[0].emplace_back(0x5500000000ull + random() % 16, i);
        cases[1].emplace_back((std::uint64_t(random() % 3) << 44) | (0x1000ull * (random() % 50)), i);
        cases[2].emplace_back(random(), i);
        cases[3].emplace_back(42, i);
    }
    cases[2].emplace_back(~std::uint64_t(0), 3000);
    cases[2].emplace_back(0, 3001);
    for (std::vector<Keyed> const& entries : cases)
        EXPECT_EQ(sortedAsStable(entries), radixSorted(entries));
}

TEST(RadixSort, NoEntryOrOneIsLeftAsItIs)
{
    EXPECT_TRUE(radixSorted(std::vector<Keyed>()).empty());
    EXPECT_EQ(std::vector<Keyed>(1, Keyed(9, 0)), radixSorted(std::vector<Keyed>(1, Keyed(9, 0))));
}

TEST(RadixSort, AddressesInTheOrderOfTheirValues)
{
    int blocks[4] = {};
    std::vector<int*> pointers{&blocks[3], &blocks[0], &blocks[2], &blocks[1]};
    radixSortBy(pointers, [](int* pointer) { return addressKey(pointer); });
    EXPECT_EQ((std::vector<int*>{&blocks[0], &blocks[1], &blocks[2], &blocks[3]}), pointers);
}

} // namespace

/*
 * Drives PointerSet and std::set with the same operations and takes std::set as the reference:
 * return values and sizes must agree at each step, membership at intervals. Fixed seeds repeat the
 * same sequence of operations and pool offsets. A second test covers null and the empty set, which
 * the random run does not aim at.
 */
#include <QorConjoin/PointerSet.h>

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

using namespace QorSystem;

namespace {

// Random insertions, erasures and room-making against std::set over a small pool of
// addresses, so that members collide, wrap round the array's end and move back on erasure.
TEST(PointerSet, AgreesWithAnOrderedSetThroughInsertionsAndErasures)
{
    std::vector<char> pool(4096);
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        std::mt19937 random(seed);
        // Odd seeds use 64 addresses 64 bytes apart, so repeats are frequent; even seeds use 1024
        // addresses 4 bytes apart, so the set can grow larger.
        std::size_t const spread = seed % 2 ? 64 : 1024; // few addresses, or many
        std::uniform_int_distribution<std::size_t> pick(0, spread - 1);
        PointerSet set;
        std::set<void const*> expected;
        for (int step = 0; step < 4000; ++step) {
            void const* pointer = &pool[pick(random) * (pool.size() / spread)];
            int const action = int(random() % 10);
            if (action < 5) {
                EXPECT_EQ(expected.insert(pointer).second, set.insert(pointer));
            } else if (action < 9) {
                EXPECT_EQ(expected.erase(pointer) > 0, set.erase(pointer));
            } else {
                // Asks for up to 299 places beyond the current members; size and membership must
                // come through unchanged.
                set.reserve(expected.size() + random() % 300);
            }
            ASSERT_EQ(expected.size(), set.size()) << "seed " << seed << " step " << step;
            if (step % 50 == 0) {
                // Walks the whole address range, so absent pointers are checked as well as
                // members.
                for (std::size_t i = 0; i < spread; ++i) {
                    void const* any = &pool[i * (pool.size() / spread)];
                    ASSERT_EQ(expected.count(any) > 0, set.contains(any)) << "seed " << seed << " step " << step;
                }
            }
        }
    }
}

TEST(PointerSet, HoldsNoNullAndAnswersWhenEmpty)
{
    PointerSet set;
    int member = 0;
    EXPECT_FALSE(set.contains(&member));
    EXPECT_FALSE(set.erase(&member));
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_FALSE(set.contains(nullptr));
    EXPECT_TRUE(set.insert(&member));
    EXPECT_FALSE(set.insert(&member));
    EXPECT_EQ(1u, set.size());
    EXPECT_TRUE(set.erase(&member));
    EXPECT_FALSE(set.contains(&member));
    EXPECT_EQ(0u, set.size());
}

} // namespace
